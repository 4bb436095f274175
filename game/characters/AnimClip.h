// Cutscene clips: a ".cak" member is relocatable: a 32-byte header (length
// in milliseconds, flags, then six offsets from the member's start of its
// parts, 0 for a part it lacks) followed by the parts, which the animation
// code reads. Relocation turns the offsets into addresses inside the
// member, after checking each against it.
//
// The first part (index 0) is the clip's motion: one keyframe animation in
// the bank's entry format (BankAnim), which a cutscene plays on the man at
// the clip's time.
// The other parts are kept for the animation code and not read here.
#pragma once
#include "game/characters/BankAnim.h"

#include <cstdint>

// The part that holds the motion.
constexpr int ANIMCLIP_PART_MOTION = 0;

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

// The clip's motion parsed from its first part into *out; BANKANIM_OK, or a
// BankAnim refusal (BANKANIM_SHORT for a clip without the part).
int AnimClip_GetMotion(const AnimClipRelocated *clip, BankAnim *out);
// Relocates the clip member of `size` bytes into *out (cleared on failure).
int AnimClip_Relocate(const void *member, uint32_t size, AnimClipRelocated *out);
