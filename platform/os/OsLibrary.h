// Shared libraries bound at run time (the engine's vector library), and the
// program's own folder, where the libraries are installed beside it.
#pragma once
#include <cstddef>

struct OsLibrary;

// Loads the library at `path`, resolving all its symbols now and keeping
// them to itself; null when it cannot be loaded.
OsLibrary *OsLibrary_Open(const char *path);
// The address of the exported symbol `name`; null when there is none.
void *OsLibrary_Find(OsLibrary *library, const char *name);
// Unloads the library; null does nothing.
void OsLibrary_Close(OsLibrary *library);

// The folder of the running program with a trailing '/'; 1, or 0 (and "")
// when it is unknown or does not fit in `size` bytes.
int OsLibrary_GetProgramFolder(char *out, size_t size);
