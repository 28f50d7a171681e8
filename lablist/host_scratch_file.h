// A scratch file for a library that writes only to a named file (libxlsxwriter): a file
// with no name in the temporary folder ($TMPDIR, else /tmp), handed to write by its name
// under /proc/self/fd, read back and closed. Having no name, it goes with the process
// however that ends, so no copy of a list is ever left in the folder.
//
// The library tells of a failure in its own words on standard error and gives no reason
// the suite could report: its standard error is kept from the user's while it writes, and
// a failure (or bytes that whole finds short, as the library misses a failed write of its
// own temporary files) is told by what the suite's own write and sync of the scratch file
// then meet (a full disk or a file-size limit is "disk full"; anything else "device I/O
// error").
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace labels {

std::string BytesThroughScratchFile(const std::function<std::string(const std::string& path)>& write,
                                    const std::function<bool(std::string_view bytes)>& whole);

}  // namespace labels
