/*
 * Buffered line reading and writing for text lexicon files. Refill gives FileReadLine up to a
 * buffer of bytes, from the file or from text held in memory. skipLineFeed carries a line-ending
 * CR to the next call, so a CR LF split across buffers counts as one line end. Written lines
 * collect in the writer's buffer, which goes out only when full or flushed.
 */
#include "lexicon/line_file.h"

#include <cstring>

namespace {

// Refills the buffer once it is used up. False at the end of the file or when
// reading fails (reader->failed tells which).
bool Refill(LineReader* reader) {
  if (reader->next < reader->end) return true;
  if (reader->atEnd || reader->failed) return false;
  int64_t got;
  if (reader->memory != nullptr) {
    // With 40000 bytes held, reads take 16384, 16384, 7232, then 0, which marks the end.
    got = reader->memoryLeft < sizeof reader->bytes ? reader->memoryLeft : sizeof reader->bytes;
    std::memcpy(reader->bytes, reader->memory, static_cast<std::size_t>(got));
    reader->memory += got;
    reader->memoryLeft -= static_cast<uint32_t>(got);
  } else {
    got = PlatformRead(reader->file, reader->bytes, sizeof reader->bytes);
  }
  if (got < 0) {
    reader->failed = true;
    return false;
  }
  reader->next = 0;
  reader->end = static_cast<uint32_t>(got);
  if (got == 0) reader->atEnd = true;
  return got > 0;
}

}  // namespace

int32_t FileReadLine(LineReader* reader, char* line, uint32_t size) {
  // The LF after a CR may arrive only with the next buffer, so it is tested after a refill.
  if (reader->skipLineFeed && Refill(reader)) {
    if (reader->bytes[reader->next] == '\n') ++reader->next;
  }
  reader->skipLineFeed = false;
  if (!Refill(reader)) return reader->failed ? kLineReadError : kLineEndOfFile;

  uint32_t length = 0;
  bool keeping = true;  // false once the line was cut or met a NUL
  while (Refill(reader)) {
    // The run of ordinary bytes up to a line end, a NUL or the buffer's end.
    const char* run = reader->bytes + reader->next;
    const char* stop = reader->bytes + reader->end;
    const char* p = run;
    while (p < stop && *p != '\n' && *p != '\r' && *p != '\0') ++p;
    auto runLength = static_cast<uint32_t>(p - run);
    if (keeping) {
      // One byte stays free for the terminator, e.g. size 8 and length 5 leave room 2.
      uint32_t room = size - 1 - length;
      uint32_t taken = runLength < room ? runLength : room;
      std::memcpy(line + length, run, taken);
      length += taken;
      keeping = taken == runLength;
    }
    reader->next += runLength;
    // The buffer ran out mid-line: the loop refills and the same line goes on.
    if (p == stop) continue;
    ++reader->next;
    // A NUL ends the stored text, but the line's remaining bytes are still passed over up to its
    // end.
    if (*p == '\0') {
      keeping = false;
      continue;
    }
    reader->skipLineFeed = *p == '\r';
    break;
  }
  // A read failure mid-line gives no partial line.
  if (reader->failed) return kLineReadError;
  line[length] = '\0';
  return static_cast<int32_t>(length);
}

namespace {

bool WriteOut(LineWriter* writer) {
  if (writer->failed) return false;
  if (writer->used > 0 && PlatformWrite(writer->file, writer->bytes, writer->used) < 0) {
    writer->failed = true;
  }
  writer->used = 0;
  return !writer->failed;
}

bool Queue(LineWriter* writer, const char* text, uint32_t length) {
  while (length > 0) {
    // The buffer is written out only when full.
    if (writer->used == sizeof writer->bytes && !WriteOut(writer)) return false;
    uint32_t room = static_cast<uint32_t>(sizeof writer->bytes) - writer->used;
    uint32_t piece = length < room ? length : room;
    std::memcpy(writer->bytes + writer->used, text, piece);
    writer->used += piece;
    text += piece;
    length -= piece;
  }
  return !writer->failed;
}

}  // namespace

bool FileWriteLine(LineWriter* writer, const char* text, uint32_t length) {
  return Queue(writer, text, length) && Queue(writer, "\r\n", 2);
}

bool FileFlushLines(LineWriter* writer) { return WriteOut(writer); }
