/*
 * Reads the benchmark's text and cuts it up for the checkers. A path ending in .gz is decompressed
 * by running gzip without a shell and reading its output through a pipe. TextWords turns UTF-8
 * lines into code page 1252 words, ToCp1252 converts a whole text byte by byte with '?' for what
 * has no equivalent, and CutIntoBlocks splits a text at white space into bounded blocks.
 */
#include "bench/bench_text.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string_view>

#include "engine/char_class.h"
#include "tools/lexc/word_list.h"

namespace bench {

std::string BenchTextPath() {
  const char* fromEnv = std::getenv("TIRVAK_BENCH_TEXT");
  return fromEnv != nullptr && *fromEnv != '\0' ? fromEnv : "/usr/share/doc/jargon-text/jargon.txt.gz";
}

namespace {

// The output of `gzip -dc path`, run without a shell so that no byte of the
// path can change the command.
std::string Gunzip(const std::string& path) {
  int fds[2];
  if (pipe(fds) != 0) return "";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  std::string file = path;
  char gzip[] = "gzip";
  char flags[] = "-dc";
  char* argv[] = {gzip, flags, file.data(), nullptr};
  pid_t pid = -1;
  int spawned = posix_spawnp(&pid, "gzip", &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent closes its write end so that read sees end of file once gzip exits; left open, the
  // loop below would wait forever.
  close(fds[1]);
  std::string text;
  if (spawned == 0) {
    char buffer[65536];
    ssize_t got;
    while ((got = read(fds[0], buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(got));
    int status = 0;
    waitpid(pid, &status, 0);
    // A failed or killed gzip discards any partial output, so the caller gets "" just as for an
    // unreadable file.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) text.clear();
  }
  close(fds[0]);
  return text;
}

}  // namespace

std::string ReadText(const std::string& path) {
  if (path.size() > 3 && path.compare(path.size() - 3, 3, ".gz") == 0) return Gunzip(path);
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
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
        // Apostrophes can only trail, since one is taken only after a letter: "dogs'" becomes
        // "dogs", and a lone apostrophe adds no word.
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
    // Steps past the newline; at the text's end, end equals size, so start passes it and the loop
    // stops.
    start = end + 1;
  }
  return words;
}

std::string ToCp1252(const std::string& utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x80) {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    // Counts the continuation bytes that the lead byte announces; a stray continuation byte (0x80
    // to 0xBF) gives 0 and becomes '?'.
    std::size_t extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    // Keeps the lead byte's payload bits: for "é" (C3 A9), 0xC3 & 0x1F is 0x03, and then (0x03 <<
    // 6) | 0x29 is 0xE9, which is copied as is.
    uint32_t code = c & (0x3F >> extra);
    std::size_t j = 1;
    for (; j <= extra && i + j < utf8.size(); ++j) {
      unsigned char d = static_cast<unsigned char>(utf8[i + j]);
      if ((d & 0xC0) != 0x80) break;
      code = (code << 6) | (d & 0x3F);
    }
    bool whole = extra > 0 && j == extra + 1;
    if (whole && code >= 0xA0 && code <= 0xFF) {
      out += static_cast<char>(code);
    } else if (whole && code == 0x2019) {
      out += '\x92';
    } else {
      out += '?';
    }
    // A malformed sequence advances by one byte only, so its next byte is read again as a possible
    // start.
    i += whole ? j : 1;
  }
  return out;
}

std::vector<std::string> CutIntoBlocks(const std::string& text, std::size_t blockSize) {
  std::vector<std::string> blocks;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t n = std::min(blockSize, text.size() - at);
    // The last block needs no cut; it simply ends at the text's end.
    if (at + n < text.size()) {
      std::size_t cut = n;
      while (cut > 0 && !IsSpace(static_cast<unsigned char>(text[at + cut - 1]))) --cut;
      // With no white space in the block, it keeps its full size and a long word is split between
      // blocks.
      if (cut > 0) n = cut;
    }
    blocks.push_back(text.substr(at, n));
    at += n;
  }
  return blocks;
}

}  // namespace bench
