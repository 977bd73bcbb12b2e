// The lexicon commands: the language lexicon, user dictionaries, their words
// as text, and the temporary lexicon.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

#include "engine/limits.h"
#include "host/commands.h"
#include "host/host_state.h"
#include "host/lexicon_names.h"
#include "platform/directory.h"
#include "platform/memory.h"
#include "tirvak/host.h"
#include "tirvak/talv.h"

namespace {

constexpr int16_t kNoLanguage = 0x7878;  // "xx": user dictionaries have no language
constexpr std::size_t kWordSize = talv_limits::kWordBufferSize;
constexpr int kParam1 = TIRVAK_FIRST_PARAM_SLOT;
constexpr int kParam2 = TIRVAK_FIRST_PARAM_SLOT + 1;

// The file name (without directory) of an open lexicon, or "" when it has
// none (memory only) or the slot is not open.
struct SlotFileName {
  char text[talv_limits::kPathBufferSize] = {};
  bool open = false;
  SlotFileName(int16_t lexId) {
    open = TALV_GetLexInfo(g_host.sessionId, lexId, nullptr, nullptr, nullptr, text) == 0;
    if (!open) text[0] = '\0';
  }
};

// Reads a name parameter after a path prefix, as the script gives it.
void ReadFileName(const HostCall& host, const char* prefix, LexiconFileName* name) {
  name->setPrefix(prefix);
  host.text(kParam1, name->nameStart(), name->roomAfter());
}

bool EndsWithLexiconExtension(std::string_view name) {
  if (name.size() < 4) return false;
  std::string_view extension = name.substr(name.size() - 4);
  return extension == ".TLX" || extension == ".CLX";
}

// Adds the words of the array (one column) to a new memory-only dictionary;
// the add's error, or 0.
int16_t AddWordArray(const HostCall& host, int16_t lexId) {
  int16_t array = host.arrayRef(kParam2);
  int16_t columnCount = 0;
  int16_t column = 0;
  host.arrayInfo(array, 1, &columnCount, &column);
  if (columnCount == 0) return 0;
  for (int32_t k = 1;; ++k) {
    char word[kWordSize];
    host.element(array, column, k, word, sizeof word);
    if (word[0] == '\0' || k == INT32_MAX) break;
    int16_t rc = TALV_AddToLex(g_host.sessionId, lexId, word, TALV_ACTION_IGNORE, nullptr, 1);
    if (rc != 0) return rc;
  }
  return 0;
}

// Marks the current line of a list through the array's "#L" and "#LSEL"
// properties.
void MarkCurrentLine(const HostCall& host, int16_t array, int32_t line) {
  intptr_t property = host.propertyId("#L");
  host.setElementNumber(array, 0, static_cast<int16_t>(property), line);
  host.releasePropertyId(property);
  property = host.propertyId("#LSEL");
  host.setElementNumber(array, 0, static_cast<int16_t>(property), 1);
  host.releasePropertyId(property);
}

bool IsOpenUserDictionaryNamed(std::string_view fileName) {
  for (int16_t j = 0; j < talv_limits::kMaxLexicons; ++j) {
    if (IsFixedLexicon(j)) continue;
    SlotFileName name(j);
    if (name.open && fileName == name.text) return true;
  }
  return false;
}

}  // namespace

int32_t TIRVclearIgnores(const HostCall&) {
  TALV_ClearLex(g_host.sessionId, g_host.tempLexId);
  return 0;
}

int32_t TIRVsetLangLexPath(const HostCall& host) {
  if (host.paramCount() != 1) return 0;
  host.text(kParam1, g_host.langLexPath, sizeof g_host.langLexPath);
  return 1;
}

int32_t TIRVsetUserLexPath(const HostCall& host) {
  if (host.paramCount() != 1) return 0;
  host.text(kParam1, g_host.userLexPath, sizeof g_host.userLexPath);
  return 1;
}

int32_t TIRVsetLangLex(const HostCall& host) {
  if (host.paramCount() != 2) return 0;
  LexiconFileName name;
  ReadFileName(host, g_host.langLexPath, &name);
  return setLanguageLexicon(name.text, host.shortParam(2));
}

