#include "labpdf/glabels_templates.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <pugixml.hpp>
#include <string_view>
#include <unordered_set>

#include "core/upper_case.h"
#include "labpdf/paper.h"

namespace labels {
namespace {

bool Length(const pugi::xml_node& node, const char* attribute, double& points) {
  pugi::xml_attribute value = node.attribute(attribute);
  return value && ParseLength(value.value(), points) && points >= 0;
}

bool ReadPaper(const pugi::xml_node& node, SheetTemplate& sheet) {
  if (const Paper* paper = FindPaper(node.attribute("size").value())) {
    sheet.paper = paper->name;
    sheet.page_width = paper->width;
    sheet.page_height = paper->height;
    return true;
  }
  if (!Length(node, "width", sheet.page_width) || !Length(node, "height", sheet.page_height)) return false;
  sheet.paper =
      std::to_string(std::lround(sheet.page_width)) + " x " + std::to_string(std::lround(sheet.page_height)) + " pt";
  return sheet.page_width > 0 && sheet.page_height > 0;
}

bool ReadLabel(const pugi::xml_node& node, SheetTemplate& sheet) {
  for (pugi::xml_node label : node.children()) {
    std::string_view shape = label.name();
    bool read = false;
    if (shape == "Label-rectangle" || shape == "Label-ellipse") {
      read = Length(label, "width", sheet.label_width) && Length(label, "height", sheet.label_height);
    } else if (shape == "Label-round" || shape == "Label-cd") {
      double radius = 0;
      read = Length(label, "radius", radius);
      sheet.label_width = sheet.label_height = 2 * radius;
    }
    if (!read) continue;
    if (pugi::xml_node margin = label.child("Markup-margin")) {
      double points = 0;
      if (Length(margin, "size", points)) sheet.markup_margin = points;
    }
    for (pugi::xml_node layout_node : label.children("Layout")) {
      SheetLayout layout;
      layout.nx = layout_node.attribute("nx").as_int(0);
      layout.ny = layout_node.attribute("ny").as_int(0);
      if (layout.nx < 1 || layout.ny < 1 || layout.nx > 1000 || layout.ny > 1000 ||
          !Length(layout_node, "x0", layout.x0) || !Length(layout_node, "y0", layout.y0) ||
          !Length(layout_node, "dx", layout.dx) || !Length(layout_node, "dy", layout.dy)) {
        return false;
      }
      sheet.layouts.push_back(layout);
    }
    return !sheet.layouts.empty() && sheet.label_width > 0 && sheet.label_height > 0;
  }
  return false;
}

}  // namespace

std::vector<SheetTemplate> ReadGlabelsTemplates(std::string_view xml) {
  pugi::xml_document document;
  if (!document.load_buffer(xml.data(), xml.size())) return {};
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
    } else if (ReadPaper(node, sheet) && ReadLabel(node, sheet)) {
      templates.push_back(sheet);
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

std::vector<SheetTemplate> AvailableTemplates(JobFiles& files) {
  std::vector<SheetTemplate> templates;
  std::unordered_set<std::string> names;
  auto add = [&](SheetTemplate& sheet) {
    if (names.insert(Lower(sheet.Name())).second) templates.push_back(std::move(sheet));
  };
  for (const std::string& file : files.TemplateFiles()) {
    if (std::optional<std::string> xml = files.ReadTemplateFile(file)) {
      for (SheetTemplate& sheet : ReadGlabelsTemplates(*xml)) add(sheet);
    }
  }
  for (SheetTemplate& sheet : BuiltInTemplates()) add(sheet);
  return templates;
}

}  // namespace labels
