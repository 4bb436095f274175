// Keyframe bank reader against arbitrary bytes: a bank is refused or every
// animation in it evaluates at and around its key times without reading
// outside its entry.
#include "game/characters/BankAnim.h"
#include "game/characters/Pose.h"
#include "tests/fuzz/AnimFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static bool ready = AnimFuzz_Start(false);
    if (!ready || size > (4u << 20)) return 0;
    uint32_t before = AnimFuzz_BlocksInUse();
    if (AnimBank_ParseBank(AnimFuzz_Block(data, size), (uint32_t)size, "fuzz") == 0) {
        Pose pose;
        Vector4 root;
        for (int i = 0; i < AnimBank_GetBankCount() && i < 64; i++) {
            const BankAnim *a = AnimBank_GetBankAnim(i);
            float last = BankAnim_GetKeyTime(a, a->keyCount - 1);
            for (float t : {-1.0f, 0.0f, BankAnim_GetKeyTime(a, 1), last * 0.5f, last, last + 1.0f}) {
                BankAnim_Evaluate(&pose, a, t);
                BankAnim_EvaluateRoot(a, t, &root);
            }
            Matrix m[BANKANIM_BONES];
            Pose_BuildMatrices(m, &pose, BANKANIM_BONES);
        }
        AnimBank_FreeBank();
    }
    if (AnimFuzz_BlocksInUse() != before) __builtin_trap();
    return 0;
}
