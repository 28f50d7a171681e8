/*
 * Checks the fields of a barcode, pads its serial and has libzint lay out its bars.
 * ImbFieldProblem has to come first, since EncodeImb joins the fields without checking them.
 * EncodeImb then scales zint's rectangles to inches, sorts them and derives each bar's letter from
 * its position.
 */
#include "labpdf/intelligent_mail.h"

#include <zint.h>

#include <algorithm>
#include <cctype>
#include <memory>

#include "core/ports/failure.h"

namespace labels {
namespace {

constexpr int kBars = 65;
// 65 bars and the 64 spaces between them make 129 modules, about 2.93 in.
constexpr double kBarsWidth = (2 * kBars - 1) * kImbModule;
// zint's compliant height of the full bar, in modules.
constexpr double kFullBarModules = 6.235;

// True for empty text, so callers check the length themselves; an empty routing code passes this
// way.
bool AllDigits(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// Frees the symbol on every way out of EncodeImb, including its throws.
struct SymbolDeleter {
  void operator()(zint_symbol* symbol) const { ZBarcode_Delete(symbol); }
};

}  // namespace

size_t SerialDigits(const std::string& mailer_id) { return mailer_id.size() == 9 ? 6 : 9; }

std::optional<std::string> SerialField(long long n, const std::string& mailer_id) {
  std::string digits = std::to_string(n);
  size_t width = SerialDigits(mailer_id);
  // Tested before the subtraction below, which is unsigned and would wrap if digits were longer
  // than width.
  if (n < 0 || digits.size() > width) return std::nullopt;
  return std::string(width - digits.size(), '0') + digits;
}

std::optional<std::string> ImbFieldProblem(const ImbFields& fields) {
  if (fields.barcode_id.size() != 2 || !AllDigits(fields.barcode_id) || fields.barcode_id[1] > '4') {
    return "the barcode ID must be 2 digits, the second 0 to 4, not \"" + fields.barcode_id + "\"";
  }
  if (fields.service_type.size() != 3 || !AllDigits(fields.service_type)) {
    return "the service type ID (STID) must be 3 digits, not \"" + fields.service_type + "\"";
  }
  const std::string& mailer = fields.mailer_id;
  if ((mailer.size() != 6 && mailer.size() != 9) || !AllDigits(mailer)) {
    return "the mailer ID must be 6 or 9 digits, not \"" + mailer + "\"";
  }
  // Refuses when both sides are equal: six digits beginning with 9, or nine digits beginning with
  // anything else.
  if ((mailer.size() == 6) == (mailer[0] == '9')) {
    return "the mailer ID \"" + mailer + "\": a 6-digit mailer ID begins with 0 to 8, a 9-digit one with 9";
  }
  if (fields.serial.size() != SerialDigits(mailer) || !AllDigits(fields.serial)) {
    return "the serial number \"" + fields.serial + "\" does not fit: with a " + std::to_string(mailer.size()) +
           "-digit mailer ID it has " + std::to_string(SerialDigits(mailer)) + " digits";
  }
  size_t routing = fields.routing.size();
  if ((routing != 0 && routing != 5 && routing != 9 && routing != 11) || !AllDigits(fields.routing)) {
    return "the routing code must be 0, 5, 9 or 11 digits, not \"" + fields.routing + "\"";
  }
  return std::nullopt;
}

ImbSymbol EncodeImb(const ImbFields& fields) {
  std::string text = fields.barcode_id + fields.service_type + fields.mailer_id + fields.serial;
  // The dash parts the routing code from the tracking code, as in "01234567094987654321-01234".
  if (!fields.routing.empty()) text += "-" + fields.routing;
  std::unique_ptr<zint_symbol, SymbolDeleter> symbol(ZBarcode_Create());
  if (!symbol) throw Failure(FailureKind::kDeviceIo, "libzint", "cannot make a barcode");
  symbol->symbology = BARCODE_USPS_IMAIL;
  symbol->output_options = COMPLIANT_HEIGHT;
  symbol->show_hrt = 0;
  int status = ZBarcode_Encode_and_Buffer_Vector(symbol.get(), reinterpret_cast<const unsigned char*>(text.data()),
                                                 static_cast<int>(text.size()), 0);
  // Statuses below ZINT_ERROR are warnings and pass. The scale below relies on the width being 129
  // modules.
  if (status >= ZINT_ERROR || !symbol->vector || symbol->width != 2 * kBars - 1) {
    throw Failure(FailureKind::kDeviceIo, "libzint", std::string("cannot encode ") + text + ": " + symbol->errtxt);
  }
  // zint draws in units of its own; its symbol is width modules wide.
  const zint_vector& vector = *symbol->vector;
  // If the vector were 258 units wide, a unit would be half a module, 1/88 in.
  double inches_per_unit = kBarsWidth / vector.width;
  ImbSymbol result;
  for (const zint_vector_rect* rect = vector.rectangles; rect; rect = rect->next) {
    result.bars.push_back({rect->x * inches_per_unit, rect->y * inches_per_unit, rect->width * inches_per_unit,
                           rect->height * inches_per_unit});
  }
  // The states are read off in this order, so bar i and letter i belong together.
  std::sort(result.bars.begin(), result.bars.end(), [](const ImbBar& a, const ImbBar& b) { return a.x < b.x; });
  result.width = kBarsWidth;
  result.height = vector.height * inches_per_unit;
  constexpr double kTolerance = 1e-4;
  for (const ImbBar& bar : result.bars) {
    // y grows downward from the top of the symbol. The tolerance, in inches, absorbs rounding in
    // the scaled values; a bar that reaches neither edge is a tracker.
    bool top = bar.y<kTolerance, bottom = bar.y + bar.height> result.height - kTolerance;
    result.states += top && bottom ? 'F' : top ? 'A' : bottom ? 'D' : 'T';
  }
  return result;
}

double ImbWidthNeeded() { return kBarsWidth + 2 * kImbSideClearZone; }
// 6.235 modules are about 0.142 in; with both clear zones the height is about 0.198 in.
double ImbHeightNeeded() { return kFullBarModules * kImbModule + 2 * kImbEndClearZone; }

}  // namespace labels
