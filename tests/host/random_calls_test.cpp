// Every command with whatever a script may pass: wrong counts, texts of any
// bytes and length, numbers that are no numbers, arrays where texts belong.
// The plug-in must answer each with a status, never a fault (the sanitizer
// build checks every read and write).
#include <cmath>
#include <filesystem>
#include <limits>
#include <random>

#include "plugin_fixture.h"
#include "tirvak/talv.h"

namespace tirvak_test {
namespace {

class RandomCalls {
 public:
  RandomCalls(ScriptHost& host, const std::string& dir, uint32_t seed)
      : host_(host), dir_(dir), random_(seed) {}

  scripthost::Arg arg() {
    switch (pick(9)) {
      case 0: return bytes(pick(4) == 0 ? 2000 : 12);
      case 1: return number();
      case 2: return ArrayParam(pick(2) ? "list" : "three");
      case 3: return Var("v" + std::to_string(pick(3)));
      case 4: return pick(2) ? "a.TLX" : "b.TLX";
      case 5: return dir_ + "/";
      case 6: return dir_ + "/options.ini";
      case 7: return "word\rother\r\nthird\n";
      default: return static_cast<double>(pick(40)) - 5;
    }
  }

  void run(int calls) {
    for (int i = 0; i < calls; ++i) {
      std::vector<scripthost::Arg> args;
      for (int k = pick(6); k > 0; --k) args.push_back(arg());
      auto number = static_cast<int16_t>(pick(34) - 1);
      if (pick(8) == 0) {
        host_.callNumber(number, args, std::to_string(static_cast<int>(pick(10)) - 2));
      } else {
        host_.callNumber(number, args);
      }
    }
  }

 private:
  uint32_t pick(uint32_t n) { return std::uniform_int_distribution<uint32_t>(0, n - 1)(random_); }

  std::string bytes(std::size_t maxLength) {
    std::string text(pick(static_cast<uint32_t>(maxLength) + 1), '\0');
    for (char& c : text) c = static_cast<char>(pick(256));
    return text;
  }

  double number() {
    const double values[] = {std::nan(""), std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(), 1e300, -1e300,
                             2147483650.0, -32769, 65536 + 1, 0.5, -0.5};
    return values[pick(sizeof values / sizeof values[0])];
  }

  ScriptHost& host_;
  std::string dir_;
  std::mt19937 random_;
};

// Runs in the test's directory: random paths and names make files there.
class RandomCallsTest : public PluginTest {
 protected:
  void SetUp() override {
    PluginTest::SetUp();
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
  }
  void TearDown() override { std::filesystem::current_path(previous_); }

 private:
  std::filesystem::path previous_;
};

TEST_F(RandomCallsTest, RandomCommandsWithRandomValuesAnswerWithAStatus) {
  OpenSmallLexicon();
  host.array("three", {"name", "slot", "current"});
  host.defineProcedure("onError", [] {});
  host.call("TIRVsetErrorHandler", {"onError"});
  for (uint32_t seed = 1; seed <= 4; ++seed) {
    RandomCalls calls(host, dir.path(), seed);
    calls.run(1500);
  }
  // The plug-in still works afterwards.
  host.call("TIRVsetOption", {TALV_REPORT_SPELLING_OPT, 1});
  EXPECT_GE(host.call("TIRVcheckWord", {"house", Var("o")}), 0);
}

}  // namespace
}  // namespace tirvak_test
