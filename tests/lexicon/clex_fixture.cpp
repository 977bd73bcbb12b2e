/*
 * Builds the byte images of compressed lexicon files that the tests write to disk, plus helpers to
 * open and inspect them. Numbers are four bytes, most significant first. A section is an id, a
 * length and its contents; an index is a row count, then rows of a three-byte key, an offset and a
 * size; each suffix table is a length, then NUL-terminated strings. Encode turns a Fixture's words
 * into one entry per word, filling in the rows' offsets and sizes, and Rows and Data each run it
 * afresh. OpenedLexicon writes a file, opens it, and closes the record when destroyed.
 */
#include "tests/lexicon/clex_fixture.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "tests/support/test_files.h"

namespace clex_test {

namespace {

std::vector<std::string> SortedUnique(std::vector<std::string> words) {
  std::sort(words.begin(), words.end());
  words.erase(std::unique(words.begin(), words.end()), words.end());
  return words;
}

// Words of one or two letters are padded with NUL to three bytes, so "to" gets the key "to\0".
std::string KeyOf(const std::string& word) {
  std::string key = word.substr(0, 3);
  key.resize(3, '\0');
  return key;
}

// The terminator for rest: the longest suffix of either table that ends it.
std::string Terminator(const std::string& rest, const std::vector<std::string>& simple,
                       const std::vector<std::string>& extended, std::size_t* suffixLength) {
  // A lone NUL means no suffix ends rest. A simple suffix at index k becomes the byte 2 + k; an
  // extended one becomes byte 1 followed by k. Only a longer match replaces an earlier one, so an
  // extended suffix no longer than a simple match is skipped. For "zoology", rest "logy" gives
  // bytes 1 and 0.
  std::string best(1, '\0');
  *suffixLength = 0;
  auto consider = [&](const std::vector<std::string>& table, bool isSimple) {
    for (std::size_t k = 0; k < table.size(); ++k) {
      const std::string& s = table[k];
      if (s.empty() || s.size() > rest.size() || s.size() <= *suffixLength) continue;
      if (rest.compare(rest.size() - s.size(), s.size(), s) != 0) continue;
      *suffixLength = s.size();
      best = isSimple ? std::string(1, static_cast<char>(2 + k))
                      : std::string(1, '\x01') + static_cast<char>(k);
    }
  };
  consider(simple, true);
  consider(extended, false);
  return best;
}

// Encodes the segments; rows get offsets into the returned data.
std::string Encode(const Fixture& f, std::vector<IndexRow>* rows) {
  std::string data;
  std::string previous;
  for (const std::string& word : SortedUnique(f.words)) {
    std::string key = KeyOf(word);
    // Short words get a row of size zero, add no entry and leave previous unchanged.
    if (word.size() < 3) {
      rows->push_back({key, 0, 0});
      continue;
    }
    // A new key starts a segment at the current end of data. previous becomes the key, so the
    // first entry shares exactly its three letters.
    if (rows->empty() || rows->back().key != key) {
      rows->push_back({key, static_cast<uint32_t>(data.size()), 0});
      previous = key;
    }
    // The key's letters are never stored, so the prefix is the shared length minus 3. "apples"
    // after "apple" shares 5, so it is stored as prefix 2, no characters and the byte for simple
    // suffix "s".
    std::size_t shared = 3;
    while (shared < previous.size() && shared < word.size() && previous[shared] == word[shared]) {
      ++shared;
    }
    std::string rest = word.substr(shared);
    std::size_t suffixLength;
    std::string terminator = Terminator(rest, f.simple, f.extended, &suffixLength);
    data += Entry(static_cast<uint8_t>(shared - 3), rest.substr(0, rest.size() - suffixLength),
                  terminator);
    // The row's size grows with each entry, ending as its segment's byte length.
    rows->back().size = static_cast<uint32_t>(data.size()) - rows->back().offset;
    previous = word;
  }
  return data;
}

}  // namespace

std::string Be32(uint32_t value) {
  std::string bytes(4, '\0');
  // For example, 0x00016272 becomes the bytes 00 01 62 72.
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>(value >> (24 - 8 * i));
  return bytes;
}

std::string Section(uint32_t id, const std::string& contents) {
  return Be32(id) + Be32(static_cast<uint32_t>(contents.size())) + contents;
}

std::string IndexContents(const std::vector<IndexRow>& rows) {
  std::string bytes = Be32(static_cast<uint32_t>(rows.size()));
  // Keys go in as they are, so each must be three bytes for a row to take 11.
  for (const IndexRow& row : rows) bytes += row.key + Be32(row.offset) + Be32(row.size);
  return bytes;
}

std::string SuffixContents(const std::vector<std::string>& simple,
                           const std::vector<std::string>& extended) {
  std::string bytes;
  // Simple table first: {"s", "ed"} gives length 5, then "s\0ed\0".
  for (const auto* table : {&simple, &extended}) {
    std::string text;
    for (const std::string& s : *table) text += s + '\0';
    bytes += Be32(static_cast<uint32_t>(text.size())) + text;
  }
  return bytes;
}

std::vector<IndexRow> Fixture::Rows() const {
  std::vector<IndexRow> rows;
  Encode(*this, &rows);
  return rows;
}

std::string Fixture::Data() const {
  std::vector<IndexRow> rows;
  return Encode(*this, &rows);
}

std::string Fixture::Bytes() const {
  return Magic() + LanguageSection() + WidthSection() + SuffixSection() + IndexSection() +
         DataSection();
}

std::string Entry(uint8_t prefix, const std::string& characters, const std::string& terminator) {
  return std::string(1, static_cast<char>(prefix)) + characters + terminator;
}

std::string OneSegmentFile(const std::string& key, const std::string& segment,
                           const std::vector<std::string>& simple,
                           const std::vector<std::string>& extended) {
  // A short-word row comes first, then one row covering the whole segment from offset 0.
  std::vector<IndexRow> rows = {{std::string("a\0\0", 3), 0, 0},
                                {key, 0, static_cast<uint32_t>(segment.size())}};
  return Be32(clex_limits::kMagic) + Section(2, Be32(1)) +
         Section(3, SuffixContents(simple, extended)) + Section(4, IndexContents(rows)) +
         Section(5, segment);
}

int OpenDescriptorCount() {
  int count = 0;
  // Counts this process's open descriptors through /proc; tests compare only counts taken this
  // same way.
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    ++count;
  }
  return count;
}

OpenedLexicon::OpenedLexicon(const std::string& path, const std::string& bytes, uint32_t budget) {
  tirvak_test::WriteFile(path, bytes);
  // The result is kept, not asserted, so tests can check failing opens. The destructor closes the
  // record either way.
  result_ = CLex_Open(path.c_str(), budget, &lex_);
}

OpenedLexicon::~OpenedLexicon() { CLex_Close(&lex_); }

int16_t CollectCandidate(const char*, const char* candidate, void* context) {
  // Adds each candidate to the vector passed as context and returns 1; the first argument is
  // unused.
  static_cast<std::vector<std::string>*>(context)->emplace_back(candidate);
  return 1;
}

bool IsClosed(const CLex& lex) {
  CLex zero;
  // Every byte of the record, padding included, must be zero for it to count as closed.
  std::memset(&zero, 0, sizeof zero);
  return std::memcmp(&lex, &zero, sizeof lex) == 0;
}

}  // namespace clex_test
