/*
 * Finds and replaces a mailer ID's last serial in the text of the serials file. Both functions
 * work on strings alone, so reading and writing the file is left to the caller.
 */
#include "labpdf/imb_serials.h"

#include <sstream>

#include "labpdf/intelligent_mail.h"

namespace labels {

std::optional<long long> LastSerial(const std::string& text, const std::string& mailer_id) {
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string mailer, serial;
    // Eighteen digits always fit a long long, so stoll cannot throw.
    if (words >> mailer >> serial && mailer == mailer_id && serial.size() <= 18 &&
        serial.find_first_not_of("0123456789") == std::string::npos) {
      return std::stoll(serial);
    }
  }
  return std::nullopt;
}

std::string WithLastSerial(const std::string& text, const std::string& mailer_id, long long last) {
  std::istringstream lines(text);
  std::string kept;
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string mailer;
    // Blank lines are dropped, and the mailer ID's new line goes last.
    if (words >> mailer && mailer != mailer_id) kept += line + "\n";
  }
  return kept + mailer_id + " " + SerialField(last, mailer_id).value_or(std::to_string(last)) + "\n";
}

}  // namespace labels
