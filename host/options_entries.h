// The entry list: every key an options file has held in this process, with
// its value. A file that is opened is read into the list, and a save writes
// the whole list out, so keys this library does not know survive every save.
// The list is usable only while an options file is open.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

struct OptionsEntry {
  std::string key;
  bool isInteger = false;
  int32_t integer = 0;
  std::string text;
};

// Opens and closes the list for use; outside that, setters do nothing and
// getters answer as for a missing key.
void OptionsEntriesSetUsable(bool usable);

// Setting a key that exists changes that entry in place (and its kind); a
// new key becomes the newest entry.
void setIntEntry(std::string_view key, int32_t value);
void setTextEntry(std::string_view key, std::string_view text);
// The integer of the key: fallback when it is missing, 0 for a text entry.
int32_t getIntEntry(std::string_view key, int32_t fallback);
// The text of a text entry; null when missing or an integer.
const std::string* getTextEntry(std::string_view key);
bool HasEntry(std::string_view key);

// Empties the list, as in a new process (for programs that run the library
// many times over in one process, such as the fuzz targets).
void ClearOptionsEntries();

// Visits every entry, newest first.
void ForEachOptionsEntry(const std::function<void(const OptionsEntry&)>& visit);

// How a value read from a file is taken: an integer when it holds only
// digits, signs, bytes up to 0x20 and bytes of 0x80 and above, at most one
// "-" and at most ten digits worth at most 2147483647; anything else is a
// text. An empty value is the integer 0.
bool ReadIntegerValue(std::string_view value, int32_t* integer);
