// Any bytes as a gLabels template file: the reader never fails, and every template it keeps
// is a sheet that can be laid out: at most 10,000 labels, every size finite, the page and the
// labels of a size above 0 and below 100 inches.
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "labpdf/glabels_templates.h"

using namespace labels;

namespace {

bool Bounded(double points, bool positive) {
  return std::isfinite(points) && points < 100 * 72 && (positive ? points > 0 : points >= 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> warnings;
  for (const SheetTemplate& sheet :
       ReadGlabelsTemplates(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz", &warnings)) {
    if (!Bounded(sheet.page_width, true) || !Bounded(sheet.page_height, true)) std::abort();
    if (!Bounded(sheet.label_width, true) || !Bounded(sheet.label_height, true)) std::abort();
    if (sheet.Cells().size() > 10000) std::abort();
    for (const SheetLayout& layout : sheet.layouts) {
      if (!Bounded(layout.x0, false) || !Bounded(layout.y0, false) || !Bounded(layout.dx, false) ||
          !Bounded(layout.dy, false))
        std::abort();
    }
  }
  return 0;
}
