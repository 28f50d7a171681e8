// Upper case of UTF-8 text in the Latin letters of Latin-1 and Latin Extended-A ("García"
// gives "GARCÍA", "Łódź" gives "ŁÓDŹ"), for text that is printed and not stored: a page has
// every capital, where a record's code page has only some (cp437_case.h). ß, and every
// other character, stays as it is.
#pragma once

#include <string>
#include <string_view>

namespace labels {

std::string LatinUpper(std::string_view utf8);

}  // namespace labels
