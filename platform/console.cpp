// The console's reading rules, shared by every console backend: numbers, lines
// and the rest of a line, taken from the backend's typed characters.
#include "platform/input.h"
#include "platform/platform_local.h"

namespace {

bool IsBlank(int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// One typed character; the end of input (or an interrupted read) ends the program.
int Next() {
  const int c = console::Get();
  if (c == console::kEndOfInput) console::EndOfInput();
  return c;
}

}  // namespace

namespace console {
std::string endOfInputLine;
}  // namespace console

void SetEndOfInputLine(std::string_view line) { console::endOfInputLine = line; }

void WriteLine(std::string_view text) {
  WriteText(text);
  WriteText("\n");
}

std::int32_t ReadNumber() {
  using console::kEndOfInput;
  int c = Next();
  while (IsBlank(c) || c == '\n') c = Next();
  const bool negative = c == '-';
  if (c == '+' || c == '-') c = console::Get();
  std::int64_t value = 0;
  int digits = 0;
  for (; c >= '0' && c <= '9'; c = console::Get(), ++digits)
    if (value <= INT32_MAX + 1LL) value = value * 10 + (c - '0');
  // The number must end at a blank or the line's end: "12 more" is 12, "12x" is no number.
  const bool ended = c == kEndOfInput || c == '\n' || IsBlank(c);
  if (c != kEndOfInput) console::Unget(c);
  if (negative) value = -value;
  if (digits == 0 || !ended || value > INT32_MAX || value < INT32_MIN) return kNotANumber;
  return static_cast<std::int32_t>(value);
}

void SkipLine() {
  for (int c = console::Get(); c != console::kEndOfInput && c != '\n'; c = console::Get()) {
  }
}

std::string ReadLine() {
  std::string line;
  for (int c = Next(); c != console::kEndOfInput && c != '\n'; c = console::Get()) line += static_cast<char>(c);
  return line;
}
