// Listing the files of a directory by a pattern such as "/home/u/dicts/*.*".
#pragma once

#include <functional>
#include <string_view>

// Calls visit with the name (without directory) of every file that the
// pattern's last part matches, in the order the directory gives them;
// directories are skipped. The part before the last '/' names the directory
// ("." when there is none). "*.*" matches every name, as "*" does; other
// patterns follow shell wildcards. false when the directory cannot be read.
bool PlatformListFiles(const char* pattern, const std::function<void(std::string_view)>& visit);
