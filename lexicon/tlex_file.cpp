#include "lexicon/tlex_file.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/char_class.h"
#include "engine/limits.h"
#include "engine/log.h"
#include "engine/str_helpers.h"
#include "lexicon/file_lock.h"
#include "lexicon/line_file.h"
#include "lexicon/tlex_lines.h"
#include "platform/temp_files.h"
#include "tirvak/talv.h"

namespace {

// The language of a file without a header line: am.
constexpr int16_t kPlainListLanguage = 0x616d;

// A new lexicon's table asks for room for 16 entries (the growth rule gives 24).
constexpr int32_t kNewTableRoom = 16;

// A line as read or written, with its NUL.
constexpr uint32_t kLineBufferSize = talv_limits::kLexLineLength + 1;

// The temporary file beside the lexicon file: its path and ".tmp-XXXXXX".
constexpr std::size_t kTempPathSize = talv_limits::kPathBufferSize + kPlatformTempSuffixLength;

// A header token holds at most 9 characters; a longer run of non-white
// characters goes on as the next token.
constexpr int kHeaderTokenLength = 9;

// Header lines may name the language by a Windows locale identifier.
struct LocaleLanguage {
  int32_t locale;
  int16_t language;
};
constexpr LocaleLanguage kLocaleLanguages[] = {
    {1033, 0x616d},  // am
    {2057, 0x6272},  // br
    {1027, 0x7363},  // sc
    {1029, 0x637a},  // cz
    {1030, 0x6461},  // da
    {1043, 0x6475},  // du
    {1035, 0x6669},  // fi
    {1036, 0x6672},  // fr
    {1031, 0x6765},  // ge
    {1038, 0x6875},  // hu
    {1040, 0x6974},  // it
    {1044, 0x6362},  // cb
    {2068, 0x6364},  // cd
    {1045, 0x706c},  // pl
    {1046, 0x7062},  // pb
    {2070, 0x706f},  // po
    {1049, 0x7275},  // ru
    {1034, 0x7370},  // sp
    {1053, 0x7377},  // sw
};

// Copies the next token of *cursor into token and moves the cursor past it.
void NextHeaderToken(const char** cursor, char (&token)[kHeaderTokenLength + 1]) {
  const char* p = *cursor;
  while (*p != '\0' && IsSpace(static_cast<unsigned char>(*p))) ++p;
  int length = 0;
  while (*p != '\0' && !IsSpace(static_cast<unsigned char>(*p)) && length < kHeaderTokenLength) {
    token[length++] = *p++;
  }
  token[length] = '\0';
  *cursor = p;
}

int16_t HeaderLanguage(const char* line) {
  char token[kHeaderTokenLength + 1];
  const char* cursor = line;
  NextHeaderToken(&cursor, token);  // "#LID", not checked
  NextHeaderToken(&cursor, token);
  int32_t number = StrToInt(token);  // at most 9 characters: no overflow
  for (const LocaleLanguage& known : kLocaleLanguages) {
    if (known.locale == number) return known.language;
  }
  return static_cast<int16_t>(number);
}

// Lexicon paths are stored whole or refused: a cut path would name another
// file.
bool PathFits(const char* path) {
  return path != nullptr &&
         strnlen(path, talv_limits::kPathBufferSize) < talv_limits::kPathBufferSize;
}

const char* Shown(const char* path) { return path != nullptr ? path : ""; }

// One entry line of the file: split at the first TAB.
int16_t AppendEntryLine(TLex* lex, char* line) {
  char* tab = StrFindChar(line, '\t');
  if (tab == nullptr) return TLex_Append(lex, line, TALV_ACTION_IGNORE, nullptr);
  *tab = '\0';
  auto action = static_cast<uint8_t>(tab[1]);
  return TLex_Append(lex, line, action, action != 0 ? tab + 2 : nullptr);
}

// Writes the header (in the header layout) and every entry, then makes the
// data durable. False when any write fails.
bool WriteLexiconLines(PlatformFile file, const TLex* lex) {
  if (!TLex_MakeTable(lex)) return false;
  LineWriter writer(file);
  char line[kLineBufferSize];
  if (lex->plainList == 0) {
    StrCopy(line, sizeof line, "#LID ");
    IntToStr(lex->language, line + 5, sizeof line - 5);
    FileWriteLine(&writer, line, StrLen(line));
  }
  constexpr uint32_t kMost = talv_limits::kLexLineLength;
  for (int32_t i = 0; i < lex->entries.count; ++i) {
    // The word, TAB and action string, cut together to the longest line.
    const TLexEntry& entry = lex->entries.items[i];
    uint32_t length = static_cast<uint32_t>(strnlen(entry.word, kMost));
    std::memcpy(line, entry.word, length);
    if (lex->plainList == 0 && length < kMost) {
      line[length++] = '\t';
      uint32_t actionLength = static_cast<uint32_t>(strnlen(entry.action, kMost - length));
      std::memcpy(line + length, entry.action, actionLength);
      length += actionLength;
    }
    if (!FileWriteLine(&writer, line, length)) return false;
  }
  return FileFlushLines(&writer) && PlatformSync(file);
}

// The identity of what the open file holds; an empty identity, which no file
// has, when it cannot be learnt, so that the next change re-reads the file.
PlatformFileIdentity IdentityOf(PlatformFile file) {
  PlatformFileIdentity identity;
  if (!PlatformGetFileIdentity(file, &identity)) identity = PlatformFileIdentity{};
  return identity;
}

}  // namespace

