// The language lexicons installed in a directory, by the tag their file
// names carry (en_US1.CLX is en_US), and the installed tag that a tag a
// program asks for names. A language added later is found the same way:
// its lexicon file in the directory is all it takes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tirvak_front {

// The tags of the language lexicons in dir, sorted; a file counts when its
// name is a tag (two or three lower-case letters, optionally '_' and two or
// three upper-case letters or digits) followed by "1.CLX".
std::vector<std::string> InstalledLanguages(const std::string& dir);

// The installed tag that requested names, or "" for none. Tags are taken
// as programs write them: "en_US", "en-US", "en_us", "en_US.UTF-8",
// "en_US@euro"; a language without a region ("en") names the American
// lexicon of English or else the first installed of that language; a
// region that is not installed names nothing.
std::string MatchLanguage(const std::vector<std::string>& installed, std::string_view requested);

}  // namespace tirvak_front
