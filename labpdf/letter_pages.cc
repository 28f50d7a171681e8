#include "labpdf/letter_pages.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "core/ports/failure.h"
#include "labpdf/imb_drawing.h"
#include "labpdf/text_font.h"

namespace labels {
namespace {

constexpr double kBodySize = 11, kBlockSize = 10, kReturnSize = 9, kReturnLineSize = 7, kPageNumberSize = 9;
constexpr double kBlockSpacing = 1.2;                               // times the block's size
constexpr double kIndent = 18;                                      // a list level
constexpr double kMarkerGap = 4;                                    // between a list item's marker and its text
constexpr double kAscent = 1901.0 / 2048, kDescent = 483.0 / 2048;  // DejaVu Sans
constexpr double kFoldMarkLength = 5 * kPointsPerMillimetre, kPunchMarkLength = 8 * kPointsPerMillimetre;
constexpr const char* kSans = "DejaVu Sans";
constexpr const char* kSerif = "DejaVu Serif";

double Points(int pango_units) { return static_cast<double>(pango_units) / PANGO_SCALE; }
int PangoUnits(double points) { return static_cast<int>(points * PANGO_SCALE); }

// Fails unless fontconfig has the family's own italic face at the weight.
void ExpectItalicFace(const char* family, bool bold) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ITALIC);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  FcChar8* found = nullptr;
  int slant = FC_SLANT_ROMAN;
  bool ok = match && FcPatternGetString(match, FC_FAMILY, 0, &found) == FcResultMatch &&
            std::strcmp(reinterpret_cast<const char*>(found), family) == 0 &&
            FcPatternGetInteger(match, FC_SLANT, 0, &slant) == FcResultMatch && slant != FC_SLANT_ROMAN;
  if (match) FcPatternDestroy(match);
  if (!ok) {
    throw Failure(FailureKind::kFileNotFound, std::string(family) + (bold ? " Bold" : "") + " Italic",
                  "font not installed (Debian package fonts-dejavu-extra)");
  }
}

struct LayoutDeleter {
  void operator()(PangoLayout* layout) const { g_object_unref(layout); }
};
using Layout = std::unique_ptr<PangoLayout, LayoutDeleter>;

// A line of the body placed on a page of the letter.
struct PlacedLine {
  PangoLayoutLine* line;
  double x, baseline;
  int page;  // from 1
};

struct TextStyle {
  const char* family;
  double size;
  bool bold = false;
  double width = -1;  // points the text wraps at; -1: one line
};

double HeadingSize(int level) { return level == 1 ? 16 : level == 2 ? 13.5 : 11.5; }

}  // namespace

// Pango's context, and the layouts of the texts set: most of a mailing's paragraphs are the
// same in every letter (those without fields, the return address), so each text is shaped
// once. The layouts are let go when more than kKept have been made, between two letters.
struct LetterPages::Pango {
  static constexpr size_t kKept = 512;

  Pango() : context(pango_font_map_create_context(pango_cairo_font_map_get_default())) {
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    // Positions in points as measured: rounded to whole points they would drift at small sizes.
    pango_context_set_round_glyph_positions(context, FALSE);
  }
  ~Pango() {
    lines_.clear();
    runs_.clear();
    page_.clear();
    layouts.clear();
    g_object_unref(context);
  }
  Pango(const Pango&) = delete;
  Pango& operator=(const Pango&) = delete;

  // The layout of text in style, with the spans of a block's text.
  PangoLayout* Get(std::string_view text, const TextStyle& style, const std::vector<StyleSpan>& spans = {}) {
    std::string key = style.family;
    AppendBytes(key, style.size);
    AppendBytes(key, style.width);
    key += style.bold ? 'b' : 'r';
    for (const StyleSpan& span : spans) {
      AppendBytes(key, span.start);
      AppendBytes(key, span.end);
      key += static_cast<char>((span.bold ? 1 : 0) + (span.italic ? 2 : 0));
    }
    key += '\n';
    key += text;
    Layout& layout = layouts[key];
    if (!layout) layout = Make(text, style, spans);
    return layout.get();
  }
  struct LineBox {
    PangoLayoutLine* line;
    double height, above;  // the line's height, its baseline below its top
  };
  // The lines of a kept layout, measured once.
  const std::vector<LineBox>& LinesOf(PangoLayout* layout) {
    std::vector<LineBox>& lines = lines_[layout];
    if (!lines.empty()) return lines;
    PangoLayoutIter* iter = pango_layout_get_iter(layout);
    do {
      PangoRectangle logical;
      pango_layout_iter_get_line_extents(iter, nullptr, &logical);
      lines.push_back({pango_layout_iter_get_line_readonly(iter), Points(logical.height),
                       Points(pango_layout_iter_get_baseline(iter) - logical.y)});
    } while (pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);
    return lines;
  }

