#include "lablist/note_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace labels {
namespace {

// Standard error as the pieces written to it.
class PieceStreams : public Streams {
 public:
  void Print(std::string_view) override {}
  void Complain(std::string_view text) override { pieces.emplace_back(text); }

  std::string All() const {
    std::string all;
    for (const std::string& piece : pieces) all += piece;
    return all;
  }

  std::vector<std::string> pieces;
};

std::string Line(int line, int column, const std::string& message) {
  std::string place = ":" + std::to_string(line) + (column ? ":" + std::to_string(column) : "");
  return "lablist: in.csv" + place + ": note: " + message + "\n";
}

TEST(NoteLinesTest, LinesGoOutInTheOrderOfTheirPlacesNotesOfOnePlaceAsTheyCame) {
  for (bool as_they_come : {false, true}) {
    PieceStreams streams;
    NoteLines notes("in.csv", streams, as_they_come);
    std::vector<Problem> row = {{3, 2, "b"}, {3, 0, "a"}, {3, 2, "c"}};
    notes.Add({7, 0, "from the file's bytes"});
    notes.Take(row);
    EXPECT_TRUE(row.empty());
    notes.Add({2, 5, "d"});
    notes.SettledBefore(4);  // far less than a piece: nothing goes yet
    EXPECT_TRUE(streams.pieces.empty());
    notes.Add({7, 1, "e"});
    notes.Add({7, 0, "f"});
    notes.WriteAll();
    EXPECT_EQ(streams.All(), Line(2, 5, "d") + Line(3, 0, "a") + Line(3, 2, "b") + Line(3, 2, "c") +
                                 Line(7, 0, "from the file's bytes") + Line(7, 0, "f") + Line(7, 1, "e"));
    EXPECT_EQ(notes.count(), 7);
    notes.WriteAll();  // nothing twice
    EXPECT_EQ(streams.pieces.size(), 1u);
  }
}

// Tens of thousands of notes, a row's at a time, as an import of every row noted makes them;
// one of a later line comes first.
void AddRows(NoteLines& notes, int rows) {
  notes.Add({rows / 2, 0, "byte E9 is not UTF-8 text"});
  for (int line = 2; line < rows; ++line) {
    notes.SettledBefore(line);
    std::vector<Problem> row = {{line, 9, "zip: ZIP+4 \"02115-5663\" stored as its five digits 02115"},
                                {line, 0, "this contact has no address"}};
    notes.Take(row);
  }
}

TEST(NoteLinesTest, AsTheyComeOnlyLinesNoLaterNoteCanGoBeforeGoOutAPieceAtATime) {
  std::string expected;
  for (int line = 2; line < 10000; ++line) {
    if (line == 5000) expected += Line(5000, 0, "byte E9 is not UTF-8 text");
    expected += Line(line, 0, "this contact has no address") +
                Line(line, 9, "zip: ZIP+4 \"02115-5663\" stored as its five digits 02115");
  }
  PieceStreams held_streams;
  NoteLines held("in.csv", held_streams, false);
  held.Expect(10000, 1 << 20);
  AddRows(held, 10000);
  EXPECT_TRUE(held_streams.pieces.empty()) << "notes of earlier lines may still come";
  held.WriteAll();
  EXPECT_EQ(held_streams.All(), expected);

  PieceStreams streams;
  NoteLines notes("in.csv", streams, true);
  AddRows(notes, 10000);
  // Some 1.6 MB of lines: a few pieces, neither one nor a write a row.
  EXPECT_GE(streams.pieces.size(), 3u);
  EXPECT_LE(streams.pieces.size(), 7u);
  for (const std::string& piece : streams.pieces) EXPECT_EQ(piece.back(), '\n');
  notes.WriteAll();
  EXPECT_EQ(streams.All(), held_streams.All());
  EXPECT_EQ(notes.count(), held.count());
  EXPECT_EQ(notes.count(), 1 + 2 * (10000 - 2));
}

}  // namespace
}  // namespace labels
