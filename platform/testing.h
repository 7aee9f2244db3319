// Hooks for tests that drive the headless platform: typed keys, the console's
// files, the end of input, a bound on how long a scripted run may poll, and
// the way files are replaced. Only tests and the platform's own files include this.
#pragma once

#include <cstdint>
#include <cstdio>

// Queues key codes as if typed into the window.
void QueueKey(std::uint8_t code);
// Queues a function or cursor key: 0, then its scan code.
void QueueExtendedKey(std::uint8_t scanCode);
// Asks the keyboard to end the program, as closing the window does.
void QueueQuit();
// Forgets the queued keys and a request to end, as leaving graphics mode does.
void ForgetKeys();
// Points the console at other files (the dialog's answers, its output).
void SetConsoleFiles(std::FILE* in, std::FILE* out);
// Called when the console's input runs out, after the line end is written; it
// must not return. nullptr: end the program with exit code 0, as the program does.
void SetEndOfInputHook(void (*hook)());
// After this many more keyboard polls the keyboard answers Esc; a negative
// number: never.
void QuitAfterPolls(long polls);
// Called at every keyboard poll in graphics mode (nullptr: none), so a test can
// look at the screen while a modal page waits for a key.
void SetPollObserver(void (*observer)());
// Keyboard polls made in graphics mode so far.
long PollCount();
// Makes every atomic write go through a named temporary file, as on a file
// system without unnamed files (files.h); false goes back to the usual way.
void ForceNamedTemporaryFiles(bool on);
