// The notes of an import as the lines that say them ("lablist: contacts.csv:12:6: note: ..."),
// each written once, as it comes, into one buffer with its place: the tens of thousands of
// a large import take no memory of their own each. The lines go to standard error in the
// order of their places (stable: notes of one place in the order they came), a piece at a
// time, once no note still to come can go before them, or all at the end.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/ports/problem.h"
#include "core/ports/streams.h"

namespace labels {

class NoteLines {
 public:
  // file: the name the lines give; streams: where they go. Without as_they_come every line
  // waits for WriteAll (notes of earlier lines may still come).
  NoteLines(const std::string& file, Streams& streams, bool as_they_come);

  void Add(const Problem& note);
  // Adds each of the notes, then clears them.
  void Take(std::vector<Problem>& notes);
  // The text the notes are of has about this many lines and bytes: lines held to the end
  // take their room at once, as much as those of the first lines tell.
  void Expect(int64_t lines, size_t bytes);
  // No note of a line before this one is still to come: a piece of the lines before it may go.
  void SettledBefore(int line);
  // Writes every line not yet written.
  void WriteAll();

  int64_t count() const { return count_; }

 private:
  struct Place {
    int line;
    int column;
    size_t start, end;  // of its line in text_
  };
  // Writes the lines of places before line (all of them for INT_MAX).
  void WriteBefore(int line);

  std::string start_;  // of every line: "lablist: " and the file's name
  Streams* streams_;
  bool as_they_come_;
  std::string text_;           // the lines not yet written
  std::vector<Place> places_;  // of each, in the order they came
  bool in_order_ = true;       // places_ is in the order of the places
  std::vector<size_t> order_;  // of the notes Take adds
  int64_t count_ = 0;
  int64_t expected_lines_ = 0;  // 0: no room to make
  size_t expected_bytes_ = 0;
};

}  // namespace labels
