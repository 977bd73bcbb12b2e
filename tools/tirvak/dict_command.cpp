// tirvak dict add|remove|list FILE [WORD…]: a user dictionary file, edited
// entry by entry. Other programs may share the file: every change is merged
// with what they wrote, under the file's lock, as the plug-in merges its own.
//
//   dict add FILE WORD...              words to accept
//   dict add FILE --change WORD OTHER  WORD is changed to OTHER without asking
//   dict add FILE --suggest WORD OTHER OTHER is proposed for WORD
//   dict remove FILE WORD...           the entries of these words go; every
//                                      other entry stays as it is
//   dict list FILE                     the entries, one a line
#include <cstdio>

#include "front/lexicon_choice.h"
#include "front/locations.h"
#include "front/text_codec.h"
#include "lexicon/tlex_file.h"
#include "platform/file.h"
#include "tirvak/talv.h"
#include "tools/tirvak/commands.h"

namespace tirvak_cli {

namespace {

// How dict list shows an entry.
std::string Describe(const std::string& word, char action, const std::string& other) {
  std::string shown = ToUtf8(word);
  switch (action) {
    case 'A':
    case 'a': return shown + " -> " + ToUtf8(other) + " (auto-change)";
    case 'C':
    case 'c': return shown + " -> " + ToUtf8(other) + " (proposed change)";
    case 'e': return shown + " (excluded)";
    default: return other.empty() ? shown : shown + " -> " + ToUtf8(other);
  }
}

bool ToDictionaryWord(const std::string& utf8, std::string* cp1252) {
  if (ToCp1252(utf8, cp1252) && !cp1252->empty()) return true;
  PrintError("'" + utf8 + "' is not a word a dictionary can hold");
  return false;
}

int List(TLex& lex) {
  uint32_t size = 0;
  TLex_GetSize(&lex, &size);
  std::string buffer(size + 2, '\0');
  if (TLex_Get(&lex, buffer.data(), static_cast<uint32_t>(buffer.size())) < 0) return kExitError;
  // Entries: word, TAB, action and other word, NUL; an empty entry ends.
  for (std::size_t at = 0; at < buffer.size() && buffer[at] != '\0';) {
    std::string entry(buffer.c_str() + at);
    at += entry.size() + 1;
    std::size_t tab = entry.find('\t');
    std::string word = entry.substr(0, tab);
    std::string rest = tab == std::string::npos ? "" : entry.substr(tab + 1);
    char action = rest.empty() ? 'i' : rest[0];
    std::printf("%s\n", Describe(word, action, rest.size() > 1 ? rest.substr(1) : "").c_str());
  }
  return kExitClean;
}

}  // namespace

int RunDict(const Settings& settings, const std::vector<std::string>& arguments) {
  const char* const usage =
      "usage: tirvak dict add FILE WORD... | dict add FILE --change|--suggest WORD OTHER | "
      "dict remove FILE WORD... | dict list FILE";
  if (arguments.size() < 2 ||
      (arguments[0] != "add" && arguments[0] != "remove" && arguments[0] != "list")) {
    PrintError(usage);
    return kExitError;
  }
  const std::string& action = arguments[0];
  const std::string& path = arguments[1];
  int16_t entryAction = TALV_ACTION_IGNORE;
  std::vector<std::string> words;
  std::string other;
  std::size_t first = 2;
  if (action == "add" && arguments.size() > 2 && (arguments[2] == "--change" || arguments[2] == "--suggest")) {
    if (arguments.size() != 5) {
      PrintError(usage);
      return kExitError;
    }
    entryAction = arguments[2] == "--change" ? TALV_ACTION_AUTO_CHANGE : TALV_ACTION_COND_CHANGE;
    if (!ToDictionaryWord(arguments[4], &other)) return kExitError;
    first = 3;
    words.resize(1);
    if (!ToDictionaryWord(arguments[3], &words[0])) return kExitError;
  } else {
    for (std::size_t i = first; i < arguments.size(); ++i) {
      std::string cp1252;
      if (!ToDictionaryWord(arguments[i], &cp1252)) return kExitError;
      words.push_back(cp1252);
    }
  }
  if ((action == "list") != words.empty()) {
    PrintError(usage);
    return kExitError;
  }

  TLex lex{};
  if (!PlatformExists(path.c_str())) {
    if (action != "add") {
      PrintError("there is no dictionary " + path);
      return kExitError;
    }
    // A new dictionary takes the language of the lexicon it goes with.
    LexiconChoice choice;
    std::string error;
    std::string dir = settings.lexiconDir.empty() ? DefaultLexiconDir() : settings.lexiconDir;
    int16_t language = ChooseLexicon(settings.language, dir, &choice, &error) ? choice.language : 0x616d;
    if (TLex_Create(path.c_str(), language, &lex) != 0) {
      PrintError("cannot create " + path);
      return kExitError;
    }
  } else if (TLex_Open(path.c_str(), &lex) != 0) {
    PrintError("cannot read " + path);
    return kExitError;
  }

  int status = kExitClean;
  if (action == "list") {
    status = List(lex);
  } else {
    for (const std::string& word : words) {
      int16_t rc = action == "add"
                       ? TLex_Add(&lex, word.c_str(), entryAction, other.empty() ? nullptr : other.c_str(), 1)
                       : TLex_Delete(&lex, word.c_str());
      if (rc == ERR_NOT_FOUND) {
        PrintError("'" + ToUtf8(word) + "' is not in " + path);
        status = kExitError;
      } else if (rc != 0) {
        PrintError("cannot " + action + " '" + ToUtf8(word) + "' in " + path);
        status = kExitError;
        break;
      }
    }
  }
  TLex_Close(&lex);
  return status;
}

}  // namespace tirvak_cli
