// One line about a data file the game cannot use as it stands (missing,
// short, damaged): "<what>: \"<path>\" <text>", in the error log (which also
// writes it to stderr) or, before the log is open, on stderr alone. The
// loaders that carry on without the file use it, so a damaged data folder is
// never used silently.
#pragma once

void DataReport_File(const char *what, const char *path, const char *text);
