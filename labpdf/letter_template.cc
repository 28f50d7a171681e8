/*
 * Turns a letter's source into blocks of text and field pieces, or throws a TemplateError.
 * ReadLetterTemplate checks the encoding, then takes one of two paths: PlainBlocks makes a block
 * of each line, while MarkdownReader builds blocks from md4c's callbacks. Both pass their text to
 * a FieldScanner, which appends pieces to the block last given to Begin. That block must already
 * be in its vector, and the vector must not grow while the block is being filled. Faults start as
 * byte offsets into the source, which ErrorAt turns into positions.
 */
#include "labpdf/letter_template.h"

#include <md4c.h>

#include <array>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

#include "core/text/utf8.h"

namespace labels {
namespace {

constexpr size_t kUnknown = std::string_view::npos;

// Names match exactly, case included. The count must fit the entries: one too large would leave an
// empty name, which "{}" would match.
constexpr std::array<std::pair<std::string_view, LetterField>, 10> kFieldNames = {{
    {"first", LetterField::kFirst},
    {"last", LetterField::kLast},
    {"name", LetterField::kName},
    {"company", LetterField::kCompany},
    {"address", LetterField::kAddress},
    {"city_state", LetterField::kCityState},
    {"zip", LetterField::kZip},
    {"phone", LetterField::kPhone},
    {"date", LetterField::kDate},
    {"salutation", LetterField::kSalutation},
}};

// The line and column (from 1, the column in characters) of a byte offset of source.
TemplateError ErrorAt(std::string_view source, size_t offset, std::string message) {
  offset = std::min(offset, source.size());
  size_t line_start = source.rfind('\n', offset == 0 ? 0 : offset - 1);
  line_start = line_start == kUnknown || offset == 0 ? 0 : line_start + 1;
  int line = 1;
  for (size_t i = 0; i < line_start; ++i) line += source[i] == '\n' ? 1 : 0;
  // Only characters before offset are counted, so this works for a bad byte too: what stands
  // before the first one is valid.
  int column = 1 + static_cast<int>(CodePointCount(source.substr(line_start, offset - line_start)));
  return {line, column, std::move(message)};
}

// Turns text into the pieces of one block: plain runs and fields. A brace stays open across
// calls until it is closed, and must be closed before the style changes or the line ends.
class FieldScanner {
 public:
  explicit FieldScanner(std::string_view source) : source_(source) {}

  // The style is carried over from the block before, which is why Open sets it anew.
  void Begin(std::vector<TemplatePiece>* pieces) {
    pieces_ = pieces;
    state_ = State::kText;
  }
  void SetStyle(bool bold, bool italic) {
    Close();
    bold_ = bold;
    italic_ = italic;
  }
  // Text of the source starting at offset (kUnknown where it is not the source's own bytes).
  void Scan(std::string_view text, size_t offset) {
    // Text from elsewhere has no offset, so a brace in it is reported at the start of the last
    // source text scanned.
    if (offset != kUnknown) last_offset_ = offset;
    for (size_t i = 0; i < text.size(); ++i) {
      char c = text[i];
      size_t at = offset == kUnknown ? last_offset_ : offset + i;
      if (state_ == State::kText) {
        if (c == '{') {
          state_ = State::kBrace;
          brace_ = at;
        } else {
          Append(std::string_view(&text[i], 1));
        }
      } else if (state_ == State::kBrace && c == '{') {
        // "{{brace}" becomes "{brace}": the state is back to kText, so the closing brace is an
        // ordinary character.
        Append("{");
        state_ = State::kText;
      } else if (c == '}') {
        LetterField field;
        // "{}" comes here straight from kBrace and fails on its empty name. field is set only when
        // the lookup succeeds; the throw keeps it from being read otherwise.
        if (!FieldNamed(name_, field)) throw ErrorAt(source_, brace_, "unknown field {" + name_ + "}");
        pieces_->push_back({.kind = TemplatePiece::Kind::kField, .field = field, .bold = bold_, .italic = italic_});
        name_.clear();
        state_ = State::kText;
      } else if (c == '\n') {
        Close();
      } else {
        name_ += c;
        state_ = State::kName;
      }
    }
  }
  // Text that cannot open a field (an entity such as &#123;).
  void Literal(std::string_view text) {
    Close();
    Append(text);
  }
  void LineBreak() {
    Close();
    pieces_->push_back({.kind = TemplatePiece::Kind::kLineBreak});
  }
  // The block ends: no brace may be left open.
  void Close() {
    if (state_ != State::kText) throw ErrorAt(source_, brace_, "unclosed brace");
  }

