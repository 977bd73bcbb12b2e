// Compressed lexicons: read-only word lists of one language in a segmented,
// front-coded file (the format is described in clex_file.cpp). Opening reads
// only the small sections; a segment's bytes come from the file when a lookup
// first needs them and may be dropped again under a memory budget.
//
// Internal to the engine: a lexicon slot embeds a CLex as its body. A CLex
// that is zero-initialised (CLex lex{}) is closed; CLex_Close returns it to
// that state, so closing twice is harmless.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/letter_bag.h"
#include "lexicon/clex_limits.h"
#include "platform/file.h"

// One segment of the index, carved from the record's descriptor pool.
struct CLexSegment {
  int32_t offset;      // from the start of the data section's contents
  uint32_t size;       // bytes in the file
  uint8_t* data;       // while loaded: the segment's bytes, then its jump table; else null
  uint64_t lastUse;    // use counter at the latest access; 0 until first use
  uint32_t validSize;  // while loaded: the bytes that hold whole, well-formed entries
  uint8_t key[clex_limits::kKeySize];  // the first three bytes of its words
  // While loaded: 1 when a jump table follows the bytes, and 1 when the
  // words' frequency buckets follow them (after the jump table, if any).
  // The buckets are read when first asked for (ClexLoadUsage), once per load.
  uint8_t hasJumpTable : 1;
  uint8_t hasUsage : 1;
  uint8_t usageTried : 1;
};
static_assert(sizeof(CLexSegment) == 32, "carved from the pool by the thousand");

// Hands out descriptors from large blocks and frees them all at once.
struct CLexPool {
  void* blocks;        // the newest block; each block begins with a link to the older one
  uint8_t* next;       // free space in the newest block
  uint32_t left;       // bytes free at next
  uint32_t blockSize;  // usable bytes per block; 0 until prepared
};

struct CLex {
  CLexSegment** segments;  // count descriptors in index order (ascending keys)
  uint32_t* keys;          // the same keys packed, first byte highest, for the binary search
  uint32_t count;
  // The index entries whose key starts with bytes b0 b1 are pairStart[p] up
  // to pairStart[p + 1], p = b0 * 256 + b1 (65,537 entries; counts fit 16
  // bits): a lookup searches only the few keys that share its first two bytes.
  uint16_t* pairStart;
  uint32_t dataStart;   // file offset of the data section's first content byte
  uint32_t budget;      // most bytes of segment data held at once; 0: no limit
  uint32_t freeBudget;  // budget less the loaded sizes, kept while budget is not 0
  uint64_t useCounter;  // raised by every loadSeg; 64 bits so that it never wraps
  // With a budget: the loaded segments by index, from the least recently used
  // (lruOldest) to the most recently used, as two links per segment (older,
  // newer). Stamps are unique, so the list's head is the segment with the
  // smallest stamp without a scan of the whole index.
  uint32_t* lruLinks;
  uint32_t lruOldest;
  uint32_t lruNewest;
  int16_t language;         // low 16 bits of the language section; 0 without one
  int16_t width;            // bytes per character: always 1 once open
  char** simpleSuffixes;    // into simpleSuffixText, one per string
  char** extendedSuffixes;  // into extendedSuffixText, one per string
  uint32_t simpleSuffixCount;
  uint32_t extendedSuffixCount;
  char path[clex_limits::kPathBufferSize];
  // The file, open from CLex_Open to CLex_Close (fileHeld 1): segments are
  // read from it by position, so that a long text's thousands of segment
  // loads cost no opening and closing each, and all of them come from the
  // version of the file whose index was read, even when the name has since
  // been given to another file.
  PlatformFile file;
  uint8_t fileHeld;
  // Without a budget, the data section read whole once a text has needed a
  // few segments, when it is small (clex_segment.cpp): wholeDataSize bytes
  // from dataStart, fewer than the index describes when the file was cut
  // short. wholeDataState is 0 until tried, 1 once read, 2 when segments are
  // read one at a time; singleReads counts the segments read one at a time
  // before.
  uint8_t* wholeData;
  uint32_t wholeDataSize;
  uint8_t wholeDataState;
  uint32_t singleReads;
  // Without a budget: for each index entry whose segment a suggestion walk
  // has read, its entries spelt out (ClexSpeltEntries), or null; the array
  // itself is made at the first such walk. speltBytes counts the bytes of
  // them all, or is kClexSpeltMost once a segment would not fit.
  uint8_t** spelt;
  std::size_t speltBytes;
  // The frequency section (clex_usage.cpp), when the file has a sound one:
  // where its run starts and runs lie in the file, and one bucket per index
  // entry for the one- and two-character words (0 at a segment's entry).
  // usageOfIndex is null without the section.
  uint8_t* usageOfIndex;
  uint32_t usageStartsAt;  // file offset of the run starts
  uint32_t usageRunsAt;    // file offset of the runs
  uint32_t usageRunsLength;
  // The compound section (clex_compound.cpp): where it lies in the file
  // (compoundLength 0 without one), and from the first compound lookup on
  // its bytes, the offsets of its parts in word order and its rules.
  uint64_t compoundAt;
  uint32_t compoundLength;
  uint8_t compoundState;  // 0 not read yet, 1 read, 2 unusable
  uint8_t* compoundBytes;
  uint32_t* compoundParts;
  uint32_t compoundCount;
  uint32_t compoundRules;     // kClexCompoundCheck... bits
  uint32_t compoundMin;       // the fewest characters of a part
  uint32_t compoundMaxParts;  // 0: no limit beyond kClexMaxCompoundParts
  uint32_t compoundPatternsAt;  // offset in compoundBytes of the first pattern
  uint32_t compoundPatternCount;
  struct ClexCompoundExtras* compoundExtras;  // the optional blocks; null without any
  CLexPool pool;
  char* simpleSuffixText;
  char* extendedSuffixText;
};

