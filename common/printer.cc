#include "common/printer.h"

namespace labels {

void Printer::Print(std::string_view bytes) {
  if (width_ >= kNoLineBreak) {
    Send(bytes);
    return;
  }
  // Runs of bytes that stay within the width go out whole; a line end is added only where
  // the device would start a new line by itself.
  std::string out;
  size_t run_start = 0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    char c = bytes[i];
    if (c == '\r') {
      column_ = 0;
    } else if (c != '\n') {
      if (column_ >= width_) {
        out.append(bytes, run_start, i - run_start).append("\r\n");
        run_start = i;
        column_ = 0;
      }
      ++column_;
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
