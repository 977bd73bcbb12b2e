#include "tools/lexc/clex_compile.h"

#include <algorithm>
#include <map>
#include <queue>
#include <string_view>
#include <unordered_map>

#include "lexicon/clex_compound.h"
#include "lexicon/clex_limits.h"
#include "tools/lexc/word_list.h"
#include "tools/lexc/word_usage.h"

namespace lexc {

namespace {

using clex_limits::kKeySize;

// The frequency section's id: the bytes "FREQ".
constexpr uint32_t kFrequencySectionId = 0x46524551;

enum class TableKind { kSimple, kExtended };

// One word of three characters or more, as its segment stores it.
struct Entry {
  uint8_t prefix;    // characters after the key shared with the previous word
  std::string rest;  // the characters that follow: own characters, then any suffix
};

// An index entry: a one- or two-character word, or a segment of words that
// share their first three bytes.
struct IndexEntry {
  std::string key;  // three bytes, NUL-padded for a short word
  std::vector<Entry> entries;
};

std::size_t SharedLength(const std::string& a, const std::string& b) {
  std::size_t n = 0;
  while (n < a.size() && n < b.size() && a[n] == b[n]) ++n;
  return n;
}

// Words sorted and unique, grouped into index entries.
std::vector<IndexEntry> GroupWords(const std::vector<std::string>& words) {
  std::vector<IndexEntry> index;
  const std::string* previous = nullptr;
  for (const std::string& word : words) {
    std::string key = word.substr(0, kKeySize);
    key.resize(kKeySize, '\0');
    if (word.size() < kKeySize) {
      index.push_back({key, {}});
      previous = nullptr;
      continue;
    }
    if (index.empty() || index.back().key != key) {
      index.push_back({key, {}});
      previous = nullptr;
    }
    std::size_t shared = previous == nullptr ? kKeySize : SharedLength(*previous, word);
    index.back().entries.push_back({static_cast<uint8_t>(shared - kKeySize), word.substr(shared)});
    previous = &word;
  }
  return index;
}

// The bytes one use of a suffix saves against spelling it out and ending the
// word with 0x00: its length, less the index byte for an extended suffix.
std::size_t Saving(std::size_t length, TableKind kind) {
  return kind == TableKind::kSimple ? length : length - 1;
}

// Chooses the suffix tables greedily. Every ending of every entry's rest is
// a candidate, for either table. Each round takes the candidate and table
// with the largest net saving over the whole lexicon: the bytes its uses
// save beyond what the entries already save with suffixes chosen earlier,
// less the bytes the string costs in its table. Savings only shrink as
// suffixes are chosen, so a candidate whose recomputed saving still tops the
// queue is the best one (the lazy form of the greedy choice).
SuffixTables ChooseSuffixes(const std::vector<const Entry*>& entries) {
  std::unordered_map<std::string_view, uint32_t> idOf;
  std::vector<std::string_view> texts;
  std::vector<std::vector<uint32_t>> users;
  for (uint32_t e = 0; e < entries.size(); ++e) {
    std::string_view rest = entries[e]->rest;
    for (std::size_t length = 1; length <= rest.size(); ++length) {
      std::string_view ending = rest.substr(rest.size() - length);
      auto [it, added] = idOf.try_emplace(ending, static_cast<uint32_t>(texts.size()));
      if (added) {
        texts.push_back(ending);
        users.emplace_back();
      }
      users[it->second].push_back(e);
    }
  }

  std::vector<std::size_t> saved(entries.size(), 0);
  auto netSaving = [&](uint32_t id, TableKind kind) -> int64_t {
    std::size_t each = Saving(texts[id].size(), kind);
    int64_t total = -static_cast<int64_t>(texts[id].size() + 1);
    for (uint32_t e : users[id]) {
      if (each > saved[e]) total += static_cast<int64_t>(each - saved[e]);
    }
    return total;
  };

  struct Offer {
    int64_t net;
    uint32_t id;
    TableKind kind;
    // Larger savings first; ties by candidate, then the simple table.
    bool operator<(const Offer& o) const {
      if (net != o.net) return net < o.net;
      if (id != o.id) return id > o.id;
      return kind > o.kind;
    }
  };
  std::priority_queue<Offer> queue;
  for (uint32_t id = 0; id < texts.size(); ++id) {
    for (TableKind kind : {TableKind::kSimple, TableKind::kExtended}) {
      int64_t net = netSaving(id, kind);
      if (net > 0) queue.push({net, id, kind});
    }
  }

  SuffixTables tables;
  std::vector<bool> taken(texts.size(), false);
  auto full = [&](TableKind kind) {
    return kind == TableKind::kSimple ? tables.simple.size() >= clex_limits::kMaxSimpleSuffixes
                                      : tables.extended.size() >= clex_limits::kMaxExtendedSuffixes;
  };
  while (!queue.empty() && !(full(TableKind::kSimple) && full(TableKind::kExtended))) {
    Offer offer = queue.top();
    queue.pop();
    if (taken[offer.id] || full(offer.kind)) continue;
    int64_t net = netSaving(offer.id, offer.kind);
    if (net <= 0) continue;
    if (!queue.empty() && net < queue.top().net) {
      queue.push({net, offer.id, offer.kind});
      continue;
    }
    taken[offer.id] = true;
    auto& table = offer.kind == TableKind::kSimple ? tables.simple : tables.extended;
    table.emplace_back(texts[offer.id]);
    std::size_t each = Saving(texts[offer.id].size(), offer.kind);
    for (uint32_t e : users[offer.id]) saved[e] = std::max(saved[e], each);
  }
  return tables;
}

struct SuffixChoice {
  TableKind kind;
  uint8_t index;
};

struct Encoder {
  std::unordered_map<std::string, SuffixChoice> suffixes;
  std::vector<std::size_t> simpleUses;
  std::vector<std::size_t> extendedUses;

