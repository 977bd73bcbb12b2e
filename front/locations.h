// Where the program finds the plug-in and the English lexicons: beside
// itself, in the build tree (bin/, lib/, share/tirvak/) and under the
// install prefix alike; TIRVAK_PLUGIN and TIRVAK_LEXICON_DIR override.
#pragma once

#include <string>

namespace tirvak_front {

// The program's own directory, with its trailing '/'.
std::string ProgramDirectory();

std::string DefaultPluginPath();
std::string DefaultLexiconDir();

// The directory part of a path with its trailing '/' ("./" for none), and
// the file name.
std::string DirectoryOf(const std::string& path);
std::string FileNameOf(const std::string& path);

}  // namespace tirvak_front
