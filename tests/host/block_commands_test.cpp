// Whole texts through the plug-in: open, check sentence by sentence, replace,
// ignore, delete, read and set the sentence, follow the changes through the
// replace procedure, hand the text back.
#include <string>
#include <vector>

#include "block_fixture.h"
#include "tirvak/host.h"
#include "tirvak/talv.h"

namespace tirvak_test {
namespace {

using Reports = std::vector<BlockTest::Report>;

// A caller may take the reports into values of its own rather than script
// variables, and hand the text over where it lies: the plug-in reports the
// same words, and a check that reports nothing writes nothing.
TEST_F(BlockTest, OutParametersAndTextViewsCarryWhatVariablesDo) {
  const std::string text = "A tset of teh text.\nAnd and a wrold.";
  std::vector<Report> viaVariables;
  ASSERT_EQ(Open(text), 0);
  for (Report report = Check(); report.status > 0; report = Check()) {
    viaVariables.push_back(report);
    ASSERT_EQ(Ignore(), 0);
  }
  ASSERT_EQ(Close().status, 0);
  ASSERT_GE(viaVariables.size(), 3u);

  std::vector<Report> viaOut;
  ASSERT_EQ(host.call("TIRVopenBlock", {scripthost::TextView(text)}), 0);
  scripthost::Value bad, other, pos;
  const std::vector<scripthost::Arg> outs = {scripthost::Out(&bad), scripthost::Out(&other), scripthost::Out(&pos)};
  for (int32_t status = host.call("TIRVcheckBlock", outs); status > 0; status = host.call("TIRVcheckBlock", outs)) {
    viaOut.push_back({status, bad.asText(), other.asText(), static_cast<int32_t>(pos.asNumber())});
    bad = scripthost::Value::Text("untouched");
    ASSERT_EQ(Ignore(), 0);
  }
  EXPECT_EQ(bad.asText(), "untouched");
  EXPECT_EQ(viaOut, viaVariables);
}

TEST_F(BlockTest, AnEmptyOrBlankTextEndsAtOnceAndComesBackUnchanged) {
  for (const std::string text : {"", "   ", " \r\n\t\n  "}) {
    SCOPED_TRACE(testing::PrintToString(text));
    ASSERT_EQ(Open(text), 0);
    host.setText("bad", "untouched");
    EXPECT_EQ(host.call("TIRVcheckBlock", {Var("bad"), Var("other"), Var("pos")}), 0);
    EXPECT_EQ(host.text("bad"), "untouched");
    EXPECT_EQ(Check().status, 0) << "the end stays the end";
    Closed closed = Close();
    EXPECT_EQ(closed.status, 0);
    EXPECT_EQ(closed.text, text);
    EXPECT_EQ(closed.changed, 0);
  }
}

// Without a lexicon every word is reported, so every sentence shows up.
TEST_F(BlockTest, TheTextIsCutIntoSentences) {
  const std::string letters2000 = RepeatedLetters(2000);
  struct Row {
    std::string text;
    std::vector<std::string> sentences;
  };
  const Row rows[] = {
      {"Hello world. Next one.", {"Hello world. ", "Next one."}},
      {"first line\nsecond line", {"first line\n", "second line"}},
      {"end.\r\nNext", {"end.\r", "Next"}},
      {"a\r\n\r\nb", {"a\r", "b"}},
      {"Why? Because!  Done", {"Why? ", "Because! ", "Done"}},
      {"He said \"yes.\" Then left.", {"He said \"yes.\" ", "Then left."}},
      {"(see there.) Ok", {"(see there.) ", "Ok"}},
      // No blank after the first period: e.g. does not end a sentence.
      {"e.g. says hi. Bye", {"e.g. says hi. ", "Bye"}},
      // An accented letter is no letter to the reader: no end after it.
      {"Un caf\xE9. Encore. Fin", {"Un caf\xE9. Encore. ", "Fin"}},
      // Digits do not end a sentence before an end mark either.
      {"In 1999. Then", {"In 1999. Then"}},
      {letters2000, {letters2000.substr(0, 1024), letters2000.substr(1024)}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::PrintToString(row.text));
    ASSERT_EQ(Open(row.text), 0);
    std::vector<std::string> sentences;
    for (Report report = Check(); report.status > 0; report = Check()) {
      std::string sentence = Sentence();
      if (sentences.empty() || sentences.back() != sentence) sentences.push_back(sentence);
      ASSERT_EQ(Ignore(), 0);
    }
    EXPECT_EQ(sentences, row.sentences);
    EXPECT_EQ(Close().text, row.text);
  }
}

TEST_F(BlockTest, TheWordPositionCountsInTheSentence) {
  OpenSmallLexicon();
  ASSERT_EQ(Open("I saw a cat.  I saw teh cat. "), 0);
  Report report = Check();
  EXPECT_EQ(report.status, CHECK_MISSPELLED);
  EXPECT_EQ(report.bad, "teh");
  EXPECT_EQ(report.other, "teh");
  EXPECT_EQ(report.pos, 6);
  EXPECT_EQ(Sentence(), "I saw teh cat. ");
  EXPECT_EQ(Check(), report) << "checked again, the same word";
}

TEST_F(BlockTest, ReportsCarryTheirFirstResultBit) {
  OpenSmallLexicon();
  ASSERT_EQ(Open("I saw the the cat. I saw DoG. london is a house."), 0);
  EXPECT_EQ(Check(), (Report{CHECK_DOUBLED_WORD, "the", "the", 10}));
  ASSERT_EQ(Ignore(), 0);
  // Mixed case is reported under the set-up options only as a misspelling.
  EXPECT_EQ(Check(), (Report{CHECK_MISSPELLED, "DoG", "DoG", 6}));
  ASSERT_EQ(Ignore(), 0);
  // A lower-case word the lexicon holds capitalised is misspelled too, which
  // comes first.
  EXPECT_EQ(Check(), (Report{CHECK_MISSPELLED, "london", "London", 0}));
  ASSERT_EQ(Ignore(), 0);
  EXPECT_EQ(Check().status, 0);
}

TEST_F(BlockTest, AnAutoChangeIsMadeWithoutAskingAndReported) {
  OpenSmallLexicon();
  MakeAutoChange("teh", "the");
  LogChanges();
  ASSERT_EQ(Open("I saw teh cat. "), 0);
  EXPECT_EQ(Check().status, 0);
  Closed closed = Close();
  EXPECT_EQ(closed.text, "I saw the cat. ");
  EXPECT_EQ(closed.changed, 1);
  EXPECT_EQ(changes, (Changes{{7, 9, "he"}}));
}

TEST_F(BlockTest, AGrowingSentenceMovesTheRestOfTheText) {
  OpenSmallLexicon();
  LogChanges();
  const std::string text = "I saw teh cat. A dgo is there.\nThen a huose.";
  ASSERT_EQ(Open(text), 0);
  ASSERT_EQ(Check(), (Report{CHECK_MISSPELLED, "teh", "teh", 6}));
  ASSERT_EQ(Replace("theeeeee"), 0);
  EXPECT_EQ(Sentence(), "I saw theeeeee cat. ");
  // The new word is checked again: it is no word either.
  ASSERT_EQ(Check(), (Report{CHECK_MISSPELLED, "theeeeee", "theeeeee", 6}));
  ASSERT_EQ(Ignore(), 0);
  ASSERT_EQ(Check(), (Report{CHECK_MISSPELLED, "dgo", "dgo", 2}));
  EXPECT_EQ(Sentence(), "A dgo is there.\n");
  ASSERT_EQ(Replace("dog"), 0);
  ASSERT_EQ(Check(), (Report{CHECK_MISSPELLED, "huose", "huose", 7}));
  ASSERT_EQ(Replace("house"), 0);
  EXPECT_EQ(Check().status, 0);
  Closed closed = Close();
  EXPECT_EQ(closed.text, "I saw theeeeee cat. A dog is there.\nThen a house.");
  EXPECT_EQ(closed.changed, 1);
  EXPECT_EQ(changes, (Changes{{7, 9, "heeeeee"}, {23, 25, "og"}, {44, 46, "ou"}}));
  EXPECT_EQ(ApplyChanges(text, changes), closed.text);
}

TEST_F(BlockTest, AChangeAtTheVeryEndIsAnInsertion) {
  OpenSmallLexicon();
  LogChanges();
  ASSERT_EQ(Open("I saw teh"), 0);
  ASSERT_EQ(Check().bad, "teh");
  ASSERT_EQ(Replace("tehse"), 0);
  ASSERT_EQ(Ignore(), 0);
  EXPECT_EQ(Check().status, 0);
  EXPECT_EQ(Close().text, "I saw tehse");
  EXPECT_EQ(changes, (Changes{{9, 9, "se"}}));
}

TEST_F(BlockTest, ReplaceWithoutAllAsksAgainAndWithAllChangesLaterWords) {
  OpenSmallLexicon();
  ASSERT_EQ(Open("I saw teh cat. Then teh dog. A huose and a huose."), 0);
  ASSERT_EQ(Check().bad, "teh");
  ASSERT_EQ(Replace("the"), 0);
  // Later occurrences are offered with the replacement as the other word.
  EXPECT_EQ(Check(), (Report{CHECK_CONDITIONAL_CHANGE, "teh", "the", 5}));
  ASSERT_EQ(Ignore(), 0);
  ASSERT_EQ(Check(), (Report{CHECK_MISSPELLED, "huose", "huose", 2}));
  ASSERT_EQ(Replace("house", 1), 0);
  ASSERT_EQ(Check(), (Report{CHECK_MISSPELLED, "and", "and", 8}));
  ASSERT_EQ(Ignore(), 0);
  EXPECT_EQ(Check().status, 0) << "the second huose changes without asking";
  EXPECT_EQ(Close().text, "I saw the cat. Then teh dog. A house and a house.");
}

TEST_F(BlockTest, IgnoreMovesOnAndIgnoreAllAcceptsTheWordFromNowOn) {
  OpenSmallLexicon();
  ASSERT_EQ(Open("A dgo, a dgo. A cta and a cta."), 0);
  ASSERT_EQ(Check(), (Report{CHECK_MISSPELLED, "dgo", "dgo", 2}));
  ASSERT_EQ(Ignore(), 0);
  ASSERT_EQ(Check(), (Report{CHECK_MISSPELLED, "dgo", "dgo", 9}));
  ASSERT_EQ(Ignore(), 0);
  ASSERT_EQ(Check(), (Report{CHECK_MISSPELLED, "cta", "cta", 2}));
  ASSERT_EQ(host.call("TIRVignoreBlockWord", {1}), 0);
  ASSERT_EQ(Check(), (Report{CHECK_MISSPELLED, "and", "and", 6}));
  ASSERT_EQ(Ignore(), 0);
  EXPECT_EQ(Check().status, 0);
  Closed closed = Close();
  EXPECT_EQ(closed.changed, 0);
  EXPECT_EQ(closed.text, "A dgo, a dgo. A cta and a cta.");
  // The temporary lexicon keeps the word until it is emptied.
  ASSERT_EQ(Open("a cta"), 0);
  EXPECT_EQ(Check().status, 0);
  ASSERT_EQ(host.call("TIRVclearIgnores"), 0);
  ASSERT_EQ(Open("a cta"), 0);
  EXPECT_EQ(Check().bad, "cta");
}

TEST_F(BlockTest, DeleteRemovesTheWordWithTheBlankBeforeIt) {
  OpenSmallLexicon();
  LogChanges();
  ASSERT_EQ(Open("I saw big cat. Then a dog."), 0);
  ASSERT_EQ(Check().bad, "big");
  EXPECT_EQ(host.call("TIRVdeleteBlockWord"), 5);
  EXPECT_EQ(Sentence(), "I saw cat. ");
  EXPECT_EQ(Check().status, 0);
  Closed closed = Close();
  EXPECT_EQ(closed.text, "I saw cat. Then a dog.");
  EXPECT_EQ(closed.changed, 1);
  EXPECT_EQ(changes, (Changes{{6, 10, ""}}));
}

TEST_F(BlockTest, TheSentenceIsReadAndSetUpToItsBufferSize) {
  OpenSmallLexicon();
  LogChanges();
  const std::string full = KnownWords(1024);
  const std::string text = "I saw teh cat. The end.";
  ASSERT_EQ(Open(text), 0);
  ASSERT_EQ(Check().bad, "teh");
  EXPECT_EQ(SetSentence(full + "a"), ERR_SENTENCE_TOO_LONG);
  EXPECT_EQ(Sentence(), "I saw teh cat. ") << "nothing changed";
  EXPECT_EQ(SetSentence(full), 0);
  EXPECT_EQ(Sentence(), full);
  // The cursor is back on the first word; a full sentence has no room even
  // for a word of the same length. The replacement is remembered all the
  // same, and offered for the word.
  EXPECT_EQ(Replace("A"), ERR_BUFFER_TOO_SMALL);
  EXPECT_EQ(Check(), (Report{CHECK_CONDITIONAL_CHANGE, "I", "A", 0}));
  ASSERT_EQ(Ignore(), 0);
  EXPECT_EQ(Check(), (Report{CHECK_MISSPELLED, "end", "end", 4}));
  ASSERT_EQ(Ignore(), 0);
  EXPECT_EQ(Check().status, 0);
  Closed closed = Close();
  EXPECT_EQ(closed.text, full + "The end.");
  EXPECT_EQ(ApplyChanges(text, changes), closed.text);

  // A sentence cut at 1,024 bytes reads back whole.
  const std::string letters = RepeatedLetters(1500);
  ASSERT_EQ(Open(letters), 0);
  ASSERT_GT(Check().status, 0);
  EXPECT_EQ(Sentence(), letters.substr(0, 1024));
}

TEST_F(BlockTest, AnEditedSentenceIsWrittenBackWhenTheTextIsClosed) {
  OpenSmallLexicon();
  LogChanges();
  ASSERT_EQ(Open("I saw teh cat. A dgo."), 0);
  ASSERT_EQ(Check().bad, "teh");
  ASSERT_EQ(Replace("the"), 0);
  Closed closed = Close();
  EXPECT_EQ(closed.text, "I saw the cat. A dgo.");
  EXPECT_EQ(closed.changed, 1);
  EXPECT_EQ(changes, (Changes{{7, 9, "he"}}));
}

// A host may shut the plug-in down and set it up again with a text still
// open: the sentence under check went with the old session, the text goes
// on from the next one and comes back whole.
TEST_F(BlockTest, ATextOpenAcrossShutDownAndSetUpGoesOnWithTheNextSentence) {
  OpenSmallLexicon();
  ASSERT_EQ(Open("I saw teh cat. A dgo."), 0);
  ASSERT_EQ(Check().bad, "teh");
  host.stop();
  host.start();
  OpenSmallLexicon();
  EXPECT_EQ(SetSentence("Nothing."), 0);
  EXPECT_EQ(Check().bad, "dgo");
  Closed closed = Close();
  EXPECT_EQ(closed.status, 0);
  EXPECT_EQ(closed.text, "I saw teh cat. A dgo.");
  EXPECT_EQ(closed.changed, 0);
}

TEST_F(BlockTest, AutoChangesThatLoopAreOfferedInstead) {
  OpenSmallLexicon();
  MakeAutoChange("teh", "teh");  // a word changed into itself
  MakeAutoChange("foo", "bar");  // two words changed into each other
  MakeAutoChange("bar", "foo");
  LogChanges();
  ASSERT_EQ(Open("I saw teh cat. A foo dog."), 0);
  EXPECT_EQ(Check(), (Report{CHECK_CONDITIONAL_CHANGE, "teh", "teh", 6}));
  EXPECT_EQ(Check(), (Report{CHECK_CONDITIONAL_CHANGE, "teh", "teh", 6})) << "again, no loop";
  ASSERT_EQ(Ignore(), 0);
  EXPECT_EQ(Check(), (Report{CHECK_CONDITIONAL_CHANGE, "foo", "bar", 2}));
  ASSERT_EQ(Ignore(), 0);
  EXPECT_EQ(Check().status, 0);
  Closed closed = Close();
  EXPECT_EQ(closed.text, "I saw teh cat. A foo dog.");
  EXPECT_EQ(closed.changed, 0);
  EXPECT_TRUE(changes.empty());
}

TEST_F(BlockTest, AnAutoChangeThatDoesNotFitIsOfferedInstead) {
  OpenSmallLexicon();
  const std::string longWord(60, 'w');
  MakeAutoChange("teh", longWord);
  const std::string text = "I saw teh" + KnownWords(1000).substr(11);
  ASSERT_EQ(Open(text), 0);
  EXPECT_EQ(Check(), (Report{CHECK_CONDITIONAL_CHANGE, "teh", longWord, 6}));
  ASSERT_EQ(Ignore(), 0);
  EXPECT_EQ(Check().status, 0);
  EXPECT_EQ(Close().text, text);
}

TEST_F(BlockTest, CommandsWithoutAnOpenText) {
  OpenSmallLexicon();
  host.setText("sentence", "untouched");
  struct Row {
    const char* command;
    std::vector<scripthost::Arg> args;
    int32_t status;
  };
  const Row rows[] = {
      {"TIRVcloseBlock", {}, ERR_BAD_BLOCK},
      {"TIRVcheckBlock", {Var("bad"), Var("other"), Var("pos")}, ERR_BAD_BLOCK},
      {"TIRVreplaceBlockWord", {"word"}, ERR_BAD_BLOCK},
      {"TIRVreplaceBlockWord", {"word", 1}, ERR_BAD_BLOCK},
      {"TIRVignoreBlockWord", {}, 0},
      {"TIRVignoreBlockWord", {0}, 0},
      {"TIRVignoreBlockWord", {1}, ERR_BAD_BLOCK},
      {"TIRVdeleteBlockWord", {}, ERR_BAD_BLOCK},
      {"TIRVgetBlockSentence", {Var("sentence")}, 0},
      {"TIRVsetBlockSentence", {"a sentence"}, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.command);
    EXPECT_EQ(host.call(row.command, row.args), row.status);
  }
  EXPECT_EQ(host.text("sentence"), "untouched");
  // Opened and handed back, the text is gone again.
  ASSERT_EQ(Open("a cat"), 0);
  EXPECT_EQ(Close().status, 0);
  EXPECT_EQ(host.call("TIRVcloseBlock"), ERR_BAD_BLOCK);
}

TEST_F(BlockTest, CommandsWithATextButNoSentenceOpen) {
  OpenSmallLexicon();
  ASSERT_EQ(Open("I saw a cat."), 0);
  EXPECT_EQ(Replace("word"), ERR_BAD_BLOCK);
  EXPECT_EQ(Ignore(), ERR_BAD_BLOCK);
  EXPECT_EQ(host.call("TIRVdeleteBlockWord"), ERR_BAD_BLOCK);
  EXPECT_EQ(SetSentence("a dog"), 0);
  host.setText("sentence", "untouched");
  EXPECT_EQ(host.call("TIRVgetBlockSentence", {Var("sentence")}), 0);
  EXPECT_EQ(host.text("sentence"), "untouched");
  EXPECT_EQ(Close().text, "I saw a cat.");
}

TEST_F(BlockTest, ParameterCountsAndKinds) {
  struct Row {
    const char* command;
    std::vector<scripthost::Arg> args;
  };
  const Row rows[] = {
      {"TIRVopenBlock", {}},
      {"TIRVopenBlock", {"a", "b"}},
      {"TIRVopenBlock", {42}},  // not a text
      {"TIRVcheckBlock", {Var("bad"), Var("other")}},
      {"TIRVcheckBlock", {Var("bad"), Var("other"), Var("pos"), Var("more")}},
      {"TIRVreplaceBlockWord", {}},
      {"TIRVgetBlockSentence", {}},
      {"TIRVgetBlockSentence", {Var("a"), Var("b")}},
      {"TIRVsetBlockSentence", {}},
      {"TIRVsetBlockSentence", {"a", "b"}},
      {"TIRVsetReplaceHandler", {}},
      {"TIRVsetReplaceHandler", {"a", "b"}},
  };
  ASSERT_EQ(Open("a dgo"), 0);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.command);
    EXPECT_EQ(host.call(row.command, row.args), ERR_PARAM_COUNT);
  }
  // A failed open has dropped the text that was open.
  EXPECT_EQ(host.call("TIRVcloseBlock"), ERR_BAD_BLOCK);
}

