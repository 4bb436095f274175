// Placeholder entry until the game shell lands: starts the engine base and
// shuts it down through the shutdown stack.
#include "Core/system/Destruct.h"
#include "Core/system/Heap.h"
#include "Core/system/System.h"

int main()
{
    Destruct_Init(nullptr);
    SystemParams sp;
    System_GetDefaults(&sp);
    System_Init(&sp);
    HeapParams hp;
    Heap_GetDefaults(&hp);
    hp.arenaSize = 0x8000000;
    hp.alignMode = 0;
    Heap_Init(&hp);
    Destruct_Run(Destruct_GetMainStack());
    return 0;
}
