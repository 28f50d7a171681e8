/*
 * Checks the whole way from vCard text to laid-out entries, with one table of inputs and expected
 * outputs. Each case is read by ReadVcards with the default rules, and Describe flattens entries,
 * problems and notes into one string. A single comparison therefore also fails on a problem or
 * note that was not expected.
 */
#include "lablist/vcard_reader.h"

#include <gtest/gtest.h>

namespace labels {
namespace {

// Writes entries first, then problems, then notes, whatever order they arose in. An entry starts
// with its line number and a colon, a problem with "!" and a note with "~", both followed by line
// and column.
std::string Describe(const VcardEntries& read) {
  std::string text;
  for (const ListEntry& entry : read.entries) {
    text += std::to_string(entry.line) + ":";
    // The status ends the line and other fields are followed by a bar, so empty fields still show:
    // "1:A||||||||D" has a last name and a status with nothing between.
    for (Field field : kColumnOrder) text += entry[field].text + (field == Field::kStatus ? "\n" : "|");
  }
  for (const Problem& problem : read.problems) {
    text += "!" + std::to_string(problem.line) + "," + std::to_string(problem.column) + " " + problem.message + "\n";
  }
  for (const Problem& note : read.notes) {
    text += "~" + std::to_string(note.line) + "," + std::to_string(note.column) + " " + note.message + "\n";
  }
  return text;
}

TEST(VcardReaderTest, VersionsAndTheirForms) {
  struct Case {
    const char* name;
    std::string text;
    const char* entries;
  } cases[] = {
      {"4.0 with escapes",
       "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Ann Smith\r\nN:Smith;Ann;Q;;\r\n"
       "ADR;TYPE=home:;Apt 4;12 Elm St;Springfield\\, East;IL;62704;USA\r\n"
       "TEL;VALUE=uri;TYPE=voice:tel:+1-217-555-0143\r\nEND:VCARD\r\n",
       "1:Smith|Ann Q|12 Elm St|Apt 4|Springfield, East, IL|62704|217|5550143|\n"},
      {"3.0 folded lines, LF only, street of two lines",
       "BEGIN:VCARD\nVERSION:3.0\nN:Lee;Bo;;;\nADR;TYPE=HOME:;;1 Oak Rd\\nBack Door;Do\n ver;DE;19901;\nEND:VCARD\n",
       "1:Lee|Bo|1 Oak Rd|Back Door|Dover, DE|19901|||\n"},
      {"2.1 quoted-printable with a soft line break, bare types, Latin-1",
       "BEGIN:VCARD\rVERSION:2.1\rN;CHARSET=ISO-8859-1;ENCODING=QUOTED-PRINTABLE:M=FCller;J=\rens\r"
       "TEL;HOME;VOICE:555-0100\rEND:VCARD\r",
       "1:Müller|Jens||||||5550100|\n"},
      {"2.1 UTF-8 quoted-printable, commas are plain",
       "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Ng;Cy,Jr;;;\r\nADR;WORK;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:;;Stra=C3=9Fe "
       "1;Z=C3=BCrich;;8001;\r\n"
       "END:VCARD\r\n",
       "1:Ng|Cy,Jr|Straße 1||Zürich|8001|||\n"},
      {"several ADR and TEL: the preferred, and no fax",
       "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Di Ruiz\r\nADR;TYPE=work:;;9 Pier;Salem;MA;01970;\r\n"
       "ADR;TYPE=home,pref:;;4 Mesa Dr;Taos;NM;87571;\r\nTEL;TYPE=fax:505-555-0199\r\nTEL;TYPE=cell:505-555-0122\r\n"
       "END:VCARD\r\n",
       "1:Ruiz|Di|4 Mesa Dr||Taos, NM|87571|505|5550122|\n~5,22 address: took the home address \"4 Mesa Dr, Taos NM "
       "87571\"; left out work \"9 Pier, Salem MA 01970\" (--address home|work|first)\n"},
      {"4.0 PREF numbers",
       "BEGIN:VCARD\r\nVERSION:4.0\r\nN:A;B;;;\r\nTEL;PREF=2:111-1111\r\nTEL;PREF=1:222-2222\r\nEND:VCARD\r\n",
       "1:A|B||||||2222222|\n"},
      {"two cards, a status, a byte order mark",
       "\xEF\xBB\xBF"
       "BEGIN:VCARD\r\nVERSION:4.0\r\nN:A;;;;\r\nX-LABELS-STATUS:D\r\nEND:VCARD\r\n"
       "BEGIN:VCARD\r\nVERSION:4.0\r\nitem1.N:B;;;;\r\nPHOTO;ENCODING=b:AAAA\r\n AAAA\r\nEND:VCARD\r\n",
       "1:A||||||||D\n6:B||||||||\n"},
      {"malformed lines",
       "BEGIN:VCARD\r\nVERSION:3.0\r\nno colon here\r\nN:A;;;;\r\nEND:VCARD\r\nstray:1\r\nBEGIN:VCARD\r\nN:B;;;;\r\n",
       "1:A||||||||\n!3,1 a vCard line needs a name, a colon and a value\n"
       "!6,1 a line outside any vCard (BEGIN:VCARD ... END:VCARD)\n!7,1 this vCard has no END:VCARD\n"},
      {"a phone that fits no form", "BEGIN:VCARD\r\nVERSION:3.0\r\nN:A;;;;\r\nTEL:+44 20 7946 0958\r\nEND:VCARD\r\n",
       "1:A||||||||\n~4,5 phone number: \"+44 20 7946 0958\" is a number abroad (country code +44), which a US area "
       "code and number cannot hold; left out\n"},
      {"a phone of more than ten digits",
       "BEGIN:VCARD\r\nVERSION:3.0\r\nN:A;;;;\r\nTEL:217 555 0143 99\r\nEND:VCARD\r\n",
       "1:A||||||||\n~4,5 phone number: \"217 555 0143 99\" has 12 digits, more than a US number's 10; left out\n"},
      {"a number dialled from the US abroad",
       "BEGIN:VCARD\r\nVERSION:3.0\r\nN:A;;;;\r\nTEL:011 45 33 12 34 56\r\nEND:VCARD\r\n",
       "1:A||||||||\n~4,5 phone number: \"011 45 33 12 34 56\" is a number abroad (country code +45), which a US area "
       "code and number cannot hold; left out\n"},
      {"an area code 000, as typed", "BEGIN:VCARD\r\nVERSION:3.0\r\nN:A;;;;\r\nTEL:(000) 555-0122\r\nEND:VCARD\r\n",
       "1:A||||||000|5550122|\n"},
      {"a US number with its country code",
       "BEGIN:VCARD\r\nVERSION:3.0\r\nN:A;;;;\r\nTEL:+1 (217) 555-0143\r\nEND:VCARD\r\n", "1:A||||||217|5550143|\n"},
  };
  for (const Case& c : cases) {
    // EXPECT_EQ lets the loop go on after a failure, so one run reports each case that differs, by
    // its name.
    EXPECT_EQ(Describe(ReadVcards(c.text)), c.entries) << c.name;
  }
}

}  // namespace
}  // namespace labels
