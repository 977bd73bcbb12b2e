#include "platform/process_heap.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace {

constexpr std::size_t kLargePage = std::size_t{2} << 20;
// The heap grows by this much beyond each request: the whole heap of a
// check, lexicons, their tables and the recent checks, fits in the first
// growth.
constexpr std::size_t kGrowth = std::size_t{8} << 20;

// The block that fills the heap up to a large-page boundary, kept for good;
// volatile, so that its allocation is not left out as unused.
void* volatile heapFiller = nullptr;

}  // namespace

void PlatformTuneProcessHeap() {
  // A text goes to the plug-in in batches whose copies are made and freed
  // again; memory handed back to the system at once would come back page by
  // page.
  mallopt(M_TRIM_THRESHOLD, static_cast<int>(2 * kGrowth));
  // A lexicon's data and the memory of recent checks are blocks of several
  // hundred KB: from the heap, they share its large pages instead of having
  // mappings of their own.
  mallopt(M_MMAP_THRESHOLD, static_cast<int>(4 * kGrowth));
  mallopt(M_TOP_PAD, static_cast<int>(kGrowth));
  // The heap is set up first: its first block brings its own tables.
  heapFiller = std::malloc(1);
  std::free(heapFiller);
  // A block kept for good fills the heap from the start of its free top up
  // to a large-page boundary, and makes it grow: what comes after the block
  // lies in the new part, whose pages nothing has touched yet (the heap
  // writes only the header of its free top, just before the boundary), so
  // that the system can give them as large pages from the first fault. The
  // block's own pages are never touched.
  auto* brk = static_cast<char*>(sbrk(0));
  if (brk == reinterpret_cast<char*>(-1)) return;
  const std::size_t top = mallinfo2().keepcost;  // the free top's size
  const auto topStart = reinterpret_cast<std::uintptr_t>(brk) - top;
  constexpr std::size_t kHeaders = 64;  // the block's header and the top's, and rounding
  const auto boundary = (topStart + top + kHeaders + kLargePage - 1) & ~(kLargePage - 1);
  heapFiller = std::malloc(boundary - topStart - kHeaders);
  auto* grown = static_cast<char*>(sbrk(0));
  if (heapFiller == nullptr || grown == reinterpret_cast<char*>(-1)) return;
  const auto end = reinterpret_cast<std::uintptr_t>(grown) & ~(kLargePage - 1);
  if (end > boundary) madvise(reinterpret_cast<void*>(boundary), end - boundary, MADV_HUGEPAGE);
}
