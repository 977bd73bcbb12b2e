// What a suggestion search takes from a text lexicon, entry by entry in
// table order: the other word of each change ('A', 'a', 'C', 'c') of exactly
// the word asked about, each word it excludes ('e') and each word it accepts
// ('i'); entries with any other action give nothing.
#pragma once

#include "lexicon/tlex.h"

template <typename Change, typename Exclude, typename Accept>
void WalkTextLexicon(const TLex* lex, const char* word, Change change, Exclude exclude, Accept accept) {
  struct Handlers {
    Change& change;
    Exclude& exclude;
    Accept& accept;
  } handlers{change, exclude, accept};
  TLex_VisitSuggestEntries(
      lex, word,
      [](const char* entryWord, const char* action, void* context) {
        auto* h = static_cast<Handlers*>(context);
        switch (action[0]) {
          case 'A':
          case 'a':
          case 'C':
          case 'c':
            h->change(action + 1);
            break;
          case 'e':
            h->exclude(entryWord);
            break;
          case 'i':
            h->accept(entryWord);
            break;
          default:
            break;
        }
      },
      &handlers);
}
