// The sorted key file "SRTLAB.KEY": the zip order of one label file, as record numbers. It is
// written by labsort and read by labprint; nothing in it names its label file, so every sort
// on a drive replaces the one before.
//
// Plain text, one key line per record of the label file, no header, count or trailer:
//
//   key line = 0x20, the record number in decimal digits without leading zeros, 0x20,
//              0x0D 0x0A
//
// Record 7 gives the 5 bytes 20 37 20 0D 0A, record 1234 the 8 bytes 20 31 32 33 34 20 0D 0A.
// The lines follow the ascending order of the records' zips (compared as unsigned bytes),
// equal zips in record order. With N the highest record number at the time of the sort the
// file holds each record number from 1 to N exactly once.
//
// Reading: each number is read as text; blanks, CR and LF before it are skipped, and it ends
// at the next blank, CR or LF, or at the end of the file. What reads as a whole number is
// taken ("+7", "7.0" and "7E0" are record 7); anything else is not a record number. A byte 0x1A ends the file, as on
// the old text files. Exactly H numbers are read, H being the highest record number of the
// label file being printed; whatever follows the H-th number is not read.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/ports/drives.h"

namespace labels {

constexpr std::string_view kKeyFileName = "SRTLAB.KEY";
constexpr char kKeyFileEnd = 0x1A;

// The file on the drive the operator named: the answer as given, then ":SRTLAB.KEY".
std::string KeyFileName(std::string_view drive_answer);

std::string KeyLine(int32_t record_number);
std::string EncodeKeyLines(const std::vector<int32_t>& record_numbers);
// Writes the key lines of record_numbers into file from its start, a piece at a time, so the
// whole file is never held in memory.
void WriteKeyLines(File& file, const std::vector<int32_t>& record_numbers);

// Opens the key file for reading and reads exactly `highest` numbers (none when it is 0 or
// below), in file order. The numbers must be the records 1 to `highest`, each once, so that
// no record outside the label file is ever fetched: a number that is 0, above `highest`, not
// a number or repeated, or a file that ends too soon, is the failure "bad key file", whose
// detail says what is wrong and that the list must be sorted again.
std::vector<int32_t> ReadKeyList(Drives& drives, std::string_view name, int64_t highest);

}  // namespace labels