  // Between letters: no line of a kept layout is in use.
  void Forget() {
    if (layouts.size() <= kKept) return;
    lines_.clear();
    runs_.clear();
    page_.clear();
    layouts.clear();
  }

  double Width(PangoLayout* layout) {
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    return Points(logical.width);
  }
  // One line of text with its baseline at y, from x (or ending at x when right).
  void Line(std::string_view text, const TextStyle& style, double x, double y, bool right = false) {
    PangoLayout* layout = Get(text, style);
    Place(pango_layout_get_line_readonly(layout, 0), right ? x - Width(layout) : x, y);
  }
  // A line of a kept layout with its baseline at y from x, drawn with the page's other lines.
  void Place(PangoLayoutLine* line, double x, double y) {
    std::vector<Run>& runs = runs_[line];
    if (runs.empty()) runs = RunsOf(line);
    for (const Run& run : runs) {
      if (page_.empty() || page_.back().font != run.font) page_.push_back({.font = run.font});
      Run& page = page_.back();
      for (cairo_glyph_t glyph : run.glyphs) page.glyphs.push_back({glyph.index, glyph.x + x, glyph.y + y});
      page.utf8 += run.utf8;
      page.clusters.insert(page.clusters.end(), run.clusters.begin(), run.clusters.end());
    }
  }
  // Draws the lines placed in their order, one call for each change of face or size rather
  // than one for each line, which is far cheaper in cairo. The clusters keep the text as
  // typed ("fi", not its ligature).
  void DrawPlaced(cairo_t* cr) {
    for (Run& page : page_) {
      if (page.clusters.empty()) continue;
      cairo_set_scaled_font(cr, page.font);
      cairo_show_text_glyphs(cr, page.utf8.data(), static_cast<int>(page.utf8.size()), page.glyphs.data(),
                             static_cast<int>(page.glyphs.size()), page.clusters.data(),
                             static_cast<int>(page.clusters.size()), cairo_text_cluster_flags_t{});
    }
    page_.clear();
  }

  PangoContext* context;
  std::unordered_map<std::string, Layout> layouts;

 private:
  // The glyphs of one face with their text: a run of a line, or what a page draws in it.
  struct Run {
    cairo_scaled_font_t* font = nullptr;     // the Pango font's, alive as long as its layout
    std::vector<cairo_glyph_t> glyphs = {};  // a run's from the line's start on its baseline
    std::string utf8 = {};
    std::vector<cairo_text_cluster_t> clusters = {};
  };

  // Each cluster of Pango's glyphs (those of one piece of text, a ligature's two letters)
  // with its bytes; a glyph that draws nothing (a space at a line's end) is left out.
  static void AddGlyphs(Run& run, const PangoGlyphItem& item, const char* text, double& x) {
    const PangoGlyphString* glyphs = item.glyphs;
    int end = item.item->length;
    for (int i = 0; i < glyphs->num_glyphs;) {
      int first = glyphs->log_clusters[i];
      int count = 0;
      for (; i < glyphs->num_glyphs && glyphs->log_clusters[i] == first; ++i) {
        const PangoGlyphInfo& glyph = glyphs->glyphs[i];
        if (glyph.glyph != PANGO_GLYPH_EMPTY && (glyph.glyph & PANGO_GLYPH_UNKNOWN_FLAG) == 0) {
          run.glyphs.push_back({glyph.glyph, x + Points(glyph.geometry.x_offset), Points(glyph.geometry.y_offset)});
          ++count;
        }
        x += Points(glyph.geometry.width);
      }
      int next = i < glyphs->num_glyphs ? glyphs->log_clusters[i] : end;
      if (next <= first) next = end;  // not left to right: the rest as one cluster
      run.utf8.append(text + item.item->offset + first, static_cast<size_t>(next - first));
      run.clusters.push_back({next - first, count});
      if (next == end) break;
    }
  }

