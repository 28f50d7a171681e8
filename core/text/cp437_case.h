// Upper and lower case of code page 437 bytes, as a record holds them: the ASCII letters and
// the accented letters the code page has in both cases (ü Ü, é É, ä Ä, å Å, ç Ç, æ Æ, ö Ö,
// ñ Ñ). A letter the code page has only in small (á, â, ê, í, ó, ú, ß ...) stays as it is,
// as do all other bytes. Upper in upper_case.h stays ASCII, for text that is not a record's.
#pragma once

#include <string>
#include <string_view>

namespace labels {

char Cp437Upper(char byte);
char Cp437Lower(char byte);
std::string Cp437Upper(std::string_view bytes);
std::string Cp437Lower(std::string_view bytes);
// The same for UTF-8 text: each character that is a code page 437 byte in its upper case,
// every other character (and a malformed byte) as it is.
std::string Cp437UpperText(std::string_view utf8);

}  // namespace labels
