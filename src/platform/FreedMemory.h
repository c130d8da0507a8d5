#pragma once

// The program keeps the memory it frees for its next use rather than handing it back to the system at once (see
// AllocatorOptions.cpp): a program that frees and allocates in waves would otherwise pay a page fault for every page
// at every wave. After work that freed a great deal at once and will not need it again soon (a walk over a whole
// large database, a large database closed), giveBack() returns what is free now, so that the next tool starts
// from what the program holds rather than from the highest it ever reached.
namespace FreedMemory {
void giveBack();
// Installed by the allocator of each program; without one (a sanitizer's build), giveBack() does nothing.
void setGiveBack(void (*giveBack)());
}
