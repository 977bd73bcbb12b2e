#include "bench/bench_text.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engine/char_class.h"
#include "tools/lexc/word_list.h"

namespace bench {

std::string BenchTextPath() {
  const char* fromEnv = std::getenv("TIRVAK_BENCH_TEXT");
  return fromEnv != nullptr && *fromEnv != '\0' ? fromEnv : "/usr/share/doc/jargon-text/jargon.txt.gz";
}

std::string ReadText(const std::string& path) {
  std::string command = path.size() > 3 && path.compare(path.size() - 3, 3, ".gz") == 0
                            ? "gzip -dc '" + path + "'"
                            : "cat '" + path + "'";
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return "";
  std::string text;
  char buffer[65536];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, got);
  pclose(pipe);
  return text;
}

std::vector<std::string> TextWords(const std::string& utf8) {
  std::vector<std::string> words;
  std::size_t start = 0;
  while (start < utf8.size()) {
    std::size_t end = utf8.find('\n', start);
    if (end == std::string::npos) end = utf8.size();
    std::string line;
    std::string reason;
    if (lexc::Utf8ToCp1252(std::string_view(utf8).substr(start, end - start), &line, &reason)) {
      std::string word;
      auto flush = [&] {
        while (!word.empty() && IsApostrophe(static_cast<unsigned char>(word.back())))
          word.pop_back();
        if (!word.empty()) words.push_back(word.substr(0, 63));
        word.clear();
      };
      for (char ch : line) {
        auto c = static_cast<unsigned char>(ch);
        if (IsLetter(c) || (IsApostrophe(c) && !word.empty())) {
          word.push_back(IsApostrophe(c) ? '\'' : ch);
        } else {
          flush();
        }
      }
      flush();
    }
    start = end + 1;
  }
  return words;
}

}  // namespace bench
