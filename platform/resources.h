// A library's own resources: numbered strings and named raw data, each in a
// language. The build compiles a resource script into one ResourceModule,
// and the module handle of the library is the address of that table.
#pragma once

#include <cstddef>
#include <cstdint>

struct ResourceString {
  uint16_t id;
  uint16_t language;
  const char* text;  // not NUL-terminated: length bytes
  uint16_t length;
};

struct ResourceData {
  const char* name;
  uint16_t language;
  const unsigned char* bytes;
  std::size_t size;
};

struct ResourceModule {
  const ResourceString* strings;
  std::size_t stringCount;
  const ResourceData* data;
  std::size_t dataCount;
};

// US English: the language the command table is written in, and the one a
// lookup prefers when a resource exists in several.
inline constexpr uint16_t kResourceLanguageUsEnglish = 1033;

// Copies string id into buffer as a NUL-terminated text of at most size - 1
// characters; returns the characters copied, 0 when the module has no such
// string (buffer then holds ""), a null module or a size below 1.
int PlatformLoadString(const ResourceModule* module, unsigned id, char* buffer, int size);

// The bytes of the raw-data resource name in language (or, when it has none
// in that language, in any); null when missing.
const unsigned char* PlatformFindResource(const ResourceModule* module, const char* name,
                                          uint16_t language, std::size_t* size);