void TLex_ParseHeader(const char* line, TLex* lex) { lex->language = HeaderLanguage(line); }

int16_t TLex_Probe(const char* path, int16_t* language) {
  PlatformFile file = PathFits(path) ? PlatformOpenRead(path) : kPlatformNoFile;
  if (file == kPlatformNoFile) {
    LogMessage("open error; file=%s", Shown(path));
    return ERR_FILE_OPEN;
  }
  LineReader reader(file);
  char line[kLineBufferSize];
  int32_t length = FileReadLine(&reader, line, sizeof line);
  PlatformClose(file);
  if (length == kLineReadError) {
    LogMessage("%s: read error", path);
    return ERR_READ;
  }
  *language = length >= 0 && line[0] == '#' ? HeaderLanguage(line) : kPlainListLanguage;
  return 0;
}

int16_t TLex_Read(PlatformFile file, TLex* lex) {
  LineReader reader(file);
  return TLex_ReadLines(&reader, lex);
}

int16_t TLex_ReadLines(LineReader* reader, TLex* lex) {
  TLex_FreeEntries(lex);
  char line[kLineBufferSize];
  int32_t length = FileReadLine(reader, line, sizeof line);
  if (length >= 0 && line[0] == '#') {
    TLex_ParseHeader(line, lex);
    // A header means the header layout, also for a list that was plain when
    // this process last read it: keeping it plain would drop the actions.
    lex->plainList = 0;
  } else {
    lex->plainList = 1;
    lex->language = kPlainListLanguage;
  }
  // The header line starts with '#' and so is passed over like a comment; a
  // plain list's first line is an entry like the others.
  for (; length >= 0; length = FileReadLine(reader, line, sizeof line)) {
    if (length == 0 || line[0] == '#') continue;
    int16_t rc = AppendEntryLine(lex, line);
    if (rc < 0) {
      TLex_FreeEntries(lex);
      return rc;
    }
  }
  if (length == kLineReadError) {
    // A list cut short by a read error must not be taken for the file: the
    // next rewrite would lose the words that were not read.
    TLex_FreeEntries(lex);
    LogMessage("%s: read error", lex->path);
    return ERR_READ;
  }
  TLex_SortEntries(lex);
  return 0;
}