int32_t TIRVopenUserLex(const HostCall& host) {
  int16_t count = host.paramCount();
  if (count < 1) return ERR_PARAM_COUNT;
  LexiconFileName name;
  ReadFileName(host, g_host.userLexPath, &name);
  int16_t id;
  if (name.nameStart()[0] != '\0') {
    // A dictionary that does not exist yet is made; one that exists but
    // cannot be read is refused by the create and left untouched.
    id = TALV_OpenLex(g_host.sessionId, name.text, 0);
    if (id < 0) id = TALV_CreateLex(g_host.sessionId, name.text, kNoLanguage);
    // Another process may have made it between the two: it is opened then.
    if (id == ERR_FILE_EXISTS) {
      int16_t again = TALV_OpenLex(g_host.sessionId, name.text, 0);
      if (again >= 0) id = again;
    }
  } else {
    id = TALV_CreateLex(g_host.sessionId, nullptr, kNoLanguage);
    if (id >= 0 && count >= 2) {
      int16_t rc = AddWordArray(host, id);
      if (rc != 0) {
        TALV_CloseLex(g_host.sessionId, id);
        return rc;
      }
    }
  }
  if (g_host.curUserLexId < 0) g_host.curUserLexId = id;
  return id;
}

int32_t TIRVcloseUserLex(const HostCall& host) {
  if (host.paramCount() != 1) return ERR_PARAM_COUNT;
  int16_t lexId = host.shortParam(1);
  int16_t status = TALV_CloseLex(g_host.sessionId, lexId);
  // A script may close the language lexicon, its companion or the
  // temporary lexicon too. Their numbers are then forgotten: a dictionary
  // opened later takes the freed slot, and would otherwise be taken for
  // them (cleared with the ignores, closed with the language lexicon).
  if (status == 0) {
    for (int16_t* fixed : {&g_host.langLexId, &g_host.langTextLexId, &g_host.tempLexId}) {
      if (*fixed == lexId) *fixed = -1;
    }
  }
  if (lexId == g_host.curUserLexId) {
    g_host.curUserLexId = -1;
    for (int16_t j = 0; j < talv_limits::kMaxLexicons; ++j) {
      if (IsFixedLexicon(j)) continue;
      if (TALV_GetLexInfo(g_host.sessionId, j, nullptr, nullptr, nullptr, nullptr) == 0) {
        g_host.curUserLexId = j;
        break;
      }
    }
  }
  return status;
}

int32_t TIRVsetCurUserLex(const HostCall& host) {
  if (host.paramCount() != 1) return ERR_PARAM_COUNT;
  int16_t lexId = host.shortParam(1);
  int16_t status = TALV_GetLexInfo(g_host.sessionId, lexId, nullptr, nullptr, nullptr, nullptr);
  if (status == 0) g_host.curUserLexId = lexId;
  return status;
}

int32_t TIRVgetUserLexList(const HostCall& host) {
  int16_t count = host.paramCount();
  if (count < 1) return ERR_PARAM_COUNT;

  int16_t openList = host.arrayRef(kParam1);
  int16_t columns = 0;
  int16_t ids[3] = {};
  host.arrayInfo(openList, 3, &columns, ids);
  int32_t line = 0;
  for (int16_t j = 0; j < talv_limits::kMaxLexicons; ++j) {
    if (IsFixedLexicon(j)) continue;
    SlotFileName name(j);
    if (name.text[0] == '\0') continue;
    host.arrayOp(ARRAY_OP_APPEND, openList, 0);
    ++line;
    bool current = j == g_host.curUserLexId;
    if (columns >= 1) host.setElement(openList, line, ids[0], name.text);
    if (columns >= 2) host.setElementNumber(openList, line, ids[1], j);
    if (columns >= 3) host.setElementNumber(openList, line, ids[2], current ? 1 : 0);
    if (columns < 3 && current) MarkCurrentLine(host, openList, line);
  }

  if (count != 2) return 0;
  int16_t closeList = host.arrayRef(kParam2);
  host.arrayOp(ARRAY_OP_CLEAR, closeList, 0);
  int16_t closeColumns = 0;
  int16_t column = 0;
  host.arrayInfo(closeList, 1, &closeColumns, &column);
  int32_t k = 0;
  LexiconFileName pattern;
  pattern.setPrefix(g_host.userLexPath);
  pattern.setName("*.*");
  PlatformListFiles(pattern.text, [&](std::string_view file) {
    if (!EndsWithLexiconExtension(file) || IsOpenUserDictionaryNamed(file)) return;
    if (file.size() >= talv_limits::kPathBufferSize) return;
    ++k;
    host.arrayOp(ARRAY_OP_APPEND, closeList, 0);
    if (closeColumns >= 1) host.setElement(closeList, k, column, std::string(file).c_str());
  });
  return 0;
}

