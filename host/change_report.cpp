#include "host/change_report.h"

#include <cstring>

#include "host/callback.h"
#include "host/checked_text.h"
#include "host/host_state.h"

bool confirmMatch(const unsigned char* old, const unsigned char* neu, int32_t oldLeft, int32_t newLeft) {
  // Two more bytes must agree, except near the end of two texts of the same
  // length: with one byte left on both sides the first byte suffices.
  const int32_t wanted = oldLeft == newLeft && oldLeft < 3 ? oldLeft - 1 : 2;
  for (int32_t i = 1; i <= wanted; ++i) {
    if (i >= oldLeft || i >= newLeft || old[i] != neu[i]) return false;
  }
  return true;
}

Resync findResync(const unsigned char* old, const unsigned char* neu, int32_t oldLeft, int32_t newLeft) {
  const int32_t m = oldLeft;
  const int32_t k = newLeft;
  for (int32_t r = 0; r < m || r < k; ++r) {
    for (int32_t j = 0; j <= r; ++j) {
      // r new bytes take the place of j old ones...
      if (j < m && r < k && old[j] == neu[r] && confirmMatch(old + j, neu + r, m - j, k - r)) {
        return Resync{j, r};
      }
      // ...or r old bytes give way to j new ones.
      if (r < m && j < k && old[r] == neu[j] && confirmMatch(old + r, neu + j, m - r, k - j)) {
        return Resync{r, j};
      }
    }
  }
  return Resync{m, k};
}

namespace {

void Report(const HostCall& host, const char* procedure, int32_t start, int32_t oldSpan,
            const unsigned char* newText, int32_t newSpan) {
  g_host.replaceStart = start;
  g_host.replaceEnd = start + oldSpan;
  // A changed range is never longer than a sentence, so it is kept whole.
  std::memcpy(g_host.replaceText, newText, static_cast<std::size_t>(newSpan));
  g_host.replaceText[newSpan] = '\0';
  g_host.replaceTextLength = newSpan;
  g_host.inReplaceProcedure = true;
  host.callProcedure(procedure);
  g_host.inReplaceProcedure = false;
}

}  // namespace

void reportChanges(const HostCall& host, const CheckedText& text, const char* newSentence,
                   int32_t newLength) {
  if (g_host.replaceHandlerName[0] == '\0') return;
  // The procedure may set another one meanwhile; this sentence's changes all
  // go to the one that was set when they were found.
  char procedure[host_limits::kNameBufferSize];
  std::memcpy(procedure, g_host.replaceHandlerName, sizeof procedure);
  procedure[sizeof procedure - 1] = '\0';

  const unsigned char* old = text.textBytes + text.sentenceStart;
  const auto* neu = reinterpret_cast<const unsigned char*>(newSentence);
  int32_t start = text.sentenceStart;
  int32_t o = 0, w = 0;
  int32_t m = text.sentenceLength, k = newLength;
  while (m > 0 && k > 0) {
    if (old[o] == neu[w]) {
      ++o, ++w, ++start;
      --m, --k;
      continue;
    }
    const Resync resync = findResync(old + o, neu + w, m, k);
    Report(host, procedure, start, resync.dOld, neu + w, resync.dNew);
    start += resync.dNew;
    o += resync.dOld, m -= resync.dOld;
    w += resync.dNew, k -= resync.dNew;
  }
  if (m > 0 || k > 0) Report(host, procedure, start, m, neu + w, k);
}
