// Every program told to end (TERM), hung up (HUP) or losing its terminal while it waits at
// a prompt: the terminal is left as it was, no file is changed or left half written, and
// labentry saves the counter of the records it has stored.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "core/files/label_record.h"
#include "core/files/record_counter.h"
#include "tests/e2e/tmux_session.h"

namespace labels::e2e {
namespace {

const std::string kList = std::string(2 * kRecordLength, 'r');
const std::string kKeyFile = " 2 \r\n 1 \r\n";

void WriteDrives(TmuxSession& session) {
  session.WriteFile("B:LAB.003", kList);
  session.WriteFile("B:003", EncodeCounterRecord(3));
  session.WriteFile("A:SRTLAB.KEY", kKeyFile);
}

pid_t ChildOf(pid_t parent) {
  std::ifstream children("/proc/" + std::to_string(parent) + "/task/" + std::to_string(parent) + "/children");
  pid_t child = 0;
  children >> child;
  return child;
}

struct AtAPrompt {
  std::string program;
  std::vector<std::string> args;
  std::string keys_to_prompt;  // typed, each followed by Enter, before the last prompt
  std::string prompt;          // shown when the program waits
  std::string half_answer;     // typed at that prompt, without Enter
};

const AtAPrompt kPrompts[] = {
    {"labels", {}, "", "PRESS 1 TO 8", ""},
    {"labentry", {"B:LAB.003", "LABELS"}, "", "HIGHEST RECORD", "AHALF"},  // inside an Add
    {"labprint", {}, "", "LABEL DEFINITION", "AB"},
    {"labreport", {}, "", "IS THE FIRST LINE CORRECT", "N"},
    {"labsort", {}, "LAB.003", "WHICH DRIVE", "A"},
    {"labnew", {}, "", "ANY KEY", ""},
};

TEST(SignalsE2eTest, TermOrHangUpAtAPromptLeavesTheTerminalAndTheFilesAsTheyWere) {
  for (const AtAPrompt& at : kPrompts) {
    for (auto [signal, name] : {std::pair{SIGTERM, "TERM"}, std::pair{SIGHUP, "HUP"}}) {
      SCOPED_TRACE(at.program + " " + name);
      TmuxSession session;
      WriteDrives(session);
      const std::map<std::string, std::string> before = session.HomeFiles();
      ASSERT_TRUE(session.StartFromShell(at.program, at.args));
      if (!at.keys_to_prompt.empty()) {
        ASSERT_TRUE(session.WaitFor("ENTER THE LABEL FILE NAME"));
        session.Type(at.keys_to_prompt);
        session.Press("Enter");
      }
      ASSERT_TRUE(session.WaitFor(at.prompt));
      if (!at.half_answer.empty()) {
        session.Type(at.half_answer);
        ASSERT_TRUE(session.WaitFor(at.half_answer.substr(at.program == "labentry" ? 1 : 0)));
      }
      pid_t program = ChildOf(session.ProgramPid());
      ASSERT_GT(program, 0);
      ::kill(program, signal);

      ASSERT_TRUE(session.WaitFor("ENDED 90 TTY SAME"));
      EXPECT_EQ(session.Format("#{alternate_on} #{cursor_flag}"), "0 1");
      EXPECT_EQ(session.Stderr(), at.program + ": terminal: interrupted (signal " + name + ") (error 90)\n");
      std::map<std::string, std::string> after = session.HomeFiles();
      if (at.program == "labentry") {
        // its error report saves the counter as the 128-byte record it writes
        EXPECT_EQ(after["B/003"], EncodeCounterRecord(3));
        after["B/003"] = before.at("B/003");
      }
      EXPECT_EQ(after, before);
    }
  }
}

TEST(SignalsE2eTest, ClosingTheTerminalOfLabentrySavesTheCounterOfTheStoredRecords) {
  TmuxSession session;
  WriteDrives(session);
  ASSERT_TRUE(session.Start("labentry", {"B:LAB.003", "LABELS"}));
  ASSERT_TRUE(session.WaitFor("HIGHEST RECORD    2"));
  session.Type("ASTORED");
  session.Press("Enter");
  for (int i = 0; i < 5; ++i) session.Press("Tab");
  ASSERT_TRUE(session.WaitFor("ADDED"));
  session.Type("AHALF");  // a second Add, not stored
  ASSERT_TRUE(session.WaitFor("HALF"));
  session.ClosePane();

  EXPECT_EQ(session.ReadFile("B:003"), EncodeCounterRecord(4));
  std::string list = session.ReadFile("B:LAB.003");
  ASSERT_EQ(list.size(), 3 * kRecordLength);
  EXPECT_EQ(list.substr(0, 2 * kRecordLength), kList);
  EXPECT_EQ(list.substr(2 * kRecordLength, 8), " STORED*");
  // The closed terminal reaches labentry as HUP or as a read that finds it gone, whichever
  // comes first; either way it is the one interruption, 90.
  const std::string stderr_text = session.Stderr();
  EXPECT_TRUE(stderr_text == "labentry: terminal: interrupted (signal HUP) (error 90)\n" ||
              stderr_text == "labentry: terminal: interrupted (the terminal has gone away) (error 90)\n")
      << stderr_text;
}

}  // namespace
}  // namespace labels::e2e
