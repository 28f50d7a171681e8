/*
 * Runs the lablist command line: it finds the command named by the first argument, reads the
 * remaining arguments by that command's own syntax, and calls a function that turns operands and
 * flags into an options struct for the module that does the work. One table keyed by command name
 * holds the usage, help, operand limits, options and function of a command, and the syntax used
 * for parsing and for --help is built from the same entry. Operand counts and option values are
 * checked before the function runs, so it can index its operands directly. Mistakes found later
 * are thrown as UsageError or Failure, and the entry point at the end turns both into an exit
 * status.
 */
#include "lablist/lablist.h"

#include <algorithm>
#include <functional>
#include <map>
#include <optional>

#include "core/files/list_find.h"
#include "core/files/settings_text.h"
#include "core/ports/failure.h"
#include "core/ui/command_line.h"
#include "lablist/list_check.h"
#include "lablist/list_duplicates.h"
#include "lablist/list_export.h"
#include "lablist/list_import.h"
#include "lablist/list_standardize.h"

namespace labels {
namespace {

// "3,17,20" as record numbers; anything else is a usage error.
std::vector<int64_t> RecordNumbersOf(const std::string& text) {
  // Numbers stay in the order written, repeats included; whether the list holds such a record is
  // not checked here.
  std::vector<int64_t> numbers;
  size_t at = 0;
  // Takes one piece between commas a turn, and leaves only by the return after the last piece or
  // by the throw. For "3,17,20" the pieces start at 0, 2 and 5, and the third finds no further
  // comma.
  for (;;) {
    size_t end = text.find(',', at);
    std::string number = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    // An empty piece is refused, so "", "3,,5" and "3," are all usage errors. Five digits are the
    // limit, which takes numbers up to 99999. Signs, blanks and letters fail the digit test, and
    // the message quotes the whole option value rather than the piece.
    if (number.empty() || number.size() > 5 || number.find_first_not_of("0123456789") != std::string::npos)
      throw UsageError{"--keep-records takes record numbers joined by commas, not \"" + text + "\""};
    // Cannot throw: the check above left one to five digits, which a long long holds with ease.
    // Leading zeros drop out, so "007" is 7.
    numbers.push_back(std::stoll(number));
    if (end == std::string::npos) return numbers;
    // After a trailing comma this equals the text's size, a position that find and substr still
    // accept; the next piece is then empty and is refused above.
    at = end + 1;
  }
}

// The columns --columns names; throws UsageError when it names them wrong.
std::optional<ColumnChoice> ColumnsOption(const std::optional<std::string>& value) {
  // No --columns is not a mistake: the empty optional leaves the columns to be found from the
  // file's header row.
  if (!value) return std::nullopt;
  std::string error;
  // ParseColumnChoice gives its reason through error and an empty result. It is rethrown as a
  // UsageError so that RunLablist reports it with the usage of import, like any other mistake on
  // the command line.
  std::optional<ColumnChoice> choice = ParseColumnChoice(*value, error);
  if (!choice) throw UsageError{error};
  return choice;
}

// The help of lablist itself, given to kLablistSyntax below. It is written by hand and not made
// from the table in Commands(), so a new command or option has to be added in both places.
// LABELS_SETTINGS_FILE_HELP must be a string literal, since it is joined to its neighbours at
// compile time.
constexpr const char* kSummary =
    "Usage: lablist COMMAND ...\n"
    "Lists of the label suite in and out, and found by name.\n"
    "\n"
    "Commands:\n"
    "  export LIST [FILE]   write the list as CSV, vCard or XLSX\n"
    "  import FILE LIST     add the records of a CSV, vCard, XLSX or ODS file to the list\n"
    "  find TEXT [LIST...]  show the records that hold the text\n"
    "  check LIST           report what is wrong with the list (--repair mends it)\n"
    "  standardize LIST     show the standard postal form of the addresses (--apply writes it)\n"
    "  duplicates LIST      show likely duplicates, or households (--delete marks them deleted)\n"
    "\n"
    "LIST is a label file such as B:LAB.004 (drive B when none is given). 'lablist COMMAND --help'\n"
    "tells more of each command.\n"
    "\n"
    "Settings (environment):\n"
    "  LABELS_HOME     the suite's home (default $XDG_DATA_HOME/labels or ~/.local/share/labels)\n"
    "  LABELS_DRIVE_X  the folder of drive X (default the folder X in the home)\n"
    "\n" LABELS_SETTINGS_FILE_HELP
    "\n"
    "Options:\n"
    "  --vcard        export: write vCard 4.0; import: read vCard (also for a .vcf name)\n"
    "  --all          export: deleted records too, with a status column\n"
    "  --dry-run      import: report what would be added, and write nothing\n"
    "  --truncate     import: the old name of what it does anyway (long values shortened)\n"
    "  --strict       import: refuse what would be read leniently, with a note; check: count\n"
    "                 the warnings as faults\n"
    "  --bom          export: begin CSV with the UTF-8 byte order mark\n"
    "  --xlsx         export: write an Excel workbook (also for a .xlsx name)\n"
    "  --columns KEY=COLUMN,..., --encoding NAME, --address WHICH, --skip-incomplete,\n"
    "  --skip-duplicates, --drop-unknown, --worksheet NAME\n"
    "                 import: see lablist import --help\n"
    "  --repair       check: mend the counter and a torn last record, after a backup\n"
    "  --apply        standardize: write the standard forms that fit, after a backup\n"
    "  --households   duplicates: group everyone at one address\n"
    "  --delete       duplicates: mark all but the first of each group deleted, after a backup\n"
    "  --keep WHICH   duplicates: with --delete, keep the first or the last (newest) record\n"
    "  --keep-records N,...  duplicates: with --delete, keep these records of the groups\n"
    "  --quiet        duplicates: print nothing; the exit status tells (0 none, 1 some)\n"
    "  -h, --help     show this text (after a command: that command's)\n"
    "  -V, --version  show the version\n"
    "\n"
    "Exit status: 0; 2 for a command line that cannot be used; else the code of the failure\n"
    "(53 file not found, 55 label file in use, 61 disk full, 84 import refused, 85 list has\n"
    "faults, ...).\n";

// One command as the table in Commands() describes it. The entries use designated initializers,
// which must follow the order of the fields here, so moving a field means moving it in the entries
// too. The fields with a default may be left out of an entry.
struct Command {
  // Without the word "Usage:", which SyntaxOf puts before it. Like help, it points at a string
  // literal, so nothing owns or frees it.
  const char* usage;
  const char* help;
  // Options that take no value, spelled with their dashes exactly as run asks for them in
  // flags.Has.
  std::vector<std::string> flags;
  // Both bounds are themselves allowed: import has 2 and 2 and so needs exactly two operands,
  // export has 1 and 2 because its FILE may be missing.
  size_t least, most;  // operands
  // Gives back the exit status. It is called only once the operand count and the option values
  // have been checked, and it may throw UsageError for options that do not go together.
  std::function<int(Drives&, Outside&, const std::vector<std::string>& operands, const CommandLine& flags)> run;
  std::vector<std::string> valued = {};  // options that take a value
  // The values an option may have, when they are few.
  std::map<std::string, std::vector<std::string>> choices = {};
};

// Any name but the two tested is taken as home. WrongChoice has already turned away names other
// than home, work and first, so the last line stands for "home" itself, which is also what import
// passes when the option is missing.
AddressChoice AddressChoiceOf(const std::string& name) {
  if (name == "work") return AddressChoice::kWork;
  if (name == "first") return AddressChoice::kFirst;
  return AddressChoice::kHome;
}

// The first option given a value it may not have ("no --address office"), or nothing.
std::optional<std::string> WrongChoice(const Command& command, const CommandLine& line) {
  // Looks only at options that have an entry in choices; one such as --encoding has none and
  // passes with any value, to be judged by the code that uses it.
  for (const auto& [option, value] : line.options) {
    auto choices = command.choices.find(option);
    // The comparison is exact, so "--address Work" is refused although "work" is allowed.
    if (choices != command.choices.end() &&
        std::find(choices->second.begin(), choices->second.end(), value) == choices->second.end())
      return "no " + option + " " + value;
  }
  return std::nullopt;
}

// The table is built at the first call and the same object comes back each time, so iterators and
// references into it stay good until the program ends; RunLablist compares iterators from separate
// calls and relies on this.
const std::map<std::string, Command>& Commands() {
  static const std::map<std::string, Command> commands = {
      {"export",
       {.usage = "lablist export LIST [FILE] [--vcard] [--all] [--bom] [--xlsx]",
        .help = "Writes the records of LIST to FILE (standard output when none is given) as CSV: RFC 4180,\n"
                "UTF-8, CRLF line ends, the header row\n"
                "  last_name,first_name,address_1,address_2,city_state,zip,area_code,phone,\n"
                "  street,city,region,postal_code,country\n"
                "the record's fields, then its address as postal parts: abroad the fields its\n"
                "country's format reads from its lines, at home the lines as the street and the city\n"
                "state cut at its last \", \" into city and region. Import takes the lines and checks the\n"
                "parts against them. End markers and trailing blanks are taken off; bytes 128-255\n"
                "become their characters. A FILE ending in .xlsx is an Excel workbook with the same\n"
                "header row, every value a text cell (a spreadsheet keeps the zip 02139). Written to a\n"
                "FILE, it says on standard output what it wrote: \"exported 2 records of B:LAB.004 to\n"
                "list.csv as CSV\".\n"
                "\n"
                "Options:\n"
                "  --vcard     write vCard 4.0 instead (also when FILE ends in .vcf)\n"
                "  --all       write deleted records too, with a status column (D for deleted)\n"
                "  --bom       begin the CSV with the UTF-8 byte order mark, for spreadsheets that need it\n"
                "  --xlsx      write an Excel workbook (also when FILE ends in .xlsx; - too)\n"
                "  -h, --help  show this text\n",
        .flags = {"--vcard", "--all", "--bom", "--xlsx"},
        .least = 1,
        .most = 2,
        .run =
            [](Drives& drives, Outside& outside, const auto& operands, const auto& flags) {
              // Filled by position, so the order must stay that of the fields of ExportOptions.
              // LIST comes first and FILE second, the reverse of import. With no FILE the name is
              // "-", which stands for standard output.
              ExportOptions options{operands[0],          operands.size() > 1 ? operands[1] : "-",
                                    flags.Has("--vcard"), flags.Has("--all"),
                                    flags.Has("--bom"),   flags.Has("--xlsx")};
              // The status is 0 whenever this returns; a Failure thrown from it gets its status in
              // RunLablist instead.
              ExportList(drives, outside, options);
              return 0;
            }}},
      {"import",
       {.usage = "lablist import FILE LIST [--vcard] [--dry-run] [--strict] [--columns KEY=COLUMN,...]\n"
                 "       [--encoding NAME] [--address home|work|first] [--skip-incomplete] [--skip-duplicates]\n"
                 "       [--drop-unknown] [--worksheet NAME]",
        .help = "Adds the records of FILE (- for standard input) to the end of LIST, as labentry would\n"
                "have stored them typed; LIST is created when missing. FILE is CSV with lablist's header\n"
                "row (see export; a status column may follow), that of a Google Contacts, Outlook or\n"
                "Thunderbird export, or any header whose columns an office would name so (Last Name,\n"
                "Surname, First Name, Name, Company, Address, Address 2, City, State, Zip, Postcode,\n"
                "Country, Phone, City State Zip ...; --columns names any other), separated by commas,\n"
                "semicolons or tabs, or vCard 2.1, 3.0 or 4.0; UTF-8 (with or without its byte order\n"
                "mark), UTF-16 with its mark, or else Windows-1252. A FILE ending in .xlsx or .ods is a\n"
                "spreadsheet with the same header rows: its first worksheet is read, numbers as their\n"
                "digits (a zip that lost its leading zero gets it back).\n"
                "\n"
                "What the data allows is read leniently, each change a note (FILE:LINE: note: ...) counted\n"
                "in the summary: ZIP+4 kept as its five digits, a four-digit US zip given back its leading\n"
                "zero, a phone split as far as it goes (one of another country left out), a letter code\n"
                "page 437 lacks transliterated (o for \xc3\xb8), a whole name split, a contact with no\n"
                "person name named by its company, an address abroad laid out by its country's format with\n"
                "its country last (in a file with no country column, found by its postcode), the other\n"
                "addresses of a contact named, a value too long for its field shortened at a blank or\n"
                "hyphen (an address 1 going on into an empty address 2), columns lablist has no field for.\n"
                "\n"
                "All or nothing otherwise: with any problem (a character with no code page 437 form, a\n"
                "malformed line, a header with no name column, a list in use, a list that would pass 32766\n"
                "records) every problem is listed by line and column and neither the list nor its counter\n"
                "changes.\n"
                "\n"
                "Options:\n"
                "  --vcard            read FILE as vCard (also when it ends in .vcf or begins with BEGIN:VCARD)\n"
                "  --dry-run          report what would be added, and write nothing\n"
                "  --strict           refuse what would be read leniently (each note a problem), a value too\n"
                "                     long for its field too\n"
                "  --truncate         the old name of what import does anyway: a value too long is shortened\n"
                "  --columns KEY=COLUMN,...\n"
                "                     read these columns, each named by its header or its number from 1\n"
                "                     (numbers only: FILE has no header row); KEY is last, first, middle,\n"
                "                     name, title, suffix, company, address (again for each line), city,\n"
                "                     state, zip, country, phone or citystatezip\n"
                "  --encoding NAME    read FILE in this encoding (any name iconv knows: CP850, ISO-8859-15)\n"
                "  --address WHICH    the address to take of a contact with several: home (the default,\n"
                "                     then the preferred, then the first), work, or first\n"
                "  --skip-incomplete  leave out a contact with no address (else imported with a note)\n"
                "  --skip-duplicates  leave out a contact that is the same person at the same address as a\n"
                "                     record of the list or an earlier one of FILE\n"
                "  --drop-unknown     leave out a character with no code page 437 form, with a note\n"
                "  --worksheet NAME   read this worksheet of a spreadsheet, not the first\n"
                "  -h, --help         show this text\n",
        .flags = {"--vcard", "--dry-run", "--truncate", "--strict", "--drop-unknown", "--skip-incomplete",
                  "--skip-duplicates"},
        .least = 2,
        .most = 2,
        .run =
            [](Drives& drives, Outside& outside, const auto& operands, const auto& flags) {
              // --truncate is accepted as a flag but not read here, because shortening a long
              // value is what import does without it; old command lines go on working unchanged.
              ImportOptions options;
              // FILE is the first operand and LIST the second; swapping them would make the list
              // the source.
              options.file = operands[0];
              options.list = operands[1];
              options.vcard = flags.Has("--vcard");
              options.dry_run = flags.Has("--dry-run");
              // May throw UsageError, which is why it matters that ImportList is called last: a
              // badly written --columns ends the command before the file or the list is opened.
              options.columns = ColumnsOption(flags.Value("--columns"));
              options.strict = flags.Has("--strict");
              options.drop_unknown = flags.Has("--drop-unknown");
              options.skip_incomplete = flags.Has("--skip-incomplete");
              options.skip_duplicates = flags.Has("--skip-duplicates");
              // A missing --address becomes "home" here, before the name is turned into a choice,
              // so both spellings of the default take one path.
              options.address = AddressChoiceOf(flags.Value("--address").value_or("home"));
              options.encoding = flags.Value("--encoding").value_or("");
              options.worksheet = flags.Value("--worksheet").value_or("");
              return ImportList(drives, outside, options);
            },
        .valued = {"--encoding", "--address", "--worksheet", "--columns"},
        .choices = {{"--address", {"home", "work", "first"}}}}},
      {"find",
       {.usage = "lablist find TEXT [LIST...]",
        .help = "Shows every record of the lists (every LAB.* file on drive B when none is given) whose\n"
                "names, addresses, city state, zip or phone hold TEXT, without regard to case or accents\n"
                "(garcia finds Garc\xc3\xad"
                "a), deleted records included: one line per record, the list,\n"
                "record number, status, name, city state and zip, separated by tabs. Exit status 1 when\n"
                "no record holds TEXT, as grep.\n"
                "\n"
                "Options:\n"
                "  -h, --help  show this text\n",
        .flags = {},
        .least = 1,
        .most = 1000,
        .run =
            [](Drives& drives, Outside& outside, const auto& operands, const auto&) {
              // The first operand is TEXT and the rest are lists. The least of 1 operand makes
              // begin() + 1 valid; with TEXT alone the vector is empty.
              std::vector<std::string> lists(operands.begin() + 1, operands.end());
              for (std::string& list : lists) {
                // A name with no colon in second place has no drive and gets drive B: "LAB.004"
                // becomes "B:LAB.004", while "C:LAB.004" stays as it is. The length is tested
                // first because a name shorter than two characters has no second one to look at.
                if (list.size() < 2 || list[1] != ':') list = "B:" + list;
              }
              // Comes after the loop above, so the names found on the drive are used just as
              // ListsOnDriveB gives them.
              if (lists.empty()) lists = ListsOnDriveB(drives);
              // The text is folded once for all the lists. When it cannot be folded, the answer is
              // the same as for a search that finds nothing: no output and status 1.
              std::optional<std::string> needle = FoldedNeedle(operands[0]);
              if (!needle) return 1;  // a character no record can hold
              // The lines are gathered and printed in one go after the search, so a Failure thrown
              // while a list is read leaves no partial result on the output. Each found record
              // adds at least its line feed, so an empty out means that none was found, and the
              // status below rests on that.
              std::string out;
              for (const FoundRecord& found : FindInLists(drives, lists, *needle)) out += FoundLine(found) + "\n";
              outside.Print(out);
              return out.empty() ? 1 : 0;  // as grep: 1 when nothing is found
            }}},
      {"check",
       {.usage = "lablist check LIST [--repair] [--strict]",
        .help = "Reports the counter against the records the file holds, a torn last record and control\n"
                "bytes (faults); of the active records, what keeps a label from its address (warnings):\n"
                "no name, no address line, a zip of a US state's address that is not five digits, a\n"
                "five-digit zip whose city state ends in no two-letter state, a zip whose first three\n"
                "digits belong to another state; text fields that end in blanks without their end\n"
                "marker, the deleted count and likely duplicates (same name and zip, or same address and\n"
                "zip) as notes. Exit status 85 when a fault is left (with --strict, a warning too).\n"
                "\n"
                "Options:\n"
                "  --repair    mend the counter and a torn last record, after copying the list to\n"
                "              B:LABnnn.BAK and its counter to B:nnn.BAK (taken: .B01 to .B99)\n"
                "  --strict    count the warnings as faults\n"
                "  -h, --help  show this text\n",
        .flags = {"--repair", "--strict"},
        .least = 1,
        .most = 1,
        .run =
            [](Drives& drives, Outside& outside, const auto& operands, const auto& flags) {
              // Filled by position: the list, then whether to repair, then whether warnings count
              // as faults. The status comes from CheckList, so a faulty list can end with 85
              // without anything being thrown.
              return CheckList(drives, outside, {operands[0], flags.Has("--repair"), flags.Has("--strict")});
            }}},
      {"standardize",
       {.usage = "lablist standardize LIST [--apply]",
        .help = "Shows, for each active record, the standard form (USPS Publication 28) of its address\n"
                "lines and city line where it differs from what the record holds: upper case, no\n"
                "punctuation but a hyphen or slash between digits, the street suffix, directionals and\n"
                "unit designator abbreviated (123 NORTH MAIN STREET APARTMENT 4 is 123 N MAIN ST APT 4),\n"
                "the state as its two letters. Nothing that needs the postal files is done: no ZIP+4,\n"
                "delivery point or certified (CASS) address check.\n"
                "\n"
                "Options:\n"
                "  --apply     write the standard forms that fit their field, after copying the list to\n"
                "              B:LABnnn.BAK and its counter to B:nnn.BAK (taken: .B01 to .B99)\n"
                "  -h, --help  show this text\n",
        .flags = {"--apply"},
        .least = 1,
        .most = 1,
        .run =
            [](Drives& drives, Outside& outside, const auto& operands, const auto& flags) {
              // The list, then whether to write; without --apply the standard forms are only
              // shown.
              return StandardizeList(drives, outside, {operands[0], flags.Has("--apply")});
            }}},
      {"duplicates",
       {.usage = "lablist duplicates LIST [--households] [--delete [--keep first|last | --keep-records N,...]] "
                 "[--quiet]",
        .help = "Shows the active records that are likely one person at one address: the address lines\n"
                "and zip the same once case, accents and punctuation are folded and the street suffix,\n"
                "directionals and unit designator are in their standard forms (123 North Main Street\n"
                "Apt 4 is 123 N MAIN ST #4), and the names the same, or one first name the initial of the\n"
                "other. One block per group, blocks separated by an empty line, one line per record:\n"
                "  NNNNN  LAST, FIRST  ADDRESS 1  ADDRESS 2  CITY STATE  ZIP\n"
                "each address line that holds text (abroad: the street, the city line, the country).\n"
                "Exit status 0 when there is none, 1 when there are some.\n"
                "\n"
                "Options:\n"
                "  --households  group everyone at one address, whatever their names\n"
                "  --delete      mark every record of a group but the first deleted (D), after copying\n"
                "                the list to B:LABnnn.BAK and its counter to B:nnn.BAK\n"
                "  --keep WHICH  with --delete: keep the first record of a group (first, the default)\n"
                "                or the newest, the one of the highest number (last)\n"
                "  --keep-records N,...  with --delete: keep these records (numbers joined by commas);\n"
                "                a group that has none of them keeps its first\n"
                "  --quiet       print nothing\n"
                "  -h, --help    show this text\n",
        .flags = {"--households", "--delete", "--quiet"},
        .least = 1,
        .most = 1,
        .run =
            [](Drives& drives, Outside& outside, const auto& operands, const auto& flags) {
              // Filled by position, in the order of the fields of DuplicatesOptions. What --keep
              // and --keep-records ask for is set further down, once the combinations of options
              // have been checked.
              DuplicatesOptions options{operands[0], flags.Has("--households"), flags.Has("--delete"), false,
                                        flags.Has("--quiet")};
              // The checks from here on concern options that are each right by themselves but do
              // not go together, which neither the syntax nor WrongChoice can tell. All of them
              // come before FindDuplicates, so a contradictory command line never reaches the
              // list.
              std::optional<std::string> keep = flags.Value("--keep");
              if (keep && !options.remove) throw UsageError{"--keep goes with --delete"};
              // A household group holds everyone at one address whatever their names, so deleting
              // all but one of it would remove different people and not copies of one record.
              if (options.remove && options.households) throw UsageError{"--delete goes without --households"};
              // A missing --keep compares unequal to "last" and so gives false, the same as
              // "first"; no separate test for the missing option is needed.
              options.keep_last = keep == "last";
              // Follows the same rule as --keep in needing --delete, and excludes --keep because
              // the two would name different records to keep in one group.
              if (std::optional<std::string> records = flags.Value("--keep-records")) {
                if (!options.remove) throw UsageError{"--keep-records goes with --delete"};
                if (keep) throw UsageError{"--keep-records goes without --keep"};
                // Throws UsageError for a malformed list of numbers, still before any list is
                // read.
                options.keep_records = RecordNumbersOf(*records);
              }
              // The status is that of the search, by the command's help 0 when there are no
              // duplicates and 1 when there are some.
              return FindDuplicates(drives, outside, options);
            },
        .valued = {"--keep", "--keep-records"},
        .choices = {{"--keep", {"first", "last"}}}}},
  };
  return commands;
}

// The command line before the command: help, version, or the command's name.
const CommandSyntax kLablistSyntax{.program = "lablist",
                                   .usage = "lablist export|import|find|check|standardize|duplicates ...",
                                   .help = kSummary,
                                   .least_operands = 1,
                                   .most_operands = 1,
                                   .words = {.unknown_option = "no command {}", .too_few_operands = "no command"}};

// Turns a table entry into the syntax that ReadCommandLine parses by and AnswerCommandLine prints
// help from, so the two cannot disagree on a command's options. The command's name is put into the
// message for an unknown option while its {} is left for the option: for import the pattern is "no
// option {} for import".
CommandSyntax SyntaxOf(const std::string& name, const Command& command) {
  CommandSyntax syntax{.program = "lablist",
                       .usage = command.usage,
                       .help = std::string("Usage: ") + command.usage + "\n" + command.help,
                       .least_operands = command.least,
                       .most_operands = command.most,
                       .words = {.unknown_option = "no option {} for " + name,
                                 .too_few_operands = "too few arguments",
                                 .too_many_operands = "too many arguments"}};
  // The name alone declares an option without a value.
  for (const std::string& flag : command.flags) syntax.options.push_back({flag});
  // The true marks an option that takes a value. An option with a value listed under flags instead
  // would leave its value to be counted among the operands.
  for (const std::string& option : command.valued) syntax.options.push_back({option, true});
  return syntax;
}

}  // namespace

// Takes the arguments without the program's name, so args[0] is the command, and gives back the
// exit status. The line is read in two steps, first the command word by the syntax of lablist,
// then the rest by the syntax of that command.
int RunLablist(Drives& drives, Outside& outside, const std::vector<std::string>& args) {
  // Only the first word is read here, so that options after it belong to the command: "lablist
  // --help" shows the summary, "lablist import --help" the help of import. With no arguments the
  // vector is empty, which falls short of the one operand wanted.
  std::vector<std::string> first(args.begin(), args.begin() + (args.empty() ? 0 : 1));
  // A status here ends the run, as for help, the version or no command at all. The use of args[0]
  // below depends on an empty command line having been answered at this point.
  if (std::optional<int> status = AnswerCommandLine(kLablistSyntax, ReadCommandLine(kLablistSyntax, first), outside))
    return *status;
  auto it = Commands().find(args[0]);
  // A mistyped word such as "exprot" is a proper single operand to the syntax above and is caught
  // only here. The message has the same form as the one for an unknown option before the command.
  if (it == Commands().end()) return ReportUsageError(kLablistSyntax, "no command " + args[0], outside);
  CommandSyntax syntax = SyntaxOf(it->first, it->second);
  // Leaves out the command's name, so operands[0] in the functions of the table is the first word
  // after it that is not an option.
  CommandLine line = ReadCommandLine(syntax, std::vector<std::string>(args.begin() + 1, args.end()));
  // Must come before the command runs: the functions index their operands without a check and rely
  // on the least and most having been enforced here.
  if (std::optional<int> status = AnswerCommandLine(syntax, line, outside)) return *status;
  // Tested after the answer above, so WrongChoice sees only a line that is otherwise in order.
  if (std::optional<std::string> wrong = WrongChoice(it->second, line))
    return ReportUsageError(syntax, *wrong, outside);
  // Covers the whole of the command, the filling of its options as well as the work, since
  // ColumnsOption, RecordNumbersOf and the checks of duplicates throw from inside run.
  try {
    return it->second.run(drives, outside, line.operands, line);
  } catch (const UsageError& error) {
    // Uses the syntax of the command and not that of lablist, so the mistake is reported just as
    // one found while parsing would be.
    return ReportUsageError(syntax, error.message, outside);
  } catch (const Failure& failure) {
    // A failure of the work itself, not of the command line: its status is the code of the
    // failure, such as 53 for a file not found, as the summary lists them.
    return ReportFailure(outside, "lablist", failure);
  }
}

}  // namespace labels
