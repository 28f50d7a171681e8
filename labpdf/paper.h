// The units of labpdf's pages and the paper sizes it knows, all in PDF points (1/72 in); the
// papers documents are laid out on, and which one is meant when none is named.
#pragma once

#include <string_view>

#include "labpdf/settings.h"

namespace labels {

constexpr double kPointsPerInch = 72;
constexpr double kPointsPerMillimetre = kPointsPerInch / 25.4;

struct Paper {
  std::string_view id;    // as gLabels names it: "US-Letter"
  std::string_view name;  // as the sheet list shows it: "US Letter"
  double width, height;   // points
};

constexpr double kMm = kPointsPerMillimetre;
constexpr Paper kPapers[] = {
    {"US-Letter", "US Letter", 612, 792},       {"US-Legal", "US Legal", 612, 1008},
    {"US-Executive", "US Executive", 522, 756}, {"A3", "A3", 297 * kMm, 420 * kMm},
    {"A4", "A4", 210 * kMm, 297 * kMm},         {"A5", "A5", 148 * kMm, 210 * kMm},
    {"A6", "A6", 105 * kMm, 148 * kMm},         {"B4", "B4", 250 * kMm, 353 * kMm},
    {"SRA3", "SRA3", 320 * kMm, 450 * kMm},
};

// The paper of a gLabels id; nothing for an id not in the table.
constexpr const Paper* FindPaper(std::string_view id) {
  for (const Paper& paper : kPapers) {
    if (paper.id == id) return &paper;
  }
  return nullptr;
}

// Nothing is drawn nearer an edge of paper than this (inside every printer's margin).
constexpr double kUnprintableEdge = 18;  // 0.25 in

// The papers of documents: "letter", "a4" or "legal" in any case; nothing for another name.
const Paper* PaperNamed(std::string_view name);
// The paper meant when none is named: LABELS_PAPER, then PAPERSIZE, then the locale's paper
// (Settings::LocalePaper), then /etc/papersize, else Letter; a name that is none of the
// papers of documents is passed over.
const Paper& DefaultPaper(Settings& settings);

}  // namespace labels