TEST_F(BlockTest, OpeningATextDropsTheOneThatWasOpen) {
  ASSERT_EQ(Open("first text"), 0);
  ASSERT_EQ(Open("second text"), 0);
  EXPECT_EQ(Close().text, "second text");
}

TEST_F(BlockTest, TheReplaceInfoCommandWritesWhatItIsAskedFor) {
  OpenSmallLexicon();
  host.setNumber("s", -1);
  host.setNumber("e", -1);
  host.setText("t", "x");
  EXPECT_EQ(host.call("TIRVgetReplaceInfo", {Var("s"), Var("e"), Var("t")}), 0);
  EXPECT_EQ(host.number("s"), 0);
  EXPECT_EQ(host.number("e"), 0);
  EXPECT_EQ(host.text("t"), "");
  MakeAutoChange("teh", "the");
  ASSERT_EQ(Open("I saw teh cat."), 0);
  ASSERT_EQ(Check().status, 0);
  ASSERT_EQ(Close().status, 0);
  // Outside the procedure: the last change; an empty name switches it off.
  host.setNumber("e", -1);
  EXPECT_EQ(host.call("TIRVgetReplaceInfo", {Var("s")}), 0);
  EXPECT_EQ(host.number("e"), -1);
  EXPECT_EQ(host.number("s"), 0) << "no procedure was set, nothing was reported";
  LogChanges();
  ASSERT_EQ(host.call("TIRVsetReplaceHandler", {""}), 0);
  ASSERT_EQ(Open("I saw teh cat."), 0);
  ASSERT_EQ(Check().status, 0);
  ASSERT_EQ(Close().status, 0);
  EXPECT_TRUE(changes.empty());
}

