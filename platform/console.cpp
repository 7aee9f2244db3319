// The text console on standard input and output: the dialog's prompts, typed
// numbers and lines, and a clean end when input runs out or Ctrl-C is pressed.
#include <signal.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/input.h"
#include "platform/platform_local.h"

namespace console {

std::FILE* in = stdin;
std::FILE* out = stdout;
void (*endOfInputHook)() = nullptr;

namespace {

void OnInterrupt(int) { keyboard::interrupted = 1; }

bool IsBlank(int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// Nothing more will be typed: leave the prompt's line and end as the user
// asked. A test that runs out of typed answers fails here instead.
[[noreturn]] void EndOfInput() {
  std::fputc('\n', out);
  std::fflush(out);
  if (endOfInputHook != nullptr) endOfInputHook();
  std::exit(0);
}

// One typed character; the end of input (or an interrupted read) ends the program.
int Next() {
  std::fflush(out);
  const int c = std::getc(in);
  if (c == EOF || keyboard::interrupted) EndOfInput();
  return c;
}

// Like Next, but the end of input is reported rather than acted on.
int NextOrEof() {
  const int c = std::getc(in);
  return keyboard::interrupted ? EOF : c;
}

}  // namespace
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

void WriteText(std::string_view text) { std::fwrite(text.data(), 1, text.size(), out); }

void WriteLine(std::string_view text) {
  WriteText(text);
  std::fputc('\n', out);
}

std::int32_t ReadNumber() {
  int c = Next();
  while (IsBlank(c) || c == '\n') c = Next();
  const bool negative = c == '-';
  if (c == '+' || c == '-') c = NextOrEof();
  std::int64_t value = 0;
  int digits = 0;
  for (; c >= '0' && c <= '9'; c = NextOrEof(), ++digits)
    if (value <= INT32_MAX + 1LL) value = value * 10 + (c - '0');
  // The number must end at a blank or the line's end: "12 more" is 12, "12x" is no number.
  const bool ended = c == EOF || c == '\n' || IsBlank(c);
  if (c != EOF) std::ungetc(c, in);
  if (negative) value = -value;
  if (digits == 0 || !ended || value > INT32_MAX || value < INT32_MIN) return kNotANumber;
  return static_cast<std::int32_t>(value);
}

void SkipLine() {
  for (int c = NextOrEof(); c != EOF && c != '\n'; c = NextOrEof()) {
  }
}

std::string ReadLine() {
  std::string line;
  int c = Next();
  for (; c != EOF && c != '\n'; c = NextOrEof()) line += static_cast<char>(c);
  return line;
}
