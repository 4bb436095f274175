// Processor identification (cpuid), with an override for tests.
#pragma once
#include <cstdint>

// Fills regs = {eax, ebx, ecx, edx} for cpuid leaf `leaf`; zeros on a
// processor without cpuid or when the leaf is out of range.
void OsCpu_Query(uint32_t leaf, uint32_t regs[4]);

// Test hook: while set, OsCpu_Query answers leaf 1's EDX with `edx1`, leaf
// 0x80000000's EAX with `maxExtended` and leaf 0x80000001's EDX with `edxExt`.
void OsCpu_SetFake(int on, uint32_t edx1 = 0, uint32_t maxExtended = 0, uint32_t edxExt = 0);
