// A whole name in one value, as "Name" or "Full Name" columns hold it, in its parts:
//
//   "Dr. Maria García Jr."     title "Dr.", first "Maria", last "García", suffix "Jr."
//   "Ludwig van Beethoven"     first "Ludwig", last "van Beethoven" (a particle goes with
//                              the last name: van, von, de, da, del, der, di, du, la, le ...)
//   "García, Maria Elena"      last "García", first "Maria Elena" (last name first, a comma)
//   "Smith, Jr., John"         no: the part after a comma that is only suffixes is the suffix
//   "Cher"                     last "Cher"
//
// Titles (Mr, Mrs, Ms, Miss, Mx, Dr, Prof, Rev, Fr, Hon, Sir, Dame, Herr, Frau, Mme, Mlle)
// lead, suffixes (Jr, Sr, II, III, IV, PhD, MD, Esq, DDS, CPA) end; each with or without
// its period, and kept as written.
#pragma once

#include <string>
#include <string_view>

namespace labels {

struct NameParts {
  std::string title, first, last, suffix;
};

NameParts SplitWholeName(std::string_view name);

}  // namespace labels
