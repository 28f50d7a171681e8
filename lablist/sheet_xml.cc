/*
 * Feeds an archive member to expat piece by piece as it is inflated, and passes elements and text
 * on to an XmlHandler. The handler is asked after each event whether it is done, and if so the
 * parser is stopped and the rest of the member is left unread. ParseMember tells that wanted stop
 * from XML that does not parse, from a document type declaration, which is refused, and from a
 * member that cannot be read.
 */
#include "lablist/sheet_xml.h"

#include <expat.h>

#include <memory>

namespace labels {
namespace {

struct Parse {
  XML_Parser parser;
  XmlHandler& handler;
  bool refused = false;  // a document type declaration
  bool done = false;

  void StopWhenDone() {
    if (!done && handler.Done()) {
      done = true;
      // XML_FALSE means the parse cannot be resumed.
      XML_StopParser(parser, XML_FALSE);
    }
  }
};

void OnStart(void* data, const XML_Char* name, const XML_Char** attributes) {
  auto* parse = static_cast<Parse*>(data);
  // Expat may still make some calls after XML_StopParser, for instance the end of an empty
  // element; a handler that is done must not see them.
  if (parse->done) return;
  parse->handler.Start(name, XmlAttributes(attributes));
  parse->StopWhenDone();
}

void OnEnd(void* data, const XML_Char* name) {
  auto* parse = static_cast<Parse*>(data);
  if (parse->done) return;
  parse->handler.End(name);
  parse->StopWhenDone();
}

void OnText(void* data, const XML_Char* text, int length) {
  auto* parse = static_cast<Parse*>(data);
  if (parse->done) return;
  parse->handler.Text(std::string_view(text, static_cast<size_t>(length)));
  parse->StopWhenDone();
}

void OnDoctype(void* data, const XML_Char* /*name*/, const XML_Char* /*system_id*/, const XML_Char* /*public_id*/,
               int /*has_internal_subset*/) {
  auto* parse = static_cast<Parse*>(data);
  parse->refused = true;
  // This stops at the start of the declaration, before any entity in it is declared.
  XML_StopParser(parse->parser, XML_FALSE);
}

struct FreeParser {
  void operator()(XML_ParserStruct* parser) const { XML_ParserFree(parser); }
};

}  // namespace

const char* XmlAttributes::Find(std::string_view name) const {
  // Expat gives names and values in turn and ends the list with a null. The names are compared
  // with any prefix they carry.
  for (const char** pair = pairs_; pair[0]; pair += 2) {
    if (name == pair[0]) return pair[1];
  }
  return nullptr;
}

XmlOutcome ParseMember(const SheetZip& zip, const std::string& name, XmlHandler& handler) {
  std::unique_ptr<XML_ParserStruct, FreeParser> parser(XML_ParserCreate(nullptr));
  Parse parse{parser.get(), handler};
  XML_SetUserData(parser.get(), &parse);
  XML_SetElementHandler(parser.get(), OnStart, OnEnd);
  XML_SetCharacterDataHandler(parser.get(), OnText);
  XML_SetStartDoctypeDeclHandler(parser.get(), OnDoctype);
  XmlOutcome outcome;
  auto failed = [&] {
    outcome.read = XmlRead::kMalformed;
    outcome.error = parse.refused ? "it declares a document type"
                                  : std::string(XML_ErrorString(XML_GetErrorCode(parser.get()))) + " at its line " +
                                        std::to_string(XML_GetCurrentLineNumber(parser.get()));
    return false;
  };
  bool whole = zip.Stream(name, [&](std::string_view bytes) {
    if (XML_Parse(parser.get(), bytes.data(), static_cast<int>(bytes.size()), XML_FALSE) == XML_STATUS_OK) return true;
    // A stopped parser returns an error as well, so done decides whether this is the handler's
    // wish or a failure to report.
    return parse.done ? false : failed();
  });
  if (outcome.read == XmlRead::kMalformed || parse.done) return outcome;
  // Neither the handler nor the parser ended the stream, so the member itself could not be read to
  // its end.
  if (!whole) return {XmlRead::kMissing, ""};
  // Only this last, empty call tells expat that no more is coming; without it, XML cut off between
  // two tags would pass as complete.
  if (XML_Parse(parser.get(), nullptr, 0, XML_TRUE) != XML_STATUS_OK && !parse.done) failed();
  return outcome;
}

}  // namespace labels
