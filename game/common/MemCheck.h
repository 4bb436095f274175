// Memory diagnostics: named sections around every init/deinit pair compare
// the arena's bytes and blocks in use at their two ends, so a module whose
// deinit does not give back what its init took can be found. Checking is off
// unless MemCheck_SetEnabled(1) is called: then every section call returns at
// once and every balance test answers "balanced".
#pragma once
#include <cstdint>

struct MemCheckSection {
    MemCheckSection *next;  // list of sections opened since the last reset
    const char *name;
    int32_t depth;          // sections open when this one opened
    int32_t bytesDelta;     // bytes in use at closing minus at opening
    uint32_t bytesAtOpen;
    uint32_t bytesAtClose;
    int32_t blocksDelta;    // used blocks at closing minus at opening
    uint32_t blocksAtOpen;
    uint32_t blocksAtClose;
    int32_t state;          // 0 never opened, 1 open, 2 closed
};

// Both return the previous flag.
int MemCheck_SetEnabled(int flag);
int MemCheck_SetHeapDisplay(int flag);

// Opens the section (when enabled and not already open); returns the
// nesting depth it was opened at (0 when off).
int MemCheck_BeginSection(MemCheckSection *section, const char *name);
// Closes an open section (when enabled); returns its blocksDelta (0 when off).
int MemCheck_EndSection(MemCheckSection *section);
// 1 when checking is off, or when the deinit's byte and block deltas cancel
// the init's exactly.
int MemCheck_IsBalanced(const MemCheckSection *initSection, const MemCheckSection *deinitSection);
// Deltas of a closed section when enabled, else 0.
int32_t MemCheck_GetBytesDelta(const MemCheckSection *section);
int32_t MemCheck_GetBlocksDelta(const MemCheckSection *section);
// 1 when off, or when value >= the section's bytesDelta.
int MemCheck_IsAtLeast(const MemCheckSection *section, int32_t value);
// The section of that name on the list (the first opened), or null.
const MemCheckSection *MemCheck_FindSection(const char *name);
// Empties the section list (when enabled).
void MemCheck_ResetList();
// Walks the section list (nothing visible on this platform).
void MemCheck_Report();
// Start-up (1) and after-match (0) heap check; looks only at the arena here.
void MemCheck_HeapCheck(int flag);
// Writes "Heap%d.txt" (numbered per call) in the log root (file root 2,
// beside the error log): a header line, then one line per live arena
// allocation. The current root is kept. 0 when written.
int MemCheck_DumpHeap();
