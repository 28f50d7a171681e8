// The last Intelligent Mail serial used with each mailer ID, so that one mailing goes on
// where the last one ended ("--imb-serial next") and no two pieces of a mailer share a
// serial. The file (Settings::SerialsPath) holds one line per mailer ID, the mailer ID, a
// blank and the last serial used:
//
//   123456 000000042
//   912345678 000007
#pragma once

#include <optional>
#include <string>

namespace labels {

// The last serial the text records for the mailer ID; nothing when it has none.
std::optional<long long> LastSerial(const std::string& text, const std::string& mailer_id);
// The text with the mailer ID's last serial set to last (its other lines kept).
std::string WithLastSerial(const std::string& text, const std::string& mailer_id, long long last);

}  // namespace labels
