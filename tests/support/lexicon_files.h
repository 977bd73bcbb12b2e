// Lexicon files made by tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tirvak_test {

// Compiles words (code page 1252) into a compressed lexicon file at path.
void WriteClexFile(const std::string& path, const std::vector<std::string>& words,
                   uint16_t language);

}  // namespace tirvak_test
