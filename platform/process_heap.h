// How a program's heap takes memory from the system. Each page a process
// touches for the first time costs it a fault, and on a virtual machine a
// fault costs as much as checking a hundred words: a program that reads a
// lexicon and a text touches a thousand pages or more. Called first thing in
// main by programs that want it; a library leaves the heap to its host.
#pragma once

// Freed memory stays with the process, blocks of any size come from the
// heap, and the heap is laid out for large pages where the system offers
// them on request, so that one fault brings in 2 MB rather than 4 KB.
// Nothing changes where it cannot be had.
void PlatformTuneProcessHeap();
