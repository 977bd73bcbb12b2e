// Files rewritten whole. The new contents go to a temporary file beside the
// file, "<path>.tmp-XXXXXX" (six characters that mkstemp chooses from letters
// and digits), which is renamed over the file once it is complete: the file
// is at every moment its old version or its new one, never a cut one, and
// never missing. A writer holds its temporary file locked (flock) from the
// moment it is created until after the rename; a writer killed in between
// leaves it behind, unlocked. Every rewrite first removes those of dead
// writers, so that they never pile up. The marker ".tmp-" keeps names that
// people give their own copies ("words.tlx.backup") out of the pattern.
//
// The user dictionaries, the options file and the texts the command line
// fixes in place are all written this way.
#pragma once

#include <cstddef>

#include "platform/file.h"

// What a temporary file's name adds to the name of the file it replaces:
// ".tmp-" and six characters.
inline constexpr std::size_t kPlatformTempSuffixLength = 11;

// The template for mkstemp: path, ".tmp-" and "XXXXXX". False when it does
// not fit in size bytes.
bool PlatformTempFileTemplate(const char* path, char* buffer, std::size_t size);

// Whether name (a name in the file's directory) is a temporary file of the
// file whose name, without its directory, is fileName.
bool PlatformIsTempFileName(const char* fileName, const char* name);

// Removes the temporary files of the file at path whose writers are gone:
// regular files of this user with a temporary file's name that no process
// holds locked. A directory that cannot be listed keeps its files.
void PlatformRemoveDeadTempFiles(const char* path);

// Starts a rewrite of the file at path: removes dead writers' temporary
// files, then creates a new one, open for writing and locked. Its name goes
// to tempPath (size bytes; kPlatformTempSuffixLength more than path needs).
// On failure kPlatformNoFile, with the template that was tried in tempPath
// (cut to fit) and errno telling why.
PlatformFile PlatformCreateTempBeside(const char* path, char* tempPath, std::size_t size);

// Ends a rewrite: renames the temporary file over path while it is still
// open, and so still locked, then closes it. On failure the temporary file
// is removed and closed, and errno is the rename's.
bool PlatformPutTempInPlace(PlatformFile temp, const char* tempPath, const char* path);

// Gives a rewrite up: removes the temporary file, then closes it; errno is
// kept as it was, so that the caller can still say what failed.
void PlatformDiscardTemp(PlatformFile temp, const char* tempPath);
