// The diagnostic log: one time-stamped line per failure or event, appended to
// a file while a log file name is set.
#pragma once

#include <cstddef>

// Formats one message (printf conventions) and appends it as
// "HH:MM:SS message\n". Does nothing while no log file name is set; a file
// that cannot be opened loses the message silently.
void LogMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Sets the log file name; null or empty turns logging off. Returns false, and
// changes nothing, for a name longer than the 515 characters the name holds.
bool LogSetFileName(const char* path);

// The current log file name ("" when logging is off).
const char* LogFileName();
