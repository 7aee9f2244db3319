// Running the built vantrel-lab from a test, as a person would from a shell.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

struct LabOutput {
  std::string text;  // stdout, then stderr joined in
  int status = -1;   // the exit code, -1 when the lab did not exit by itself
};

// args is fixed test text, put on a shell line after the lab's quoted path;
// environment (NAME=value words) goes before it.
inline LabOutput RunLab(const std::string& args, const std::string& environment = "") {
  const std::string command = environment + " '" + VANTREL_LAB + "' " + args + " 2>&1";
  LabOutput out;
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.text.append(buffer, n);
  const int status = pclose(pipe);
  out.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return out;
}

inline std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Lines without their newlines; CSV fields keeping empty ones, a last one too.
inline std::vector<std::string> SplitText(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, separator)) parts.push_back(part);
  if (separator != '\n' && !text.empty() && text.back() == separator) parts.emplace_back();
  return parts;
}
