// Gadgets made by family name, as panel scripts name them: the framework's
// five families here, any other name through the one hook the front end
// registers at start-up (the game's families). Also ListButton, a button
// that cycles an index with left and right.
#pragma once
#include "game/common/Mem.h"
#include "game/ui/gadgets/SelectableButton.h"

#include <new>

typedef Gadget *(*GadgetFactoryHook)(const char *family);

// A new gadget of that family from the engine heap (names compared exactly,
// case counts), or null for an unknown name or when there is no memory.
// The owner ends it with Gadget_Destroy.
Gadget *Gadget_Create(const char *family);
// The hook asked for names the framework does not know (null: none).
void Gadget_SetFactoryHook(GadgetFactoryHook hook);
GadgetFactoryHook Gadget_GetFactoryHook();

// Constructs T in memory from the engine heap (normal placement); null
// when there is none.
template <class T> T *Gadget_New()
{
    void *memory = Mem_NewFromHeap((uint32_t)sizeof(T), 1);
    return memory ? new (memory) T : nullptr;
}

struct ListButton : SelectableButton {
    int32_t count = 0; // set by the screen that uses the button
    int32_t index = 0;

    void CopyFrom(const Gadget *other) override;
    // A list button reads the text box's keywords only: no links, branch,
    // popup result or tooltip line.
    void ReadKeyword(const char *key) override;
    // Left and right step the index and answer 0 (the panel moves no focus).
    uint32_t GetLeftId() override { return Previous(); }
    uint32_t GetRightId() override { return Next(); }
    // Index 0 becomes count - 1, any other goes down by one.
    uint32_t Previous();
    // Below count - 1 goes up by one, otherwise back to 0.
    uint32_t Next();
    int32_t GetIndex() const { return index; }
};