// The signed similarity of two words, 100 for the same word (a suggestion
// scorer).
using CLexScorer = int16_t (*)(const char* word, const char* candidate);

// Called for candidate words: 0 stops with success, a negative value stops
// without, a positive value goes on.
using CLexVisitor = int16_t (*)(const char* word, const char* candidate, void* context);

// Tells a compressed lexicon from other files. 0: it is one, and its
// language, when the file has a language section, has been stored through
// language (otherwise language is left as it was). ERR_BAD_FORMAT: not a
// compressed lexicon. ERR_UNSUPPORTED: a lexicon format this engine does not
// read. ERR_FILE_OPEN: the file cannot be opened.
int16_t CLex_Probe(const char* path, int16_t* language);

// Fills a closed record from the file; 0 on success. On failure the record is
// left closed with nothing allocated and the code is returned (logged once).
int16_t CLex_Open(const char* path, uint32_t budget, CLex* lex);

// Makes the segment's bytes available in its data, loading them from the
// file and evicting the least recently used segments as the budget needs; 0
// on success, negative on failure (data then stays null).
int16_t loadSeg(CLex* lex, CLexSegment* segment);

// Frees the loaded segments, the descriptors, the suffix tables and the
// index; the record is closed afterwards.
void CLex_Close(CLex* lex);

// 105 when the word is held ('i', the ignore action), ERR_NOT_FOUND when not,
// or the code of a failed segment load. Without caseSensitive, the word is
// compared with case folded.
int16_t CLex_Find(CLex* lex, const char* word, bool caseSensitive);

// Walks the entries of one loaded segment. Without a visitor: 1 when word is
// one of them, else 0. With one: 1 when the visitor returned 0 for an entry,
// else 0.
int16_t CLex_Scan(const CLex* lex, const CLexSegment* segment, const char* word,
                  CLexVisitor visitor, void* context);

// Offers every one- and two-character word, and every word of each segment
// whose key scores at least 100 - depth against the word's first three
// characters, to the visitor in index order.
void CLex_Suggest(CLex* lex, const char* word, int16_t depth, CLexScorer scorer,
                  CLexVisitor visitor, void* context);

// What CLex_Find answers for a word it holds.
inline constexpr int16_t kCLexFound = 'i';

