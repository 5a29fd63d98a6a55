#pragma once

#include <sys/resource.h>

#include <functional>

// Defined in a build with a sanitizer, which reserves more address space than a cap on it leaves.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TIDEWELL_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define TIDEWELL_SANITIZED 1
#endif
#endif

namespace Testing {

// Runs the work in a forked process, whose failures fail the test. The caller must have no other
// threads. Returns false when the process was ended by KillBeforeRename.
bool InNewProcess(const std::function<void()>& work);

// Lets that many more files be renamed into place, and kills the process at the next one.
void KillBeforeRename(int renamesAllowed);

// The address space that the process has now, from the kernel's own accounting.
rlim_t AddressSpace();

// Lowers one of the process's limits while it exists. With RLIMIT_FSIZE writes fail beyond that
// size, as they do on a full disk.
class ProcessLimit {
 public:
  ProcessLimit(int resource, rlim_t limit);
  ProcessLimit(const ProcessLimit&) = delete;
  ProcessLimit& operator=(const ProcessLimit&) = delete;
  ~ProcessLimit();

 private:
  int _resource;
  rlimit _previous{};
};

}  // namespace Testing
