// Typed answers for the dialog from a string, and what the dialog wrote.
#pragma once

#include <cstdio>
#include <string>

#include "platform/testing.h"

// Two temporary files stand in for the console: the constructor fills and rewinds the input before
// handing both over, and the destructor puts stdin and stdout back before closing them, so the
// console is never left on a closed file.
class ConsoleScript {
 public:
  explicit ConsoleScript(const std::string& typed) {
    in_ = std::tmpfile();
    std::fwrite(typed.data(), 1, typed.size(), in_);
    std::rewind(in_);
    out_ = std::tmpfile();
    SetConsoleFiles(in_, out_);
  }
  ~ConsoleScript() {
    SetConsoleFiles(stdin, stdout);
    std::fclose(in_);
    std::fclose(out_);
  }
  ConsoleScript(const ConsoleScript&) = delete;
  ConsoleScript& operator=(const ConsoleScript&) = delete;

  std::string Written() const {
    std::fflush(out_);
    std::rewind(out_);
    std::string s;
    for (int c = std::fgetc(out_); c != EOF; c = std::fgetc(out_)) s += static_cast<char>(c);
    return s;
  }

 private:
  std::FILE* in_;
  std::FILE* out_;
};

// How often text occurs in s.
inline int Occurrences(const std::string& s, const std::string& text) {
  int n = 0;
  // The search resumes one character on, so overlapping matches count: "aa" occurs twice in "aaa".
  for (auto at = s.find(text); at != std::string::npos; at = s.find(text, at + 1)) ++n;
  return n;
}
