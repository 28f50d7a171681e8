// A scratch file in the temporary folder ($TMPDIR, else /tmp) for a library that writes only
// to a named file: made, handed to write, read back and removed.
#pragma once

#include <functional>
#include <string>

namespace labels {

std::string BytesThroughScratchFile(const std::function<std::string(const std::string& path)>& write);

}  // namespace labels
