// Folders on the host.
#pragma once

#include <string>

namespace labels {

bool IsFolder(const std::string& path);
// Makes the folder and every missing folder above it, as mkdir -p; true when the folder is
// there afterwards.
bool MakeFolders(const std::string& path);

// The folder of a path ("." for a bare name) and its last part.
std::string FolderOf(const std::string& path);
std::string BaseOf(const std::string& path);
// What path names once its symbolic links are followed, up to 40 of them (a link to a
// missing file names that file).
std::string FollowLinks(const std::string& path);

}  // namespace labels