namespace {

// The whole file in a new block of *size bytes; null when it cannot be read
// whole or has changed meanwhile (its size is no longer the one identity
// holds), and then the caller reads it line by line.
char* ReadWhole(PlatformFile file, const PlatformFileIdentity& identity, uint32_t* size) {
  if (identity.size <= 0 || identity.size >= INT32_MAX) return nullptr;
  auto length = static_cast<uint32_t>(identity.size);
  auto* text = static_cast<char*>(std::malloc(length));
  char extra;
  if (text == nullptr || PlatformRead(file, text, length) != static_cast<int64_t>(length) ||
      PlatformRead(file, &extra, 1) != 0) {
    std::free(text);
    return nullptr;
  }
  *size = length;
  return text;
}

// Keeps the file's entry lines in place; false when they cannot be (see
// tlex_lines.h) and the file must be read into a table. Sets the layout and
// language from the first line as TLex_Read does.
bool KeepLines(char* text, uint32_t size, TLex* lex) {
  // The first line as FileReadLine gives it: up to its line end, its text
  // ending at a NUL and cut to the longest line.
  uint32_t end = 0;
  while (end < size && text[end] != '\r' && text[end] != '\n') ++end;
  char line[kLineBufferSize];
  uint32_t length = 0;
  while (length < end && length < kLineBufferSize - 1 && text[length] != '\0') {
    line[length] = text[length];
    ++length;
  }
  line[length] = '\0';
  uint32_t firstEntryLine = 0;
  if (line[0] == '#') {
    TLex_ParseHeader(line, lex);
    lex->plainList = 0;
    firstEntryLine = end == size ? end : end + (text[end] == '\r' && end + 1 < size && text[end + 1] == '\n' ? 2 : 1);
  } else {
    lex->plainList = 1;
    lex->language = kPlainListLanguage;
  }
  auto* lines = static_cast<TLexLines*>(std::malloc(sizeof(TLexLines)));
  if (lines == nullptr) return false;
  TLex_LinesHold(text, size, firstEntryLine, lines);
  lex->lines = lines;
  return true;
}

// Opens the file and reads it into the table, or with keepLines holds it
// as lines when they can be searched in place.
int16_t OpenFile(const char* path, TLex* lex, bool keepLines) {
  PlatformFile file = PathFits(path) ? PlatformOpenRead(path) : kPlatformNoFile;
  if (file == kPlatformNoFile) {
    LogMessage("file open error; file=%s", Shown(path));
    return ERR_FILE_OPEN;
  }
  StrCopy(lex->path, sizeof lex->path, path);
  lex->plainList = 0;
  lex->fileIdentity = IdentityOf(file);
  if (keepLines) {
    uint32_t size = 0;
    char* text = ReadWhole(file, lex->fileIdentity, &size);
    if (text != nullptr && KeepLines(text, size, lex)) {
      PlatformClose(file);
      return 0;
    }
    std::free(text);
    if (PlatformSeek(file, 0, 0) != 0) {
      LogMessage("%s: read error", path);
      PlatformClose(file);
      TLex_Close(lex);
      return ERR_READ;
    }
  }
  int16_t rc = TLex_Reserve(lex, kNewTableRoom);
  if (rc == 0) rc = TLex_Read(file, lex);
  PlatformClose(file);
  if (rc < 0) TLex_Close(lex);
  return rc;
}

}  // namespace

int16_t TLex_Open(const char* path, TLex* lex) { return OpenFile(path, lex, false); }

int16_t TLex_OpenLazy(const char* path, TLex* lex) { return OpenFile(path, lex, true); }

int16_t TLex_Create(const char* path, int16_t language, TLex* lex) {
  TLex_FreeEntries(lex);
  lex->language = language;
  lex->plainList = 0;
  lex->fileIdentity = PlatformFileIdentity{};
  lex->path[0] = '\0';
  int16_t rc = TLex_Reserve(lex, kNewTableRoom);
  if (rc < 0 || path == nullptr || path[0] == '\0') return rc;

  if (PlatformExists(path)) {
    LogMessage("lexicons %s exists", path);
    TLex_Close(lex);
    return ERR_FILE_EXISTS;
  }
  // Made only if it still does not exist: a file that appeared meanwhile is
  // refused, never emptied. Nobody else writes a file this new, so the header
  // goes straight into it and no empty lexicon file is ever replaced.
  PlatformFile file = PathFits(path) ? PlatformCreateNew(path) : kPlatformNoFile;
  if (file == kPlatformNoFile) {
    LogMessage("can't create %s", path);
    TLex_Close(lex);
    return ERR_FILE_CREATE;
  }
  if (!WriteLexiconLines(file, lex)) {
    LogMessage("%s: file write err", path);
    PlatformClose(file);
    PlatformRemove(path);
    TLex_Close(lex);
    return ERR_WRITE;
  }
  lex->fileIdentity = IdentityOf(file);
  PlatformClose(file);
  StrCopy(lex->path, sizeof lex->path, path);
  return 0;
}

int16_t TLex_Write(TLex* lex) {
  // The lock is held, so no living writer of this lexicon has a temporary
  // file; those of killed writers go first.
  char tempPath[kTempPathSize];
  PlatformFile file = PlatformCreateTempBeside(lex->path, tempPath, sizeof tempPath);
  if (file == kPlatformNoFile) {
    LogMessage("error opening %s", tempPath);
    return ERR_FILE_CREATE;
  }
  auto fail = [&](const char* message, const char* name) {
    LogMessage(message, name);
    PlatformDiscardTemp(file, tempPath);
    return ERR_WRITE;
  };
  if (!WriteLexiconLines(file, lex)) return fail("%s: file write err", tempPath);
  // Someone deleted the lexicon file: the rename would bring it back.
  if (!PlatformExists(lex->path)) return fail("can't remove %s", lex->path);
  if (!PlatformCopyPermissions(lex->path, file)) return fail("%s: file write err", tempPath);
  // Taken before the rename, from the file itself: the renamed file keeps
  // its modification time, size and inode.
  PlatformFileIdentity written = IdentityOf(file);
  if (!PlatformPutTempInPlace(file, tempPath, lex->path)) {
    LogMessage("can't rename %s to %s", tempPath, lex->path);
    return ERR_WRITE;
  }
  lex->fileIdentity = written;
  return 0;
}

