// Reading a compressed lexicon back through the engine's reader.
#pragma once

#include <string>
#include <vector>

namespace lexc {

// Every word of the lexicon in file order (code page 1252): index order, and
// within a segment entry order. False, with the reason, when the file cannot
// be opened or a segment cannot be loaded or holds damaged entries.
bool DumpClex(const std::string& path, std::vector<std::string>* words, std::string* error);

}  // namespace lexc
