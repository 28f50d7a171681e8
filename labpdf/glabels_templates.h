// Sheet templates from the gLabels template database: files named *-templates.xml (Debian
// package glabels-data) with elements
//   <Template brand="Avery" part="5160" size="US-Letter" _description="...">
//     <Label-rectangle width="2.625in" height="1in" ...>
//       <Layout nx="3" ny="10" x0="0.1875in" y0="0.5in" dx="2.75in" dy="1in"/>
// (Label-round and Label-cd by their radius, Label-ellipse by width and height), a size of
// "Other" with width and height, and <Template ... equiv="PART"/> for a part that has the
// geometry of another part of its brand. A template that cannot be read, or that breaks the
// bounds (more than 10,000 labels a sheet, a size that is not finite or not below 100
// inches), is left out, with a warning naming its file and line where the caller asks for
// them (labpdf --list-sheets; a conversion stays quiet, as its error output is the
// printer's failure reason).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/ports/streams.h"
#include "labpdf/job_files.h"
#include "labpdf/sheet_template.h"

namespace labels {

// The templates of one XML file's text; none when it cannot be parsed. file names it in the
// warnings, which go to warnings when given.
std::vector<SheetTemplate> ReadGlabelsTemplates(std::string_view xml, const std::string& file = "",
                                                std::vector<std::string>* warnings = nullptr);

// Every template this machine offers: those of the template files (JobFiles::TemplateFiles),
// then the built-in ones whose names they do not already have. The warnings about the
// templates left out go to warnings' error stream when given.
std::vector<SheetTemplate> AvailableTemplates(JobFiles& files, Streams* warnings = nullptr);

}  // namespace labels
