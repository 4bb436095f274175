// Cutscene clips: a ".cak" member is relocatable: a 32-byte header (length
// in milliseconds, flags, then six offsets from the member's start of its
// parts, 0 for a part it lacks) followed by the parts, which the animation
// code reads. Relocation turns the offsets into addresses inside the
// member, after checking each against it.
#pragma once
#include <cstdint>

constexpr int ANIMCLIP_PARTS = 6;
constexpr uint32_t ANIMCLIP_HEADER_SIZE = 32;

enum AnimClipResult {
    ANIMCLIP_OK = 0,
    ANIMCLIP_SHORT = 1,      // smaller than the header
    ANIMCLIP_BAD_OFFSET = 2, // a part inside the header, past the member, or out of order
    ANIMCLIP_NO_LENGTH = 3,  // a clip of no time
};

struct AnimClipRelocated {
    uint32_t lengthMs;
    uint32_t flags;
    const uint8_t *parts[ANIMCLIP_PARTS]; // null for a part the clip lacks
    uint32_t partSizes[ANIMCLIP_PARTS];   // up to the next part or the member's end
};

// Relocates the clip member of `size` bytes into *out (cleared on failure).
int AnimClip_Relocate(const void *member, uint32_t size, AnimClipRelocated *out);