int16_t syncLexFile(TLex* lex) {
  PlatformFileIdentity now;
  if (PlatformGetIdentity(lex->path, &now)) {
    if (now == lex->fileIdentity) return 0;
  } else if (!PlatformExists(lex->path)) {
    return 0;
  }
  PlatformFile file = PlatformOpenRead(lex->path);
  if (file == kPlatformNoFile) {
    LogMessage("syncLexFile: file open error; file=%s", lex->path);
    return ERR_FILE_OPEN;
  }
  PlatformFileIdentity read = IdentityOf(file);
  int16_t rc = TLex_Read(file, lex);
  PlatformClose(file);
  if (rc == 0) lex->fileIdentity = read;
  return rc;
}

namespace {

// Whether an entry survives being written as a line and read back: a word
// starting with '#' would be read as a comment (or, first in a bare list, as
// a header), a TAB would split the word, and a line end would start a new
// line, which could smuggle another entry into a shared dictionary.
bool FitsOnALine(const char* word, const char* otherWord) {
  if (word[0] == '#' || std::strpbrk(word, "\t\r\n") != nullptr) return false;
  return otherWord == nullptr || std::strpbrk(otherWord, "\r\n") == nullptr;
}

}  // namespace

int16_t TLex_Add(TLex* lex, const char* word, int16_t action, const char* otherWord,
                 int32_t updateFile) {
  if (lex->path[0] != '\0' && !FitsOnALine(word, otherWord)) {
    LogMessage("TLex_Add: word cannot be stored in %s", lex->path);
    return ERR_UNSUPPORTED;
  }
  bool withFile = (updateFile & 0xFF) != 0 && lex->path[0] != '\0';
  PlatformLock lock;
  if (withFile) {
    lock = FileLock(lex->path);
    if (!lock.held()) {
      LogMessage("TLex_Add: can't lock %s", lex->path);
      return ERR_WRITE;
    }
    int16_t rc = syncLexFile(lex);
    if (rc < 0) {
      FileUnlock(&lock);
      return rc;
    }
  }
  TLexChange change;
  int16_t rc = TLex_Put(lex, word, static_cast<uint8_t>(action), otherWord, &change);
  if (rc == 0 && withFile) {
    rc = TLex_Write(lex);
    if (rc < 0) TLex_UndoPut(lex, &change);
  }
  if (rc == 0) TLex_KeepPut(&change);
  FileUnlock(&lock);
  return rc;
}

int16_t TLex_Delete(TLex* lex, const char* word) {
  PlatformLock lock;
  if (lex->path[0] != '\0') {
    lock = FileLock(lex->path);
    if (!lock.held()) {
      LogMessage("TLex_Delete: can't lock %s", lex->path);
      return ERR_WRITE;
    }
    int16_t rc = syncLexFile(lex);
    if (rc < 0) {
      FileUnlock(&lock);
      return rc;
    }
  }
  // The entry is kept aside so that a failed rewrite can put it back.
  char other[talv_limits::kWordBufferSize] = "";
  int16_t action = TLex_Find(lex, word, 1, other, sizeof other);
  int16_t rc = action < 0 ? ERR_NOT_FOUND : TLex_Remove(lex, word);
  if (rc == 0 && lex->path[0] != '\0') {
    rc = TLex_Write(lex);
    if (rc < 0) TLex_Insert(lex, word, static_cast<uint8_t>(action), other);
  }
  FileUnlock(&lock);
  return rc;
}

int16_t TLex_Clear(TLex* lex) {
  if (lex->path[0] == '\0') {
    TLex_FreeEntries(lex);
    return 0;
  }
  PlatformLock lock = FileLock(lex->path);
  if (!lock.held()) {
    LogMessage("TLex_Clear: can't lock %s", lex->path);
    return ERR_WRITE;
  }
  // The file is written from an empty table; the entries come back if that
  // fails, so that a failed clear changes nothing.
  if (!TLex_MakeTable(lex)) {
    FileUnlock(&lock);
    return ERR_OUT_OF_MEMORY;
  }
  TLexEntryTable kept = lex->entries;
  lex->entries = TLexEntryTable{};
  int16_t rc = TLex_Write(lex);
  lex->entries = kept;
  if (rc == 0) TLex_FreeEntries(lex);
  FileUnlock(&lock);
  return rc;
}
