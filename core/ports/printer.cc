#include "core/ports/printer.h"

#include <algorithm>
#include <cstring>

namespace labels {

void Printer::Print(std::string_view bytes) {
  if (width_ >= kNoLineBreak) {
    Send(bytes);
    return;
  }
  // Runs of bytes that stay within the width go out whole; a line end is added only where
  // the device would start a new line by itself. Line by line (up to each CR), a line that
  // fits is passed over whole.
  std::string out;
  size_t run_start = 0;
  size_t i = 0;
  while (i < bytes.size()) {
    const char* cr = static_cast<const char*>(std::memchr(bytes.data() + i, '\r', bytes.size() - i));
    size_t end = cr ? static_cast<size_t>(cr - bytes.data()) : bytes.size();
    size_t length = end - i;
    if (column_ + static_cast<int>(std::min<size_t>(length, kNoLineBreak)) <= width_) {
      // Before a CR the column starts again anyway; only the end needs the LFs left out.
      if (!cr)
        column_ +=
            static_cast<int>(length - static_cast<size_t>(std::count(bytes.data() + i, bytes.data() + end, '\n')));
      i = end;
    } else {
      for (; i < end; ++i) {
        if (bytes[i] == '\n') continue;
        if (column_ >= width_) {
          out.append(bytes, run_start, i - run_start).append("\r\n");
          run_start = i;
          column_ = 0;
        }
        ++column_;
      }
    }
    if (cr) {
      column_ = 0;
      ++i;
    }
  }
  if (run_start == 0) {
    Send(bytes);
  } else {
    out.append(bytes, run_start);
    Send(out);
  }
}

}  // namespace labels
