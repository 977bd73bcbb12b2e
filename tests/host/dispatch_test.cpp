// The entry point, the command table and the dispatcher: statuses, the
// error path and the error commands, the parameter count, the option
// commands, messages 2 to 4.
#include <cmath>
#include <limits>

#include "plugin_fixture.h"
#include "tirvak/host.h"
#include "tirvak/talv.h"

namespace tirvak_test {
namespace {

TEST_F(PluginTest, CommandTableListsThirtyCommandsAndTheMarker) {
  ASSERT_EQ(host.commandEntries().size(), 30u);
  EXPECT_EQ(host.commandEntries()[0], "TIRVsetOption( option, value ):321070001");
  EXPECT_EQ(host.commandEntries()[26], "TIRVgetLexText( lexID, &text ):3210700027");
  EXPECT_EQ(host.commandEntries()[29], "TIRVgetReplaceInfo( &start, &end, &text ):321070030");
  EXPECT_EQ(host.loadString(40), "*TIRVAK");
  EXPECT_EQ(host.loadString(9), "");
  EXPECT_EQ(host.loadString(41), "");
  EXPECT_EQ(host.commandNumber("TIRVgetReplaceInfo"), 30);
  EXPECT_EQ(host.rawResource("Q7INF"), std::string("7CMD\n\0\0\0\0\0\0\0\0\0", 14));
}

// Without the fixture's set-up no session exists, so every command answers -1, and TIRVgetError
// writes nothing: the variable "code" is never created.
TEST(PluginBeforeSetUp, EveryCommandFailsWithMinusOne) {
  ScriptHost host;
  ASSERT_TRUE(host.load(TIRVAK_PLUGIN_FILE, true)) << host.loadError();
  EXPECT_EQ(host.call("TIRVgetOption", {512}), -1);
  EXPECT_EQ(host.call("TIRVgetError", {Var("code")}), -1);
  EXPECT_FALSE(host.has("code"));
}

// Numbers 0, 31, 32 and -1 lie outside the table's 1 to 30. For 31 the reported name is "*TIRVAK",
// the text loadString(40) gives. The other numbers report an empty name.
TEST_F(PluginTest, CommandNumbersOutsideTheTableFailWith501) {
  struct Case {
    int16_t number;
    const char* name;
  } cases[] = {{0, ""}, {31, "*TIRVAK"}, {32, ""}, {-1, ""}};
  for (const Case& c : cases) {
    host.clearProcedureLog();
    // The log is cleared and the handler set on each pass, so each pass expects exactly one run of
    // "onError" for its one failure.
    ASSERT_EQ(host.call("TIRVsetErrorHandler", {"onError"}), 0);
    EXPECT_EQ(host.callNumber(c.number, {}), ERR_BAD_COMMAND) << c.number;
    EXPECT_EQ(host.procedureLog(), std::vector<std::string>{"onError"});
    EXPECT_EQ(host.call("TIRVgetError", {Var("code"), Var("name")}), 0);
    EXPECT_EQ(host.number("code"), ERR_BAD_COMMAND);
    EXPECT_EQ(host.text("name"), c.name) << c.number;
  }
}

// Before any failure the code reads 0 and the name is empty.
TEST_F(PluginTest, GetErrorReportsTheLastFailureOnce) {
  EXPECT_EQ(host.call("TIRVgetError", {Var("code"), Var("name")}), 0);
  EXPECT_EQ(host.number("code"), 0);
  EXPECT_EQ(host.text("name"), "");

  // A failing call sets both the code and the name of the command that failed.
  EXPECT_EQ(host.call("TIRVaddUserWord", {5, "word"}), ERR_BAD_LEXICON);
  EXPECT_EQ(host.call("TIRVgetError", {Var("code"), Var("name")}), 0);
  EXPECT_EQ(host.number("code"), ERR_BAD_LEXICON);
  EXPECT_EQ(host.text("name"), "TIRVaddUserWord");
  // The successful TIRVgetError cleared the code; the name stays.
  EXPECT_EQ(host.call("TIRVgetError", {Var("code"), Var("name")}), 0);
  EXPECT_EQ(host.number("code"), 0);
  EXPECT_EQ(host.text("name"), "TIRVaddUserWord");
  // With no parameter nothing is written.
  host.setNumber("code", 42);
  EXPECT_EQ(host.call("TIRVgetError", {}), 0);
  // Only this call writes. The 42 is replaced by 0, because the earlier successful TIRVgetError
  // had already cleared the code.
  EXPECT_EQ(host.call("TIRVgetError", {Var("code")}), 0);
  EXPECT_EQ(host.number("code"), 0);
}

TEST_F(PluginTest, ErrorProcedureRunsBeforeTheStatusIsWrittenAndSeesTheFailure) {
  // The start value 1 is neither 0 nor the expected code, so a procedure that never ran would show
  // up here.
  double seenCode = 1;
  std::string seenName;
  // The procedure runs inside the failing call and reads the failure itself through TIRVgetError.
  host.defineProcedure("onError", [&] {
    host.call("TIRVgetError", {Var("code"), Var("name")});
    seenCode = host.number("code");
    seenName = host.text("name");
  });
  ASSERT_EQ(host.call("TIRVsetErrorHandler", {"onError"}), 0);
  // The outer command's own status survives the commands of the procedure.
  EXPECT_EQ(host.call("TIRVgetOption", {}), ERR_PARAM_COUNT);
  EXPECT_EQ(seenCode, ERR_PARAM_COUNT);
  EXPECT_EQ(seenName, "TIRVgetOption");
  // The procedure's TIRVgetError succeeded after the failure: 0 now.
  EXPECT_EQ(host.call("TIRVgetError", {Var("code")}), 0);
  EXPECT_EQ(host.number("code"), 0);
}

TEST_F(PluginTest, FailedSetErrorHandlerRunsTheProcedureNamedBefore) {
  ASSERT_EQ(host.call("TIRVsetErrorHandler", {"first"}), 0);
  // The two-parameter call fails before it takes "second", so the handler named before it,
  // "first", is the one run for its failure.
  EXPECT_EQ(host.call("TIRVsetErrorHandler", {"second", "extra"}), ERR_PARAM_COUNT);
  EXPECT_EQ(host.procedureLog(), std::vector<std::string>{"first"});
}

TEST_F(PluginTest, ErrorProcedureWhoseCommandsFailDoesNotStartItselfAgain) {
  int runs = 0;
  host.defineProcedure("onError", [&] {
    ++runs;
    // This inner failure does not start the procedure again, so runs counts one per outer failure.
    EXPECT_EQ(host.callNumber(99, {}), ERR_BAD_COMMAND);
  });
  ASSERT_EQ(host.call("TIRVsetErrorHandler", {"onError"}), 0);
  EXPECT_EQ(host.callNumber(31, {}), ERR_BAD_COMMAND);
  EXPECT_EQ(runs, 1);
  // The next failure outside the procedure runs it again.
  EXPECT_EQ(host.callNumber(0, {}), ERR_BAD_COMMAND);
  EXPECT_EQ(runs, 2);
}

TEST_F(PluginTest, ErrorProcedureNameIsCutTo254Characters) {
  std::string name(300, 'p');
  // 300 characters are given. The log shows the 254 that are kept, once a failure starts the
  // procedure.
  ASSERT_EQ(host.call("TIRVsetErrorHandler", {name}), 0);
  EXPECT_EQ(host.callNumber(0, {}), ERR_BAD_COMMAND);
  EXPECT_EQ(host.procedureLog(), std::vector<std::string>{std::string(254, 'p')});
}

TEST_F(PluginTest, SuccessAfterFailureKeepsTheFailedCommandsName) {
  EXPECT_EQ(host.call("TIRVgetOption", {}), ERR_PARAM_COUNT);
  // The code reads 0 next, so this successful call cleared it. No TIRVgetError ran between the
  // failure and this call, yet the name still holds the failed command.
  EXPECT_EQ(host.call("TIRVgetOption", {512}), 1);
  EXPECT_EQ(host.call("TIRVgetError", {Var("code"), Var("name")}), 0);
  EXPECT_EQ(host.number("code"), 0);
  EXPECT_EQ(host.text("name"), "TIRVgetOption");
}

// The count text goes as the third argument of callNumber. A leading blank, a plus sign or
// trailing letters still read as 2. Empty reads 0 and "3" is the wrong count. "65538" keeps its
// low 16 bits: 65538 - 65536 = 2.
TEST_F(PluginTest, ParameterCountIsReadAsAScriptWritesIt) {
  const int16_t setOption = host.commandNumber("TIRVsetOption");
  struct Case {
    const char* countText;
    int32_t status;
  } cases[] = {{" 2", 0}, {"+2", 1}, {"2abc", 1}, {"", ERR_PARAM_COUNT},
               {"3", ERR_PARAM_COUNT}, {"65538", 1}};
  // Each call sets TALV_IGNORE_CAPPED_WORD_OPT; the status is its state before.
  for (const Case& c : cases) {
    // The first success sees the set-up value 0. Each later success sees the 1 the call before it
    // left, so failures with ERR_PARAM_COUNT change nothing.
    EXPECT_EQ(host.callNumber(setOption, {1, 1}, c.countText), c.status) << c.countText;
  }
}

TEST_F(PluginTest, SetOptionReturnsThePreviousStateAndTakesAnyNonZeroValue) {
  // A value of 5 counts as set and reads back as 1.
  EXPECT_EQ(host.call("TIRVsetOption", {TALV_IGNORE_CAPPED_WORD_OPT, 5}), 0);
  EXPECT_EQ(host.call("TIRVgetOption", {TALV_IGNORE_CAPPED_WORD_OPT}), 1);
  EXPECT_EQ(host.call("TIRVsetOption", {0x3, 1}), 1);  // 0x1 was set
  EXPECT_EQ(host.call("TIRVgetOption", {0x2}), 1);
  // Both bits of 0x3 were set, so this returns 1. Clearing with the two-bit mask clears both, and
  // the read of 0x3 then gives 0.
  EXPECT_EQ(host.call("TIRVsetOption", {0x3, 0}), 1);
  EXPECT_EQ(host.call("TIRVgetOption", {0x3}), 0);
  EXPECT_EQ(host.call("TIRVsetOption", {1}), ERR_PARAM_COUNT);
}

TEST_F(PluginTest, SetUpGivesTheSessionItsStartingOptions) {
  struct Case {
    uint32_t mask;
    int32_t value;
  } cases[] = {
      {TALV_IGNORE_CAPPED_WORD_OPT, 0},    {TALV_IGNORE_MIXED_CASE_OPT, 0},
      {TALV_IGNORE_MIXED_DIGITS_OPT, 0},   {TALV_SUGGEST_TYPOGRAPHICAL_OPT, 1},
      {TALV_SUGGEST_PHONETIC_OPT, 1},      {TALV_CASE_SENSITIVE_OPT, 1},
      {TALV_REPORT_UNCAPPED_OPT, 1},       {TALV_REPORT_MIXED_CASE_OPT, 0},
      {TALV_REPORT_MIXED_DIGITS_OPT, 0},   {TALV_REPORT_DOUBLED_WORD_OPT, 1},
      {TALV_REPORT_SPELLING_OPT, 1},       {TALV_SPLIT_HYPHENATED_WORDS_OPT, 1},
      {TALV_IGNORE_ALL_CAPS_WORD_OPT, 0},  {TALV_LANGUAGE_OPT, 0x616d},
  };
  // Each mask is read alone. TALV_LANGUAGE_OPT answers its stored value, not 0 or 1.
  for (const Case& c : cases) EXPECT_EQ(host.call("TIRVgetOption", {c.mask}), c.value) << c.mask;
}

TEST_F(PluginTest, LanguageWithAHighFirstLetterComesBackNegativeAndFails) {
  // Setting the language returns the previous language. The new value comes back as a signed
  // 16-bit number, 0x8061 being negative. A negative status is a failure, so TIRVgetError reports
  // that same number as the code, with TIRVgetOption as the name.
  EXPECT_EQ(host.call("TIRVsetOption", {TALV_LANGUAGE_OPT, 0x8061}), 0x616d);
  EXPECT_EQ(host.call("TIRVgetOption", {TALV_LANGUAGE_OPT}), static_cast<int16_t>(0x8061));
  EXPECT_EQ(host.call("TIRVgetError", {Var("code"), Var("name")}), 0);
  EXPECT_EQ(host.number("code"), static_cast<int16_t>(0x8061));
  EXPECT_EQ(host.text("name"), "TIRVgetOption");
}

TEST_F(PluginTest, NumbersThatAreNotNumbersDoNoHarm) {
  const double inf = std::numeric_limits<double>::infinity();
  // Each of these converts to 0, since its low 32 bits are all zero. So the option calls use mask
  // 0 and answer a non-negative state, and the lexicon calls use slot 0 and answer 0 or a failure
  // status.
  for (double bad : {std::nan(""), inf, -inf, 1e300, -1e300}) {
    EXPECT_GE(host.call("TIRVsetOption", {bad, bad}), 0) << bad;
    EXPECT_GE(host.call("TIRVgetOption", {bad}), 0) << bad;
    EXPECT_LE(host.call("TIRVcloseUserLex", {bad}), 0);
    EXPECT_LE(host.call("TIRVaddUserWord", {bad, "word"}), 0);
  }
}

TEST_F(PluginTest, DescribeAnswersTheParameterSyntax) {
  struct Case {
    int16_t number;
    const char* answer;
  } cases[] = {
      {14, "( badWord, depth, &suggestions[, repWord] )"},
      {1, "( option, value )"},
      {10, "()"},
  };
  for (const Case& c : cases) {
    // The flag is set to 7 so that its reset to 0 by describe can be seen.
    host.messageBlock()[TIRVAK_MSGBLOCK_FLAG] = 7;
    ScriptHost::Description d = host.describe(c.number);
    // The answer is the parenthesised part of the command's entry, and answerLength counts its
    // bytes.
    EXPECT_EQ(d.answer, c.answer);
    EXPECT_EQ(d.answerLength, std::string(c.answer).size());
    EXPECT_EQ(d.flag, 0);
  }
  // No entry, or an entry without parentheses: the answer stays.
  for (int16_t number : {0, 31, -20}) {
    host.messageBlock()[TIRVAK_MSGBLOCK_FLAG] = 7;
    ScriptHost::Description d = host.describe(number);
    // "()" is the answer left from the last case above, command 10, and it is not rewritten for
    // these numbers.
    EXPECT_EQ(d.answer, "()") << number;
    EXPECT_EQ(d.flag, 0);
  }
  // With the second argument 4, the answer is "Result:" followed by two NUL bytes, and its length
  // of 9 counts them.
  ScriptHost::Description result = host.describe(14, 4);
  EXPECT_EQ(result.answerLength, 9);
  EXPECT_EQ(result.answer, std::string("Result:\0\0", 9));
}

TEST_F(PluginTest, MarkSetsTheMessageBlocksField) {
  EXPECT_EQ(host.mark(), 1);
  // Once the host no longer offers the message block, describe leaves the flag at 7.
  host.setMessageBlockOffered(false);
  host.messageBlock()[TIRVAK_MSGBLOCK_FLAG] = 7;
  host.describe(14);
  EXPECT_EQ(host.messageBlock()[TIRVAK_MSGBLOCK_FLAG], 7);
}

TEST_F(PluginTest, UnknownMessagesDoNothing) {
  // None of these codes is 2 to 4. Each answers 0 and leaves the session as it was: the language
  // still reads its set-up value.
  for (intptr_t code : {5, 17, -1, 0x7fff}) EXPECT_EQ(host.sendMessage(code), 0);
  EXPECT_EQ(host.call("TIRVgetOption", {TALV_LANGUAGE_OPT}), 0x616d);
}

TEST_F(PluginTest, ShutDownBeforeAnyLanguageLexiconClosesTheSession) {
  host.stop();
  // The session is gone: the engine refuses it.
  EXPECT_EQ(host.call("TIRVgetOption", {512}), ERR_BAD_SESSION);
  // Starting again makes a new session, and the options answer once more.
  host.start();
  EXPECT_EQ(host.call("TIRVgetOption", {512}), 1);
}

}  // namespace
}  // namespace tirvak_test