// The replace procedure may call commands; those that would change or drop
// the text while its changes are being reported are refused.
TEST_F(BlockTest, TheTextStaysAsItIsWhileTheReplaceProcedureRuns) {
  OpenSmallLexicon();
  MakeAutoChange("teh", "the");
  std::vector<int32_t> statuses;
  std::string sentence;
  host.defineProcedure("meddle", [&] {
    statuses.push_back(host.call("TIRVcloseBlock"));
    statuses.push_back(host.call("TIRVopenBlock", {"other text"}));
    statuses.push_back(host.call("TIRVcheckBlock", {Var("b"), Var("o"), Var("p")}));
    statuses.push_back(host.call("TIRVreplaceBlockWord", {"cat"}));
    statuses.push_back(host.call("TIRVignoreBlockWord"));
    statuses.push_back(host.call("TIRVdeleteBlockWord"));
    statuses.push_back(host.call("TIRVsetBlockSentence", {"x"}));
    statuses.push_back(host.call("TIRVgetBlockSentence", {Var("sentence")}));
    sentence = host.text("sentence");
  });
  ASSERT_EQ(host.call("TIRVsetReplaceHandler", {"meddle"}), 0);
  ASSERT_EQ(Open("I saw teh cat. A dog."), 0);
  EXPECT_EQ(Check().status, 0);
  EXPECT_EQ(statuses, (std::vector<int32_t>{ERR_BAD_BLOCK, ERR_BAD_BLOCK, ERR_BAD_BLOCK, ERR_BAD_BLOCK,
                                            ERR_BAD_BLOCK, ERR_BAD_BLOCK, ERR_BAD_BLOCK, 0}));
  EXPECT_EQ(sentence, "I saw the cat. ") << "the sentence as it becomes";
  EXPECT_EQ(Close().text, "I saw the cat. A dog.");
}

TEST_F(BlockTest, AChangedTextWithNulBytesIsReportedWhole) {
  OpenSmallLexicon();
  LogChanges();
  const std::string text("I saw teh\0cat.", 14);
  ASSERT_EQ(Open(text), 0);
  ASSERT_EQ(Check().bad, "teh");
  ASSERT_EQ(SetSentence(std::string("a\0\0dog", 6)), 0);
  EXPECT_EQ(Check().status, 0);
  Closed closed = Close();
  EXPECT_EQ(closed.text, std::string("a\0\0dog", 6));
  EXPECT_EQ(ApplyChanges(text, changes), closed.text);
}

}  // namespace
}  // namespace tirvak_test
