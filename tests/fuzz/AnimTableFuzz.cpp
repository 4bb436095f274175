// Animation table reader against arbitrary bytes, over the fixture's
// keyframe bank: a table is refused, or every slot builds its AnimInfo and
// answers the slot queries without reading outside the table.
#include "tests/fuzz/AnimFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static bool ready = AnimFuzz_Start(true);
    if (!ready || size > (4u << 20)) return 0;
    // The fixture's own table is replaced by each input.
    uint32_t before = AnimFuzz_BlocksInUse();
    if (AnimBank_ParseTable(AnimFuzz_Block(data, size), (uint32_t)size, "fuzz") == 0) {
        AnimInfo_BuildTable();
        for (int slot = 0; slot < AnimBank_GetSlotCount(); slot++) {
            int id = AnimBank_GetAnimId(slot);
            AnimBank_GetLength(id);
            AnimBank_GetStartPose(id, 1);
            AnimBank_PosesDiffer(id, 0, id, 1);
            const AnimSlotRecord *r = AnimBank_GetSlotRecord(slot);
            const AnimClip *c = AnimBank_GetClip((uint32_t)r->parts[0].clip);
            AnimFuzz_Touch(c->events2, 2u * (uint16_t)c->eventCount2);
            AnimFuzz_Touch(c->events3, 2u * (uint16_t)c->eventCount3);
        }
        AnimInfo_FreeTable();
    }
    // Back to a table of the same size for the next input's balance.
    static const std::vector<uint8_t> fixture = AnimFixture_Build(AnimFixture_Make(0)).table;
    AnimBank_ParseTable(AnimFuzz_Block(fixture.data(), fixture.size()), (uint32_t)fixture.size(), "fixture");
    if (AnimFuzz_BlocksInUse() != before) __builtin_trap();
    return 0;
}
