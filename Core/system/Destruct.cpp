/*
 * Runs registered callbacks last in, first out, from one main stack and a fixed pool of
 * sub-stacks, all in static storage. Destruct_Init must come before the first push: until then the
 * capacity is 0 and Destruct_Push refuses. Running the main stack unwinds the taken sub-stacks
 * first, then its own entries down to the bottom one, which unwinds sub-stacks again and marks the
 * module down.
 */
#include "Core/system/Destruct.h"

#include "Core/system/System.h"

namespace {
struct DestructState {
    DestructStack main;
    DestructCallback mainCallbacks[DESTRUCT_CAPACITY];
    DestructStack sub[DESTRUCT_SUBSTACKS];
    DestructCallback subCallbacks[DESTRUCT_SUBSTACKS][DESTRUCT_CAPACITY];
    int taken[DESTRUCT_SUBSTACKS];
    int initialised;
    int32_t tag;
    DestructStatsEntry statsEntries[DESTRUCT_SUBSTACKS];
    DestructStats stats;
};
DestructState s;

void PopAll(DestructStack *stack)
{
    // The count drops before each call, so a callback that pushes is run in
    // this same pass.
    while (stack->count > 0) {
        stack->count--;
        DestructCallback cb = stack->callbacks[stack->count];
        if (cb) cb();
    }
}

void UnwindSubStacks()
{
    for (int i = 0; i < DESTRUCT_SUBSTACKS; i++) {
        if (!s.taken[i]) continue;
        PopAll(&s.sub[i]);
        // The slot is freed only after its callbacks ran, so a callback that creates a stack
        // cannot be handed the one being unwound.
        s.taken[i] = 0;
    }
}

// The bottom entry of the main stack: anything taken meanwhile is unwound
// last, and the module is then down.
void Destruct_RunSubStacks()
{
    // Catches sub-stacks that main callbacks created after Destruct_Run's first unwind.
    UnwindSubStacks();
    s.initialised = 0;
}
} // namespace

int32_t Destruct_GetDefaults(int32_t *outTag)
{
    int32_t tag = System_GetModuleTag("Destruct.cpp");
    if (outTag) *outTag = tag;
    return tag;
}

void Destruct_Init(int32_t *tag)
{
    s.tag = tag ? *tag : Destruct_GetDefaults(nullptr);
    for (int i = 0; i < DESTRUCT_SUBSTACKS; i++) {
        s.sub[i] = DestructStack{s.subCallbacks[i], 0, 0, DESTRUCT_CAPACITY, i};
        s.taken[i] = 0;
    }
    s.main = DestructStack{s.mainCallbacks, 0, 0, DESTRUCT_CAPACITY, 0};
    s.mainCallbacks[0] = Destruct_RunSubStacks;
    s.main.count = 1;
    s.main.highWater = 1;
    s.initialised = 1;
}

int Destruct_IsInitialised() { return s.initialised; }

DestructStack *Destruct_GetMainStack() { return &s.main; }

int Destruct_Push(DestructStack *stack, DestructCallback callback)
{
    if (!stack || (int32_t)stack->count >= stack->capacity)
        return 1;
    stack->callbacks[stack->count++] = callback;
    if (stack->count > stack->highWater) stack->highWater = stack->count;
    return 0;
}

int Destruct_Run(DestructStack *stack)
{
    if (!stack) return 0;
    if (stack == &s.main)
        UnwindSubStacks();
    PopAll(stack);
    return 0;
}

DestructStack *Destruct_CreateStack()
{
    int i = Destruct_FindFreeStack();
    if (i < 0) return nullptr;
    s.taken[i] = 1;
    s.sub[i] = DestructStack{s.subCallbacks[i], 0, 0, DESTRUCT_CAPACITY, i};
    return &s.sub[i];
}

// Runs nothing: callbacks still on the stack are dropped when Destruct_CreateStack resets the
// slot, so run the stack first.
void Destruct_ReleaseStack(DestructStack *stack)
{
    if (!stack || stack == &s.main) return;
    if (stack->subIndex >= 0 && stack->subIndex < DESTRUCT_SUBSTACKS)
        s.taken[stack->subIndex] = 0;
}

// Takes a level noted earlier with Destruct_GetCount and undoes what was pushed since: with count
// 5 and level 3, entries 4 and 3 run, in that order.
void Destruct_RunTo(DestructStack *stack, uint32_t level)
{
    if (!stack) return;
    while (stack->count > level) {
        stack->count--;
        DestructCallback cb = stack->callbacks[stack->count];
        if (cb) cb();
    }
}

uint32_t Destruct_GetCount(DestructStack *stack) { return stack ? stack->count : 0; }

int Destruct_FindFreeStack()
{
    for (int i = 0; i < DESTRUCT_SUBSTACKS; i++)
        if (!s.taken[i]) return i;
    return -1;
}

DestructStats *Destruct_GetStats()
{
    if (!s.initialised) return nullptr;
    int taken = 0;
    for (int i = 0; i < DESTRUCT_SUBSTACKS; i++) {
        if (!s.taken[i]) continue;
        taken++;
        // Entries are indexed by slot, not packed: with slots 0 and 2 taken, takenCount is 2 and
        // the second stack is in entry 2.
        s.statsEntries[i] = DestructStatsEntry{s.sub[i].highWater, s.sub[i].count, s.sub[i].capacity};
    }
    s.stats = DestructStats{taken, DESTRUCT_SUBSTACKS, s.statsEntries};
    return &s.stats;
}
