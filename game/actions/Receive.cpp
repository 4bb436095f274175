#include "game/actions/Receive.h"

#include "game/actions/ActionPlan.h"
#include "game/actions/AnimProp.h"
#include "game/characters/AnimFlags.h"
#include "game/characters/ManAnim.h"
#include "game/match/Footballer.h"

void Receive_Start() {}
void Receive_End() {}
void Receive_Update() {}

namespace {
// Property 23 names the class; anything outside 0..2 reads as 0.
int Property23Class(int anim)
{
    int v = 0;
    AnimFlags_GetPair(&v, anim, 23);
    return v >= 0 && v <= 2 ? v : 0;
}

// The 282..299 and 2001..2017 traps switch class at 200 ms (A) or 60 ms (B).
int TrapRowClass(int anim, int d, float t)
{
    const int a = t > 200.0f ? 1 : 0;
    const int b = t > 60.0f ? 1 : 0;
    switch (d) {
    case 0: case 2: case 4: case 6: case 8: case 10: case 31: return a;
    case 1: case 3: case 5: case 7: case 9: case 11: case 32: return !a;
    case 16: case 19: case 21: case 23: case 25: case 34: return b;
    case 17: case 18: case 20: case 22: case 24: case 26: case 33: return !b;
    default: return Property23Class(anim);
    }
}

int UnmirroredClass(int anim, float t)
{
    if ((AnimProp_HasFlag(anim, 9) || AnimProp_HasFlag(anim, 19)) && !AnimProp_HasFlag(anim, 3)) return 2;
    if (anim >= 282 && anim <= 299) return TrapRowClass(anim, anim - 282, t);
    if (anim >= 2001 && anim <= 2017) return TrapRowClass(anim, anim - 1983, t);
    switch (anim) {
    case 929: case 930: case 938: case 999: case 1500: return t > 40.0f && t < 400.0f ? 1 : 0;
    case 956: return t > 300.0f && t < 900.0f ? 1 : 0;
    case 973: case 1503: case 1923: case 1929: return t > 200.0f ? 1 : 0;
    case 1604: case 1606: case 1610: case 1932: return t > 60.0f ? 0 : 1;
    case 1605: case 1609: case 2000: return t > 60.0f ? 1 : 0;
    default: return Property23Class(anim);
    }
}
} // namespace

int Receive_ClassifyTrap(int anim, float frame, int mirrored)
{
    const int c = UnmirroredClass(anim, frame);
    if (!mirrored || c == 2) return c;
    return c == 0 ? 1 : 0;
}

int Receive_ChooseTrapForCurrent(const Footballer *f)
{
    const Man *m = f ? Footballer_GetMan(f) : nullptr;
    if (!m) return 0;
    return Receive_ClassifyTrap(ManAnim_GetAnimId(m), ManAnim_GetFrame(m), ManAnim_IsMirrored(m));
}

int Receive_StandingAnim(int index, int side)
{
    const int second = side != 0 ? 1 : 0;
    switch (index) {
    case 0: case 1: return 1222 + second;
    case 2: return 1226 + second;
    case 3: return 1224 + second;
    case 4: return 1228 + second;
    default: return ACTION_NO_ANIM;
    }
}

int Receive_GetStandAnim(int index, int half) { return Receive_StandingAnim(index, half); }
