// The compressed lexicon that the word and text targets check against: a
// small English word list compiled once per process into the scratch
// directory.
#pragma once

#include <string>

namespace tirvak_fuzz {

// Its path; compiled on the first call.
const std::string& TestLexiconPath();

}  // namespace tirvak_fuzz
