// Selection of the men that the controllers drive. (So far the least form:
// nobody is selected.)
#pragma once

struct Footballer;

// Flag bit 1 of the selection record holding the man; 0 when none.
int Selection_GetFlag1(int ignored, const Footballer *f);
