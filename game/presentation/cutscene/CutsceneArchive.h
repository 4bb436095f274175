// Sizing of the cutscene archive: the archive's members in order, each
// cutscene a ".cut" script followed by its other members, are walked once
// to find, per member type, the most members any cutscene has and, per
// type and slot (the k-th member of that type within its cutscene), the
// largest member. The player allocates one buffer per slot of that size
// once per match, so any cutscene's members fit.
#pragma once
#include <cstdint>

// Member types by extension.
enum CutsceneMemberType {
    CUTMEMBER_SCRIPT = 0,   // ".cut"
    CUTMEMBER_CLIPS = 1,    // ".cak"
    CUTMEMBER_MORPHS = 2,   // ".mok"
    CUTMEMBER_BALL_KEYS = 3, // ".kfe", carried by the k-th clip
    CUTMEMBER_FREE_BALL = 4, // ".kfc"
    CUTMEMBER_RAW = 5,      // any other extension
};
constexpr int CUTSCENE_MEMBER_TYPES = 6;
// Slots per type the player keeps at most.
constexpr int CUTSCENE_MAX_SLOTS = 32;
// One script node.
constexpr uint32_t CUTSCENE_NODE_BYTES = 88;

enum CutsceneSizeResult {
    CUTSIZE_OK = 0,
    CUTSIZE_NO_SCRIPT = 1,    // no ".cut" member at all
    CUTSIZE_ORPHAN = 2,       // a member before the first ".cut"
    CUTSIZE_TOO_MANY = 3,     // a cutscene with more members of a type than the slots
    CUTSIZE_BAD_SCRIPT = 4,   // a ".cut" member that is empty or not whole nodes
};

struct CutsceneSizing {
    int32_t cutscenes;
    uint32_t largestScript;
    int32_t slots[CUTSCENE_MEMBER_TYPES];                      // most members of the type in one cutscene
    uint32_t slotSize[CUTSCENE_MEMBER_TYPES][CUTSCENE_MAX_SLOTS]; // largest k-th member of the type
};

// The type of a member name by its extension (case-insensitive).
int CutsceneArchive_TypeOf(const char *name);
// Sizes `count` members given by name and size, in archive order. On a
// result other than 0 *out is cleared and the archive must not be used.
int CutsceneArchive_Size(const char *const *names, const uint32_t *sizes, int count, CutsceneSizing *out);
