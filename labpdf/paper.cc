/*
 * Matches paper names in any case and picks the default paper.
 */
#include "labpdf/paper.h"

#include "core/text/upper_case.h"

namespace labels {

const Paper* PaperNamed(std::string_view name) {
  std::string lower = Lower(name);
  if (lower == "letter") return FindPaper("US-Letter");
  if (lower == "a4") return FindPaper("A4");
  if (lower == "legal") return FindPaper("US-Legal");
  return nullptr;
}

const Paper& DefaultPaper(Settings& settings) {
  // The braced list is built whole before the loop starts, so all four settings are read even when
  // the first one decides.
  for (const std::optional<std::string>& name : {settings.Variable("LABELS_PAPER"), settings.Variable("PAPERSIZE"),
                                                 settings.LocalePaper(), settings.SystemPaper()}) {
    if (!name) continue;
    if (const Paper* paper = PaperNamed(*name)) return *paper;
  }
  return *PaperNamed("letter");
}

}  // namespace labels
