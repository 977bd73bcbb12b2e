/*
 * Keeps one process-wide list of key and value entries, stored oldest first, found by a linear
 * search and changed in place. A flag set by OptionsEntriesSetUsable gates the setters, the
 * getters and HasEntry, so they act only while the list is open for use. ReadIntegerValue decides
 * whether a value read from a file becomes an integer or a text entry.
 */
#include "host/options_entries.h"

#include <utility>
#include <vector>

namespace {

// Oldest first; visits run backwards.
std::vector<OptionsEntry>& Entries() {
  static std::vector<OptionsEntry> entries;
  return entries;
}
bool g_usable = false;

OptionsEntry* Find(std::string_view key) {
  for (OptionsEntry& entry : Entries()) {
    if (entry.key == key) return &entry;
  }
  return nullptr;
}

OptionsEntry& FindOrAdd(std::string_view key) {
  if (OptionsEntry* entry = Find(key)) return *entry;
  OptionsEntry entry;
  entry.key.assign(key);
  Entries().push_back(std::move(entry));
  // push_back may reallocate, so a reference returned here stays valid only until the next new key
  // is added.
  return Entries().back();
}

}  // namespace

void OptionsEntriesSetUsable(bool usable) { g_usable = usable; }

void setIntEntry(std::string_view key, int32_t value) {
  if (!g_usable) return;
  OptionsEntry& entry = FindOrAdd(key);
  entry.isInteger = true;
  entry.integer = value;
  entry.text.clear();
}

void setTextEntry(std::string_view key, std::string_view text) {
  if (!g_usable) return;
  OptionsEntry& entry = FindOrAdd(key);
  entry.isInteger = false;
  entry.integer = 0;
  entry.text.assign(text);
}

int32_t getIntEntry(std::string_view key, int32_t fallback) {
  const OptionsEntry* entry = g_usable ? Find(key) : nullptr;
  if (entry == nullptr) return fallback;
  return entry->isInteger ? entry->integer : 0;
}

const std::string* getTextEntry(std::string_view key) {
  const OptionsEntry* entry = g_usable ? Find(key) : nullptr;
  return entry != nullptr && !entry->isInteger ? &entry->text : nullptr;
}

bool HasEntry(std::string_view key) { return g_usable && Find(key) != nullptr; }

void ClearOptionsEntries() { Entries().clear(); }

void ForEachOptionsEntry(const std::function<void(const OptionsEntry&)>& visit) {
  const std::vector<OptionsEntry>& entries = Entries();
  for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) visit(*entry);
}

bool ReadIntegerValue(std::string_view value, int32_t* integer) {
  int minusSigns = 0;
  int digits = 0;
  int64_t magnitude = 0;
  for (unsigned char c : value) {
    if (c >= '0' && c <= '9') {
      // Failing at the eleventh digit keeps magnitude at most 9999999999, well inside int64_t.
      if (++digits > 10) return false;
      magnitude = magnitude * 10 + (c - '0');
    } else if (c == '-') {
      if (++minusSigns > 1) return false;
    } else if (c != '+' && c > 0x20 && c < 0x80) {
      return false;
    }
  }
  // Ten digits can still exceed int32_t: "2147483648" fails here and is stored as text.
  if (magnitude > 2147483647) return false;
  *integer = static_cast<int32_t>(minusSigns != 0 ? -magnitude : magnitude);
  return true;
}
