// SIGINT and SIGTERM end a lab run in order: the tick under way finishes, and
// the run then ends as if its last tick had come, its files whole.
#pragma once

// Installs the handlers; called once before the first tick.
void CatchStopSignals();
// The signal that asked the run to stop, or 0.
int StopSignal();
