// enchant_tirvak.so: tirvak as a provider of Enchant 2, the spelling layer
// of many desktop programs. Enchant loads the file from its provider
// directory and calls init_enchant_provider; the two tables below are all it
// sees. Every answer comes from the core in front/ (the plug-in driven
// through the reference host, as the command line drives it); this file
// only translates: UTF-8 outside, code page 1252 inside.
//
// Threads: Enchant's callers may call from several threads. The reference
// host serves one caller at a time in a process and the plug-in's session
// belongs to one thread at a time, so every call into any dictionary of
// this provider takes one lock.
//
// Dictionaries: each open dictionary is a checker of its own. The plug-in
// holds one session per process, so a second dictionary open at the same
// time (en_GB beside en_US) loads a copy of the plug-in of its own.
//
// The personal dictionary of a tag is $XDG_CONFIG_HOME/tirvak/TAG.TLX (see
// front/locations.h), the file `tirvak -p` takes: words, exclusions and the
// user's replacements, shared safely with every other program using it.
#include <enchant-2/enchant-provider.h>

#include <unistd.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "tirvak/talv.h"
#include "front/dictionary_entries.h"
#include "front/lexicon_choice.h"
#include "front/locations.h"
#include "front/plugin_checker.h"
#include "front/text_codec.h"

extern "C" __attribute__((visibility("default"))) EnchantProvider* init_enchant_provider(void);