  static std::vector<Run> RunsOf(PangoLayoutLine* line) {
    std::vector<Run> runs;
    const char* text = pango_layout_get_text(line->layout);
    double x = 0;
    for (GSList* item = line->runs; item; item = item->next) {
      auto* glyph_item = static_cast<PangoGlyphItem*>(item->data);
      Run run;
      run.font = pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(glyph_item->item->analysis.font));
      AddGlyphs(run, *glyph_item, text, x);
      if (run.font) runs.push_back(std::move(run));
    }
    return runs;
  }

  std::unordered_map<PangoLayoutLine*, std::vector<Run>> runs_;
  std::vector<Run> page_;
  std::unordered_map<PangoLayout*, std::vector<LineBox>> lines_;

  template <typename Value>
  static void AppendBytes(std::string& key, const Value& value) {
    char bytes[sizeof value];
    std::memcpy(bytes, &value, sizeof value);
    key.append(bytes, sizeof bytes);
  }

  Layout Make(std::string_view text, const TextStyle& style, const std::vector<StyleSpan>& spans) {
    Layout layout(pango_layout_new(context));
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family_static(font, style.family);
    pango_font_description_set_absolute_size(font, style.size * PANGO_SCALE);
    if (style.bold) pango_font_description_set_weight(font, PANGO_WEIGHT_BOLD);
    pango_layout_set_font_description(layout.get(), font);
    pango_font_description_free(font);
    if (style.width > 0) {
      pango_layout_set_width(layout.get(), PangoUnits(style.width));
      pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);
    }
    if (!spans.empty()) {
      PangoAttrList* attributes = pango_attr_list_new();
      for (const StyleSpan& span : spans) {
        for (PangoAttribute* attribute : {span.bold ? pango_attr_weight_new(PANGO_WEIGHT_BOLD) : nullptr,
                                          span.italic ? pango_attr_style_new(PANGO_STYLE_ITALIC) : nullptr}) {
          if (!attribute) continue;
          attribute->start_index = static_cast<unsigned>(span.start);
          attribute->end_index = static_cast<unsigned>(span.end);
          pango_attr_list_insert(attributes, attribute);
        }
      }
      pango_layout_set_attributes(layout.get(), attributes);
      pango_attr_list_unref(attributes);
    }
    pango_layout_set_text(layout.get(), text.data(), static_cast<int>(text.size()));
    return layout;
  }
};

// The body of one letter laid out on its pages: blocks one after another, a line that does
// not fit going to the next page.
class LetterPages::Body {
 public:
  Body(Pango& pango, const LetterStyle& style, double first_top)
      : pango_(pango),
        family_(style.sans ? kSans : kSerif),
        left_(style.margin),
        right_(style.width - style.margin),
        bottom_(style.height - style.margin),
        later_top_(style.margin + 2 * kLineHeight),
        y_(first_top) {}

  void Add(const FilledBlock& part) {
    if (part.kind == TemplateBlock::Kind::kPageBreak) {
      if (!page_empty_ || page_ == 1) NewPage();
      return;
    }
    if (list_open_ && part.kind != TemplateBlock::Kind::kListItem) y_ += 0.5 * kLineHeight;
    bool heading = part.kind == TemplateBlock::Kind::kHeading;
    double size = heading ? HeadingSize(part.level) : kBodySize;
    double left = left_ + kIndent * part.indent;
    if (part.kind == TemplateBlock::Kind::kLine && part.text.empty()) {
      if (!page_empty_) y_ += kLineHeight;
      return;
    }
    if (heading && !page_empty_) y_ += size / 2;
    PangoLayout* layout = pango_.Get(part.text, {family_, size, heading, right_ - left}, part.spans);
    bool first_line = true;
    for (const Pango::LineBox& box : pango_.LinesOf(layout)) {
      if (y_ + box.height > bottom_ && !page_empty_) NewPage();
      lines_.push_back({box.line, left, y_ + box.above, page_});
      if (first_line && !part.marker.empty()) {
        PangoLayout* marker = pango_.Get(part.marker, {family_, size});
        lines_.push_back({pango_layout_get_line_readonly(marker, 0), left - kMarkerGap - pango_.Width(marker),
                          y_ + box.above, page_});
      }
      first_line = false;
      page_empty_ = false;
      y_ += box.height;
    }
    // A list's items are close together; the list, as every other block, is followed by space.
    bool item = part.kind == TemplateBlock::Kind::kListItem;
    if (part.kind != TemplateBlock::Kind::kLine) y_ += (item ? 0.25 : 0.75) * kLineHeight;
    list_open_ = item;
  }

  int pages() const { return page_; }
  const char* family() const { return family_; }
  void Place(int page) const {
    for (const PlacedLine& line : lines_) {
      if (line.page == page) pango_.Place(line.line, line.x, line.baseline);
    }
  }

 private:
  static constexpr double kLineHeight = kBodySize * 1.2;

  void NewPage() {
    ++page_;
    y_ = later_top_;
    page_empty_ = true;
  }

