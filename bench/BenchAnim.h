// The animation the animation benchmarks play, and a bank over it parsed
// from memory. Header only: every source file in bench/ is a program of its
// own.
#pragma once
#include "Core/system/Heap.h"
#include "game/characters/AnimBank.h"
#include "tools/animbank/AnimBankWriter.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

// 40 animated bones in four ranges, 4 static bones, `keys` keys 20 ms apart.
inline AnimBankWriterAnim BenchAnim_Full(int keys)
{
    AnimBankWriterAnim a;
    a.ranges = {{0, 9}, {10, 19}, {22, 31}, {34, 43}};
    a.staticRanges = {{20, 21}, {32, 33}};
    for (int k = 0; k < keys; k++) {
        a.times.push_back(20.0f * (float)k);
        for (int b = 0; b < 40; b++) {
            float h = 0.01f * (float)(k + b);
            float x = sinf(h) * 0.5f, y = sinf(h * 0.7f) * 0.5f;
            a.keys.push_back(AnimBankWriter_PackRotation(x, y, 0.0f, sqrtf(1.0f - x * x - y * y)));
        }
        for (float v : {(float)k, 0.0f, 3.0f * (float)k, 1.0f}) a.roots.push_back(v);
    }
    a.statics.assign(4, 0);
    return a;
}

// Every slot of the bank plays the one animation of `keys` keys for
// `length` ms; bank and table are copied to the heap and parsed there.
// 0, or 1 when the bank refuses them.
inline int BenchAnim_LoadBank(int keys, int32_t length)
{
    std::vector<uint8_t> bank = AnimBankWriter_Bank({BenchAnim_Full(keys)});
    std::vector<AnimBankWriterSlot> slots(ANIMBANK_SLOTS, AnimBankWriterSlot{length, {{0, 0, (int16_t)length, 0, 0}}});
    std::vector<uint8_t> table = AnimBankWriter_Table({{0, {}, {}}}, slots);
    void *b = Heap_Alloc((uint32_t)bank.size());
    memcpy(b, bank.data(), bank.size());
    void *t = Heap_Alloc((uint32_t)table.size());
    memcpy(t, table.data(), table.size());
    return AnimBank_ParseBank(b, (uint32_t)bank.size(), "bench") || AnimBank_ParseTable(t, (uint32_t)table.size(), "bench")
               ? 1
               : 0;
}
