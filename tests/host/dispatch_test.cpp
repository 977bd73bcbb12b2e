// The entry point, the command table and the dispatcher: statuses, the
// error path and the error commands, the parameter count, the option
// commands.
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
  EXPECT_EQ(host.loadString(40), "*TIRVAK");
  EXPECT_EQ(host.loadString(9), "");
  EXPECT_EQ(host.loadString(41), "");
  EXPECT_EQ(host.commandNumber("TIRVgetReplaceInfo"), 30);
  EXPECT_EQ(host.rawResource("Q7INF"), std::string("7CMD\n\0\0\0\0\0\0\0\0\0", 14));
}

TEST_F(PluginTest, CheckWordThroughThePlugin) {
  OpenSmallLexicon();
  host.setText("other", "unchanged");
  EXPECT_EQ(host.call("TIRVcheckWord", {"house", Var("other")}), 0);
  EXPECT_EQ(host.text("other"), "unchanged");
  EXPECT_EQ(host.call("TIRVcheckWord", {"hosue", Var("other")}), CHECK_MISSPELLED);
  EXPECT_EQ(host.text("other"), "hosue");
}

}  // namespace
}  // namespace tirvak_test
