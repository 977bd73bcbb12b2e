// Lines of a text lexicon file, read and written through a buffer so that a
// file of many short lines costs few system calls.
#pragma once

#include <cstdint>

#include "platform/file.h"

inline constexpr int32_t kLineEndOfFile = -1;
inline constexpr int32_t kLineReadError = -2;

// Reads lines from an open file, from its current position, or from bytes
// held in memory.
struct LineReader {
  explicit LineReader(PlatformFile f) : file(f) {}
  LineReader(const char* text, uint32_t size) : file(kPlatformNoFile), memory(text), memoryLeft(size) {}
  PlatformFile file;
  const char* memory = nullptr;  // when not null, the bytes read instead of the file
  uint32_t memoryLeft = 0;
  uint32_t next = 0;  // the first byte of bytes not yet taken
  uint32_t end = 0;   // the end of the bytes read so far
  bool atEnd = false;
  bool failed = false;
  // The last line ended in a CR: a LF that follows belongs to that line end.
  bool skipLineFeed = false;
  char bytes[16384];
};

// Reads the next line into line (size bytes, at least 1) without its line
// end, which is CR LF, a lone LF or a lone CR; the last line of a file may
// have none. The line's text ends at its first NUL, and a line longer than
// size - 1 characters is cut: in both cases the rest of it, up to its line
// end, is passed over. Returns the length stored, kLineEndOfFile when the file
// has no more bytes, or kLineReadError when reading fails.
int32_t FileReadLine(LineReader* reader, char* line, uint32_t size);

// Collects lines for an open file and writes them in large pieces. After a
// failed write nothing more is written, and FileFlushLines reports it.
struct LineWriter {
  explicit LineWriter(PlatformFile f) : file(f) {}
  PlatformFile file;
  uint32_t used = 0;
  bool failed = false;
  char bytes[16384];
};

// Queues length bytes of text and CR LF. False once a write has failed.
bool FileWriteLine(LineWriter* writer, const char* text, uint32_t length);

// Writes what is queued. False when this or any earlier write failed.
bool FileFlushLines(LineWriter* writer);
