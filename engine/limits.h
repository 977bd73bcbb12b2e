// Fixed sizes of the engine, each with the reason it has the value it has.
#pragma once

#include <cstddef>
#include <cstdint>

namespace talv_limits {

// Sessions per loaded library: ids are 0 to 15.
inline constexpr int kMaxSessions = 16;
// Lexicon slots per session: ids 0 to 31, also the lookup order.
inline constexpr int kMaxLexicons = 32;
// Text blocks per session: ids 0 to 3.
inline constexpr int kMaxBlocks = 4;

// Every working word buffer: a word under check, an other word, a decoded
// compressed-lexicon word, a suggestion or a phonetic code holds at most 63
// characters and a NUL.
inline constexpr std::size_t kWordBufferSize = 64;
inline constexpr std::size_t kMaxWordLength = kWordBufferSize - 1;

// A path or the log file name: 515 characters and a NUL.
inline constexpr std::size_t kPathBufferSize = 516;

// A sentence handed to a text block by the command layer.
inline constexpr std::size_t kSentenceBufferSize = 1024;

// The longest line the text lexicon writer produces: a 63-character word, a
// TAB, the action code and a 63-character other word. Longer lines, which only
// hand-edited files hold, are cut to this length when read.
inline constexpr std::size_t kLexLineLength = kMaxWordLength + 1 + 1 + kMaxWordLength;
static_assert(kLexLineLength == 128);

// How long a change to a shared text lexicon file waits for another process's
// change to finish. A holder reads and rewrites one file; ten seconds cover a
// large dictionary on a slow disk and still end a wait for a process that hangs.
inline constexpr int kLexLockWaitMs = 10000;

// How long opening a session waits for the system-wide lock before it goes
// on without it.
inline constexpr int kSessionLockWaitMs = 10000;

}  // namespace talv_limits
