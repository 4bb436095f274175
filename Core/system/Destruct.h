// The shutdown stack: every engine module pushes its deinit here at init;
// one run of the main stack shuts the engine down in reverse order.
#pragma once
#include <cstdint>

typedef void (*DestructCallback)();

struct DestructStack {
    DestructCallback *callbacks;
    uint32_t highWater;
    uint32_t count;
    int32_t capacity;
    int32_t subIndex;
};

struct DestructStatsEntry {
    uint32_t highWater;
    uint32_t count;
    int32_t capacity;
};

struct DestructStats {
    int32_t takenCount;
    int32_t entryCount; // 8
    DestructStatsEntry *entries;
};

constexpr int DESTRUCT_CAPACITY = 128;
constexpr int DESTRUCT_SUBSTACKS = 8;

int32_t Destruct_GetDefaults(int32_t *outTag);
void Destruct_Init(int32_t *tag);
int Destruct_IsInitialised();
DestructStack *Destruct_GetMainStack();
// Refused (returns 1) when the stack is full; 0 when pushed.
int Destruct_Push(DestructStack *stack, DestructCallback callback);
// Pops and calls every callback from the top; on the main stack, taken
// sub-stacks are unwound first. Returns 0.
int Destruct_Run(DestructStack *stack);
// Lowest free sub-stack, or null when all eight are taken.
DestructStack *Destruct_CreateStack();
void Destruct_ReleaseStack(DestructStack *stack);
void Destruct_RunTo(DestructStack *stack, uint32_t level);
uint32_t Destruct_GetCount(DestructStack *stack);
int Destruct_FindFreeStack();
DestructStats *Destruct_GetStats();
