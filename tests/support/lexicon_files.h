// Lexicon files made by tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tirvak_test {

// Compiles words (code page 1252) into a compressed lexicon file at path.
void WriteClexFile(const std::string& path, const std::vector<std::string>& words,
                   uint16_t language);

// The same with a frequency section: counts gives "word count" lines as a
// frequency list holds them.
void WriteClexFileWithUsage(const std::string& path, const std::vector<std::string>& words,
                            uint16_t language, const std::string& counts);

}  // namespace tirvak_test
