/* Opens the installed American lexicon and its companion, and checks a
 * word, a common misspelling and a word that is in neither. Exit status 0
 * when every answer is right. */
#include <stdio.h>
#include <string.h>

#include <tirvak/talv.h>

static int Expect(int16_t session, const char *word, int16_t result, const char *otherWord) {
  char other[64] = "";
  int16_t got = TALV_CheckWord(session, word, other, sizeof other);
  if (got != result || (otherWord != NULL && strcmp(other, otherWord) != 0)) {
    fprintf(stderr, "%s: 0x%x %s, expected 0x%x %s\n", word, got, other, result,
            otherWord != NULL ? otherWord : "");
    return 1;
  }
  return 0;
}

int main(void) {
  int16_t session = TALV_OpenSession();
  if (session < 0) return 1;
  int failures = 0;
  if (TALV_OpenLex(session, LEXICON_DIR "/en_US1.CLX", 0) != 0 ||
      TALV_OpenLex(session, LEXICON_DIR "/en_US.TLX", 0) != 1) {
    fprintf(stderr, "cannot open the lexicons in %s\n", LEXICON_DIR);
    failures = 1;
  } else {
    failures += Expect(session, "receive", 0, NULL);
    failures += Expect(session, "recieve", CHECK_CONDITIONAL_CHANGE, "receive");
    failures += Expect(session, "qzxvwk", CHECK_MISSPELLED, NULL);
  }
  TALV_CloseSession(session);
  return failures == 0 ? 0 : 1;
}
