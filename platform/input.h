// The text console the dialog runs on, and the keyboard the world polls. Keys
// arrive as PC key codes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Program start: makes the terminal ready and routes Ctrl-C to an orderly end.
void InitConsole();
// Dialog and display set-up: clears the terminal and homes the cursor; writes
// nothing when output is no terminal.
void ClrScr();
// Dialog: text at the cursor, no line end; shown before the next read.
void WriteText(std::string_view text);
// Dialog: text, then a line end.
void WriteLine(std::string_view text);
// ReadNumber's answer for input that is no whole number or lies beyond 32 bits;
// it is outside every range the dialog accepts.
constexpr std::int32_t kNotANumber = INT32_MIN;
// Dialog: skips blanks and line ends, then reads an optionally signed decimal
// number. The end of input (or Ctrl-C) ends the program with exit code 0.
std::int32_t ReadNumber();
// Dialog: drops the rest of the typed line, its end included.
void SkipLine();
// Dialog: the typed line without its end; the whole line is consumed.
std::string ReadLine();
// Run driver, before the dialog asks again after a world: drops whatever was
// typed into the terminal while the world ran, so it cannot answer a question
// nobody had asked yet. Input that is no terminal is left as it is.
void DropTypedAhead();
// Run driver, before the dialog is asked again after a world has run: the line
// the console leaves last when input ends (or Ctrl-C) at a question, the one
// that runs that world again; empty for none.
void SetEndOfInputLine(std::string_view line);

// Run driver, after every tick, and the statistics page's key waits: true when
// a key code waits; never waits and consumes nothing. In graphics mode this is
// also where the window takes in events and shows the picture.
bool KeyPressed();
// Run driver and the statistics page: one key code, waiting for it if need be.
// Function and cursor keys give 0 and then their scan code.
std::uint8_t ReadKey();
// Run driver, after an Esc from ReadKey: whether it stands for an end asked
// otherwise (the window closed, Ctrl-C), after which ReadKey gives Esc for ever.
bool EndRequested();
// Run driver, when it answers an end asked for by keeping the world (the page
// keeps its last world): the keys are read as they are typed again.
void ForgetEndRequest();
