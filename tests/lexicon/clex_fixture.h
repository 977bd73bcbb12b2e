// Compressed lexicon files made byte by byte for tests: the pieces of a
// well-formed file, each of which a test can leave out, reorder or break.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "lexicon/clex.h"

namespace clex_test {

std::string Be32(uint32_t value);
std::string Section(uint32_t id, const std::string& contents);

// One entry of the index: a three-byte key, offset and size.
struct IndexRow {
  std::string key;
  uint32_t offset;
  uint32_t size;
};
std::string IndexContents(const std::vector<IndexRow>& rows);

// A suffix section with the two tables as given (each string NUL-ended).
std::string SuffixContents(const std::vector<std::string>& simple,
                           const std::vector<std::string>& extended);

// A well-formed lexicon of words with the given suffix tables. Each word of
// three characters or more takes the longest suffix of either table that ends
// its unshared part (simple first on equal length).
struct Fixture {
  std::vector<std::string> words;  // any order; sorted and made unique when built
  std::vector<std::string> simple;
  std::vector<std::string> extended;
  uint32_t language = 0x616d;

  std::vector<IndexRow> Rows() const;
  std::string Data() const;

  std::string Magic() const { return Be32(clex_limits::kMagic); }
  std::string LanguageSection() const { return Section(1, Be32(language)); }
  std::string WidthSection(uint32_t width = 1) const { return Section(2, Be32(width)); }
  std::string SuffixSection() const { return Section(3, SuffixContents(simple, extended)); }
  std::string IndexSection() const { return Section(4, IndexContents(Rows())); }
  std::string DataSection() const { return Section(5, Data()); }
  // Magic, language, width, suffixes, index, data.
  std::string Bytes() const;
};

// A segment entry written out by hand: prefix count, characters, terminator.
std::string Entry(uint8_t prefix, const std::string& characters, const std::string& terminator);

// A lexicon whose only real segment has the key and the given bytes, with
// the one-character word "a" before it in the index.
std::string OneSegmentFile(const std::string& key, const std::string& segment,
                           const std::vector<std::string>& simple = {},
                           const std::vector<std::string>& extended = {});

// Open file descriptors of this process: a reader must leave none behind.
int OpenDescriptorCount();

// A record opened from bytes written to a scratch file, closed when it goes.
class OpenedLexicon {
 public:
  OpenedLexicon(const std::string& path, const std::string& bytes, uint32_t budget = 0);
  ~OpenedLexicon();
  OpenedLexicon(const OpenedLexicon&) = delete;
  OpenedLexicon& operator=(const OpenedLexicon&) = delete;
  int16_t result() const { return result_; }
  CLex* get() { return &lex_; }
  CLex* operator->() { return &lex_; }

 private:
  CLex lex_{};
  int16_t result_;
};

// Every candidate a visitor saw.
int16_t CollectCandidate(const char* word, const char* candidate, void* context);

// Whether a record is back in its closed, all-zero state.
bool IsClosed(const CLex& lex);

}  // namespace clex_test
