// Any printer stream, fed in any chunks: the page model never crashes or hangs, lays out the
// same pages however the stream was split, and puts every glyph on the paper of its form.
#include <cstdlib>
#include <string>
#include <vector>

#include "labpdf/escp_page_model.h"

using namespace labels;

namespace {

struct Placed {
  int page;
  double page_width, page_length, x, top, cell;
  bool bold, double_width;
  std::u32string text;
  bool operator==(const Placed&) const = default;
};

std::vector<Placed> Lay(std::string_view bytes, size_t chunk) {
  std::vector<Placed> placed;
  EscpPageModel model([&](const EscpPage& page) {
    for (const GlyphRun& run : page.runs) {
      placed.push_back(
          {page.number, page.width, page.length, run.x, run.top, run.cell, run.bold, run.double_width, run.text});
    }
  });
  for (size_t at = 0; at < bytes.size(); at += chunk) model.Feed(bytes.substr(at, chunk));
  model.Finish();
  return placed;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  std::vector<Placed> whole = Lay(bytes, bytes.size() + 1);
  if (Lay(bytes, data[0] % 13 + 1) != whole) std::abort();
  for (const Placed& run : whole) {
    if (run.text.empty() || run.x < 0 || run.top < 0 || run.top >= run.page_length) std::abort();
    double right = run.x + run.cell * run.text.size();
    if (right > EscpPageModel::kCarriageWidth + 1e-6 || right > run.page_width + 1e-6) std::abort();
  }
  return 0;
}
