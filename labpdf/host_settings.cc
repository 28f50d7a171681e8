/*
 * Looks up settings, the default paper and the texts of the profiles and serials files, from the
 * environment and from files in the user's folders. Variable is the base of the paths and of the
 * locale, and an empty value counts as unset there, so the next choice is tried. Profiles are
 * changed in one locked step, while serials are read and written by separate calls, so HoldSerials
 * belongs before the reading.
 */
#include "labpdf/host_settings.h"

#include <langinfo.h>
#include <locale.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>

#include "core/ports/failure.h"
#include "host/bounded_read.h"
#include "host/settings_file.h"

namespace labels {

namespace {

// The profiles and serials files hold a line for each printer or mailer ID: far less than this.
constexpr size_t kLongestSettings = 64 * 1024;

}  // namespace

std::optional<std::string> HostSettings::Variable(const std::string& name) {
  if (name.starts_with("LABELS_")) {
    std::string setting = Setting(name);
    if (setting.empty()) return std::nullopt;
    return setting;
  }
  const char* value = std::getenv(name.c_str());
  if (!value || !*value) return std::nullopt;
  return std::string(value);
}

std::optional<std::string> HostSettings::LocalePaper() {
  // The order in which the C library itself picks a locale: LC_ALL, then the category, then LANG.
  std::optional<std::string> name = Variable("LC_ALL");
  if (!name) name = Variable("LC_PAPER");
  if (!name) name = Variable("LANG");
  // These locales, C.UTF-8 among them, belong to no country, yet glibc would give a paper width
  // for them too.
  if (!name || *name == "C" || *name == "POSIX" || name->rfind("C.", 0) == 0) return std::nullopt;
  locale_t locale = newlocale(LC_PAPER_MASK, name->c_str(), static_cast<locale_t>(nullptr));
  if (!locale) return std::nullopt;
  // glibc gives the paper's width in millimetres.
  auto width = static_cast<int>(reinterpret_cast<intptr_t>(nl_langinfo_l(_NL_PAPER_WIDTH, locale)));
  freelocale(locale);
  if (width == 210) return "a4";
  if (width == 216) return "letter";
  return std::nullopt;
}

std::optional<std::string> HostSettings::SystemPaper() {
  std::optional<BoundedRead> read;
  try {
    read = ReadBoundedIfExists("/etc/papersize", 4096);
  } catch (const Failure&) {
    return std::nullopt;  // no paper named there: the next rule's
  }
  if (!read) return std::nullopt;
  std::istringstream file(read->bytes);
  std::string word;
  // Lines starting with "#" are comments.
  for (std::string line; std::getline(file, line);) {
    std::istringstream words(line);
    // An empty line yields no word and is skipped like a comment; of "a4 x" only "a4" is taken.
    if (words >> word && word[0] != '#') return word;
  }
  return std::nullopt;
}

std::string HostSettings::ProfilesPath() {
  std::optional<std::string> config = Variable("XDG_CONFIG_HOME");
  // Without HOME the path starts at the root: /.config/labels/printers.conf.
  if (!config) config = Variable("HOME").value_or("") + "/.config";
  return *config + "/labels/printers.conf";
}

std::optional<std::string> HostSettings::ReadProfiles() { return ReadPlainFile(ProfilesPath(), kLongestSettings); }

void HostSettings::ChangeProfiles(const std::function<std::string(const std::string& text)>& change) {
  // When there is no text yet, change gets an empty one.
  ChangeLockedFile(ProfilesPath(), kLongestSettings,
                   [&](const std::optional<std::string>& text) { return change(text.value_or("")); });
}

std::string HostSettings::SerialsPath() {
  std::optional<std::string> state = Variable("XDG_STATE_HOME");
  if (!state) state = Variable("HOME").value_or("") + "/.local/state";
  return *state + "/labels/imb-serials";
}

void HostSettings::HoldSerials() {
  // A second call keeps the lock already held.
  if (!serials_lock_) serials_lock_ = std::make_unique<FileLock>(SerialsPath());
}

std::optional<std::string> HostSettings::ReadSerials() { return ReadPlainFile(SerialsPath(), kLongestSettings); }

void HostSettings::WriteSerials(const std::string& text) { ReplacePlainFile(SerialsPath(), text); }

std::string HostSettings::Today() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // The date takes 10 characters and the closing null, in local time.
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &local);
  return text;
}

}  // namespace labels
