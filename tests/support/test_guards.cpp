// Guards every unit test against passing by accident: a test whose scripted
// answers run out fails instead of ending the process with exit code 0, no
// test can fill the disk with captured output, and every test starts from the
// program-wide state a fresh process has, whatever the tests before it in the
// same process changed, so that the tests pass in any order, also all in one.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "control/run_driver.h"
#include "core/globals.h"
#include "core/kernels.h"
#include "platform/testing.h"
#include "platform/video.h"

namespace {

[[noreturn]] void RanOutOfTypedAnswers() {
  throw std::runtime_error("the console's input ran out: the test typed too few answers");
}

// Far more than any test writes; a test that writes without end is stopped
// with SIGXFSZ, which fails it.
constexpr rlim_t kLargestFile = rlim_t{256} << 20;

// The settings the program reads from its environment.
constexpr const char* kSettings[] = {"VANTREL_ADAPTER", "VANTREL_SEED", "VANTREL_TPS",
                                     "VANTREL_CPU",     "VANTREL_SAVE", "VANTREL_PANEL"};

// Before each test: the program-wide state as the process started with it.
class FreshState : public ::testing::EmptyTestEventListener {
 public:
  FreshState() : level_(ChosenKernelLevel()) {
    char here[4096];
    if (getcwd(here, sizeof here) != nullptr) directory_ = here;
  }

  void OnTestStart(const ::testing::TestInfo& /*test*/) override {
    if (!directory_.empty() && chdir(directory_.c_str()) != 0) std::perror(directory_.c_str());
    // No settings, as a test expects unless it sets one; the kernels at the
    // level the process was started at.
    for (const char* name : kSettings) unsetenv(name);
    std::string message;
    ReadSettings(message);
    UseKernelLevel(level_);
    CloseGraph();
    SelectAdapter(adapterSetting);
    ForgetKeys();
    QuitAfterPolls(-1);
    SetPollObserver(nullptr);
    SetConsoleFiles(stdin, stdout);
    SetEndOfInputHook(RanOutOfTypedAnswers);
    ForceNamedTemporaryFiles(false);
  }

 private:
  KernelLevel level_;
  std::string directory_;
};

bool Install() {
  SetEndOfInputHook(RanOutOfTypedAnswers);
  rlimit limit{};
  if (getrlimit(RLIMIT_FSIZE, &limit) == 0 && (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur > kLargestFile)) {
    limit.rlim_cur = kLargestFile;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshState);
  return true;
}

const bool installed = Install();

}  // namespace
