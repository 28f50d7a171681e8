// Folders on the host.
#pragma once

#include <string>

namespace labels {

bool IsFolder(const std::string& path);
// Makes the folder and every missing folder above it, as mkdir -p; true when the folder is
// there afterwards.
bool MakeFolders(const std::string& path);

}  // namespace labels
