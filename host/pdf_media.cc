/*
 * Searches the PDF's bytes for the first /MediaBox followed by a readable array and turns its size
 * into a media name. The text is scanned, not parsed as PDF objects.
 */
#include "host/pdf_media.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace labels {
namespace {

struct NamedMedia {
  const char* name;
  double width, height;  // in points
};

// Each entry is upright, width before height, to match the swapped size it is compared with.
constexpr NamedMedia kNamedMedia[] = {
    {"Letter", 612, 792},
    {"Legal", 612, 1008},
    {"A4", 595.276, 841.89},
    {"A5", 419.528, 595.276},
};

// The four numbers after "/MediaBox [" at from, if they are there.
std::optional<std::array<double, 4>> BoxAt(std::string_view pdf, size_t from) {
  // strtod needs text that ends in a null, which a string_view does not promise, so a short piece
  // is copied.
  std::string text(pdf.substr(from, 120));
  std::array<double, 4> box{};
  const char* at = text.c_str();
  for (double& value : box) {
    char* end = nullptr;
    value = std::strtod(at, &end);
    if (end == at) return std::nullopt;
    at = end;
  }
  return box;
}

}  // namespace

std::optional<std::string> MediaOfPdf(std::string_view pdf) {
  constexpr std::string_view kKey = "/MediaBox";
  for (size_t at = pdf.find(kKey); at != std::string_view::npos; at = pdf.find(kKey, at + 1)) {
    size_t open = pdf.find_first_not_of(" \r\n\t", at + kKey.size());
    // A key without an array is passed over and the search goes on behind it.
    if (open == std::string_view::npos || pdf[open] != '[') continue;
    std::optional<std::array<double, 4>> box = BoxAt(pdf, open + 1);
    if (!box) continue;
    double width = std::abs((*box)[2] - (*box)[0]), height = std::abs((*box)[3] - (*box)[1]);
    if (width > height) std::swap(width, height);
    for (const NamedMedia& media : kNamedMedia) {
      // Less than one point of difference absorbs rounding: 595.275591 still matches A4's 595.276.
      if (std::abs(width - media.width) < 1 && std::abs(height - media.height) < 1) return media.name;
    }
    char custom[64];
    std::snprintf(custom, sizeof custom, "Custom.%.3fx%.3fin", width / 72, height / 72);
    return custom;
  }
  return std::nullopt;
}

}  // namespace labels
