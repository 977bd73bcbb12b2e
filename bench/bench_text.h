// The long real English text the benchmarks run over, and its words as a
// checker meets them. By default the Jargon File (Debian package jargon-text);
// TIRVAK_BENCH_TEXT=FILE names another UTF-8 text (gzipped when it ends in .gz).
#pragma once

#include <string>
#include <vector>

namespace bench {

// TIRVAK_BENCH_TEXT when set and not empty, else the Jargon File.
std::string BenchTextPath();

// The file's bytes, decompressed when its name ends in .gz; "" when it
// cannot be read.
std::string ReadText(const std::string& path);

// Runs of letters with apostrophes inside, in code page 1252 and cut to 63
// bytes; every apostrophe becomes '. Lines that do not convert to code page
// 1252 are passed over whole.
std::vector<std::string> TextWords(const std::string& utf8);

// UTF-8 to code page 1252 for the bytes the engine reads: Latin-1 code
// points as they are, the right single quotation mark as 0x92, anything else
// (and any malformed byte) as '?'.
std::string ToCp1252(const std::string& utf8);

// Blocks of at most blockSize bytes, each ending after white space where
// there is some, so that no word is cut between two blocks.
std::vector<std::string> CutIntoBlocks(const std::string& text, std::size_t blockSize);

}  // namespace bench
