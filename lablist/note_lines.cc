#include "lablist/note_lines.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <string_view>
#include <tuple>

namespace labels {
namespace {

// The lines of a large import go out a quarter megabyte at a time: neither a write each nor
// all of them held.
constexpr size_t kPiece = 256 * 1024;
// The lines whose notes tell the room of all of them.
constexpr int kFirstLines = 64;

bool Before(const Problem& a, const Problem& b) { return std::tie(a.line, a.column) < std::tie(b.line, b.column); }

}  // namespace

NoteLines::NoteLines(const std::string& file, Streams& streams, bool as_they_come)
    : start_("lablist: "), streams_(&streams), as_they_come_(as_they_come) {
  AppendPrintable(start_, file);
  if (as_they_come) text_.reserve(kPiece + kPiece / 4);
}

void NoteLines::Add(const Problem& note) {
  if (!places_.empty() && std::tie(note.line, note.column) < std::tie(places_.back().line, places_.back().column))
    in_order_ = false;
  size_t start = text_.size();
  // As AppendProblemLine writes it, the file's name made printable once.
  constexpr std::string_view kKind = ": note: ";
  char where[2 * 12 + kKind.size()];
  char* end = where;
  for (int number : {note.line, note.column}) {
    if (number <= 0) continue;
    *end++ = ':';
    end = std::to_chars(end, where + sizeof where, number).ptr;
  }
  end = std::copy(kKind.begin(), kKind.end(), end);
  text_.append(start_).append(where, end);
  AppendPrintable(text_, note.message);
  text_ += '\n';
  places_.push_back({note.line, note.column, start, text_.size()});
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

void NoteLines::Expect(int64_t lines, size_t bytes) {
  expected_lines_ = lines;
  expected_bytes_ = bytes;
}

void NoteLines::SettledBefore(int line) {
  if (as_they_come_) {
    if (text_.size() >= kPiece) WriteBefore(line);
    return;
  }
  if (expected_lines_ == 0 || line <= kFirstLines) return;
  // A quarter more than the first lines' share, and never more than a few times the text
  // (notes quote its values): a room too small grows as before.
  double share = static_cast<double>(expected_lines_) / (line - 1) * 1.25;
  text_.reserve(std::min(static_cast<size_t>(static_cast<double>(text_.size()) * share), 4 * expected_bytes_));
  places_.reserve(static_cast<size_t>(static_cast<double>(places_.size()) * share));
  expected_lines_ = 0;
}

void NoteLines::WriteAll() { WriteBefore(INT_MAX); }

void NoteLines::WriteBefore(int line) {
  // The order of the places, notes of one place in the order they came.
  if (!in_order_) {
    std::sort(places_.begin(), places_.end(), [](const Place& a, const Place& b) {
      return std::tie(a.line, a.column, a.start) < std::tie(b.line, b.column, b.start);
    });
  }
  auto first_kept = line == INT_MAX ? places_.end()
                                    : std::lower_bound(places_.begin(), places_.end(), line,
                                                       [](const Place& place, int at) { return place.line < at; });
  if (in_order_) {
    size_t cut = first_kept == places_.end() ? text_.size() : first_kept->start;
    if (cut > 0) streams_->Complain(std::string_view(text_).substr(0, cut));
    text_.erase(0, cut);
    places_.erase(places_.begin(), first_kept);
    for (Place& place : places_) {
      place.start -= cut;
      place.end -= cut;
    }
    return;
  }
  // Lines out of order are gathered a piece at a time; those kept go in order into a text of
  // their own.
  std::string piece;
  for (auto place = places_.begin(); place != first_kept; ++place) {
    piece.append(text_, place->start, place->end - place->start);
    if (piece.size() >= kPiece || place + 1 == first_kept) {
      streams_->Complain(piece);
      piece.clear();
    }
  }
  std::string kept;
  for (auto place = first_kept; place != places_.end(); ++place) {
    size_t start = kept.size();
    kept.append(text_, place->start, place->end - place->start);
    place->start = start;
    place->end = kept.size();
  }
  places_.erase(places_.begin(), first_kept);
  text_ = std::move(kept);
  in_order_ = true;
}

}  // namespace labels
