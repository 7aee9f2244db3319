// The terminal console: the dialog on standard input and output, and a clean
// end when input runs out or Ctrl-C is pressed.
#include <signal.h>
#include <stdio_ext.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/input.h"
#include "platform/platform_local.h"

namespace console {

std::FILE* in = stdin;
std::FILE* out = stdout;
void (*endOfInputHook)() = nullptr;

namespace {
void OnInterrupt(int) { keyboard::interrupted = 1; }

// Input that cannot be read (standard input is a directory, the disk failed)
// is no answer and no end of input either: say so and stop.
[[noreturn]] void ReadFailed(int error) {
  std::fputc('\n', out);
  std::fflush(out);
  std::fprintf(stderr, "vantrel: cannot read standard input: %s\n", std::strerror(error));
  std::exit(1);
}
}  // namespace

int Get() {
  std::fflush(out);
  errno = 0;
  const int c = std::getc(in);
  if (keyboard::interrupted) return kEndOfInput;
  if (c == EOF && std::ferror(in)) ReadFailed(errno != 0 ? errno : EIO);
  return c == EOF ? kEndOfInput : c;
}

void Unget(int c) { std::ungetc(c, in); }

// Nothing more will be typed: leave the prompt's line (and the line of the
// world that ran) and end as the user asked. A test that runs out of typed
// answers fails here instead.
void EndOfInput() {
  std::fputc('\n', out);
  if (!endOfInputLine.empty()) std::fprintf(out, "%s\n", endOfInputLine.c_str());
  std::fflush(out);
  if (endOfInputHook != nullptr) endOfInputHook();
  std::exit(0);
}

}  // namespace console

using namespace console;

void InitConsole() {
  // No SA_RESTART: a blocked read must return so that Ctrl-C ends the dialog.
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

void ClrScr() {
  if (isatty(fileno(out))) std::fputs("\x1b[H\x1b[2J", out);
  std::fflush(out);
}

void DropTypedAhead() {
  if (!isatty(fileno(in))) return;  // a script's answers are meant for the questions
  __fpurge(in);
  tcflush(fileno(in), TCIFLUSH);
}

void WriteText(std::string_view text) { std::fwrite(text.data(), 1, text.size(), out); }