int32_t TIRVclearUserLex(const HostCall& host) {
  if (host.paramCount() != 1) return ERR_PARAM_COUNT;
  return TALV_ClearLex(g_host.sessionId, host.shortParam(1));
}

int32_t TIRVaddUserWord(const HostCall& host) {
  if (host.paramCount() != 2) return ERR_PARAM_COUNT;
  int16_t lexId = host.shortParam(1);
  if (lexId == -1) lexId = g_host.curUserLexId;
  char word[kWordSize];
  host.text(kParam2, word, sizeof word);
  return TALV_AddToLex(g_host.sessionId, lexId, word, TALV_ACTION_IGNORE, nullptr, 1);
}

int32_t TIRVgetLexText(const HostCall& host) {
  if (host.paramCount() != 2) return ERR_PARAM_COUNT;
  int16_t lexId = host.shortParam(1);
  uint32_t size = 0;
  if (TALV_GetLexInfo(g_host.sessionId, lexId, &size, nullptr, nullptr, nullptr) < 0) {
    return ERR_BAD_LEXICON;
  }
  // A compressed lexicon needs no bytes, so no block can be had for it.
  auto* entries = static_cast<char*>(PlatformAlloc(size));
  if (entries == nullptr) return ERR_OUT_OF_MEMORY;
  auto* text = static_cast<char*>(PlatformAlloc(size));
  if (text == nullptr || TALV_GetLex(g_host.sessionId, lexId, entries, size) < 0) {
    PlatformFree(text);
    PlatformFree(entries);
    return ERR_OUT_OF_MEMORY;
  }
  // Each entry is its word, a TAB, the rest and a NUL; an empty entry ends
  // them. The script sees each word followed by a carriage return.
  std::size_t out = 0;
  for (std::size_t in = 0; in < size && entries[in] != '\0' && out + 1 < size;) {
    std::size_t entryEnd = in + strnlen(entries + in, size - in);
    std::size_t wordEnd = in;
    while (wordEnd < entryEnd && entries[wordEnd] != '\t') ++wordEnd;
    std::size_t length = wordEnd - in;
    if (length > size - 2 - out) length = size - 2 - out;
    std::memcpy(text + out, entries + in, length);
    out += length;
    text[out++] = '\r';
    in = entryEnd + 1;
  }
  text[out] = '\0';
  host.setText(kParam2, text);
  PlatformFree(text);
  PlatformFree(entries);
  return 0;
}

int32_t TIRVsetLexText(const HostCall& host) {
  if (host.paramCount() != 2) return ERR_PARAM_COUNT;
  int16_t lexId = host.shortParam(1);
  if (TALV_GetLexInfo(g_host.sessionId, lexId, nullptr, nullptr, nullptr, nullptr) < 0) {
    return ERR_BAD_LEXICON;
  }
  // Read with one byte more than the stated length, so that the whole text
  // arrives whether or not the host counts its NUL; the text ends at its
  // first NUL.
  int32_t stated = host.textLength(kParam2);
  if (stated > host_limits::kLexTextLimit) return ERR_OUT_OF_MEMORY;
  auto size = static_cast<std::size_t>(stated) + 2;
  auto* text = static_cast<char*>(PlatformAlloc(size));
  if (text == nullptr) return ERR_OUT_OF_MEMORY;
  host.text(kParam2, text, size - 1);
  std::size_t length = strnlen(text, static_cast<std::size_t>(stated));

  TALV_ClearLex(g_host.sessionId, lexId);
  // One word a line; CR, LF and CR LF each end a line. The file is written
  // once, after the last word: the last one is added again with the file
  // update.
  const char* last = nullptr;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= length; ++i) {
    if (i < length && text[i] != '\r' && text[i] != '\n') continue;
    if (i > start) {
      text[i] = '\0';
      TALV_AddToLex(g_host.sessionId, lexId, text + start, TALV_ACTION_IGNORE, nullptr, 0);
      last = text + start;
    }
    start = i + 1;
  }
  if (last != nullptr) {
    TALV_AddToLex(g_host.sessionId, lexId, last, TALV_ACTION_IGNORE, nullptr, 1);
  }
  PlatformFree(text);
  return 0;
}
