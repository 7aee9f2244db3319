// Hooks for tests and tools that drive the headless platform: typed keys, the
// console's files, and a bound on how long a scripted run may poll.
#pragma once

#include <cstdint>
#include <cstdio>

// Queues key codes as if typed into the window.
void QueueKey(std::uint8_t code);
// Queues a function or cursor key: 0, then its scan code.
void QueueExtendedKey(std::uint8_t scanCode);
// Points the console at other files (the dialog's answers, its output).
void SetConsoleFiles(std::FILE* in, std::FILE* out);
// Headless only: after this many keyboard polls the keyboard answers Esc.
void QuitAfterPolls(long polls);
// Headless only: called at every keyboard poll in graphics mode (nullptr: none),
// so a test can look at the screen while a modal page waits for a key.
void SetPollObserver(void (*observer)());
// Headless only: keyboard polls made in graphics mode so far.
long PollCount();
// The visual page (0 or 1) and a page's pixels, for checking what is shown.
std::int16_t VisualPage();
const std::uint8_t* PagePixels(int page);
