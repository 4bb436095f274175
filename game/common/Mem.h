// The game's allocation entry points over the arena.
#pragma once
#include <cstdint>

void *Mem_New(uint32_t size);
void *Mem_NewArray(uint32_t size);
// where 0: top of the arena; 1: normal (bottom). Other values: normal.
void *Mem_NewFromHeap(uint32_t size, int where);
void Mem_Delete(void *pointer);
void Mem_DeleteArray(void *pointer);
