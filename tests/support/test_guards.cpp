// Guards every unit test against passing by accident: a test whose scripted
// answers run out fails instead of ending the process with exit code 0, and
// no test can fill the disk with captured output.
#include <sys/resource.h>

#include <stdexcept>

#include "platform/testing.h"

namespace {

[[noreturn]] void RanOutOfTypedAnswers() {
  throw std::runtime_error("the console's input ran out: the test typed too few answers");
}

// Far more than any test writes; a test that writes without end is stopped
// with SIGXFSZ, which fails it.
constexpr rlim_t kLargestFile = rlim_t{256} << 20;

bool Install() {
  SetEndOfInputHook(RanOutOfTypedAnswers);
  rlimit limit{};
  if (getrlimit(RLIMIT_FSIZE, &limit) == 0 && (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur > kLargestFile)) {
    limit.rlim_cur = kLargestFile;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  return true;
}

const bool installed = Install();

}  // namespace