namespace {

using tirvak_front::PluginChecker;

// The longest word a lexicon can hold; a longer one is no word of it.
constexpr std::size_t kMaxWord = 63;
// The characters besides letters and digits that words hold (UTF-8).
constexpr const char kExtraWordCharacters[] = "'\u2019-";

std::mutex g_engine;
// Whether a dictionary holds the plug-in as loaded from its file (the
// others load copies of their own).
bool g_sharedPluginTaken = false;

// How often a dictionary looks whether other programs changed its personal
// dictionary's file: a program may hold a dictionary open for days, and a
// look costs a stat.
constexpr std::chrono::seconds kRefreshInterval{1};

struct Dictionary {
  PluginChecker checker;
  bool privatePlugin = false;
  std::chrono::steady_clock::time_point nextRefresh{};
};

Dictionary* Of(EnchantDict* me) { return static_cast<Dictionary*>(me->user_data); }

// The dictionary's checker, its personal dictionary read again first when
// another program changed it. The caller holds the lock.
PluginChecker& Fresh(EnchantDict* me) {
  Dictionary& dictionary = *Of(me);
  auto now = std::chrono::steady_clock::now();
  if (now >= dictionary.nextRefresh) {
    dictionary.checker.refreshPersonal();
    dictionary.nextRefresh = now + kRefreshInterval;
  }
  return dictionary.checker;
}

// An address inside this file's shared object, for finding its place.
// Not init_enchant_provider: Enchant loads every provider with global
// symbols, so that name may stand for another provider's function.
const void* Self() { return reinterpret_cast<const void*>(&g_sharedPluginTaken); }

std::string LexiconDir() { return tirvak_front::LexiconDirForModule(Self()); }

// A word from Enchant in code page 1252; false when the code page cannot
// hold it, it is longer than any word of a lexicon, or it holds a zero byte
// (which would end it early for the plug-in).
bool ToEngineWord(const char* word, size_t length, std::string* cp1252) {
  return length > 0 && tirvak_front::ToCp1252(std::string_view(word, length), cp1252) &&
         cp1252->size() <= kMaxWord && cp1252->find('\0') == std::string::npos;
}

// The installed language lexicon a tag names, or "". Only a language's
// name counts, never a lexicon file's path.
std::string InstalledTag(const char* tag) {
  tirvak_front::LexiconChoice choice;
  std::string error;
  if (!tirvak_front::ChooseLexicon(tag, LexiconDir(), &choice, &error)) return "";
  return choice.tag;
}

char** StringList(const std::vector<std::string>& items, size_t* count) {
  *count = items.size();
  if (items.empty()) return nullptr;
  char** list = g_new0(char*, items.size() + 1);
  for (std::size_t i = 0; i < items.size(); ++i) list[i] = g_strdup(items[i].c_str());
  return list;
}

// ---- The dictionary table ----

int DictCheck(EnchantDict* me, const char* const word, size_t length) {
  std::string cp1252;
  if (length == 0) return 0;
  if (!ToEngineWord(word, length, &cp1252)) return 1;
  std::lock_guard lock(g_engine);
  std::string other;
  int32_t status = Fresh(me).checkWord(cp1252, &other);
  if (status < 0) {
    enchant_dict_set_error(me, "tirvak: the word could not be checked");
    return -1;
  }
  return status == 0 ? 0 : 1;
}

char** DictSuggest(EnchantDict* me, const char* const word, size_t length, size_t* count) {
  *count = 0;
  std::string cp1252;
  if (!ToEngineWord(word, length, &cp1252)) return nullptr;
  std::vector<std::string> suggestions;
  {
    std::lock_guard lock(g_engine);
    suggestions = Fresh(me).suggestFor(cp1252);
  }
  for (std::string& suggestion : suggestions) suggestion = tirvak_front::ToUtf8(suggestion);
  return StringList(suggestions, count);
}

void DictAddToPersonal(EnchantDict* me, const char* const word, size_t length) {
  std::string cp1252;
  if (!ToEngineWord(word, length, &cp1252)) return;
  std::lock_guard lock(g_engine);
  PluginChecker& checker = Of(me)->checker;
  // Without a personal dictionary the word still counts for the session.
  if (!checker.addPersonal(cp1252)) checker.acceptForSession(cp1252);
}

void DictAddToSession(EnchantDict* me, const char* const word, size_t length) {
  std::string cp1252;
  if (!ToEngineWord(word, length, &cp1252)) return;
  std::lock_guard lock(g_engine);
  Of(me)->checker.acceptForSession(cp1252);
}

// Writes an entry into the personal dictionary's file and opens it again,
// so that the entry counts at the next check.
void AddEntry(PluginChecker& checker, const std::string& word, char action,
              const std::string& other = "") {
  if (!checker.hasPersonal()) return;
  if (tirvak_front::AddDictionaryEntry(checker.personalPath(), word, action, other)) {
    std::string error;
    checker.reopenPersonal(&error);
  }
}

// The user replaced mis by cor: a conditional change in the personal
// dictionary, so that the check proposes cor and it heads the suggestions.
// A word the check accepts is left alone: the entry would flag it.
void DictStoreReplacement(EnchantDict* me, const char* const mis, size_t misLength,
                          const char* const cor, size_t corLength) {
  std::string from, to;
  if (!ToEngineWord(mis, misLength, &from) || !ToEngineWord(cor, corLength, &to) || from == to) {
    return;
  }
  std::lock_guard lock(g_engine);
  PluginChecker& checker = Of(me)->checker;
  std::string other;
  if (checker.checkWord(from, &other) == 0) return;
  AddEntry(checker, from, TALV_ACTION_COND_CHANGE, to);
}

// A word the user wants flagged although a lexicon holds it.
void DictAddToExclude(EnchantDict* me, const char* const word, size_t length) {
  std::string cp1252;
  if (!ToEngineWord(word, length, &cp1252)) return;
  std::lock_guard lock(g_engine);
  AddEntry(Of(me)->checker, cp1252, TALV_ACTION_EXCLUDE);
}

const char* DictExtraWordCharacters(EnchantDict*) { return kExtraWordCharacters; }

// n: 0 the first character of a word, 1 one inside it, 2 the last. Letters,
// marks and digits of every script stand anywhere (a word the code page
// cannot hold is then one misspelling, not pieces); apostrophes, straight
// and curly, and hyphens only between them, as the lexicons hold them.
int DictIsWordCharacter(EnchantDict*, uint32_t character, size_t n) {
  if (character == '\'' || character == 0x2019 || character == '-') return n == 1 ? 1 : 0;
  switch (g_unichar_type(static_cast<gunichar>(character))) {
    case G_UNICODE_LOWERCASE_LETTER:
    case G_UNICODE_UPPERCASE_LETTER:
    case G_UNICODE_TITLECASE_LETTER:
    case G_UNICODE_MODIFIER_LETTER:
    case G_UNICODE_OTHER_LETTER:
    case G_UNICODE_SPACING_MARK:
    case G_UNICODE_ENCLOSING_MARK:
    case G_UNICODE_NON_SPACING_MARK:
    case G_UNICODE_DECIMAL_NUMBER:
    case G_UNICODE_LETTER_NUMBER:
    case G_UNICODE_OTHER_NUMBER: return 1;
    default: return 0;
  }
}

// ---- The provider table ----

EnchantDict* ProviderRequestDict(EnchantProvider* me, const char* const tag) {
  std::string language = InstalledTag(tag);
  if (language.empty()) return nullptr;

  // A personal dictionary that cannot be opened costs only the words added:
  // the check goes on without it, and they count for the session.
  tirvak_front::Settings settings;
  settings.language = language;
  settings.pluginPath = tirvak_front::PluginPathForModule(Self());
  settings.lexiconDir = LexiconDir();
  std::string configDir = tirvak_front::UserConfigDirectory();
  if (tirvak_front::MakeDirectories(configDir)) settings.personal = configDir + "/" + language + ".TLX";

  std::lock_guard lock(g_engine);
  auto dictionary = std::make_unique<Dictionary>();
  dictionary->privatePlugin = g_sharedPluginTaken;
  settings.privatePlugin = dictionary->privatePlugin;
  std::string error;
  if (!dictionary->checker.open(settings, &error)) {
    enchant_provider_set_error(me, ("tirvak: " + error).c_str());
    return nullptr;
  }
  if (!dictionary->privatePlugin) g_sharedPluginTaken = true;

  EnchantDict* dict = g_new0(EnchantDict, 1);
  dict->user_data = dictionary.release();
  dict->check = DictCheck;
  dict->suggest = DictSuggest;
  dict->add_to_personal = DictAddToPersonal;
  dict->add_to_session = DictAddToSession;
  dict->store_replacement = DictStoreReplacement;
  dict->add_to_exclude = DictAddToExclude;
  dict->get_extra_word_characters = DictExtraWordCharacters;
  dict->is_word_character = DictIsWordCharacter;
  return dict;
}

void ProviderDisposeDict(EnchantProvider*, EnchantDict* dict) {
  {
    std::lock_guard lock(g_engine);
    std::unique_ptr<Dictionary> dictionary(Of(dict));
    if (!dictionary->privatePlugin) g_sharedPluginTaken = false;
  }
  g_free(dict);
}

int ProviderDictionaryExists(EnchantProvider*, const char* const tag) {
  return InstalledTag(tag).empty() ? 0 : 1;
}

char** ProviderListDicts(EnchantProvider*, size_t* count) {
  // Lexicons without the plug-in to read them are no dictionaries.
  if (access(tirvak_front::PluginPathForModule(Self()).c_str(), R_OK) != 0) {
    *count = 0;
    return nullptr;
  }
  return StringList(tirvak_front::InstalledLanguages(LexiconDir()), count);
}

const char* ProviderIdentify(EnchantProvider*) { return "tirvak"; }
const char* ProviderDescribe(EnchantProvider*) { return "tirvak Provider"; }

void ProviderDispose(EnchantProvider* me) { g_free(me); }

}  // namespace

EnchantProvider* init_enchant_provider(void) {
  EnchantProvider* provider = g_new0(EnchantProvider, 1);
  provider->dispose = ProviderDispose;
  provider->request_dict = ProviderRequestDict;
  provider->dispose_dict = ProviderDisposeDict;
  provider->dictionary_exists = ProviderDictionaryExists;
  provider->identify = ProviderIdentify;
  provider->describe = ProviderDescribe;
  provider->list_dicts = ProviderListDicts;
  return provider;
}
