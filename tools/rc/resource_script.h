// Reading a resource script: the subset the plug-in's command table uses.
//
//   LANGUAGE primary, sub          // sets the language of what follows
//   STRINGTABLE BEGIN id, "text" ... END
//   NAME RCDATA BEGIN "bytes" ... END   // strings, not NUL-terminated
//
// Strings take the escapes \n \r \t \0 \\ \" \xHH and "" for a quote; line
// comments start with //.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ScriptString {
  unsigned id;
  uint16_t language;
  std::string text;
};

struct ScriptData {
  std::string name;
  uint16_t language;
  std::string bytes;
};

struct ResourceScript {
  std::vector<ScriptString> strings;
  std::vector<ScriptData> data;
};

// Parses text; false with a message naming the line on the first error.
bool ParseResourceScript(const std::string& text, ResourceScript* script, std::string* error);
