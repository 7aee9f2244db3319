// What both programs share of the settings' checks: a value as one line of a
// message shows it, and VANTREL_CPU, the one setting vantrel-lab reads too.
// Inline, so that the lab takes these two alone, with none of the settings.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/kernels.h"

// A setting's value as one line of a message may show it: control characters
// escaped, so that a newline or an escape sequence in it cannot move the
// cursor or recolour the line.
inline std::string ShownValue(std::string_view value) {
  std::string shown;
  for (const char c : value) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == '\\') shown += "\\\\";
    else if (byte == '\n') shown += "\\n";
    else if (byte == '\t') shown += "\\t";
    else if (byte == '\r') shown += "\\r";
    else if (byte < 0x20 || byte == 0x7F) {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      shown += escaped;
    } else {
      shown += c;
    }
  }
  return shown;
}

// VANTREL_CPU, read where the vector code is chosen (core/kernels.cpp) and
// checked here: false with one line naming the setting and its value when it
// names no level. Both programs then end with exit code 1.
inline bool CheckKernelSetting(std::string& message) {
  const char* cpu = std::getenv("VANTREL_CPU");
  if (cpu == nullptr || IsKernelSetting(cpu)) return true;
  message = std::string("VANTREL_CPU: \"") + ShownValue(cpu) + "\" is none of " + kKernelSettings;
  return false;
}