  Pango& pango_;
  const char* family_;
  double left_, right_, bottom_, later_top_, y_;
  int page_ = 1;
  bool page_empty_ = true, list_open_ = false;
  std::vector<PlacedLine> lines_;
};

LetterPages::LetterPages(LetterStyle style)
    : style_(std::move(style)),
      placement_(PlacementOf(style_.window, style_.width, style_.margin)),
      pango_(std::make_unique<Pango>()),
      block_font_(std::make_unique<TextFont>()) {
  for (const char* family : {kSerif, kSans}) {
    ExpectItalicFace(family, false);
    ExpectItalicFace(family, true);
  }
}

LetterPages::~LetterPages() = default;

double LetterPages::BlockSize(const AddressBlock& block, const ImbSymbol* barcode) {
  const PageRect& place = placement_.address;
  double size = kBlockSize;
  double widest = 0;
  for (const std::string& line : block.lines) widest = std::max(widest, block_font_->Width(line, size));
  double rows = static_cast<double>(std::max<size_t>(1, block.lines.size()));
  if (widest > place.width) size *= place.width / widest;
  double text_room = place.height - (barcode ? ImbHeightNeeded() * kPointsPerInch : 0);
  return std::min(size, text_room / (rows * kBlockSpacing));
}

void LetterPages::DrawFirstPage(cairo_t* cr, const AddressBlock& block, const ImbSymbol* barcode, double size) {
  const PageRect& place = placement_.address;
  double baseline = style_.margin + kAscent * kReturnSize;
  for (const std::string& line : style_.return_address) {
    pango_->Line(line, {kSans, kReturnSize}, style_.width - style_.margin, baseline, true);
    baseline += kReturnSize * 1.2;
  }
  if (placement_.return_line_baseline > 0 && !style_.return_address.empty()) {
    std::string joined;
    for (const std::string& line : style_.return_address) joined += (joined.empty() ? "" : ", ") + line;
    double return_size = kReturnLineSize;
    double width = pango_->Width(pango_->Get(joined, {kSans, return_size}));
    if (width > place.width) return_size *= place.width / width;
    pango_->Line(joined, {kSans, return_size}, place.x, placement_.return_line_baseline);
  }
  baseline = place.y + kAscent * size;
  for (const std::string& line : block.lines) {
    block_font_->Add(line, place.x, baseline, size);
    baseline += size * kBlockSpacing;
  }
  block_font_->DrawAdded(cr);
  if (barcode) {
    double top = baseline - size * kBlockSpacing + kDescent * size + kImbEndClearZone * kPointsPerInch;
    DrawImb(cr, *barcode, place.x + kImbSideClearZone * kPointsPerInch, top);
  }
  cairo_set_line_width(cr, 0.5);
  for (double fold : placement_.fold_marks) {
    cairo_move_to(cr, kUnprintableEdge, fold);
    cairo_line_to(cr, kUnprintableEdge + kFoldMarkLength, fold);
  }
  if (placement_.punch_mark > 0) {
    cairo_move_to(cr, kUnprintableEdge, placement_.punch_mark);
    cairo_line_to(cr, kUnprintableEdge + kPunchMarkLength, placement_.punch_mark);
  }
  cairo_stroke(cr);
}

void LetterPages::Add(const std::vector<FilledBlock>& body, const AddressBlock& block, const ImbSymbol* barcode,
                      PageOutput& output) {
  pango_->Forget();
  double size = BlockSize(block, barcode);
  double rows = static_cast<double>(std::max<size_t>(1, block.lines.size()));
  double block_bottom =
      placement_.address.y + rows * kBlockSpacing * size + (barcode ? ImbHeightNeeded() * kPointsPerInch : 0);
  Body lines(*pango_, style_, std::max(placement_.body_top, block_bottom + 2 * kBodySize * 1.2));
  for (const FilledBlock& part : body) lines.Add(part);

  for (int page = 1; page <= lines.pages(); ++page) {
    cairo_t* cr = output.BeginPage(style_.width, style_.height);
    cairo_set_source_rgb(cr, 0, 0, 0);
    if (page == 1) {
      DrawFirstPage(cr, block, barcode, size);
    } else {
      std::string number = "Page " + std::to_string(page) + " of " + std::to_string(lines.pages());
      pango_->Line(number, {lines.family(), kPageNumberSize}, style_.width - style_.margin,
                   style_.margin + kAscent * kPageNumberSize, true);
    }
    lines.Place(page);
    pango_->DrawPlaced(cr);
    output.EndPage();
  }
  if (style_.duplex && lines.pages() % 2 == 1) {
    output.BeginPage(style_.width, style_.height);
    output.EndPage();
  }
}

}  // namespace labels
