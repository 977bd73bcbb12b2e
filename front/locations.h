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

// For a front end that is a shared object loaded into another program (the
// Enchant provider), /proc/self/exe names that program. Such a front end
// finds the plug-in and the lexicons from its own file instead (symbolic
// links followed): beside it or one directory up, as in the build tree
// (lib/enchant-2/) and under any install prefix (LIBDIR/enchant-2/), then
// in the prefix the build was configured for. TIRVAK_PLUGIN and
// TIRVAK_LEXICON_DIR override here too. addressInModule is the address of
// anything in the shared object.
std::string ModuleDirectory(const void* addressInModule);
std::string PluginPathForModule(const void* addressInModule);
std::string LexiconDirForModule(const void* addressInModule);

// The directory that holds the user's own tirvak files (personal
// dictionaries): $XDG_CONFIG_HOME/tirvak, else ~/.config/tirvak; no
// trailing '/'. "" when neither variable is set.
std::string UserConfigDirectory();
// Makes a directory and its parents (mode 0700 for those it makes); false
// when it is not there afterwards.
bool MakeDirectories(const std::string& dir);

}  // namespace tirvak_front
