// The temporary files of text lexicon rewrites. A rewrite writes the whole
// list to "<lexicon path>.tmp-XXXXXX" (six characters that mkstemp chooses
// from letters and digits) and renames it over the lexicon file. A writer
// holds the lexicon's lock while such a file exists, and the file's own lock
// while it has it open; a writer killed in between leaves its file behind.
// Every rewrite first removes those of dead writers, so that they never pile
// up. The marker ".tmp-" keeps names that people give their own copies
// ("words.tlx.backup") out of the pattern.
#pragma once

#include <cstddef>

// The template for mkstemp: the lexicon path, ".tmp-" and "XXXXXX". False
// when it does not fit in size bytes.
bool TLex_TempTemplate(const char* lexPath, char* buffer, std::size_t size);

// Whether name (a name in the lexicon's directory) is a temporary file of
// the lexicon whose file name, without its directory, is lexName.
bool TLex_IsTempName(const char* lexName, const char* name);

// Removes the temporary files of the lexicon at lexPath whose writers are
// gone: regular files of this user with a temporary file's name that no
// process holds locked. The caller holds the lexicon's lock.
void TLex_RemoveDeadTemps(const char* lexPath);
