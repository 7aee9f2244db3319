// From physical keys to the PC's key codes, for the window backends: whatever
// the window reports, keys cross into the program as PC codes.
#pragma once

#include <cstdint>

// One physical key press translated to PC key codes: none, one, or 0 and a scan code.
struct KeyCodes {
  int count;
  std::uint8_t code[2];
  bool quit;  // Ctrl-C: end the program as Esc would
};
// usage: the USB HID usage of the key (as SDL numbers its scancodes); symbol: the
// character the keyboard layout puts on it unshifted, or 0.
KeyCodes TranslateKey(int usage, int symbol, bool shift, bool ctrl, bool capsLock, bool numLock);
