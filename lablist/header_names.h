// The names offices give their columns, and the field of a contact each one holds. A header
// is matched after folding: letters and digits only, in lower case ("Last Name", "LAST_NAME"
// and "last-name" are all "lastname"; "E-Mail" is "email").
//
//   last       Last Name, Last, Surname, Family Name, Nachname, LName
//   first      First Name, First, Given Name, Forename, Vorname, FName
//   middle     Middle Name, Middle, Middle Initial, MI
//   name       Name, Full Name, Contact, Contact Name, Display Name, Addressee (split into
//              its parts, name_split.h)
//   title      Title, Prefix, Name Prefix, Salutation    suffix  Suffix, Name Suffix
//   company    Company, Company Name, Organization, Organisation, Business, Firm
//   address    Address, Street, Street Address, Address 1 to 3, Address Line 1 to 3,
//              Street 1 and 2, Apt, Suite, Unit, Mailing Address (each a line, in column
//              order)
//   city       City, Town, Locality, Ort               state  State, ST, Province, Region
//   zip        Zip, ZIP Code, Zipcode, Postal Code, Postcode, Post Code, PLZ
//   country    Country, Country/Region, Nation
//   phone      Phone, Phone Number, Telephone, Tel, Mobile, Cell, Home Phone, Work Phone,
//              Business Phone, Mobile Phone, Cell Phone (the first with a value counts)
//   city state zip   City, State Zip / City State Zip / CSZ, and City, State / City State
//              (one column split into its parts)
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace labels {

enum class ContactPart {
  kLast,
  kFirst,
  kMiddle,
  kName,
  kTitle,
  kSuffix,
  kCompany,
  kAddress,
  kCity,
  kState,
  kZip,
  kCountry,
  kPhone,
  kCityStateZip,
};

// Letters and digits only, ASCII in lower case; other bytes (accented letters) as they are.
std::string FoldedHeader(std::string_view name);
// The part a column of this name holds, or nothing for a name the table lacks.
std::optional<ContactPart> PartOfHeader(std::string_view name);
// The part a --columns key names: "last", "first", "middle", "name", "title", "suffix",
// "company", "address" (also "address1", "address2"), "city", "state", "zip", "country",
// "phone", "citystatezip" (folded as a header is).
std::optional<ContactPart> PartOfKey(std::string_view key);
// The key of a part, as --columns takes it: "last", ...
const char* KeyOf(ContactPart part);

}  // namespace labels
