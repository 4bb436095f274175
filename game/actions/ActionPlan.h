// What one action plays, as far as the footballer record keeps a copy: the
// motion parameter block and the animation chain (up to five entries). The
// actions fill it once they are built.
#pragma once
#include <cstdint>

// Size of an animation working copy (the animation's description followed
// by its adjustments), kept opaque here.
constexpr int ACTION_ANIM_COPY_BYTES = 176;

struct ActionChainEntry {
    uint8_t anim[ACTION_ANIM_COPY_BYTES];
    int32_t animId;
    int32_t requestedId;
    int32_t eventA;
    int32_t eventB;
};

// The motion parameter block is laid out like one chain entry.
typedef ActionChainEntry ActionParamBlock;

struct ActionChainBlock {
    ActionChainEntry entries[5];
    int32_t chainFlag;
    int32_t count;
};