  explicit Encoder(const SuffixTables& tables)
      : simpleUses(tables.simple.size(), 0), extendedUses(tables.extended.size(), 0) {
    // The first of equal strings is the one used; the simple table goes first.
    for (std::size_t i = 0; i < tables.simple.size(); ++i) {
      suffixes.try_emplace(tables.simple[i],
                           SuffixChoice{TableKind::kSimple, static_cast<uint8_t>(i)});
    }
    for (std::size_t i = 0; i < tables.extended.size(); ++i) {
      suffixes.try_emplace(tables.extended[i],
                           SuffixChoice{TableKind::kExtended, static_cast<uint8_t>(i)});
    }
  }

  // Appends the entry: prefix count, own characters, then the terminator of
  // the ending that saves most (0x00 when none does).
  void Encode(const Entry& entry, std::string* out) {
    const std::string& rest = entry.rest;
    std::size_t bestLength = 0;
    std::size_t bestSaving = 0;
    SuffixChoice best{TableKind::kSimple, 0};
    for (std::size_t length = 1; length <= rest.size(); ++length) {
      auto it = suffixes.find(rest.substr(rest.size() - length));
      if (it == suffixes.end()) continue;
      std::size_t saving = Saving(length, it->second.kind);
      // On equal savings the shorter ending wins; the file is the same size.
      if (saving > bestSaving) {
        bestSaving = saving;
        bestLength = length;
        best = it->second;
      }
    }
    out->push_back(static_cast<char>(entry.prefix));
    out->append(rest, 0, rest.size() - bestLength);
    if (bestLength == 0) {
      out->push_back(static_cast<char>(clex_limits::kEndCode));
    } else if (best.kind == TableKind::kSimple) {
      out->push_back(static_cast<char>(clex_limits::kFirstSimpleCode + best.index));
      ++simpleUses[best.index];
    } else {
      out->push_back(static_cast<char>(clex_limits::kExtendedCode));
      out->push_back(static_cast<char>(best.index));
      ++extendedUses[best.index];
    }
  }
};

void AppendBigEndian32(std::string* out, uint32_t value) {
  out->push_back(static_cast<char>(value >> 24));
  out->push_back(static_cast<char>(value >> 16));
  out->push_back(static_cast<char>(value >> 8));
  out->push_back(static_cast<char>(value));
}

void AppendSection(std::string* out, uint32_t id, const std::string& contents) {
  AppendBigEndian32(out, id);
  AppendBigEndian32(out, static_cast<uint32_t>(contents.size()));
  out->append(contents);
}

std::string TableBytes(const std::vector<std::string>& strings) {
  std::string bytes;
  for (const std::string& s : strings) {
    bytes.append(s);
    bytes.push_back('\0');
  }
  return bytes;
}

bool CheckTables(const SuffixTables& tables, std::string* error) {
  if (tables.simple.size() > clex_limits::kMaxSimpleSuffixes ||
      tables.extended.size() > clex_limits::kMaxExtendedSuffixes) {
    *error = "too many suffixes: at most 30 simple and 256 extended";
    return false;
  }
  for (const auto* table : {&tables.simple, &tables.extended}) {
    for (const std::string& s : *table) {
      if (s.find('\0') != std::string::npos) {
        *error = "a suffix holds a NUL byte";
        return false;
      }
    }
    if (TableBytes(*table).size() > clex_limits::kMaxSuffixTableBytes) {
      *error = "a suffix table exceeds 65535 bytes";
      return false;
    }
  }
  return true;
}

// The data section and the index, with the given tables; unused strings are
// counted in the encoder.
void EncodeAll(const std::vector<IndexEntry>& index, Encoder* encoder, std::string* data,
               std::string* indexBytes) {
  data->clear();
  indexBytes->clear();
  AppendBigEndian32(indexBytes, static_cast<uint32_t>(index.size()));
  for (const IndexEntry& ie : index) {
    uint32_t offset = static_cast<uint32_t>(data->size());
    for (const Entry& entry : ie.entries) encoder->Encode(entry, data);
    uint32_t size = static_cast<uint32_t>(data->size()) - offset;
    indexBytes->append(ie.key);
    // A short word's offset and size are never read: both are written as 0.
    AppendBigEndian32(indexBytes, ie.entries.empty() ? 0 : offset);
    AppendBigEndian32(indexBytes, size);
  }
}

std::vector<std::string> KeepUsed(const std::vector<std::string>& table,
                                  const std::vector<std::size_t>& uses) {
  std::vector<std::string> kept;
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (uses[i] > 0) kept.push_back(table[i]);
  }
  return kept;
}

// The frequency section (described in lexicon/clex_usage.cpp): the words are
// sorted and unique, in the order GroupWords made the index from them.
std::string UsageSection(const std::vector<IndexEntry>& index, const std::vector<std::string>& words,
                         const UsageList& usage, std::size_t* listed) {
  std::string shortBuckets;
  std::string runs;
  std::string starts;
  std::size_t next = 0;
  auto bucketOfNext = [&] {
    uint8_t bucket = UsageBucket(usage, words[next++]);
    *listed += bucket > 0 ? 1 : 0;
    return static_cast<char>(bucket);
  };
  for (const IndexEntry& ie : index) {
    AppendBigEndian32(&starts, static_cast<uint32_t>(runs.size()));
    if (ie.entries.empty()) {
      shortBuckets.push_back(bucketOfNext());
    } else {
      for (std::size_t e = 0; e < ie.entries.size(); ++e) runs.push_back(bucketOfNext());
    }
  }
  AppendBigEndian32(&starts, static_cast<uint32_t>(runs.size()));
  std::string section;
  AppendBigEndian32(&section, static_cast<uint32_t>(index.size()));
  AppendBigEndian32(&section, static_cast<uint32_t>(shortBuckets.size()));
  section += shortBuckets;
  section += starts;
  section += runs;
  return section;
}

// The compound section (described in lexicon/clex_compound.cpp).

bool Storable(const std::string& text, bool mayBeEmpty) {
  return (mayBeEmpty || !text.empty()) && text.size() <= 63 && text.find('\0') == std::string::npos;
}

void AppendString(std::string* out, const std::string& text) {
  *out += text;
  out->push_back('\0');
}

void AppendBlock(std::string* section, uint32_t id, const std::string& contents) {
  AppendBigEndian32(section, id);
  AppendBigEndian32(section, static_cast<uint32_t>(contents.size()));
  *section += contents;
}

// A block of `count` entries (their bytes in `entries`); none for 0.
void AppendCountedBlock(std::string* section, uint32_t id, uint32_t count,
                        const std::string& entries) {
  if (count == 0) return;
  std::string counted;
  AppendBigEndian32(&counted, count);
  AppendBlock(section, id, counted + entries);
}

std::string CompoundSection(const CompoundParts& compounds, std::size_t* partCount) {
  // Every word that stands in a compound by its places or by its flags.
  std::map<std::string, std::pair<uint8_t, std::pair<uint32_t, uint32_t>>> merged;
  for (const auto& [word, places] : compounds.parts) {
    if (places != 0 && WordProblem(word).empty()) merged[word].first |= places;
  }
  for (const CompoundParts::PartFlags& p : compounds.partFlags) {
    if ((p.bare | p.form) == 0 || !WordProblem(p.word).empty()) continue;
    auto& entry = merged[p.word];
    entry.second.first |= p.bare;
    entry.second.second |= p.form;
  }
  std::string section;
  AppendBigEndian32(&section, compounds.rules);
  AppendBigEndian32(&section, std::clamp<uint32_t>(compounds.minLength, 1, 63));
  AppendBigEndian32(&section, compounds.maxParts);
  std::vector<std::pair<std::string, std::string>> patterns;
  for (const auto& p : compounds.patterns) {
    if (Storable(p.first, true) && Storable(p.second, true)) patterns.push_back(p);
  }
  AppendBigEndian32(&section, static_cast<uint32_t>(patterns.size()));
  for (const auto& [end, begin] : patterns) {
    AppendString(&section, end);
    AppendString(&section, begin);
  }
  AppendBigEndian32(&section, static_cast<uint32_t>(merged.size()));
  // The parts' flags: each distinct pair of masks once, numbered from 1,
  // and each part's number of its pair (0 for none).
  std::map<std::pair<uint32_t, uint32_t>, uint32_t> combos;
  std::string numbers;
  for (const auto& [word, entry] : merged) {
    section.push_back(static_cast<char>(entry.first));
    AppendString(&section, word);
    uint32_t number = 0;
    if ((entry.second.first | entry.second.second) != 0 && combos.size() < 0xFFFF) {
      number = combos.emplace(entry.second, static_cast<uint32_t>(combos.size()) + 1).first->second;
    }
    numbers.push_back(static_cast<char>(number >> 8));
    numbers.push_back(static_cast<char>(number & 0xFF));
  }
  if (!combos.empty()) {
    std::vector<std::pair<uint32_t, uint32_t>> byNumber(combos.size());
    for (const auto& [masks, number] : combos) byNumber[number - 1] = masks;
    std::string block;
    AppendBigEndian32(&block, static_cast<uint32_t>(byNumber.size()));
    for (const auto& [bare, form] : byNumber) {
      AppendBigEndian32(&block, bare);
      AppendBigEndian32(&block, form);
    }
    block += numbers;
    AppendBlock(&section, kClexCompoundPartFlagsBlock, block);
  }
  std::string block;
  uint32_t count = 0;
  for (const CompoundParts::FlaggedPattern& p : compounds.flaggedPatterns) {
    if (!Storable(p.end, true) || !Storable(p.begin, true) || p.endFlag > kClexCompoundFlagBits ||
        p.beginFlag > kClexCompoundFlagBits) {
      continue;
    }
    AppendString(&block, p.end);
    AppendString(&block, p.begin);
    block.push_back(static_cast<char>(p.endFlag));
    block.push_back(static_cast<char>(p.beginFlag));
    ++count;
  }
  AppendCountedBlock(&section, kClexCompoundFlaggedPatternsBlock, count, block);
  block.clear();
  count = 0;
  for (const auto& rule : compounds.compoundRules) {
    if (rule.empty() || rule.size() > kClexMaxCompoundRuleItems) continue;
    bool sound = true;
    for (const auto& [flag, mark] : rule) {
      sound = sound && flag >= 1 && flag <= kClexCompoundFlagBits &&
              (mark == 0 || mark == '*' || mark == '?');
    }
    if (!sound) continue;
    block.push_back(static_cast<char>(rule.size()));
    for (const auto& [flag, mark] : rule) {
      block.push_back(static_cast<char>(flag));
      block.push_back(mark);
    }
    ++count;
  }
  AppendCountedBlock(&section, kClexCompoundRulesBlock, count, block);
  block.clear();
  count = 0;
  for (const auto& [from, to] : compounds.replacements) {
    if (!Storable(from, false) || !Storable(to, true)) continue;
    AppendString(&block, from);
    AppendString(&block, to);
    ++count;
  }
  AppendCountedBlock(&section, kClexCompoundReplacementsBlock, count, block);
  std::vector<std::string> pairs;
  for (const std::string& w : compounds.wordPairs) {
    if (Storable(w, false)) pairs.push_back(w);
  }
  std::sort(pairs.begin(), pairs.end());
  pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
  block.clear();
  for (const std::string& w : pairs) AppendString(&block, w);
  AppendCountedBlock(&section, kClexCompoundWordPairsBlock, static_cast<uint32_t>(pairs.size()),
                     block);
  *partCount = merged.size();
  return section;
}

}  // namespace

