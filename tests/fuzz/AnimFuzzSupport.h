// Shared set-up of the animation bank fuzz targets: the engine bottom and,
// where a reader's queries need slots to look up, the fixture bank's
// keyframe archive and animation table parsed once. Each run copies the
// input into an arena block (the readers own and free their blocks) and
// must give back every arena block it took.
#pragma once
#include "Core/system/Heap.h"
#include "game/characters/AnimBank.h"
#include "game/characters/AnimInfo.h"
#include "tests/game/characters/AnimBankFixture.h"
#include "tests/support/TestEngine.h"

#include <cstdint>
#include <cstring>

inline bool AnimFuzz_Start(bool withBank)
{
    TestEngine_Start(64u << 20);
    if (!withBank) return true;
    AnimFixtureFiles f = AnimFixture_Build(AnimFixture_Make(0));
    void *bank = Heap_Alloc((uint32_t)f.bank.size());
    memcpy(bank, f.bank.data(), f.bank.size());
    if (AnimBank_ParseBank(bank, (uint32_t)f.bank.size(), "fixture bank") != 0) return false;
    void *table = Heap_Alloc((uint32_t)f.table.size());
    memcpy(table, f.table.data(), f.table.size());
    return AnimBank_ParseTable(table, (uint32_t)f.table.size(), "fixture table") == 0;
}

// The input as an arena block (null for an empty input).
inline void *AnimFuzz_Block(const uint8_t *data, size_t size)
{
    if (!size) return nullptr;
    void *b = Heap_Alloc((uint32_t)size);
    if (b) memcpy(b, data, size);
    return b;
}

// Arena blocks in use: a run gives back every block it took (block sizes
// may differ by the arena's rounding when a freed block is reused).
inline uint32_t AnimFuzz_BlocksInUse() { return Heap_GetStats(1, 0)->usedBlocks; }

// Touches every byte of a range so a sanitizer sees reads past a buffer.
inline void AnimFuzz_Touch(const void *p, size_t n)
{
    volatile uint8_t sum = 0;
    for (size_t i = 0; i < n; i++) sum = sum + static_cast<const uint8_t *>(p)[i];
}
