// The program's global allocation operators route every allocation that the
// program's own code makes on the main thread to the engine arena while it
// exists. Before the arena is made, after it is gone, on other threads, for
// calls from shared libraries and when the arena is full, the C run time
// serves instead; delete tells the two apart by address.
#pragma once

// Records the calling thread as the main thread and where the program's own
// code lies (first thing in main).
void GlobalNew_SetMainThread();
