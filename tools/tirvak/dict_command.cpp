// tirvak dict add|remove|list FILE [WORD…]: a user dictionary, through the
// plug-in's dictionary commands. Other programs may share the file: the
// plug-in merges their changes before each of its own.
#include <algorithm>
#include <cstdio>

#include "tools/tirvak/commands.h"
#include "front/plugin_checker.h"
#include "front/text_codec.h"

namespace tirvak_cli {

int RunDict(const Settings& settings, const std::vector<std::string>& arguments) {
  if (arguments.size() < 2 ||
      (arguments[0] != "add" && arguments[0] != "remove" && arguments[0] != "list")) {
    PrintError("usage: tirvak dict add|remove|list FILE [WORD...]");
    return kExitError;
  }
  const std::string& action = arguments[0];
  std::vector<std::string> words;
  for (std::size_t i = 2; i < arguments.size(); ++i) {
    std::string cp1252;
    if (!ToCp1252(arguments[i], &cp1252) || cp1252.empty()) {
      PrintError("'" + arguments[i] + "' is not a word a dictionary can hold");
      return kExitError;
    }
    words.push_back(cp1252);
  }
  if (action != "list" && words.empty()) {
    PrintError("dict " + action + " needs a word");
    return kExitError;
  }
  Settings withDictionary = settings;
  withDictionary.personal = arguments[1];
  PluginChecker checker;
  if (!OpenChecker(checker, withDictionary)) return kExitError;
  if (action == "add") {
    for (const std::string& word : words) {
      if (!checker.addPersonal(word)) {
        PrintError("cannot add '" + ToUtf8(word) + "' to " + arguments[1]);
        return kExitError;
      }
    }
    return kExitClean;
  }
  std::vector<std::string> present;
  if (!checker.personalWords(&present)) {
    PrintError("cannot read " + arguments[1]);
    return kExitError;
  }
  if (action == "list") {
    for (const std::string& word : present) std::printf("%s\n", ToUtf8(word).c_str());
    return kExitClean;
  }
  std::size_t before = present.size();
  present.erase(std::remove_if(present.begin(), present.end(),
                               [&](const std::string& w) {
                                 return std::find(words.begin(), words.end(), w) != words.end();
                               }),
                present.end());
  if (present.size() != before && !checker.setPersonalWords(present)) {
    PrintError("cannot write " + arguments[1]);
    return kExitError;
  }
  return kExitClean;
}

}  // namespace tirvak_cli
