// The page's address as the program's settings and first world. Every value is
// checked as the desktop checks the setting or flag it stands for, and a
// message names it as the address does ("bugs= in the address").
#pragma once

#include <string>

#include "control/world.h"
#include "lab/lab_options.h"

struct WebStart {
  enum class Kind {
    kDialog,   // the dialog asks the answers, as the desktop program does
    kAnswers,  // the address gives them: the world starts at once
    kFile,     // a world file the page opened
    kLab,      // ticks=: a world run headless, reporting vantrel-lab's dump
  };
  Kind kind = Kind::kDialog;
  WorldParameters world{};  // kAnswers: the answers, the seed and the adapter
  long long tick = 0;       // kAnswers: ticks run headless before the world is shown
  std::string loadPath;     // kFile
  LabOptions lab;           // kLab
};

// argv as the page calls the program: "--load FILE" first for a world file,
// then the address's keys and values, one argument each, in the address's
// order, each with its backslashes doubled and its NULs written \0 (an
// argument cannot hold a NUL, and a key or value cut short at one would be
// taken for another). Applies the settings (seed, adapter, tps) as the
// environment's are applied and fills start; false with one line saying what
// is wrong and the exit code, 2 for a key the page does not take, 1 for a bad value (2 in a
// lab run, as vantrel-lab's); a value that holds a NUL is a bad one.
bool ReadWebStart(int argc, char** argv, WebStart& start, std::string& message, int& exitCode);
