#include "common/printer.h"

namespace labels {

void Printer::Print(std::string_view bytes) {
  if (width_ >= kNoLineBreak) {
    Send(bytes);
    return;
  }
  std::string out;
  out.reserve(bytes.size() + 8);
  for (char c : bytes) {
    if (c == '\r') {
      column_ = 0;
    } else if (c != '\n') {
      if (column_ >= width_) {
        out += "\r\n";
        column_ = 0;
      }
      ++column_;
    }
    out += c;
  }
  Send(out);
}

}  // namespace labels