bool ParseLanguage(const std::string& text, uint16_t* language) {
  auto isLetter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  if (text.size() != 2 || !isLetter(text[0]) || !isLetter(text[1])) return false;
  *language =
      static_cast<uint16_t>((static_cast<uint8_t>(text[0]) << 8) | static_cast<uint8_t>(text[1]));
  return true;
}

bool CompileClex(std::vector<std::string> words, const CompileOptions& options,
                 CompileResult* result, std::string* error) {
  *result = CompileResult{};
  std::size_t given = words.size();
  std::erase_if(words, [](const std::string& w) { return !WordProblem(w).empty(); });
  result->skipped = given - words.size();
  // std::string orders by unsigned bytes, the order of the file.
  std::sort(words.begin(), words.end());
  std::size_t beforeUnique = words.size();
  words.erase(std::unique(words.begin(), words.end()), words.end());
  result->duplicates = beforeUnique - words.size();
  result->words = words.size();

  std::vector<IndexEntry> index = GroupWords(words);
  if (index.size() > clex_limits::kMaxSegments) {
    *error = "the words need " + std::to_string(index.size()) +
             " index entries; a lexicon holds at most 65535";
    return false;
  }
  for (const IndexEntry& ie : index) {
    if (ie.entries.empty()) {
      ++result->shortWords;
    } else {
      ++result->segments;
    }
  }

  SuffixTables tables = options.tables;
  if (options.chooseSuffixes) {
    std::vector<const Entry*> entries;
    for (const IndexEntry& ie : index) {
      for (const Entry& entry : ie.entries) entries.push_back(&entry);
    }
    tables = ChooseSuffixes(entries);
  }
  if (!CheckTables(tables, error)) return false;

  std::string data;
  std::string indexBytes;
  Encoder encoder(tables);
  EncodeAll(index, &encoder, &data, &indexBytes);
  if (options.chooseSuffixes) {
    // A string whose every use went to a longer or cheaper one is dropped.
    SuffixTables used{KeepUsed(tables.simple, encoder.simpleUses),
                      KeepUsed(tables.extended, encoder.extendedUses)};
    if (used.simple.size() != tables.simple.size() ||
        used.extended.size() != tables.extended.size()) {
      tables = used;
      Encoder again(tables);
      EncodeAll(index, &again, &data, &indexBytes);
    }
  }

  std::string& out = result->bytes;
  AppendBigEndian32(&out, clex_limits::kMagic);
  std::string value;
  AppendBigEndian32(&value, options.language);
  AppendSection(&out, 1, value);
  value.clear();
  AppendBigEndian32(&value, 1);  // one byte per character
  AppendSection(&out, 2, value);
  std::string suffixes;
  std::string simple = TableBytes(tables.simple);
  std::string extended = TableBytes(tables.extended);
  AppendBigEndian32(&suffixes, static_cast<uint32_t>(simple.size()));
  suffixes.append(simple);
  AppendBigEndian32(&suffixes, static_cast<uint32_t>(extended.size()));
  suffixes.append(extended);
  AppendSection(&out, 3, suffixes);
  AppendSection(&out, 4, indexBytes);
  AppendSection(&out, 5, data);
  if (options.usage != nullptr) {
    std::string usage = UsageSection(index, words, *options.usage, &result->listedWords);
    result->usageBytes = usage.size() + 8;
    AppendSection(&out, kFrequencySectionId, usage);
  }
  if (options.compounds != nullptr) {
    std::string compounds = CompoundSection(*options.compounds, &result->compoundParts);
    result->compoundBytes = compounds.size() + 8;
    AppendSection(&out, kClexCompoundSectionId, compounds);
  }
  result->tables = tables;
  return true;
}

}  // namespace lexc
