// The interactive program: its settings, the set-up and the main loop.
#pragma once

#include <string>

// Reads VANTREL_ADAPTER, VANTREL_SEED and VANTREL_TPS; false with a one-line
// message naming the setting when one is invalid.
bool ReadSettings(std::string& message);
// Seeds the random source, asks the dialog's questions and starts the world
// they describe; when graphics mode cannot be entered the program ends with
// exit code 1.
void RunSetup();
// The entry point's whole work; returns the exit code.
int RunProgram();