 private:
  enum class State { kText, kBrace, kName };

  void Append(std::string_view text) {
    // Scan appends one character at a time, and md4c may split a run over several calls; joining
    // pieces of the same style hides both.
    if (pieces_->empty() || pieces_->back().kind != TemplatePiece::Kind::kText || pieces_->back().bold != bold_ ||
        pieces_->back().italic != italic_) {
      pieces_->push_back({.bold = bold_, .italic = italic_});
    }
    pieces_->back().text += text;
  }

  std::string_view source_;
  std::vector<TemplatePiece>* pieces_ = nullptr;
  State state_ = State::kText;
  std::string name_;
  size_t brace_ = 0, last_offset_ = 0;
  bool bold_ = false, italic_ = false;
};

// The code point must be in Unicode's range and no surrogate. Each byte after the first carries
// six bits: 0x2013 splits into 2, 0 and 0x13, giving E2 80 93.
std::string Utf8Of(char32_t code_point) {
  std::string text;
  if (code_point < 0x80) {
    text += static_cast<char>(code_point);
  } else if (code_point < 0x800) {
    text += static_cast<char>(0xC0 | (code_point >> 6));
    text += static_cast<char>(0x80 | (code_point & 0x3F));
  } else if (code_point < 0x10000) {
    text += static_cast<char>(0xE0 | (code_point >> 12));
    text += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (code_point & 0x3F));
  } else {
    text += static_cast<char>(0xF0 | (code_point >> 18));
    text += static_cast<char>(0x80 | ((code_point >> 12) & 0x3F));
    text += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (code_point & 0x3F));
  }
  return text;
}

// An entity as its character: the numeric ones and the few names a letter uses; any other
// as written.
std::string EntityText(std::string_view entity) {
  static constexpr std::pair<std::string_view, char32_t> kNamed[] = {
      {"&amp;", '&'},       {"&lt;", '<'},       {"&gt;", '>'},       {"&quot;", '"'},     {"&apos;", '\''},
      {"&nbsp;", 0xA0},     {"&copy;", 0xA9},    {"&reg;", 0xAE},     {"&ndash;", 0x2013}, {"&mdash;", 0x2014},
      {"&hellip;", 0x2026}, {"&lsquo;", 0x2018}, {"&rsquo;", 0x2019}, {"&ldquo;", 0x201C}, {"&rdquo;", 0x201D},
      {"&euro;", 0x20AC},   {"&lbrace;", '{'},   {"&rbrace;", '}'},   {"&sect;", 0xA7},    {"&deg;", 0xB0},
  };
  for (auto [name, code_point] : kNamed) {
    if (entity == name) return Utf8Of(code_point);
  }
  if (entity.size() > 3 && entity[1] == '#') {
    bool hex = entity[2] == 'x' || entity[2] == 'X';
    // Cuts off "&#" or "&#x" and the semicolon: "&#123;" leaves "123" and "&#x7B;" leaves "7B",
    // both an opening brace.
    std::string digits(entity.substr(hex ? 3 : 2, entity.size() - (hex ? 4 : 3)));
    unsigned long code_point = std::strtoul(digits.c_str(), nullptr, hex ? 16 : 10);
    // Zero, surrogates and values past Unicode's end become the replacement character. A number
    // too large for strtoul comes back as its maximum and ends here too.
    if (code_point == 0 || code_point > 0x10FFFF || (code_point >= 0xD800 && code_point <= 0xDFFF)) code_point = 0xFFFD;
    return Utf8Of(static_cast<char32_t>(code_point));
  }
  return std::string(entity);
}

// md4c's events as blocks.
class MarkdownReader {
 public:
  explicit MarkdownReader(std::string_view source) : source_(source), scanner_(source) {}

