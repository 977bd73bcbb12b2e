// The options file: lines of key " = " value, CR LF, newest entry first. A
// save writes the session's options, its language, the language lexicon and
// the open user dictionaries; a load sets the options and reopens them.
#pragma once

#include <string_view>

inline constexpr int kOptionsSave = 1;
inline constexpr int kOptionsLoad = 2;

// Reads the options file text into the entry list, key by key.
void ReadOptionsText(std::string_view text);

// Saves (kOptionsSave) or loads (kOptionsLoad) through the file at path;
// 1, or 0 when the file cannot be opened (or, on save, written and put in
// place).
int runOptionsFile(const char* path, int mode);
