// The media a CUPS job asks for, from the PDF it prints: the size of its first page
// (/MediaBox, as cairo writes it) as CUPS names it: "Letter", "Legal", "A4", "A5", else
// "Custom.WxHin" in inches. A page turned across (wider than tall) asks for the same media
// upright. Nothing when the PDF names no page size.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace labels {

std::optional<std::string> MediaOfPdf(std::string_view pdf);

}  // namespace labels