  std::vector<TemplateBlock> Read() {
    MD_PARSER parser{};
    // Raw HTML is read as ordinary text, so tags print as typed.
    parser.flags = MD_FLAG_NOHTML;
    parser.enter_block = [](MD_BLOCKTYPE type, void* detail, void* self) {
      return static_cast<MarkdownReader*>(self)->EnterBlock(type, detail);
    };
    parser.leave_block = [](MD_BLOCKTYPE type, void*, void* self) {
      return static_cast<MarkdownReader*>(self)->LeaveBlock(type);
    };
    parser.enter_span = [](MD_SPANTYPE type, void*, void* self) {
      return static_cast<MarkdownReader*>(self)->Span(type, 1);
    };
    parser.leave_span = [](MD_SPANTYPE type, void*, void* self) {
      return static_cast<MarkdownReader*>(self)->Span(type, -1);
    };
    parser.text = [](MD_TEXTTYPE type, const MD_CHAR* text, MD_SIZE size, void* self) {
      return static_cast<MarkdownReader*>(self)->Text(type, std::string_view(text, size));
    };
    // md4c is C: the reader's TemplateError is carried past it and thrown after.
    if (md_parse(source_.data(), static_cast<MD_SIZE>(source_.size()), &parser, this) != 0 && error_) throw *error_;
    return std::move(blocks_);
  }

 private:
  struct List {
    bool ordered = false;
    // Starts at the list's own first number, so a list opening with "3." goes on with "4.".
    unsigned next = 1;
  };

  // The first fault is the one told: md4c may still leave the blocks it is in.
  template <typename Step>
  int Guarded(Step step) {
    if (error_) return 1;
    try {
      step();
      return 0;
    } catch (const TemplateError& error) {
      error_ = error;
      // A nonzero return makes md4c stop, and md_parse then fails in Read.
      return 1;
    }
  }

  int EnterBlock(MD_BLOCKTYPE type, void* detail) {
    return Guarded([&] {
      // A tight item's text has no paragraph event to end it, so a list nested after it must do so
      // here.
      EndOpenBlock();
      switch (type) {
        case MD_BLOCK_UL:
          lists_.push_back({});
          break;
        case MD_BLOCK_OL:
          lists_.push_back({true, static_cast<const MD_BLOCK_OL_DETAIL*>(detail)->start});
          break;
        case MD_BLOCK_LI: {
          List& list = lists_.back();
          pending_marker_ = list.ordered ? std::to_string(list.next++) + "." : "\u2022";
          break;
        }
        case MD_BLOCK_QUOTE:
          ++quotes_;
          break;
        case MD_BLOCK_HR:
          // This may move the blocks and leave the scanner's pointer stale. With open_ false, the
          // next text goes through Open, which sets it again.
          blocks_.push_back({.kind = TemplateBlock::Kind::kPageBreak});
          break;
        case MD_BLOCK_H:
          Open(TemplateBlock::Kind::kHeading, static_cast<int>(static_cast<const MD_BLOCK_H_DETAIL*>(detail)->level));
          break;
        case MD_BLOCK_P:
        case MD_BLOCK_CODE:
        case MD_BLOCK_HTML:
          Open(TemplateBlock::Kind::kParagraph, 0);
          break;
        default:
          break;
      }
    });
  }

  int LeaveBlock(MD_BLOCKTYPE type) {
    return Guarded([&] {
      switch (type) {
        case MD_BLOCK_UL:
        case MD_BLOCK_OL:
          lists_.pop_back();
          break;
        case MD_BLOCK_QUOTE:
          --quotes_;
          break;
        case MD_BLOCK_LI:
          // An empty item leaves its marker unused; kept, it would go to the next paragraph after
          // the list.
          pending_marker_.clear();
          break;
        default:
          break;
      }
      // Checks the braces while the fault still belongs to this block: "- item {zip" fails as its
      // item ends, at column 8.
      EndOpenBlock();
    });
  }

  void EndOpenBlock() {
    if (open_) scanner_.Close();
    open_ = false;
  }

  // A paragraph of a list item that has had one already is a paragraph of the item.
  void Open(TemplateBlock::Kind kind, int level) {
    TemplateBlock block{.kind = kind, .level = level, .indent = static_cast<int>(lists_.size()) + quotes_};
    // A heading does not use up the marker, which waits for the item's next paragraph.
    if (!pending_marker_.empty() && kind == TemplateBlock::Kind::kParagraph) {
      block.kind = TemplateBlock::Kind::kListItem;
      block.marker = std::move(pending_marker_);
      // A moved-from string need not be empty, and the test above relies on emptiness.
      pending_marker_.clear();
    }
    blocks_.push_back(std::move(block));
    scanner_.Begin(&blocks_.back().pieces);
    // A span can begin before its block: in a tight item that starts in bold, the span event comes
    // first, with no block open to style.
    scanner_.SetStyle(bold_ > 0, italic_ > 0);
    open_ = true;
  }

