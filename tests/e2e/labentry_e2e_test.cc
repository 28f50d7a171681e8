// labentry in a real terminal: started by the menu, two Adds with the toggles, a Fetch, a
// Change, a Delete and the exit back to the menu; and a hang-up in the middle of a run.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "core/files/label_record.h"
#include "core/files/record_counter.h"
#include "core/ports/failure.h"
#include "core/text/cp437.h"
#include "testing/host_files.h"
#include "testing/label_list.h"
#include "tests/e2e/tmux_session.h"

namespace labels::e2e {
namespace {

using testing::Blanks;

// The foreground of every cell of row 25 from first to last column.
std::string LegendBrightness(TmuxSession& session, int first, int last) {
  std::string marks;
  for (int column = first; column <= last; ++column) marks += session.CellAt(25, column).fg == 15 ? 'B' : '.';
  return marks;
}

TEST(LabentryE2eTest, MenuToEntryAndBack) {
  TmuxSession session;
  session.WriteFile("B:LAB.000", "");
  ASSERT_TRUE(session.Start("labels"));
  ASSERT_TRUE(session.WaitFor("PRESS 1 TO 8"));
  session.Type("1");
  ASSERT_TRUE(session.WaitFor("CHOOSE THE LABEL FILE TO ENTER"));
  session.Type("A");
  ASSERT_TRUE(session.WaitForRow(23, Blanks(61) + "HIGHEST RECORD    0"));
  EXPECT_EQ(session.Row(1).substr(0, 59),
            "ZELTRAMONIX  " + session.Row(1).substr(13, 10) + "       L A B E L S  I N P U T       ");
  EXPECT_EQ(session.Row(2), Blanks(71) + "B:LAB.000");
  EXPECT_EQ(session.Row(4), "REQUEST=_ NUMBER " + Blanks(46) + "TRANSACTION");
  struct Colour {
    int row, column, fg, bg;
  };
  for (Colour c : {Colour{1, 1, 14, 0}, Colour{1, 80, 14, 0}, Colour{2, 72, 0, 7}, Colour{2, 80, 0, 7},
                   Colour{4, 1, 14, 1}, Colour{6, 9, 14, 1}, Colour{25, 1, 7, 1}, Colour{25, 74, 7, 1}}) {
    TerminalCell cell = session.CellAt(c.row, c.column);
    EXPECT_EQ(cell.fg, c.fg) << c.row << "," << c.column;
    EXPECT_EQ(cell.bg, c.bg) << c.row << "," << c.column;
  }
  for (Colour box : {Colour{4, 9, 0, 0}, Colour{6, 20, 0, 0}, Colour{6, 60, 0, 0}, Colour{9, 72, 0, 0},
                     Colour{13, 37, 0, 0}, Colour{6, 33, 0, 1}, Colour{23, 76, 0, 1}}) {
    EXPECT_EQ(session.CellAt(box.row, box.column).bg, box.bg) << box.row << "," << box.column;
  }
  EXPECT_EQ(session.CursorRow(), 4);
  EXPECT_EQ(session.CursorColumn(), 9);

  // First Add, with the phone captured.
  session.Press("F4");
  session.Type("A");
  ASSERT_TRUE(session.WaitFor("NUMBER     1"));
  session.Type("SMITH");
  session.Press("Enter");
  session.Type("MARY");
  session.Press("Enter");
  session.Type("1 MAIN ST");
  session.Press("Enter");
  session.Press("Enter");
  session.Type("SPRINGFIELD IL");
  session.Press("Enter");
  session.Type(
      "62701"
      "217"
      "5550100");
  ASSERT_TRUE(session.WaitForRow(23, Blanks(61) + "HIGHEST RECORD    1"));
  ASSERT_TRUE(session.WaitFor("STATUS ADDED"));

  // Second Add: the same address 1 and city, state and zip; only the names, address 2 and
  // the phone number are asked for.
  session.Press("F1");
  session.Press("F3");
  session.Type("A");
  ASSERT_TRUE(session.WaitFor("NUMBER     2"));
  session.Type("JONES");
  session.Press("Enter");
  session.Type("BOB");
  session.Press("Enter");
  session.Press("Enter");
  session.Type("5550199");
  ASSERT_TRUE(session.WaitForRow(23, Blanks(61) + "HIGHEST RECORD    2"));

  // Fetch record 1, change its last name.
  session.Type("F1");
  session.Press("Enter");
  ASSERT_TRUE(session.WaitFor("STATUS ACTIVE"));
  ASSERT_TRUE(session.WaitFor("SMITH*"));
  session.Type("C");
  session.Type("SMYTHE");
  session.Press("Enter");
  session.Press("Tab");
  session.Press("Tab");
  session.Press("Tab");
  ASSERT_TRUE(session.WaitFor("STATUS CHANGED"));

  // Fetch record 2 and delete it.
  session.Type("F2");
  session.Press("Enter");
  ASSERT_TRUE(session.WaitFor("JONES*"));
  session.Type("D");
  ASSERT_TRUE(session.WaitFor("STATUS DELETED"));
  ASSERT_TRUE(session.WaitForRow(4, "REQUEST=_ NUMBER     2" + Blanks(41) + "TRANSACTION     3"));
  EXPECT_EQ(session.Row(6), "        LAST NAME  JONES*        BOB*");
  EXPECT_EQ(session.Row(7), "        ADD# 1     1 MAIN ST*");
  EXPECT_EQ(session.Row(8), "        ADD# 2     *");
  EXPECT_EQ(session.Row(9), "        CITY STATE SPRINGFIELD IL*" + Blanks(26) + "  ZIP  62701");
  EXPECT_EQ(session.Row(11), "        PHONE      217 5550199");
  EXPECT_EQ(session.Row(13), Blanks(29) + "STATUS DELETED");
  EXPECT_EQ(session.Row(25), "F1 <SAME ADD1> F2 <SAME ADD2> F3 <SAME CITY STATE ZIP> F4 <CAPTURE PHONE#>");
  // Lit toggles in bright white: F1, F3 and F4; F2 stays grey.
  EXPECT_EQ(LegendBrightness(session, 1, 74), "...." + std::string(9, 'B') + "......" + std::string(9, '.') + "......" +
                                                  std::string(19, 'B') + "......" + std::string(14, 'B') + ".");
  EXPECT_EQ(session.CellAt(25, 5).bg, 1);

  session.Type("X");
  ASSERT_TRUE(session.WaitFor("PRESS 1 TO 8"));

  LabelRecord smythe = testing::MakeRecord({.last = "SMYTHE",
                                            .first = "MARY",
                                            .address1 = "1 MAIN ST",
                                            .city_state = "SPRINGFIELD IL",
                                            .zip = "62701",
                                            .area_code = "217",
                                            .phone = "5550100"});
  LabelRecord jones = testing::MakeRecord({.last = "JONES",
                                           .first = "BOB",
                                           .address1 = "1 MAIN ST",
                                           .city_state = "SPRINGFIELD IL",
                                           .zip = "62701",
                                           .area_code = "217",
                                           .phone = "5550199"});
  jones.set_status(kDeleted);
  EXPECT_EQ(session.ReadFile("B:LAB.000"), std::string(smythe.bytes()) + std::string(jones.bytes()));
  std::string counter = session.ReadFile("B:000");
  EXPECT_EQ(counter.size(), 128u);
  EXPECT_EQ(counter.substr(0, 2), std::string("\x03\x00", 2));
}

// The first child of a process, from /proc; 0 when there is none.
pid_t ChildOf(pid_t parent) {
  std::ifstream children("/proc/" + std::to_string(parent) + "/task/" + std::to_string(parent) + "/children");
  pid_t child = 0;
  children >> child;
  return child;
}

TEST(LabentryE2eTest, HangUpAfterAnAddKeepsTheRecordCountedAndTheTerminalSane) {
  TmuxSession session;
  session.WriteFile("B:LAB.003", "");
  // A shell around labentry compares the terminal's settings before and after it.
  const std::string script =
      "stty -g >before; \"$0\" B:LAB.003 LABELS; echo \"STATUS $?\"; stty -g >after; "
      "cmp -s before after && echo TERMINAL AS BEFORE; read x";
  ASSERT_TRUE(session.StartCommand({"/bin/sh", "-c", script, ProgramFolder() + "/labentry"}));
  ASSERT_TRUE(session.WaitForRow(23, Blanks(61) + "HIGHEST RECORD    0"));
  session.Type("AKILLED");
  session.Press("Enter");
  for (int i = 0; i < 5; ++i) session.Press("Tab");
  ASSERT_TRUE(session.WaitFor("STATUS ADDED"));
  pid_t labentry = ChildOf(session.ProgramPid());
  ASSERT_GT(labentry, 0);
  ::kill(labentry, SIGHUP);
  ASSERT_TRUE(session.WaitFor("TERMINAL AS BEFORE"));
  EXPECT_NE(session.Screen().find("STATUS " + std::to_string(CodeOf(FailureKind::kInterrupted))), std::string::npos)
      << session.Screen();
  EXPECT_EQ(session.Format("#{alternate_on}"), "0");
  EXPECT_EQ(session.Stderr(), "labentry: terminal: interrupted (signal HUP) (error 90)\n");
  EXPECT_EQ(session.ReadFile("B:003"), EncodeCounterRecord(2));
  EXPECT_EQ(session.ReadFile("B:LAB.003").size(), kRecordLength);
  EXPECT_EQ(session.ReadFile("B:LAB.003").substr(0, 8), " KILLED*");
}

// "--" ends the options, so a return program whose name begins with "-" can be handed over;
// on a terminal as without one, the two values after it are the start-up values.
TEST(LabentryE2eTest, TheStartUpValuesMayFollowADoubleDash) {
  testing::TempDir programs;
  {
    std::ofstream script(programs.path() + "/-back");
    script << "#!/bin/sh\necho \"BACK IN $0\"; exec sleep 60\n";
  }
  ASSERT_EQ(::chmod((programs.path() + "/-back").c_str(), 0755), 0);
  const char* path = std::getenv("PATH");
  TmuxSession session({.environment = {{"PATH", programs.path() + ":" + (path ? path : "/usr/bin:/bin")}}});
  session.WriteFile("B:LAB.003", "");
  ASSERT_TRUE(session.Start("labentry", {"--", "B:LAB.003", "-back"}));
  ASSERT_TRUE(session.WaitForRow(23, Blanks(61) + "HIGHEST RECORD    0"));
  EXPECT_EQ(session.Row(2), Blanks(71) + "B:LAB.003");
  session.Type("X");
  ASSERT_TRUE(session.WaitFor("BACK IN"));
  EXPECT_EQ(session.Stderr(), "");
}

// A letter the code page lacks is stored as its transliteration, row 24 saying so; a
// character with none rings the terminal's bell and is not stored.
TEST(LabentryE2eTest, LettersTheCodePageLacksAreTransliteratedAndOthersRingTheBell) {
  TmuxSession session;
  session.WriteFile("B:LAB.003", "");
  ASSERT_TRUE(session.Start("labentry", {"B:LAB.003", "LABELS"}));
  ASSERT_TRUE(session.WaitForRow(23, Blanks(61) + "HIGHEST RECORD    0"));
  EXPECT_EQ(session.Format("#{window_bell_flag}"), "0");
  session.Type("A");
  session.Type("Sø");
  ASSERT_TRUE(session.WaitFor("U+00F8 IS NOT IN THE PC CHARACTER SET: STORED AS o"));
  EXPECT_EQ(session.Format("#{window_bell_flag}"), "0");
  session.Type("ren");
  session.Type("Ж");
  ASSERT_TRUE(session.WaitFor("Soren"));
  session.Press("Enter");
  for (int i = 0; i < 5; ++i) session.Press("Tab");
  ASSERT_TRUE(session.WaitFor("STATUS ADDED"));
  EXPECT_EQ(session.Format("#{window_bell_flag}"), "1");
  EXPECT_EQ(session.ReadFile("B:LAB.003").substr(0, 14), " Soren*       ");
}

// The glyphs that show bytes on the screen.
std::string Glyphs(std::string_view bytes) {
  std::string text;
  for (unsigned char byte : bytes) text += Utf8Of(byte);
  return text;
}

TEST(LabentryE2eTest, ControlAndHighBytesOfAFetchedRecordShowAsGlyphsNeverAsTerminalCommands) {
  TmuxSession session;
  // Clear screen, bell, an 8-bit CSI with a colour, a title change, bytes 1 to 31 and
  // bytes above 127.
  const std::string last = "\x1b[2J\x07";
  const std::string first =
      "\x9b"
      "31m\x1b]0;X\x07";
  std::string low;
  for (int byte = 1; byte < 32; ++byte) low += static_cast<char>(byte);
  std::string high;
  for (int byte = 128; byte < 256; byte += 4) high += static_cast<char>(byte);
  LabelRecord record = testing::MakeRecord({.last = last,
                                            .first = first,
                                            .address1 = low,
                                            .address2 = high,
                                            .city_state = "TOWN",
                                            .zip = "12345",
                                            .area_code = "555",
                                            .phone = "1234567"});
  const std::string list(record.bytes());
  session.WriteFile("B:LAB.003", list);
  session.WriteFile("B:003", EncodeCounterRecord(2));
  ASSERT_TRUE(session.Start("labentry", {"B:LAB.003", "LABELS"}));
  ASSERT_TRUE(session.WaitForRow(23, Blanks(61) + "HIGHEST RECORD    1"));
  const std::string banner = session.Row(1);
  session.Type("F1");
  session.Press("Enter");
  ASSERT_TRUE(session.WaitFor("ACTIVE"));

  std::string screen = session.Screen();
  EXPECT_NE(screen.find(Glyphs(last + "*")), std::string::npos) << screen;
  EXPECT_NE(screen.find(Glyphs(first + "*")), std::string::npos) << screen;
  EXPECT_NE(screen.find(Glyphs(low)), std::string::npos) << screen;
  EXPECT_NE(screen.find(Glyphs(high)), std::string::npos) << screen;
  EXPECT_EQ(session.Row(1).substr(0, 59), banner.substr(0, 59));  // not cleared (the time goes on)
  EXPECT_EQ(session.Format("#{pane_title}").find('X'), std::string::npos);
  EXPECT_EQ(session.CellAt(6, 20).fg, session.CellAt(6, 25).fg);  // no colour was set by the bytes
  session.Type("X");
  ASSERT_TRUE(session.WaitFor("PRESS 1 TO 8"));  // the return program
  EXPECT_EQ(session.ReadFile("B:LAB.003"), list);
}

}  // namespace
}  // namespace labels::e2e