// How common a stored word is, from the lexicon's frequency section: 0 when
// the frequency list the lexicon was built with does not have it, else 1 to
// 255, 255 for the list's most common word and each step down a tenth of a
// natural log rarer. kCLexNoUsage when the lexicon (or the damaged segment
// that holds the word) has no frequencies.
inline constexpr int16_t kCLexNoUsage = -1;
inline constexpr int16_t kCLexTopUsage = 255;

// The bucket of a word held with exactly this case, kCLexNoUsage, or
// ERR_NOT_FOUND (or the code of a failed segment load) when not held.
int16_t CLex_Usage(CLex* lex, const char* word);

// One stored word as the candidate walk hands it over.
struct CLexEntryView {
  const char* text;  // NUL-terminated, at most 63 bytes
  uint32_t length;
  // Leading bytes the text surely shares with the text of the previous call
  // in the same walk (0 for the first): it may share more.
  uint32_t shared;
  int16_t usage;  // bucket, or kCLexNoUsage
  // The screen's floor of the word's letters (CLexEntryScreen) has let it
  // through: a visitor need not reckon that floor again.
  bool lettersScreened = false;
};
using CLexEntryVisitor = void (*)(const CLexEntryView& entry, void* context);

// Hands every one- and two-character word, and every word of each segment
// whose key scores at least 100 - depth against the word's first three
// characters by any of the scorers, to the visitor once: the segment of the
// word's own first three characters first, then the rest in index order.
void CLex_SuggestEntries(CLex* lex, const char* word, int16_t depth, const CLexScorer* scorers,
                         int scorerCount, CLexEntryVisitor visitor, void* context);

// Chooses the segments the walk reads: sets wanted[k] to 1 for each of the
// count keys (packed like CLex::keys, first byte highest) whose segment is
// to be read, else to 0. A key of one or two bytes may get either answer:
// the walk hands over its word whatever the answer.
using CLexKeyChooser = void (*)(const uint32_t* keys, uint32_t count, uint8_t* wanted, void* context);

// What a walk may pass over without a visit: an entry of length n whose
// bucket is u when lengthCost[n] + usageCost[u + 1] > *budget (u + 1 is 0
// for kCLexNoUsage). The tables and the budget belong to the visitor, which
// may lower the budget during any visit. The entry after a passed one is
// handed over with what it surely shares with the last entry visited.
struct CLexEntryScreen {
  const int32_t* lengthCost;  // talv_limits::kWordBufferSize entries
  const int32_t* usageCost;   // kCLexTopUsage + 2 entries
  const int64_t* budget;
  // Where a walk knows a word's LetterBagBits: a word of whose bytes the
  // misspelled word (wordLength bytes) lacks n by LetterBagLacked with
  // lacks, and that is longer than it by d, is passed over too when
  // max(n, d) * perLacked + lackedByLength[length] + the usage cost exceeds
  // the budget. Zero bits (any word) make that no more than the length cost.
  LetterBagBits lacks;
  uint32_t wordLength;
  int64_t perLacked;
  const int64_t* lackedByLength;  // talv_limits::kWordBufferSize entries
  // The same floor without what a first letter adds to a cost, and that
  // addition by a word's first byte (256 entries): their sum counts too.
  int64_t perLackedAfterFirst;
  const int64_t* lackedByLengthAfterFirst;
  const int32_t* firstByteAdds;
};

// The same walk with the segments chosen by chooser instead of by scorers,
// asked about runs of keys at a time, and with the entries a screen (when
// not null) passes over left out.
void CLex_SuggestEntriesChosen(CLex* lex, const char* word, CLexKeyChooser chooser, void* chooserContext,
                               CLexEntryVisitor visitor, void* context,
                               const CLexEntryScreen* screen = nullptr);

// The descriptor pool, apart so that it can be tested alone. Prepare sets the
// block size; Alloc rounds every request up to the next multiple of 8 above
// it and starts a new block when the request does not fit in the current
// one (null when memory runs out or the request exceeds a block); Free
// releases every block and leaves the pool zeroed.
void CLexPoolPrepare(CLexPool* pool, uint32_t blockSize);
void* CLexPoolAlloc(CLexPool* pool, uint32_t size);
void CLexPoolFree(CLexPool* pool);