  int Span(MD_SPANTYPE type, int step) {
    return Guarded([&] {
      // Counts rather than flags, so leaving an inner bold run keeps the outer one bold. Other
      // spans change nothing, so a link's text passes through in the style around it.
      if (type == MD_SPAN_STRONG) bold_ += step;
      if (type == MD_SPAN_EM) italic_ += step;
      if (open_ && (type == MD_SPAN_STRONG || type == MD_SPAN_EM)) scanner_.SetStyle(bold_ > 0, italic_ > 0);
    });
  }

  int Text(MD_TEXTTYPE type, std::string_view text) {
    return Guarded([&] {
      // A tight list item's text comes with no paragraph around it.
      if (!open_) Open(TemplateBlock::Kind::kParagraph, 0);
      // md4c passes pointers into the source for most text but strings of its own for some; only
      // the former give an offset.
      size_t offset = text.data() >= source_.data() && text.data() + text.size() <= source_.data() + source_.size()
                          ? static_cast<size_t>(text.data() - source_.data())
                          : kUnknown;
      switch (type) {
        case MD_TEXT_BR:
          scanner_.LineBreak();
          break;
        case MD_TEXT_SOFTBR:
          scanner_.Close();  // a field ends on its line
          scanner_.Scan(" ", kUnknown);
          break;
        case MD_TEXT_NULLCHAR:
          scanner_.Literal("\uFFFD");
          break;
        case MD_TEXT_ENTITY:
          scanner_.Literal(EntityText(text));
          break;
        case MD_TEXT_CODE:
          // A code block's lines stay lines.
          for (size_t start = 0; start < text.size();) {
            size_t end = std::min(text.find('\n', start), text.size());
            scanner_.Scan(text.substr(start, end - start), offset == kUnknown ? kUnknown : offset + start);
            if (end < text.size() && end + 1 < text.size()) scanner_.LineBreak();
            start = end + 1;
          }
          break;
        default:
          scanner_.Scan(text, offset);
          break;
      }
    });
  }

  std::string_view source_;
  FieldScanner scanner_;
  std::vector<TemplateBlock> blocks_;
  std::vector<List> lists_;
  std::string pending_marker_;
  int quotes_ = 0, bold_ = 0, italic_ = 0;
  bool open_ = false;
  std::optional<TemplateError> error_;
};

std::vector<TemplateBlock> PlainBlocks(std::string_view source) {
  FieldScanner scanner(source);
  std::vector<TemplateBlock> blocks;
  for (size_t start = 0; start < source.size();) {
    // With no newline left, end is the source's size and the loop stops after this line. A final
    // newline adds no empty line: "a\n" gives one block, "a\n\n" two.
    size_t end = std::min(source.find('\n', start), source.size());
    std::string_view line = source.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    blocks.push_back({.kind = TemplateBlock::Kind::kLine});
    scanner.Begin(&blocks.back().pieces);
    scanner.Scan(line, start);
    scanner.Close();
    start = end + 1;
  }
  return blocks;
}

// The first byte that is not UTF-8, or kUnknown.
size_t FirstInvalidByte(std::string_view text) {
  for (size_t at = 0; at < text.size();) {
    // NextCodePoint moves at, so the start is kept to report where the bad sequence begins.
    size_t before = at;
    if (!NextCodePoint(text, at)) return before;
  }
  return kUnknown;
}

}  // namespace

bool FieldNamed(std::string_view name, LetterField& field) {
  for (auto [known, value] : kFieldNames) {
    if (known == name) {
      field = value;
      return true;
    }
  }
  return false;
}

LetterTemplate ReadLetterTemplate(std::string_view source, bool markdown) {
  if (source.starts_with("\xEF\xBB\xBF")) source.remove_prefix(3);
  // Comes before parsing, so both readers and ErrorAt's character count work on valid UTF-8.
  if (size_t bad = FirstInvalidByte(source); bad != kUnknown) throw ErrorAt(source, bad, "not UTF-8");
  LetterTemplate letter{.markdown = markdown};
  letter.blocks = markdown ? MarkdownReader(source).Read() : PlainBlocks(source);
  return letter;
}

}  // namespace labels
