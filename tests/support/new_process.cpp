#include "support/new_process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <limits>
#include <stdexcept>
#include <string>

namespace {

std::atomic<int> renamesLeft = std::numeric_limits<int>::max();

}  // namespace

// Takes the place of the C library's, in a program that uses this file.
extern "C" int rename(const char* from, const char* to) noexcept {
  if (renamesLeft-- <= 0) std::raise(SIGKILL);
  return ::renameat(AT_FDCWD, from, AT_FDCWD, to);
}

namespace Testing {

rlim_t AddressSpace() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("VmSize:")) return std::stoull(line.substr(7)) << 10;
  }
  throw std::runtime_error("No VmSize.");
}

bool InNewProcess(const std::function<void()>& work) {
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    try {
      work();
    } catch (const std::exception& error) {
      ADD_FAILURE() << error.what();
    }
    std::fflush(nullptr);
    ::_exit(testing::Test::HasFailure());
  }
  int status = -1;
  ::waitpid(child, &status, 0);
  if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return false;
  EXPECT_EQ(status, 0) << "The forked process failed.";
  return true;
}

void KillBeforeRename(int renamesAllowed) { renamesLeft = renamesAllowed; }

ProcessLimit::ProcessLimit(int resource, rlim_t limit) : _resource(resource) {
  std::signal(SIGXFSZ, SIG_IGN);
  ::getrlimit(_resource, &_previous);
  const rlimit lowered{limit, _previous.rlim_max};
  EXPECT_EQ(::setrlimit(_resource, &lowered), 0);
}

ProcessLimit::~ProcessLimit() { ::setrlimit(_resource, &_previous); }

}  // namespace Testing
