#include "lablist/note_lines.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <tuple>

namespace labels {
namespace {

// The lines of a large import go out a quarter megabyte at a time: neither a write each nor
// all of them held.
constexpr size_t kPiece = 256 * 1024;

bool Before(const Problem& a, const Problem& b) { return std::tie(a.line, a.column) < std::tie(b.line, b.column); }

}  // namespace

NoteLines::NoteLines(const std::string& file, Streams& streams, bool as_they_come)
    : start_("lablist: "), streams_(&streams), as_they_come_(as_they_come) {
  AppendPrintable(start_, file);
  if (as_they_come) text_.reserve(kPiece + kPiece / 4);
}

void NoteLines::Add(const Problem& note) {
  Place place{note.line, note.column, text_.size()};
  if (!places_.empty() && std::tie(place.line, place.column) < std::tie(places_.back().line, places_.back().column))
    in_order_ = false;
  places_.push_back(place);
  // As AppendProblemLine writes it, the file's name made printable once.
  char where[32];
  char* end = where;
  for (int number : {note.line, note.column}) {
    if (number <= 0) continue;
    *end++ = ':';
    end = std::to_chars(end, where + sizeof where, number).ptr;
  }
  text_.append(start_).append(where, end).append(": note: ");
  AppendPrintable(text_, note.message);
  text_ += '\n';
  ++count_;
}

void NoteLines::Take(std::vector<Problem>& notes) {
  // A row's few notes in the order of their places (stable), so that the lines stay in order.
  order_.clear();
  for (size_t i = 0; i < notes.size(); ++i) {
    auto at = std::upper_bound(order_.begin(), order_.end(), i,
                               [&](size_t a, size_t b) { return Before(notes[a], notes[b]); });
    order_.insert(at, i);
  }
  for (size_t i : order_) Add(notes[i]);
  notes.clear();
}

void NoteLines::SettledBefore(int line) {
  if (as_they_come_ && text_.size() >= kPiece) WriteBefore(line);
}

void NoteLines::WriteAll() { WriteBefore(INT_MAX); }

void NoteLines::WriteBefore(int line) {
  if (!in_order_) {
    struct Piece {
      Place place;
      size_t end;
    };
    std::vector<Piece> pieces;
    pieces.reserve(places_.size());
    for (size_t i = 0; i < places_.size(); ++i)
      pieces.push_back({places_[i], i + 1 < places_.size() ? places_[i + 1].start : text_.size()});
    std::stable_sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) {
      return std::tie(a.place.line, a.place.column) < std::tie(b.place.line, b.place.column);
    });
    std::string sorted;
    sorted.reserve(text_.size());
    places_.clear();
    for (const Piece& piece : pieces) {
      places_.push_back({piece.place.line, piece.place.column, sorted.size()});
      sorted.append(text_, piece.place.start, piece.end - piece.place.start);
    }
    text_ = std::move(sorted);
    in_order_ = true;
  }
  auto first_kept = line == INT_MAX ? places_.end()
                                    : std::lower_bound(places_.begin(), places_.end(), line,
                                                       [](const Place& place, int at) { return place.line < at; });
  size_t cut = first_kept == places_.end() ? text_.size() : first_kept->start;
  if (cut == 0) return;
  streams_->Complain(std::string_view(text_).substr(0, cut));
  text_.erase(0, cut);
  places_.erase(places_.begin(), first_kept);
  for (Place& place : places_) place.start -= cut;
}

}  // namespace labels
