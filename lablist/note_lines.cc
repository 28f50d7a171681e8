#include "lablist/note_lines.h"

#include <algorithm>
#include <climits>
#include <tuple>

namespace labels {
namespace {

// The lines of a large import go out a quarter megabyte at a time: neither a write each nor
// all of them held.
constexpr size_t kPiece = 256 * 1024;

}  // namespace

void NoteLines::Add(const Problem& note) {
  Place place{note.line, note.column, text_.size()};
  if (!places_.empty() && std::tie(place.line, place.column) < std::tie(places_.back().line, places_.back().column))
    in_order_ = false;
  places_.push_back(place);
  text_ += "lablist: ";
  AppendProblemLine(text_, file_, note, "note: ");
  text_ += '\n';
  ++count_;
}

void NoteLines::Take(std::vector<Problem>& notes) {
  for (const Problem& note : notes) Add(note);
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
