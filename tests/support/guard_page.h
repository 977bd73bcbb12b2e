// A readable page followed by one that cannot be read, for tests that place
// bytes right before the unreadable page: a read past them crashes.
#pragma once

class GuardedPage {
 public:
  GuardedPage();
  ~GuardedPage();
  GuardedPage(const GuardedPage&) = delete;
  GuardedPage& operator=(const GuardedPage&) = delete;

  // Whether the two pages were made and the second made unreadable.
  bool ready() const { return end_ != nullptr; }
  // The first byte that cannot be read.
  char* end() const { return end_; }

 private:
  void* pages_ = nullptr;
  long pageSize_ = 0;
  char* end_ = nullptr;
};
