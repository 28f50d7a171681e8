// Files and texts of the host for tests.
#pragma once

#include <cstddef>
#include <string>

namespace labels::testing {

// The whole content of a host file, empty when it cannot be read.
std::string ReadHostFile(const std::string& path);
// The whole content of a file of test data; throws, naming it, when it is missing.
std::string ReadTestData(const std::string& path);

inline std::string Blanks(size_t count) { return std::string(count, ' '); }

}  // namespace labels::testing
