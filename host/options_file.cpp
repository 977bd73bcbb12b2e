#include "host/options_file.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/limits.h"
#include "host/host_state.h"
#include "host/lexicon_names.h"
#include "host/options_entries.h"
#include "platform/file.h"
#include "platform/temp_files.h"
#include "tirvak/talv.h"

namespace {

// Keys and values longer than this are cut when read: both travel in
// 256-byte buffers.
constexpr std::size_t kMaxKeyLength = 255;
constexpr std::size_t kMaxValueLength = 255;

// The options a file holds, in the order a save and a load walk them, with
// the value a load takes when the file has no line for the key.
struct OptionRow {
  uint32_t mask;
  const char* key;
  int32_t valueWhenMissing;
};
constexpr OptionRow kOptionRows[] = {
    {TALV_IGNORE_CAPPED_WORD_OPT, "TALV_IGNORE_CAPPED_WORD_OPT", 0},
    {TALV_IGNORE_MIXED_CASE_OPT, "TALV_IGNORE_MIXED_CASE_OPT", 0},
    {TALV_IGNORE_MIXED_DIGITS_OPT, "TALV_IGNORE_MIXED_DIGITS_OPT", 0},
    {TALV_IGNORE_ALL_CAPS_WORD_OPT, "TALV_IGNORE_ALL_CAPS_WORD_OPT", 0},
    {TALV_REPORT_UNCAPPED_OPT, "TALV_REPORT_UNCAPPED_OPT", 1},
    {TALV_REPORT_MIXED_CASE_OPT, "TALV_REPORT_MIXED_CASE_OPT", 0},
    {TALV_REPORT_MIXED_DIGITS_OPT, "TALV_REPORT_MIXED_DIGITS_OPT", 0},
    {TALV_REPORT_SPELLING_OPT, "TALV_REPORT_SPELLING_OPT", 0},
    {TALV_REPORT_DOUBLED_WORD_OPT, "TALV_REPORT_DOUBLED_WORD_OPT", 1},
    {TALV_CASE_SENSITIVE_OPT, "TALV_CASE_SENSITIVE_OPT", 1},
    {TALV_SPLIT_HYPHENATED_WORDS_OPT, "TALV_SPLIT_HYPHENATED_WORDS_OPT", 0},
    {TALV_SPLIT_CONTRACTED_WORDS_OPT, "TALV_SPLIT_CONTRACTED_WORDS_OPT", 0},
    {TALV_SPLIT_WORDS_OPT, "TALV_SPLIT_WORDS_OPT", 0},
    {TALV_SUGGEST_SPLIT_WORDS_OPT, "TALV_SUGGEST_SPLIT_WORDS_OPT", 0},
    {TALV_SUGGEST_PHONETIC_OPT, "TALV_SUGGEST_PHONETIC_OPT", 1},
    {TALV_SUGGEST_TYPOGRAPHICAL_OPT, "TALV_SUGGEST_TYPOGRAPHICAL_OPT", 1},
    {TALV_STRIP_POSSESSIVES_OPT, "TALV_STRIP_POSSESSIVES_OPT", 1},
    {TALV_IGNORE_NON_ALPHA_WORD_OPT, "TALV_IGNORE_NON_ALPHA_WORD_OPT", 1},
    {TALV_IGNORE_DOMAIN_NAMES_OPT, "TALV_IGNORE_DOMAIN_NAMES_OPT", 0},
    {TALV_LANGUAGE_OPT, "TALV_LANGUAGE_OPT", 0},
};
static_assert(sizeof kOptionRows / sizeof kOptionRows[0] == 20);

constexpr const char* kLangDictKey = "OPEN_LANG_DICT";
constexpr int16_t kNoLanguage = 0x7878;

std::string UserDictKey(int n) { return "OPEN_USER_DICT" + std::to_string(n); }

// The file of one save or load. A load reads the whole file at open; a save
// writes every entry into a temporary file beside the options file and
// renames it into place at close (platform/temp_files.h), so that a failed
// or killed save leaves the old file whole and never a cut one.
class OptionsFile {
 public:
  ~OptionsFile() {
    if (temp_ != kPlatformNoFile) PlatformDiscardTemp(temp_, tempPath_.c_str());
  }

  bool open(const char* path, int mode) {
    path_ = path;
    mode_ = mode;
    if (mode == kOptionsSave) {
      tempPath_.assign(path_.size() + kPlatformTempSuffixLength + 1, '\0');
      temp_ = PlatformCreateTempBeside(path, tempPath_.data(), tempPath_.size());
      return temp_ != kPlatformNoFile;
    }
    PlatformFile file = PlatformOpenReadWrite(path);
    if (file == kPlatformNoFile) return false;
    std::string text;
    char chunk[4096];
    int64_t got;
    while ((got = PlatformRead(file, chunk, sizeof chunk)) > 0) {
      text.append(chunk, static_cast<std::size_t>(got));
    }
    PlatformClose(file);
    ReadOptionsText(text);
    return true;
  }

