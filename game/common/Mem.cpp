/*
 * Forwards the game's allocations and releases to the arena heap; single and array forms use the
 * same heap calls.
 */
#include "game/common/Mem.h"

#include "Core/system/Heap.h"

void *Mem_New(uint32_t size) { return Heap_Alloc(size); }
void *Mem_NewArray(uint32_t size) { return Heap_Alloc(size); }
void *Mem_NewFromHeap(uint32_t size, int where) { return where == 0 ? Heap_AllocHigh(size) : Heap_Alloc(size); }
void Mem_Delete(void *pointer) { Heap_Free(pointer); }
void Mem_DeleteArray(void *pointer) { Heap_Free(pointer); }
