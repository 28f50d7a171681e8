/*
 * Checks MediaOfPdf on small PDF fragments, among them a turned page, a key without an array and a
 * text without any page size.
 */
#include "host/pdf_media.h"

#include <gtest/gtest.h>

namespace labels {
namespace {

TEST(PdfMediaTest, TheFirstPageSizeAsCupsNamesIt) {
  struct Case {
    const char* pdf;
    std::optional<std::string> media;
  } cases[] = {
      {"<< /Type /Page /MediaBox [ 0 0 612 792 ] >>", "Letter"},
      {"<< /MediaBox [0 0 595.275591 841.889764] >> << /MediaBox [ 0 0 612 792 ] >>", "A4"},
      {"/MediaBox [ 0 0 841.889764 595.275591 ]", "A4"},  // across
      {"/MediaBox\n[ 0 0 612 1008 ]", "Legal"},
      {"/MediaBox [ 0 0 979.2 792 ]", "Custom.11.000x13.600in"},
      {"/MediaBox /Nothing /MediaBox [ 0 0 612 792 ]", "Letter"},
      {"%PDF-1.5 no page", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(MediaOfPdf(c.pdf), c.media) << c.pdf;
}

}  // namespace
}  // namespace labels
