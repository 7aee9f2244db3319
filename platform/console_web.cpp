// The web console: the dialog in the page's text area (web/console.js). A read
// with nothing typed waits for the next line, handing the browser its turn;
// the page's input never ends.
#include <emscripten.h>

#include <cstdlib>

#include "platform/input.h"
#include "platform/platform_local.h"

EM_JS(void, PageConsoleWrite, (const char* text, int bytes), {
  Module.page.consoleWrite(UTF8ToString(text, bytes));
});
EM_JS(void, PageConsoleClear, (), { Module.page.consoleClear(); });
EM_ASYNC_JS(int, PageNextChar, (), { return await Module.page.nextChar(); });
EM_JS(void, PageDropTypedInput, (), { Module.page.dropTypedInput(); });

namespace console {
namespace {
int pushedBack = kEndOfInput;
}  // namespace

int Get() {
  if (pushedBack != kEndOfInput) {
    const int c = pushedBack;
    pushedBack = kEndOfInput;
    return c;
  }
  return PageNextChar();
}

void Unget(int c) { pushedBack = c; }

// Never reached: the page always waits for more.
void EndOfInput() { std::exit(0); }

}  // namespace console

void InitConsole() {}

void ClrScr() { PageConsoleClear(); }

void DropTypedAhead() {
  console::pushedBack = console::kEndOfInput;
  PageDropTypedInput();
}

void WriteText(std::string_view text) { PageConsoleWrite(text.data(), static_cast<int>(text.size())); }
