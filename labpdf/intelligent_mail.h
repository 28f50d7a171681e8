// The Intelligent Mail barcode (USPS-B-3200): 65 bars, each full (F), ascender (A),
// descender (D) or tracker (T), for a 20-digit tracking code and a routing code of 0, 5, 9
// or 11 digits. The tracking code is
//
//   digits  field
//        2  barcode ID (the second digit 0-4)
//        3  service type ID (STID)
//     6, 9  mailer ID (a 6-digit one begins with 0-8, a 9-digit one with 9)
//     9, 6  serial number (together with the mailer ID 15 digits)
//
// The bars are encoded by libzint and taken from its vector output, so what is drawn is what
// zint laid out, at zint's compliant height. Placed at 22 bars to the inch (a module of
// 1/44 in, the bar one module wide, the space one module), the full bar is 0.142 in, the
// tracker 0.047 in: inside USPS-B-3200's 0.015-0.025 in bars, 20-24 bars per inch, full
// bar 0.125-0.165 in, tracker 0.039-0.057 in. A clear zone of 0.125 in is kept each side
// and 0.028 in above and below.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace labels {

constexpr double kImbBarsPerInch = 22;
constexpr double kImbModule = 1 / (2 * kImbBarsPerInch);  // inches
constexpr double kImbSideClearZone = 0.125;               // inches, left and right
constexpr double kImbEndClearZone = 0.028;                // inches, above and below

struct ImbFields {
  std::string barcode_id = "00";
  std::string service_type;
  std::string mailer_id;
  std::string serial;  // as many digits as 15 less the mailer ID's
  std::string routing;
};

// What is wrong with the fields, naming the field ("the mailer ID must be 6 or 9 digits");
// nothing when they make a tracking code. The serial is checked by SerialDigits.
std::optional<std::string> ImbFieldProblem(const ImbFields& fields);
// The digits of the serial number for a mailer ID of 6 or 9 digits: 9 or 6.
size_t SerialDigits(const std::string& mailer_id);
// The serial as its field: n with leading zeros; nothing when it does not fit.
std::optional<std::string> SerialField(long long n, const std::string& mailer_id);

struct ImbBar {
  double x = 0, y = 0, width = 0, height = 0;  // inches from the top left of the bars
};

struct ImbSymbol {
  std::string states;  // 65 of F, A, D, T, left to right
  std::vector<ImbBar> bars;
  double width = 0, height = 0;  // inches, the bars without their clear zones
};

// The barcode of valid fields (ImbFieldProblem gave nothing).
ImbSymbol EncodeImb(const ImbFields& fields);

// The room the barcode needs with its clear zones, in inches.
double ImbWidthNeeded();
double ImbHeightNeeded();

}  // namespace labels
