/*
 * Lists ten languages besides English, each as a locale name, a two-byte id and the names it may
 * be asked for by. The table is built once, on the first call, and every caller gets the same one.
 */
#include "front/languages.h"

namespace tirvak_front {

namespace {

// Packs two letters into one number, the first in the high byte: Id('e', 's') is 0x6573.
constexpr int16_t Id(char a, char b) { return static_cast<int16_t>((a << 8) | b); }

// Each list of names ends with nullptr, which is where a reader of it stops.
constexpr const char* kSpanish[] = {"es", "castellano", "castellano8", "espanol", "spanish", nullptr};
constexpr const char* kPortuguese[] = {"pt", "portugues", "portuguese", nullptr};
constexpr const char* kBrazilian[] = {"brasileiro", "brazilian", nullptr};
constexpr const char* kFrench[] = {"fr", "francais", "francais7", "francais-tex", "french", nullptr};
constexpr const char* kGerman[] = {"de", "deutsch", "deutsch8", "german", "german8", nullptr};
constexpr const char* kDutch[] = {"nl", "nederlands", "nederlands8", "dutch", nullptr};
constexpr const char* kSwedish[] = {"sv", "svenska", "swedish", nullptr};
constexpr const char* kDanish[] = {"da", "dansk", "danish", nullptr};
constexpr const char* kNorwegian[] = {"nb", "no", "norsk", "norsk7", "bokmal", "norwegian", nullptr};
constexpr const char* kItalian[] = {"it", "italiano", "italian", nullptr};

}  // namespace

// Brazilian Portuguese is "pb": "br" is British English.
const std::vector<KnownLanguage>& LanguagesBesidesEnglish() {
  // A function-local static is built once, on the first call, and lives until the program ends, so
  // the returned reference stays valid.
  static const std::vector<KnownLanguage> languages = {
      {"es_ES", Id('e', 's'), kSpanish}, {"pt_PT", Id('p', 't'), kPortuguese},
      {"pt_BR", Id('p', 'b'), kBrazilian}, {"fr_FR", Id('f', 'r'), kFrench},
      {"de_DE", Id('d', 'e'), kGerman},  {"nl_NL", Id('n', 'l'), kDutch},
      {"sv_SE", Id('s', 'v'), kSwedish}, {"da_DK", Id('d', 'a'), kDanish},
      {"nb_NO", Id('n', 'b'), kNorwegian}, {"it_IT", Id('i', 't'), kItalian},
  };
  return languages;
}

}  // namespace tirvak_front
