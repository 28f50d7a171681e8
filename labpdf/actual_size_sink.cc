/*
 * Passes a PDF through to another sink while keeping three things: the catalog object, the last
 * bytes and the count of bytes written. Write collects them piece by piece, wherever the pieces
 * are split. Commit builds the update from them with Update, appends it, and commits the inner
 * sink; if the catalog or trailer could not be read, it commits without an addition.
 */
#include "labpdf/actual_size_sink.h"

#include <charconv>
#include <cstdio>

namespace labels {
namespace {

constexpr std::string_view kCatalogType = "/Type /Catalog";
constexpr std::string_view kEndObject = "endobj";

// The whole number after key in text ("/Size 28" gives 28), or after the last key when last.
bool NumberAfter(std::string_view text, std::string_view key, uint64_t& number, bool last = false) {
  // The last match matters for "startxref". An empty key matches at the start, which reads the
  // number text begins with. Blanks and line ends are skipped by hand because from_chars does not
  // skip them.
  size_t at = last ? text.rfind(key) : text.find(key);
  if (at == std::string_view::npos) return false;
  at += key.size();
  while (at < text.size() && (text[at] == ' ' || text[at] == '\n' || text[at] == '\r')) ++at;
  auto [end, error] = std::from_chars(text.data() + at, text.data() + text.size(), number);
  return error == std::errc() && end != text.data() + at;
}

}  // namespace

void ActualSizeSink::Write(std::string_view bytes) {
  sink_.Write(bytes);
  // The catalog is looked for in what passes, with the end of what passed before, so that it is
  // found across two writes.
  if (!caught_) {
    // Before the catalog is found, 64 earlier bytes are put in front, so that a split key and the
    // object's opening line are still seen. Afterwards, all of the catalog gathered so far is put
    // there.
    std::string window = (catching_ ? catalog_ : tail_.substr(tail_.size() > 64 ? tail_.size() - 64 : 0));
    window += bytes;
    if (!catching_) {
      size_t type = window.find(kCatalogType);
      if (type != std::string::npos) {
        // Goes back from the type to the " obj" before it, then to the start of that line, so
        // catalog_ begins with the object's number.
        size_t object = window.rfind(" obj", type);
        size_t line = object == std::string::npos ? std::string::npos : window.rfind('\n', object);
        catching_ = true;
        catalog_ = window.substr(line == std::string::npos ? 0 : line + 1);
      }
    } else {
      catalog_ = window;
    }
    if (catching_) {
      size_t end = catalog_.find(kEndObject);
      if (end != std::string::npos) {
        catalog_.resize(end + kEndObject.size());
        catching_ = false;
        // Stops the search for good. caught_ with an empty catalog_ tells Commit that there is
        // nothing to replace.
        caught_ = true;
      } else if (catalog_.size() > kTail) {
        catching_ = false;  // no catalog of cairo's is that long
        caught_ = true;
        catalog_.clear();
      }
    }
  }
  // Must come after the search: window is tail_ plus bytes, and would hold these bytes twice if
  // they were added sooner.
  tail_ += bytes;
  if (tail_.size() > kTail) tail_.erase(0, tail_.size() - kTail);
  written_ += bytes.size();
}

std::string ActualSizeSink::Update(std::string_view catalog, std::string_view tail, uint64_t size) {
  uint64_t root = 0, generation = 0, objects = 0, info = 0, previous = 0;
  // "R 0 obj": the object's number and generation.
  auto [number_end, number_error] = std::from_chars(catalog.data(), catalog.data() + catalog.size(), root);
  if (number_error != std::errc()) return "";
  std::string_view after_number(number_end, static_cast<size_t>(catalog.data() + catalog.size() - number_end));
  // The new object is written as generation 0, so a catalog of another generation is left alone.
  if (!NumberAfter(after_number, "", generation) || generation != 0) return "";
  size_t open = catalog.find("<<"), close = catalog.rfind(">>");
  size_t trailer = tail.rfind("trailer");
  if (open == std::string_view::npos || close == std::string_view::npos || close < open ||
      trailer == std::string_view::npos)
    return "";
  std::string_view trailer_text = tail.substr(trailer);
  uint64_t trailer_root = 0;
  // The trailer must name the caught object as its root; otherwise replacing it would not change
  // the catalog viewers use.
  if (!NumberAfter(trailer_text, "/Size", objects) || !NumberAfter(trailer_text, "/Root", trailer_root) ||
      trailer_root != root || !NumberAfter(trailer_text, "startxref", previous, true))
    return "";
  bool has_info = NumberAfter(trailer_text, "/Info", info);
  // Copies from "<<" up to, but without, the last ">>", so that the new entry lands inside the
  // dictionary before it is closed again.
  std::string object = std::to_string(root) + " 0 obj\n" + std::string(catalog.substr(open, close - open)) +
                       "   /ViewerPreferences << /PrintScaling /None >>\n>>\nendobj\n";
  // The update starts at offset size. For a PDF of 5000 bytes and an object of 150, the entry
  // reads 0000005000 and startxref 5150.
  uint64_t xref = size + object.size();
  char entry[32];
  std::snprintf(entry, sizeof entry, "%010llu 00000 n \n", static_cast<unsigned long long>(size));
  std::string update = object + "xref\n" + std::to_string(root) + " 1\n" + entry + "trailer\n<< /Size " +
                       std::to_string(objects) + " /Root " + std::to_string(root) + " 0 R" +
                       (has_info ? " /Info " + std::to_string(info) + " 0 R" : "") + " /Prev " +
                       std::to_string(previous) + " >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  return update;
}

void ActualSizeSink::Commit() {
  if (caught_ && !catalog_.empty()) {
    // written_ must be the exact length passed on, since the offsets are counted from it. The
    // update goes straight to sink_ and leaves the count as it is.
    std::string update = Update(catalog_, tail_, written_);
    if (!update.empty()) sink_.Write(update);
  }
  sink_.Commit();
}

}  // namespace labels
