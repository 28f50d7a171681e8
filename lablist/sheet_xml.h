// A spreadsheet's XML part parsed as its bytes are inflated, by expat (Debian libexpat1-dev):
// each element and each piece of text is handed to a handler as it is parsed, so no tree of
// the part is held and a reader can stop at any row. A document type declaration is refused
// (no office writes one, and its entities could make a small part expand without bound).
#pragma once

#include <string>
#include <string_view>

#include "lablist/sheet_zip.h"

namespace labels {

// The attributes of an element as expat gives them: name, value, name, value, ..., null.
class XmlAttributes {
 public:
  explicit XmlAttributes(const char** pairs) : pairs_(pairs) {}
  // The value of the attribute of that name, or nullptr.
  const char* Find(std::string_view name) const;

 private:
  const char** pairs_;
};

class XmlHandler {
 public:
  virtual ~XmlHandler() = default;
  virtual void Start(std::string_view name, const XmlAttributes& attributes) = 0;
  virtual void End(std::string_view name) = 0;
  // Text in pieces, as they come: one text may arrive in several.
  virtual void Text(std::string_view text) = 0;
  // Asked after each element and piece of text: true ends the parse, with no error.
  virtual bool Done() const { return false; }
};

enum class XmlRead { kRead, kMissing, kMalformed };

struct XmlOutcome {
  XmlRead read = XmlRead::kRead;
  std::string error;  // of kMalformed: expat's words and the line
};

// The member name of the archive, parsed into handler until its end or until handler is done.
XmlOutcome ParseMember(const SheetZip& zip, const std::string& name, XmlHandler& handler);

}  // namespace labels
