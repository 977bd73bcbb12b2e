/*
 * Looks up strings by id and raw data by name in a library's compiled resource table. Both go
 * through one linear search that returns the first match in the requested language, or else the
 * first match in any language. Strings are copied out, cut to fit and NUL-terminated; data is
 * returned in place with its size.
 */
#include "platform/resources.h"

#include <cstring>

namespace {

template <typename Resource, typename Matches>
const Resource* FindPreferring(const Resource* items, std::size_t count, uint16_t language,
                               Matches matches) {
  const Resource* any = nullptr;
  for (std::size_t i = 0; i < count; ++i) {
    if (!matches(items[i])) continue;
    // An exact language match ends the search at once; otherwise the first match seen is kept as
    // the fallback.
    if (items[i].language == language) return &items[i];
    if (any == nullptr) any = &items[i];
  }
  return any;
}

}  // namespace

int PlatformLoadString(const ResourceModule* module, unsigned id, char* buffer, int size) {
  if (buffer == nullptr || size < 1) return 0;
  buffer[0] = '\0';
  if (module == nullptr) return 0;
  const ResourceString* found =
      FindPreferring(module->strings, module->stringCount, kResourceLanguageUsEnglish,
                     [id](const ResourceString& s) { return s.id == id; });
  if (found == nullptr) return 0;
  // Example: a 300-byte string copied into a 256-byte buffer gives 255 bytes, with the NUL at
  // index 255.
  int length = found->length < size - 1 ? found->length : size - 1;
  std::memcpy(buffer, found->text, static_cast<std::size_t>(length));
  buffer[length] = '\0';
  return length;
}

const unsigned char* PlatformFindResource(const ResourceModule* module, const char* name,
                                          uint16_t language, std::size_t* size) {
  if (module == nullptr || name == nullptr) return nullptr;
  const ResourceData* found =
      FindPreferring(module->data, module->dataCount, language,
                     [name](const ResourceData& d) { return std::strcmp(d.name, name) == 0; });
  if (found == nullptr) return nullptr;
  if (size != nullptr) *size = found->size;
  return found->bytes;
}
