// Compounds in a compressed lexicon: the compound section, written by the
// lexicon compiler and read by clex_compound.cpp, and the lookup of a word
// as a compound of the parts it lists.
#pragma once

#include <cstddef>
#include <cstdint>

#include "lexicon/clex.h"

// The compound section's id: the bytes "CMPD". A reader that does not know
// it skips it by its length, as any unknown section.
inline constexpr uint32_t kClexCompoundSectionId = 0x434D5044;

// The section's rule bits.
inline constexpr uint32_t kClexCompoundCheckCase = 1;    // no capital on either side of a join
inline constexpr uint32_t kClexCompoundCheckDup = 2;     // no part twice in a row
inline constexpr uint32_t kClexCompoundCheckTriple = 4;  // no three equal letters across a join
// A part that ends in a doubled letter may share its last letter with the
// next part: "ss" + "stress" written "sstress".
inline constexpr uint32_t kClexCompoundSimplifiedTriple = 8;

// The optional blocks that follow the parts, by id (see clex_compound.cpp).
inline constexpr uint32_t kClexCompoundPartFlagsBlock = 0x50464C47;        // "PFLG"
inline constexpr uint32_t kClexCompoundFlaggedPatternsBlock = 0x46504154;  // "FPAT"
inline constexpr uint32_t kClexCompoundRulesBlock = 0x52554C45;            // "RULE"
inline constexpr uint32_t kClexCompoundReplacementsBlock = 0x5245504C;     // "REPL"
inline constexpr uint32_t kClexCompoundWordPairsBlock = 0x50414952;        // "PAIR"

// Flags of parts are bits of a 32-bit mask; a rule has at most this many
// items.
inline constexpr uint32_t kClexCompoundFlagBits = 32;
inline constexpr std::size_t kClexMaxCompoundRuleItems = 32;

// The places a part may take.
inline constexpr uint8_t kClexPartBegin = 1;
inline constexpr uint8_t kClexPartMiddle = 2;
inline constexpr uint8_t kClexPartEnd = 4;

// The most parts a compound is split into, and the most part lookups one
// word may cost: a long word with short parts has many splits, and a check
// stays bounded whatever the lexicon holds.
inline constexpr int kClexMaxCompoundParts = 16;
inline constexpr int kClexMaxCompoundProbes = 20000;

// Notes where the section lies (at open); its bytes are read at the first
// compound lookup.
void ClexNoteCompounds(CLex* lex, uint64_t sectionAt, uint32_t length);

// kCLexFound when the word is a compound of the lexicon's parts by its
// rules, ERR_NOT_FOUND otherwise (also for a lexicon without the section or
// with a damaged one, which is logged once). Without caseSensitive the word
// is also tried lower-cased and capitalised.
int16_t ClexFindCompound(CLex* lex, const char* word, bool caseSensitive);

// The section's further contents, read with it (clex_compound.cpp).
struct ClexCompoundExtras;

// Frees what the first compound lookup read.
void ClexCloseCompounds(CLex* lex);
