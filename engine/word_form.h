// The form in which the engine checks, stores and suggests a word.
#pragma once

#include <cstdint>

// Fills the 64-byte workingCopy with word cut to 63 characters and, when
// options has TALV_STRIP_POSSESSIVES_OPT, without a final possessive ending
// ('s, ’s, or a lone final apostrophe). Returns the working copy's length.
uint32_t NormalizeWord(const char* word, uint32_t options, char* workingCopy);
