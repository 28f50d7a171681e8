/*
 * Sorts out the labels that cannot be mailed and words the notes about them. Keep describes each
 * one while the first pass runs, and Notes later turns those descriptions and the barcode count
 * into text.
 */
#include "labpdf/piece_filter.h"

#include "labpdf/address_block.h"

namespace labels {

bool HasAddressAndCityLines(const PrintedLabel& label) {
  int lines = 0;
  // Index 0 is the name, so counting starts at 1, and a line that shows nothing does not count: a
  // name, a blank line and a city give 1, too few.
  for (size_t i = 1; i < label.lines.size(); ++i) lines += ShownText(label.lines[i]).empty() ? 0 : 1;
  return lines >= 2;
}

bool PieceFilter::Keep(const PrintedLabel& label) {
  if (include_incomplete_ || HasAddressAndCityLines(label)) return true;
  if (first_pass_) {
    std::string name = ShownText(label.lines[0]);
    left_out_.push_back("label of record " + (label.number.empty() ? "?" : label.number) +
                        (name.empty() ? "" : " (" + name + ")"));
  }
  return false;
}

std::string PieceFilter::Notes() const {
  std::string notes;
  for (const std::string& label : left_out_) {
    notes += "labpdf: note: " + label + " left out: it has no address line or no city line\n";
  }
  if (!left_out_.empty()) {
    notes += "labpdf: " + std::to_string(left_out_.size()) + (left_out_.size() == 1 ? " label" : " labels") +
             " left out for want of an address (--include-incomplete keeps them)\n";
  }
  if (without_barcode_ > 0) {
    notes += "labpdf: " + std::to_string(without_barcode_) + (without_barcode_ == 1 ? " piece has" : " pieces have") +
             " no barcode: the Intelligent Mail barcode needs a US 5-digit zip\n";
  }
  return notes;
}

}  // namespace labels
