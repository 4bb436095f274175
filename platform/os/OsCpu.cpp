/*
 * Answers cpuid leaves from the processor, or from three settable register values while s_fake is
 * on. The registers are zeroed first, so a leaf that neither source answers reads as zeros.
 */
#include "platform/os/OsCpu.h"

#include <cstring>
#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace {
int s_fake = 0;
uint32_t s_edx1 = 0, s_maxExt = 0, s_edxExt = 0;
}

void OsCpu_Query(uint32_t leaf, uint32_t regs[4])
{
    std::memset(regs, 0, 4 * sizeof(uint32_t));
    if (s_fake) {
        if (leaf == 1) regs[3] = s_edx1;
        else if (leaf == 0x80000000u) regs[0] = s_maxExt;
        else if (leaf == 0x80000001u) regs[3] = s_edxExt;
        // Returning here keeps real processor values out of a faked answer, even for leaves
        // without a settable value.
        return;
    }
#if defined(__x86_64__) || defined(__i386__)
    unsigned a = 0, b = 0, c = 0, d = 0;
    // __get_cpuid checks the leaf against the highest one the processor offers.
    if (__get_cpuid(leaf, &a, &b, &c, &d)) {
        regs[0] = a; regs[1] = b; regs[2] = c; regs[3] = d;
    }
#endif
}

void OsCpu_SetFake(int on, uint32_t edx1, uint32_t maxExtended, uint32_t edxExt)
{
    s_fake = on;
    s_edx1 = edx1;
    s_maxExt = maxExtended;
    s_edxExt = edxExt;
}
