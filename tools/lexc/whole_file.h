// Whole files for the build programs: read at once, and written so that a
// failed run never leaves a partial file under the target's name.
#pragma once

#include <string>

namespace lexc {

// The file's bytes; false, with the reason, when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string* bytes, std::string* error);

// Writes under another name beside the target, then renames; false, with
// the reason, when any step fails (nothing is then left behind).
bool WriteWholeFile(const std::string& path, const std::string& bytes, std::string* error);

}  // namespace lexc
