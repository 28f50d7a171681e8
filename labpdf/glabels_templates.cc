#include "labpdf/glabels_templates.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <pugixml.hpp>
#include <string_view>
#include <unordered_set>

#include "core/text/upper_case.h"
#include "labpdf/paper.h"

namespace labels {
namespace {

// The bounds a template must keep to: a sheet of more cells, or a size that is not finite
// or not below 100 inches, is no sheet of labels but an error or a trap (a template that
// would take the memory or the time of the run).
constexpr size_t kMostCells = 10000;
constexpr double kMostPoints = 100 * 72;

// Why the template at node cannot be used; empty when it can, kQuietly when it is left out
// without a warning: a length missing or not written as one, or a position before the page's
// edge (some CD templates have them), as gLabels files have them now and then.
using Reason = std::string;
const char* const kQuietly = "-";

// Reads a length in points: finite and below 100 inches, above 0 when positive (else 0 or
// more).
Reason ReadLength(const pugi::xml_node& node, const char* attribute, double& points, bool positive, const char* what) {
  pugi::xml_attribute value = node.attribute(attribute);
  if (!value || !ParseLength(value.value(), points)) return kQuietly;
  if (!std::isfinite(points) || std::fabs(points) >= kMostPoints || (positive && points == 0)) {
    return std::string(what) + " that is not a length above 0 and below 100 inches";
  }
  return points < 0 ? kQuietly : "";
}

Reason ReadPaper(const pugi::xml_node& node, SheetTemplate& sheet) {
  if (const Paper* paper = FindPaper(node.attribute("size").value())) {
    sheet.paper = paper->name;
    sheet.page_width = paper->width;
    sheet.page_height = paper->height;
    return "";
  }
  for (auto [name, points] : {std::pair{"width", &sheet.page_width}, std::pair{"height", &sheet.page_height}}) {
    if (Reason why = ReadLength(node, name, *points, true, "a page size"); !why.empty()) return why;
  }
  sheet.paper =
      std::to_string(std::lround(sheet.page_width)) + " x " + std::to_string(std::lround(sheet.page_height)) + " pt";
  return "";
}

Reason ReadLayout(const pugi::xml_node& node, SheetLayout& layout) {
  layout.nx = node.attribute("nx").as_int(0);
  layout.ny = node.attribute("ny").as_int(0);
  if (layout.nx < 1 || layout.ny < 1) return kQuietly;
  if (layout.nx > static_cast<int>(kMostCells) || layout.ny > static_cast<int>(kMostCells)) {
    return "more than " + std::to_string(kMostCells) + " labels a sheet";
  }
  for (auto [name, points] : {std::pair{"x0", &layout.x0}, std::pair{"y0", &layout.y0}, std::pair{"dx", &layout.dx},
                              std::pair{"dy", &layout.dy}}) {
    if (Reason why = ReadLength(node, name, *points, false, "a layout position"); !why.empty()) return why;
  }
  return "";
}

// The label's size by its shape; kQuietly for an element that is no label shape.
Reason ReadLabelSize(const pugi::xml_node& label, SheetTemplate& sheet) {
  std::string_view shape = label.name();
  if (shape == "Label-rectangle" || shape == "Label-ellipse") {
    Reason why = ReadLength(label, "width", sheet.label_width, true, "a label size");
    return why.empty() ? ReadLength(label, "height", sheet.label_height, true, "a label size") : why;
  }
  if (shape == "Label-round" || shape == "Label-cd") {
    double radius = 0;
    Reason why = ReadLength(label, "radius", radius, true, "a label size");
    if (why.empty() && 2 * radius >= kMostPoints)
      why = "a label size that is not a length above 0 and below 100 inches";
    sheet.label_width = sheet.label_height = 2 * radius;
    return why;
  }
  return kQuietly;
}

bool IsLabelShape(std::string_view name) {
  return name == "Label-rectangle" || name == "Label-ellipse" || name == "Label-round" || name == "Label-cd";
}

Reason ReadLabel(const pugi::xml_node& node, SheetTemplate& sheet) {
  pugi::xml_node label = node.find_child([](const pugi::xml_node& child) { return IsLabelShape(child.name()); });
  if (!label) return kQuietly;
  if (Reason why = ReadLabelSize(label, sheet); !why.empty()) return why;
  if (pugi::xml_node margin = label.child("Markup-margin")) {
    double points = 0;
    if (ReadLength(margin, "size", points, false, "a margin").empty()) sheet.markup_margin = points;
  }
  size_t cells = 0;
  for (pugi::xml_node layout_node : label.children("Layout")) {
    SheetLayout layout;
    if (Reason why = ReadLayout(layout_node, layout); !why.empty()) return why;
    cells += static_cast<size_t>(layout.nx) * static_cast<size_t>(layout.ny);
    if (cells > kMostCells) return "more than " + std::to_string(kMostCells) + " labels a sheet";
    sheet.layouts.push_back(layout);
  }
  return sheet.layouts.empty() ? kQuietly : "";
}

// The line of xml at offset, from 1.
int LineAt(std::string_view xml, ptrdiff_t offset) {
  if (offset < 0) return 0;
  size_t end = std::min(static_cast<size_t>(offset), xml.size());
  return 1 + static_cast<int>(std::count(xml.begin(), xml.begin() + static_cast<ptrdiff_t>(end), '\n'));
}

}  // namespace

std::vector<SheetTemplate> ReadGlabelsTemplates(std::string_view xml, const std::string& file,
                                                std::vector<std::string>* warnings) {
  pugi::xml_document document;
  if (!document.load_buffer(xml.data(), xml.size())) {
    if (warnings) warnings->push_back(file + ": not an XML file of templates; left out");
    return {};
  }
  std::vector<SheetTemplate> templates;
  std::vector<std::pair<SheetTemplate, std::string>> equivalents;
  for (pugi::xml_node node : document.document_element().children("Template")) {
    SheetTemplate sheet;
    sheet.brand = node.attribute("brand").value();
    sheet.part = node.attribute("part").value();
    // gLabels marks the description for translation as _description.
    sheet.description =
        node.attribute("description") ? node.attribute("description").value() : node.attribute("_description").value();
    if (sheet.brand.empty() || sheet.part.empty()) continue;
    if (pugi::xml_attribute equiv = node.attribute("equiv")) {
      equivalents.emplace_back(sheet, equiv.value());
      continue;
    }
    Reason why = ReadPaper(node, sheet);
    if (why.empty()) why = ReadLabel(node, sheet);
    if (why.empty()) {
      templates.push_back(sheet);
    } else if (warnings && why != kQuietly) {
      warnings->push_back(file + ":" + std::to_string(LineAt(xml, node.offset_debug())) + ": template " + sheet.brand +
                          " " + sheet.part + " left out: " + why);
    }
  }
  for (auto& [sheet, part] : equivalents) {
    const std::string& brand = sheet.brand;  // clang 14 cannot capture a structured binding in a lambda
    const std::string& wanted = part;
    auto same = std::find_if(templates.begin(), templates.end(),
                             [&](const SheetTemplate& known) { return known.brand == brand && known.part == wanted; });
    if (same == templates.end()) continue;
    SheetTemplate copy = *same;
    copy.part = sheet.part;
    if (!sheet.description.empty()) copy.description = sheet.description;
    templates.push_back(copy);
  }
  return templates;
}

std::vector<SheetTemplate> AvailableTemplates(JobFiles& files, Streams* warnings) {
  std::vector<SheetTemplate> templates;
  std::unordered_set<std::string> names;
  auto add = [&](SheetTemplate& sheet) {
    if (names.insert(Lower(sheet.Name())).second) templates.push_back(std::move(sheet));
  };
  std::vector<std::string> left_out;
  for (const std::string& file : files.TemplateFiles()) {
    if (std::optional<std::string> xml = files.ReadTemplateFile(file)) {
      for (SheetTemplate& sheet : ReadGlabelsTemplates(*xml, file, &left_out)) add(sheet);
    } else {
      left_out.push_back(file + ": cannot be read as a plain file of templates; left out");
    }
  }
  if (warnings) {
    for (const std::string& line : left_out) warnings->Complain("labpdf: " + line + "\n");
  }
  for (SheetTemplate& sheet : BuiltInTemplates()) add(sheet);
  return templates;
}

}  // namespace labels
