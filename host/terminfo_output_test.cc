#include "host/terminfo_output.h"

#include <curses.h>
#include <gtest/gtest.h>
#include <term.h>

namespace labels {
namespace {

// What tputs makes of tparm's sequence, the way every capability is sent.
std::string g_expected;
int AppendExpected(int c) {
  g_expected.push_back(static_cast<char>(c));
  return c;
}

// Each terminal's own cup, written directly (ANSI) or through terminfo (vt100 has padding),
// gives the bytes tparm and tputs give, at every place of a large screen.
TEST(CursorMoveTest, GivesTheBytesOfTheTerminfoCapability) {
  for (const char* term : {"xterm-256color", "linux", "screen", "vt100", "vt52"}) {
    int error = 0;
    ASSERT_EQ(setupterm(const_cast<char*>(term), -1, &error), OK) << term;
    char* cup = tigetstr(const_cast<char*>("cup"));
    ASSERT_NE(cup, nullptr) << term;
    CursorMove move(cup);
    for (int row = 0; row < 120; ++row) {
      for (int column = 0; column < 300; column += 7) {
        g_expected.clear();
        tputs(tparm(cup, row, column, 0, 0, 0, 0, 0, 0, 0), 1, AppendExpected);
        std::string got = "before";
        move.AppendTo(got, row, column);
        ASSERT_EQ(got, "before" + g_expected) << term << " " << row << "," << column;
      }
    }
    del_curterm(cur_term);
  }
}

}  // namespace
}  // namespace labels
