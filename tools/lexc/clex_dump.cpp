/*
 * Lists a compressed lexicon's words by opening it with the engine's reader and walking its
 * segments in index order. A segment that cannot be loaded, or whose valid bytes fall short of its
 * size, ends the walk with an error. The words read before it stay in the output, and the lexicon
 * is closed either way.
 */
#include "tools/lexc/clex_dump.h"

#include "lexicon/clex.h"

namespace lexc {

namespace {

// Scan callback: the first argument is not used, and context is the output vector.
int16_t Collect(const char*, const char* candidate, void* context) {
  static_cast<std::vector<std::string>*>(context)->emplace_back(candidate);
  return 1;  // go on to the next entry
}

}  // namespace

bool DumpClex(const std::string& path, std::vector<std::string>* words, std::string* error) {
  words->clear();
  CLex lex{};
  int16_t result = CLex_Open(path.c_str(), 0, &lex);
  if (result != 0) {
    *error = path + ": not a readable compressed lexicon (code " + std::to_string(result) + ")";
    return false;
  }
  bool ok = true;
  for (uint32_t i = 0; i < lex.count && ok; ++i) {
    CLexSegment* segment = lex.segments[i];
    // A key that ends by its third byte is itself a word of one or two bytes, so the segment needs
    // no loading.
    if (segment->key[2] == 0) {
      words->emplace_back(reinterpret_cast<const char*>(segment->key),
                          segment->key[1] == 0 ? 1 : 2);
      continue;
    }
    if (segment->size == 0) continue;  // an empty segment holds no word
    result = loadSeg(&lex, segment);
    if (result != 0) {
      *error = path + ": segment " + std::to_string(i) + " cannot be loaded (code " +
               std::to_string(result) + ")";
      ok = false;
      break;
    }
    CLex_Scan(&lex, segment, "", Collect, words);
    if (segment->validSize < segment->size) {
      *error = path + ": segment " + std::to_string(i) + " is damaged after " +
               std::to_string(segment->validSize) + " of its " + std::to_string(segment->size) +
               " bytes";
      ok = false;
    }
  }
  CLex_Close(&lex);
  return ok;
}

}  // namespace lexc