  // Writes the entries after a save; false when the file could not be
  // written or put in place.
  bool close() {
    if (mode_ != kOptionsSave) return true;
    std::string lines;
    ForEachOptionsEntry([&lines](const OptionsEntry& entry) {
      if (entry.key.empty()) return;
      lines += entry.key;
      lines += " = ";
      lines += entry.isInteger ? std::to_string(entry.integer) : entry.text;
      lines += "\r\n";
    });
    PlatformFile temp = temp_;
    temp_ = kPlatformNoFile;
    bool written = PlatformWrite(temp, lines.data(), lines.size()) ==
                       static_cast<int64_t>(lines.size()) &&
                   PlatformSync(temp) &&
                   (!PlatformExists(path_.c_str()) || PlatformCopyPermissions(path_.c_str(), temp));
    if (!written) {
      PlatformDiscardTemp(temp, tempPath_.c_str());
      return false;
    }
    return PlatformPutTempInPlace(temp, tempPath_.c_str(), path_.c_str());
  }

 private:
  std::string path_;
  std::string tempPath_;  // with room for the name mkstemp makes
  int mode_ = 0;
  PlatformFile temp_ = kPlatformNoFile;
};

void SaveSession() {
  int16_t session = g_host.sessionId;
  for (const OptionRow& row : kOptionRows) setIntEntry(row.key, TALV_GetOption(session, row.mask));

  char name[talv_limits::kPathBufferSize] = {};
  if (g_host.langLexId >= 0 &&
      TALV_GetLexInfo(session, g_host.langLexId, nullptr, nullptr, nullptr, name) == 0) {
    setTextEntry(kLangDictKey, name);
  }

  int n = 1;
  for (int16_t j = 0; j < talv_limits::kMaxLexicons; ++j) {
    if (IsFixedLexicon(j)) continue;
    if (TALV_GetLexInfo(session, j, nullptr, nullptr, nullptr, name) == 0 && name[0] != '\0') {
      setTextEntry(UserDictKey(n++), name);
    }
  }
  // Keys from an earlier save or load that name no open dictionary now are
  // emptied: a load would otherwise open a closed dictionary again, or one
  // that is open twice.
  for (; n <= talv_limits::kMaxLexicons; ++n) {
    std::string key = UserDictKey(n);
    if (HasEntry(key)) setTextEntry(key, "");
  }
}

void LoadSession() {
  int16_t session = g_host.sessionId;
  for (const OptionRow& row : kOptionRows) {
    TALV_SetOption(session, row.mask, getIntEntry(row.key, row.valueWhenMissing));
  }

  const std::string* langDict = getTextEntry(kLangDictKey);
  if (langDict != nullptr && !langDict->empty()) {
    LexiconFileName name;
    name.setPrefix(g_host.langLexPath);
    name.setName(langDict->c_str());
    setLanguageLexicon(name.text,
                       static_cast<int16_t>(TALV_GetOption(session, TALV_LANGUAGE_OPT)));
  }

  int n = 1;
  for (int16_t j = 0; j < talv_limits::kMaxLexicons; ++j) {
    if (IsFixedLexicon(j)) continue;
    const std::string* dict = getTextEntry(UserDictKey(n++));
    if (dict == nullptr || dict->empty() || g_host.userLexPath[0] == '\0') continue;
    LexiconFileName name;
    name.setPrefix(g_host.userLexPath);
    name.setName(dict->c_str());
    int16_t id = TALV_OpenLex(session, name.text, 0);
    if (id < 0) id = TALV_CreateLex(session, name.text, kNoLanguage);
    if (g_host.curUserLexId < 0) g_host.curUserLexId = id;
  }
}

}  // namespace

void ReadOptionsText(std::string_view text) {
  // The text ends at its first NUL, as it always has.
  std::string_view rest = text.substr(0, text.find('\0'));
  for (;;) {
    std::size_t equals = rest.find('=');
    if (equals == std::string_view::npos || equals == 0) return;
    // The blank before "=" and the one after it belong to the separator.
    std::string_view key = rest.substr(0, std::min(equals - 1, kMaxKeyLength));
    std::size_t valueStart = equals + 2;
    if (valueStart > rest.size()) return;
    std::size_t lineFeed = rest.find('\n', valueStart);
    if (lineFeed == std::string_view::npos || lineFeed == valueStart) return;
    // The CR before the line feed is dropped with it.
    std::string_view value =
        rest.substr(valueStart, std::min(lineFeed - valueStart - 1, kMaxValueLength));
    rest = rest.substr(lineFeed + 1);
    int32_t integer = 0;
    if (ReadIntegerValue(value, &integer)) {
      setIntEntry(key, integer);
    } else {
      setTextEntry(key, value);
    }
  }
}

int runOptionsFile(const char* path, int mode) {
  if (g_host.sessionId < 0) return 0;
  OptionsFile file;
  OptionsEntriesSetUsable(true);
  if (!file.open(path, mode)) {
    OptionsEntriesSetUsable(false);
    return 0;
  }
  if (mode == kOptionsSave) {
    SaveSession();
  } else {
    LoadSession();
  }
  bool closed = file.close();
  OptionsEntriesSetUsable(false);
  return closed ? 1 : 0;
}
