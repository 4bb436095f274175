// Critical sections over the C++ standard library, created by these
// functions and living until destroyed.
#pragma once

struct OsCriticalSection;

// Recursive locks (a thread may enter a section it already holds).
OsCriticalSection *OsCriticalSection_Create();
void OsCriticalSection_Destroy(OsCriticalSection *cs);
void OsCriticalSection_Enter(OsCriticalSection *cs);
void OsCriticalSection_Leave(OsCriticalSection *cs);
