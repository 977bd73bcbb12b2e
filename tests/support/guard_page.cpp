/*
 * Maps two anonymous pages and makes the second inaccessible, so end() points at the first byte
 * whose access faults; the destructor unmaps both.
 */
#include "tests/support/guard_page.h"

#include <sys/mman.h>
#include <unistd.h>

GuardedPage::GuardedPage() {
  pageSize_ = sysconf(_SC_PAGESIZE);
  void* pages = mmap(nullptr, 2 * pageSize_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (pages == MAP_FAILED) return;
  pages_ = pages;
  char* guard = static_cast<char*>(pages) + pageSize_;
  if (mprotect(guard, pageSize_, PROT_NONE) == 0) end_ = guard;
}

GuardedPage::~GuardedPage() {
  if (pages_ != nullptr) munmap(pages_, 2 * pageSize_);
}
