/*
 * Checks a clip member's header and turns its part offsets into pointers, from which the motion
 * part can then be parsed. Nothing is copied, so the member must outlive the result.
 */
#include "game/characters/AnimClip.h"

#include "Core/file/LittleEndian.h"

int AnimClip_Relocate(const void *member, uint32_t size, AnimClipRelocated *out)
{
    if (!out) return ANIMCLIP_SHORT;
    *out = AnimClipRelocated{};
    const uint8_t *b = static_cast<const uint8_t *>(member);
    if (!b || size < ANIMCLIP_HEADER_SIZE) return ANIMCLIP_SHORT;
    AnimClipRelocated r{};
    r.lengthMs = LittleEndian_U32(b);
    r.flags = LittleEndian_U32(b + 4);
    if (r.lengthMs == 0) return ANIMCLIP_NO_LENGTH;
    uint32_t previous = 0;
    int last = -1;
    for (int k = 0; k < ANIMCLIP_PARTS; k++) {
        const uint32_t at = LittleEndian_U32(b + 8 + 4 * k);
        if (at == 0) continue;
        if (at < ANIMCLIP_HEADER_SIZE || at >= size || at < previous) return ANIMCLIP_BAD_OFFSET;
        // A part's size is known once the next one present is found. In a 100-byte member with
        // offsets 32, 0 and 60, part 0 gets 28 bytes and part 2 gets the remaining 40.
        if (last >= 0) r.partSizes[last] = at - previous;
        r.parts[k] = b + at;
        previous = at;
        last = k;
    }
    if (last >= 0) r.partSizes[last] = size - previous;
    *out = r;
    return ANIMCLIP_OK;
}

int AnimClip_GetMotion(const AnimClipRelocated *clip, BankAnim *out)
{
    if (!out) return BANKANIM_SHORT;
    *out = BankAnim{};
    if (!clip || !clip->parts[ANIMCLIP_PART_MOTION]) return BANKANIM_SHORT;
    return BankAnim_Parse(out, clip->parts[ANIMCLIP_PART_MOTION], clip->partSizes[ANIMCLIP_PART_MOTION]);
}
