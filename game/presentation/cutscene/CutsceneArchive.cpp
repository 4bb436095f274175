/*
 * Classifies archive members by file extension and works out how large the player's buffers must
 * be. CutsceneArchive_Size walks the members in archive order. Each script starts a new cutscene
 * and zeroes the per-type counts, so a member's running count within its cutscene becomes its
 * slot. The maxima build up in a local record, which is copied out only when the whole walk
 * succeeds.
 */
#include "game/presentation/cutscene/CutsceneArchive.h"

#include <cctype>
#include <cstring>

namespace {
bool EndsWith(const char *name, const char *ext)
{
    const size_t n = strlen(name), e = strlen(ext);
    if (n < e) return false;
    // Only the name is lowered, so ext must be passed in lower case; the cast keeps tolower
    // defined for negative chars.
    for (size_t i = 0; i < e; i++)
        if (tolower((unsigned char)name[n - e + i]) != ext[i]) return false;
    return true;
}
} // namespace

int CutsceneArchive_TypeOf(const char *name)
{
    if (!name) return CUTMEMBER_RAW;
    static const char *const kExt[] = {".cut", ".cak", ".mok", ".kfe", ".kfc"};
    for (int t = 0; t < CUTMEMBER_RAW; t++)
        if (EndsWith(name, kExt[t])) return t;
    return CUTMEMBER_RAW;
}

int CutsceneArchive_Size(const char *const *names, const uint32_t *sizes, int count, CutsceneSizing *out)
{
    if (!out) return CUTSIZE_NO_SCRIPT;
    *out = CutsceneSizing{};
    if (!names || !sizes || count <= 0) return CUTSIZE_NO_SCRIPT;
    CutsceneSizing sizing{};
    int inCutscene[CUTSCENE_MEMBER_TYPES] = {};
    int result = CUTSIZE_OK;
    for (int i = 0; i < count && result == CUTSIZE_OK; i++) {
        const int type = CutsceneArchive_TypeOf(names[i]);
        const uint32_t size = sizes[i];
        if (type == CUTMEMBER_SCRIPT) {
            if (size == 0 || size % CUTSCENE_NODE_BYTES != 0) {
                result = CUTSIZE_BAD_SCRIPT;
                break;
            }
            sizing.cutscenes++;
            for (int &n : inCutscene) n = 0;
            if (size > sizing.largestScript) sizing.largestScript = size;
        } else if (sizing.cutscenes == 0) {
            result = CUTSIZE_ORPHAN;
            break;
        }
        // The old count is the slot. Clips of 100 and 300 bytes in one cutscene and 200 in the
        // next give two slots, of 200 and 300 bytes.
        const int slot = inCutscene[type]++;
        if (slot >= CUTSCENE_MAX_SLOTS) {
            result = CUTSIZE_TOO_MANY;
            break;
        }
        if (inCutscene[type] > sizing.slots[type]) sizing.slots[type] = inCutscene[type];
        if (size > sizing.slotSize[type][slot]) sizing.slotSize[type][slot] = size;
    }
    if (result == CUTSIZE_OK && sizing.cutscenes == 0) result = CUTSIZE_NO_SCRIPT;
    if (result == CUTSIZE_OK) *out = sizing;
    return result;
}
