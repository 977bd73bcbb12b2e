// A model of whole-text checking, for tests that compare the plug-in with
// it: the same session set-up, lexicons and decisions, but made directly on
// the engine's blocks with the text kept as two plain strings (what is done
// and what is left), each sentence appended to the done part when it is
// finished. No movable memory, no host, no change report.
#pragma once

#include <cstdint>
#include <string>

#include "block_fixture.h"
#include "engine/limits.h"

namespace tirvak_test {

class TextModel {
 public:
  // A session set up as the plug-in's, with the compressed lexicon at path
  // behind the temporary lexicon.
  explicit TextModel(const std::string& lexiconPath);
  ~TextModel();
  TextModel(const TextModel&) = delete;
  TextModel& operator=(const TextModel&) = delete;

  void Open(const std::string& text);
  BlockScript::Report Check();
  int32_t Replace(const std::string& word, bool all);
  int32_t Ignore(bool all);
  int32_t Delete();
  int32_t SetSentence(const std::string& sentence);
  // The open sentence; "" when none is open.
  std::string Sentence() const;
  std::string Close();
  void ClearIgnores();

 private:
  bool OpenNextSentence();
  bool AutoChangeLoops(uint32_t cursor, const std::string& word, const std::string& replacement);
  uint32_t SentenceLength() const;

  int16_t session_ = -1;
  int16_t tempLex_ = -1;
  std::string done_;
  std::string text_;
  std::size_t readPos_ = 0;
  int16_t block_ = -1;
  char sentence_[talv_limits::kSentenceBufferSize] = {};
  // The words auto-changed at one place since the script last acted.
  uint32_t trailCursor_ = 0;
  std::vector<std::string> trail_;
};

}  // namespace tirvak_test
