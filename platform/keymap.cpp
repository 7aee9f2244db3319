// From physical keys to the PC's key codes: characters for printable keys,
// control codes for Enter, Esc, Backspace and Tab, and 0 plus a scan code for
// function and cursor keys.
#include <cctype>
#include <cstdint>

#include "platform/keymap.h"

namespace {

// USB HID usages, which are also SDL's scancode numbers.
constexpr int kUsageA = 4, kUsageZ = 29, kUsage1 = 30, kUsage0 = 39;
constexpr int kUsageEnter = 40, kUsageEsc = 41, kUsageBackspace = 42, kUsageTab = 43;
constexpr int kUsageF1 = 58, kUsageF10 = 67, kUsageF11 = 68, kUsageF12 = 69;
constexpr int kUsageKeypadEnter = 88;

struct Extended {
  int usage;
  std::uint8_t scanCode;
};
// Insert, Home, PgUp, Delete, End, PgDn, Right, Left, Down, Up.
constexpr Extended kCursorKeys[] = {{73, 82}, {74, 71}, {75, 73}, {76, 83}, {77, 79},
                                    {78, 81}, {79, 77}, {80, 75}, {81, 80}, {82, 72}};
// Keypad 1..9, 0 and '.' without Num Lock act as cursor keys.
constexpr Extended kKeypadCursor[] = {{89, 79}, {90, 80}, {91, 81}, {92, 75}, {94, 77}, {95, 71},
                                      {96, 72}, {97, 73}, {98, 82}, {99, 83}};

// Shifted characters of the unshifted ones on a US keyboard.
char Shifted(char c) {
  static constexpr const char kPlain[] = "`1234567890-=[]\\;',./";
  static constexpr const char kShift[] = "~!@#$%^&*()_+{}|:\"<>?";
  for (int i = 0; kPlain[i] != '\0'; ++i)
    if (kPlain[i] == c) return kShift[i];
  return c;
}

KeyCodes One(std::uint8_t code) { return {1, {code, 0}, false}; }
KeyCodes Two(std::uint8_t scanCode) { return {2, {0, scanCode}, false}; }
constexpr KeyCodes kNone{0, {0, 0}, false};

bool FindExtended(const Extended* table, int size, int usage, std::uint8_t& scanCode) {
  for (int i = 0; i < size; ++i)
    if (table[i].usage == usage) {
      scanCode = table[i].scanCode;
      return true;
    }
  return false;
}

// Keypad digits and operators with Num Lock on; 0 for anything else.
char KeypadChar(int usage) {
  switch (usage) {
    case 84: return '/';
    case 85: return '*';
    case 86: return '-';
    case 87: return '+';
    case 98: return '0';
    case 99: return '.';
    default: return usage >= 89 && usage <= 97 ? static_cast<char>('1' + usage - 89) : 0;
  }
}

KeyCodes Printable(int usage, int symbol, bool shift, bool ctrl, bool capsLock) {
  char c = 0;
  if (symbol > 32 && symbol < 127) c = static_cast<char>(symbol);
  else if (usage >= kUsageA && usage <= kUsageZ) c = static_cast<char>('a' + usage - kUsageA);
  else if (usage >= kUsage1 && usage <= kUsage0) c = "1234567890"[usage - kUsage1];
  else if (usage == 44 || symbol == ' ') c = ' ';
  if (c == 0) return kNone;
  if (std::isalpha(static_cast<unsigned char>(c))) {
    if (ctrl) {
      const int control = std::tolower(static_cast<unsigned char>(c)) - 'a' + 1;
      return control == 3 ? KeyCodes{0, {0, 0}, true} : One(static_cast<std::uint8_t>(control));
    }
    const bool upper = shift != capsLock;
    return One(static_cast<std::uint8_t>(upper ? std::toupper(c) : std::tolower(c)));
  }
  return One(static_cast<std::uint8_t>(shift ? Shifted(c) : c));
}

}  // namespace

KeyCodes TranslateKey(int usage, int symbol, bool shift, bool ctrl, bool capsLock, bool numLock) {
  switch (usage) {
    case kUsageEnter: case kUsageKeypadEnter: return One(13);
    case kUsageEsc: return One(27);
    case kUsageBackspace: return One(8);
    case kUsageTab: return One(9);
    case kUsageF11: return Two(133);
    case kUsageF12: return Two(134);
    default: break;
  }
  if (usage >= kUsageF1 && usage <= kUsageF10) return Two(static_cast<std::uint8_t>(59 + usage - kUsageF1));
  std::uint8_t scanCode = 0;
  if (FindExtended(kCursorKeys, 10, usage, scanCode)) return Two(scanCode);
  if (const char c = KeypadChar(usage)) {
    if (numLock || c == '/' || c == '*' || c == '-' || c == '+') return One(static_cast<std::uint8_t>(c));
    if (FindExtended(kKeypadCursor, 10, usage, scanCode)) return Two(scanCode);
    return kNone;  // keypad 5 without Num Lock
  }
  return Printable(usage, symbol, shift, ctrl, capsLock);
}
