// Any bytes as a print job read back for its labels (labpdf --sheet): the reader never
// fails, and the labels do not depend on how the bytes come in: fed whole, or cut in two at
// the place the first byte names, the same labels come out.
#include <cstdlib>
#include <string>
#include <vector>

#include "core/jobs/label_job_reader.h"

using namespace labels;

namespace {

std::vector<PrintedLabel> LabelsOf(const std::vector<std::string_view>& pieces) {
  std::vector<PrintedLabel> labels;
  LabelJobReader reader([&](const PrintedLabel& label) { labels.push_back(label); });
  for (std::string_view piece : pieces) reader.Feed(piece);
  reader.Finish();
  return labels;
}

bool Same(const PrintedLabel& a, const PrintedLabel& b) {
  return a.definition == b.definition && a.number == b.number && a.lines == b.lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::string_view job(reinterpret_cast<const char*>(data) + 1, size - 1);
  size_t cut = job.empty() ? 0 : data[0] % (job.size() + 1);
  std::vector<PrintedLabel> whole = LabelsOf({job});
  std::vector<PrintedLabel> cut_in_two = LabelsOf({job.substr(0, cut), job.substr(cut)});
  if (whole.size() != cut_in_two.size()) std::abort();
  for (size_t i = 0; i < whole.size(); ++i) {
    if (!Same(whole[i], cut_in_two[i])) std::abort();
  }
  return 0;
}
