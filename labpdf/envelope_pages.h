// Envelopes: one page the envelope's size per address block, the block inside the area the
// postal service reads, the return address in the top left corner, an Intelligent Mail
// barcode under the block when the piece has one.
//
//   size  envelope                     the address block
//   10    #10, 9 1/2 x 4 1/8 in        US: inside the OCR read area, at least 1/2 in from
//   6x9   9 x 6 in                     the left and right edges, its bottom (barcode
//                                      included) 1 in above the bottom edge (at least
//                                      5/8 in), its top no higher than 2 3/4 in above it;
//                                      its left edge at 42 % of the width, or further left
//                                      as its width needs
//   DL    220 x 110 mm                 ISO: its left edge at half the width, its top at
//   C5    229 x 162 mm                 55 % of the height from the top
//   C6    162 x 114 mm
//
// The block is set in DejaVu Sans Mono at 11 points (smaller only when a line would
// otherwise reach within 1/2 in of the right edge, or above the read area's top); the
// return address, up to 4 lines, at 9 points with its first line's top 1/4 in from the top
// and left edges. Pages go out one at a time.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "labpdf/address_block.h"
#include "labpdf/intelligent_mail.h"
#include "labpdf/mono_font.h"
#include "labpdf/page_output.h"

namespace labels {

struct EnvelopeSize {
  std::string_view name;         // "10", "DL"
  double width = 0, height = 0;  // points
  bool us = true;
};

// The sizes above; nothing for another name (any case).
std::optional<EnvelopeSize> FindEnvelope(std::string_view name);
// "10, DL, C5, C6, 6x9"
std::string EnvelopeNames();

constexpr size_t kReturnAddressLines = 4;
constexpr double kEnvelopeText = 11;  // points
constexpr double kReturnText = 9;     // points

class EnvelopePages {
 public:
  // return_address: UTF-8 lines, at most kReturnAddressLines, none of them empty.
  EnvelopePages(const EnvelopeSize& size, std::vector<std::string> return_address, MonoFont& font, PageOutput& output);
  // One envelope; barcode is drawn under the block when given.
  void Add(const AddressBlock& block, const ImbSymbol* barcode);
  int pages() const { return pages_; }

 private:
  EnvelopeSize size_;
  std::vector<std::string> return_address_;
  MonoFont& font_;
  PageOutput& output_;
  int pages_ = 0;
};

}  // namespace labels
