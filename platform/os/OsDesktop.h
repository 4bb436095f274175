// Handing a file or folder to the desktop, as a file manager's "open" does.
#pragma once

// Opens `path` with the desktop's opener (xdg-open), given as one argument
// and never through a shell, and waits for the opener. 1 when it reported
// success, 0 otherwise (no opener, an empty path, a failure).
int OsDesktop_Open(const char *path);
