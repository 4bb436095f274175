/*
 * Turns a wanted kick direction into a table animation on a plan's chain, and builds a complete
 * power kick on top of that. The usual path reduces the direction to a sector relative to the
 * kicker, filters the rows by masks, foot and cross key, draws one, appends it and, in some
 * states, fits the chain to the ball. The power kick first settles receiver, length and direction,
 * then takes that path, and last adds the kicker's error. The geometry helpers work on their
 * arguments and match state alone, except the turn-class search, which reads arcs that stay zero
 * until the init call has run.
 */
#include "game/actions/KickExec.h"

#include "Core/math/MathFunctions.h"
#include "game/actions/ActionChain.h"
#include "game/actions/ActionHooks.h"
#include "game/actions/ActionExec.h"
#include "game/match/ActionPlan.h"
#include "game/actions/AnimProp.h"
#include "game/actions/PowerKick.h"
#include "game/characters/AnimInfo.h"
#include "game/match/FootballerAnim.h"
#include "game/characters/Man.h"
#include "game/match/Angle.h"
#include "game/match/Attributes.h"
#include "game/match/BallPath.h"
#include "game/match/Footballer.h"
#include "game/match/FrameTiming.h"
#include "game/match/GameRandom.h"
#include "game/match/MatchEntities.h"
#include "game/match/Mechanics.h"
#include "game/match/PitchGeom.h"
#include "game/match/Possession.h"
#include "game/match/SetPieceState.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr float kPi = MATHFUNCTIONS_PI;
constexpr float kDeg = MATHFUNCTIONS_DEG;

// Every real angle here lies within one turn of zero, so -100 cannot be mistaken for one.
float s_aim = -100.0f;
float s_tuning[5];
float s_arcs[4][2];

// anim, sector, cross key, foot, power mask, play mask, stance mask
const KickAnimRow kRows[KICKEXEC_ROWS] = {
    {919, 0, 0, 0, 1, 1, 1},  {928, 6, 0, 0, 1, 1, 1},  {929, 4, 0, 0, 1, 1, 1},  {931, 2, 0, 0, 1, 1, 1},
    {932, -2, 0, 0, 1, 1, 1}, {945, -4, 0, 0, 1, 1, 1}, {933, 0, 0, 1, 1, 1, 1},  {938, -6, 0, 1, 1, 1, 1},
    {940, -4, 0, 1, 1, 1, 1}, {941, -2, 0, 1, 1, 1, 1}, {942, 2, 0, 1, 1, 1, 1},  {946, 4, 0, 1, 1, 1, 1},
    {920, 0, 1, 0, 1, 1, 1},  {921, -2, 1, 0, 1, 1, 1}, {922, -4, 1, 0, 1, 1, 1}, {943, 2, 1, 0, 1, 1, 1},
    {934, 0, 1, 1, 1, 1, 1},  {935, 2, 1, 1, 1, 1, 1},  {936, 4, 1, 1, 1, 1, 1},  {944, -2, 1, 1, 1, 1, 1},
    {947, 0, 0, 0, 6, 6, 1},  {948, 0, 0, 1, 6, 6, 1},  {923, 8, 3, 0, 1, 1, 1},  {937, 8, 3, 1, 1, 1, 1},
    {924, 4, 3, 0, 1, 1, 1},  {925, -4, 3, 1, 1, 1, 1}, {930, 6, 3, 0, 1, 1, 1},  {939, -6, 3, 1, 1, 1, 1},
    {926, 4, 3, 0, 1, 1, 6},  {927, -4, 3, 1, 1, 1, 6}, {949, 0, 0, 0, 1, 1, 6},  {954, 6, 0, 0, 1, 1, 6},
    {956, 4, 0, 0, 1, 1, 6},  {957, 2, 0, 0, 1, 1, 6},  {958, -2, 0, 0, 1, 1, 6}, {959, 0, 0, 1, 1, 1, 6},
    {964, -6, 0, 1, 1, 1, 6}, {966, -4, 0, 1, 1, 1, 6}, {967, -2, 0, 1, 1, 1, 6}, {968, 2, 0, 1, 1, 1, 6},
    {973, 0, 0, 0, 3, 3, 6},  {974, 0, 0, 1, 3, 3, 6},  {950, 0, 1, 0, 1, 1, 6},  {951, -2, 1, 0, 1, 1, 6},
    {952, -4, 1, 0, 1, 1, 6}, {969, 2, 1, 0, 1, 1, 6},  {960, 0, 1, 1, 1, 1, 6},  {961, 2, 1, 1, 1, 1, 6},
    {962, 4, 1, 1, 1, 1, 6},  {970, -2, 1, 1, 1, 1, 6}, {953, 8, 3, 0, 1, 1, 6},  {963, 8, 3, 1, 1, 1, 6},
    {955, 6, 3, 0, 1, 1, 6},  {965, -6, 3, 1, 1, 1, 6}, {975, 0, 0, 0, 3, 2, 6},  {976, 0, 0, 1, 3, 2, 6},
    {977, 4, 0, 0, 3, 2, 6},  {978, -4, 0, 1, 3, 2, 6}, {979, -2, 1, 0, 3, 2, 6}, {980, 2, 1, 1, 3, 2, 6},
    {981, 0, 0, 0, 2, 2, 6},  {982, 0, 0, 1, 2, 2, 6},  {983, 2, 0, 0, 2, 2, 6},  {984, -2, 0, 1, 2, 2, 6},
    {985, 4, 0, 0, 2, 2, 6},  {986, -4, 0, 1, 2, 2, 6}, {987, 6, 0, 0, 2, 2, 6},  {988, -6, 0, 1, 2, 2, 6},
    {989, -2, 1, 0, 2, 2, 6}, {990, 2, 1, 1, 2, 2, 6},  {885, 0, 1, 0, 1, 2, 1},  {886, 0, 1, 1, 1, 2, 1},
    {903, -4, 0, 1, 1, 2, 1}, {904, 4, 0, 0, 1, 2, 1},  {905, 4, 1, 1, 1, 2, 1},  {906, -4, 1, 0, 1, 2, 1},
    {869, 0, 0, 0, 2, 3, 1},  {870, 2, 0, 0, 2, 3, 1},  {871, 4, 0, 0, 2, 3, 1},  {872, 6, 0, 0, 2, 3, 1},
    {873, -2, 0, 0, 2, 1, 1}, {874, 0, 0, 1, 2, 3, 1},  {875, 2, 0, 1, 2, 1, 1},  {876, -6, 0, 1, 2, 3, 1},
    {877, -4, 0, 1, 2, 3, 1}, {878, -2, 0, 1, 2, 3, 1}, {879, 0, 1, 0, 2, 3, 1},  {880, 2, 1, 0, 2, 3, 1},
    {881, -2, 1, 0, 2, 3, 1}, {882, 0, 1, 1, 2, 3, 1},  {883, 2, 1, 1, 2, 3, 1},  {884, -2, 1, 1, 2, 3, 1},
    {867, -2, 0, 1, 2, 2, 1}, {868, 2, 0, 0, 2, 2, 1},  {907, 0, 2, 0, 4, 6, 6},  {908, 0, 2, 1, 4, 6, 6},
    {887, 0, 0, 0, 6, 7, 6},  {888, 2, 0, 0, 6, 7, 6},  {889, 4, 0, 0, 6, 7, 6},  {890, 6, 0, 0, 6, 7, 6},
    {891, -2, 0, 0, 6, 1, 6}, {892, 0, 0, 1, 6, 7, 6},  {893, 2, 0, 1, 6, 1, 6},  {894, -6, 0, 1, 6, 7, 6},
    {895, -4, 0, 1, 6, 7, 6}, {896, -2, 0, 1, 6, 7, 6}, {909, 0, 0, 0, 6, 6, 4},  {910, 0, 0, 1, 6, 6, 4},
    {897, 0, 1, 0, 6, 7, 6},  {898, 2, 1, 0, 6, 7, 6},  {899, -2, 1, 0, 6, 3, 6}, {900, 0, 1, 1, 6, 7, 6},
    {901, 2, 1, 1, 6, 3, 6},  {902, -2, 1, 1, 6, 7, 6}, {991, 0, 0, 0, 6, 4, 6},  {992, 0, 0, 1, 6, 4, 6},
    {993, 2, 0, 0, 6, 4, 6},  {994, -2, 0, 1, 6, 4, 6}, {995, 4, 0, 0, 6, 4, 6},  {996, -4, 0, 1, 6, 4, 6},
    {997, 6, 0, 0, 6, 4, 6},  {998, -6, 0, 1, 6, 4, 6},
};

// The kicker is in an animation that is not a plain one.
int InNonPlainAnim(const Footballer *f)
{
    // A negative id means no animation, and it must be ruled out before the property lookups.
    const int a = FootballerAnim_GetAnimId(f);
    return a >= 0 && (AnimProp_Flag13(a) || AnimProp_Flag14(a));
}

// The computer's holder plays his kick from the chain's start: the ball is
// met at the kick's own contact, the first entry's, or behind a lead-in
// entry the second's, whatever contacts the lead-in has.
void FitHolderKick(ActionPlan *plan, Footballer *f)
{
    // The first entry is read without a check, so this may run only after an append has succeeded.
    // The measured contact is replaced by one worked out here, and the gap between that contact
    // and the ball is then spread over the chain.
    ActionChain *chain = &plan->chain;
    const float h = Man_GetHeight(Footballer_GetMan(f));
    ChainMeasure m{};
    ActionChain_MeasureDisplacement(&m, chain, h);
    ActionChain_MeasureFrames(&m, chain);
    const ActionChainEntry &first = chain->entries[0];
    Vector4 offset;
    float t;
    if (chain->count == 1) {
        AnimInfo_GetContactOffset(&offset, &first.anim, h);
        t = AnimInfo_GetContactFrame(&first.anim);
    } else {
        // The second entry's contact offset is relative to where the first entry leaves the man,
        // so it is rotated by the first entry's turn and then moved by its displacement. Height
        // comes from the second contact alone.
        const ActionChainEntry &second = chain->entries[1];
        Vector4 d, c, turned;
        AnimInfo_GetDisplacement(&d, &first.anim);
        AnimInfo_GetContactOffset(&c, &second.anim, h);
        ActionChain_ToLocal(&turned, &c, AnimInfo_GetTurn(&first.anim));
        offset = Vector4{d.x + turned.x, turned.y, d.z + turned.z, 0.0f};
        // The lead-in runs to its end before the second animation starts, so its full length is
        // added to the second's contact time.
        t = (float)first.anim.info.frameCount + AnimInfo_GetContactFrame(&second.anim);
    }
    // These three overwrite what the measuring calls stored and must come after them, or the
    // correction would be spread against a different contact.
    m.contactDisplacement = offset;
    m.contactTime = t;
    m.contactFrames = FrameTiming_MsToFrames(t);
    Vector4 ball;
    ActionChain_BallPositionAt(&ball, t);
    const Vector4 *o = Footballer_GetPosition(f);
    // The correction is worked out in the man's own frame: ball minus man in the world, rotated by
    // his heading, minus the offset at which the animation meets the ball.
    const Vector4 rel = {ball.x - o->x, ball.y - o->y, ball.z - o->z, 0.0f};
    Vector4 local;
    ActionChain_ToLocal(&local, &rel, Footballer_GetHeading(f));
    const Vector4 corr = {local.x - offset.x, local.y - offset.y, local.z - offset.z, 0.0f};
    ActionChain_Distribute(&m, chain, &corr, h, 0);
}

} // namespace

void KickExec_SetSetPieceAim(float angle) { s_aim = angle; }
float KickExec_GetSetPieceAim() { return s_aim; }

void KickExec_Init()
{
    // Copied at init so that values changed through the setter return to these defaults on the
    // next init.
    const float k[5] = {25.0f, 30.0f, 0.25f, 0.2f, 80.0f};
    for (int i = 0; i < 5; i++) s_tuning[i] = k[i];
    // Arcs are held as 90 minus the degrees off the facing, low bound first. Class 0 at 22.5 to 90
    // therefore covers 0 to 67.5 degrees off, class 1 covers 67.5 to 112.5, class 2 up to 168.75
    // and class 3 the rest up to 180.
    const float arcs[4][2] = {{22.5f, 90.0f}, {-22.5f, 22.5f}, {-78.75f, -22.5f}, {-90.0f, -78.75f}};
    for (int c = 0; c < 4; c++)
        for (int b = 0; b < 2; b++) s_arcs[c][b] = arcs[c][b];
}
void KickExec_InitHook() {}
void KickExec_StartHook() {}
void KickExec_Reset() {}
void KickExec_UpdateMarker(Footballer *) {}

float KickExec_GetTuning(int index) { return index >= 0 && index < 5 ? s_tuning[index] : 0.0f; }
void KickExec_SetTuning(int index, float value)
{
    // An index outside 0 to 4 is ignored, matching the getter, which answers 0 for it.
    if (index >= 0 && index < 5) s_tuning[index] = value;
}
float KickExec_GetArc(int turnClass, int bound)
{
    if (turnClass < 0 || turnClass > 3 || bound < 0 || bound > 1) return 0.0f;
    return s_arcs[turnClass][bound];
}

const KickAnimRow *KickExec_GetRow(int i) { return i >= 0 && i < KICKEXEC_ROWS ? &kRows[i] : nullptr; }

int KickExec_AngleToSector(float angle)
{
    const float a = Angle_Wrap(angle);
    // Adding 1 and then clearing the low bit rounds to the nearest even step, so each sector
    // reaches 22.5 degrees to either side of its centre. Angle 0 gives 9, then 8, and 12 - 8 = 4;
    // a quarter turn gives 13, then 12, and so sector 0.
    int i = (int)std::floor((a + kPi) * 16.0f / (2.0f * kPi) + 1.0f);
    i &= ~1;
    // The second modulo keeps the result in 0..15: half a turn gives 12 - 16 = -4, which becomes
    // 12, the same sector that minus half a turn gives.
    return (((12 - i) % 16) + 16) % 16;
}

int KickExec_ClassifyTurn(float facing, float direction, int mode)
{
    const float rel = Angle_Wrap(facing - direction);
    // Subtracting 4 makes 0 mean straight ahead. A direction 90 degrees to one side lands on 12
    // and to the other on 4, while 6, 8 and 10 are the three rear sectors.
    const int r = ((KickExec_AngleToSector(rel) - 4) % 16 + 16) % 16;
    int c = 0;
    if (r == 4 || r == 12) c = 1;
    else if (r == 6 || r == 8 || r == 10) c = 2;
    // The finer 16-way sector narrows straight behind to a slimmer wedge than the 8-way test
    // above, so this has to come after it and override class 2.
    if (((Angle_ToSector16(rel) - 4) % 16 + 16) % 16 == 8) c = 3;
    if (mode == 1 && c == 1) c = 0;
    // Class 4 has no arc, so a result from this mode must not be used as an index into the arcs.
    if (mode == 2 && (c == 2 || c == 3)) c = 4;
    return c;
}

void KickExec_FlipByFoot(KickParams *kick, int footCode, int crossFlag)
{
    if (!kick) return;
    // Only the signs change, never the sizes. A right foot without the cross flag makes both
    // values negative or zero, and so does a left foot with it; the other two pairings make them
    // positive or zero.
    const bool right = footCode == 1 || footCode == 3;
    if (right != (crossFlag == 1)) {
        if (kick->direction > 0.0f) kick->direction = -kick->direction;
        if (kick->sidespin > 0.0f) kick->sidespin = -kick->sidespin;
    } else {
        if (kick->direction < 0.0f) kick->direction = -kick->direction;
        if (kick->sidespin < 0.0f) kick->sidespin = -kick->sidespin;
    }
}

int KickExec_RelativeSector(const Footballer *f, float direction)
{
    // The end heading stays the reference for the holder, and for anyone else when the hook
    // supplies no look target.
    float reference = Footballer_GetEndHeading(f);
    Vector4 look;
    // A man meeting the ball off the holder's feet kicks facing where his
    // plan turns him.
    if (Possession_GetHolder() != f && ActionHooks_Get()->playerAIGetLookTarget(f, &look)) {
        const Vector4 *p = Footballer_GetPosition(f);
        reference = std::atan2(look.z - p->z, look.x - p->x);
    }
    return Angle_ToSignedSector(Angle_Wrap(direction - reference), 8);
}

int KickExec_StanceClass(const Footballer *f)
{
    // The results are single bits tested against a row's stance mask, so a row with mask 6 serves
    // both 2 and 4 but never the plain stance 1.
    if (!SetPieceState_IsInProgress() && !InNonPlainAnim(f)) return 1;
    const int a = FootballerAnim_GetAnimId(f);
    return a >= 0 && AnimProp_Flag41(a) ? 4 : 2;
}

int KickExec_IsFootClass(int footClass) { return footClass == 0 || footClass == 2; }
int KickExec_IsRightFoot(int footCode) { return footCode == 1 || footCode == 3; }

int KickExec_GenericKickAnim(int anim)
{
    // Kick ranges and the generic kick each plays as; 887 and the strikes
    // (911..918) between them keep their own.
    static const int16_t kGeneric[][3] = {{867, 886, 799}, {888, 910, 793}, {919, 946, 798}, {947, 972, 792}};
    for (const auto &r : kGeneric)
        if (anim >= r[0] && anim <= r[1]) return r[2];
    return anim;
}

int KickExec_SectorDistance(int rowSector, int s)
{
    // Sector 8 is straight behind and has no negative twin, so the sign is dropped here: row -6
    // against 8 gives 2, where plain subtraction would give 14. The next test does the same with
    // the roles swapped, 8 + (-6) = 2.
    if (rowSector < 0 && s == 8) return std::abs(std::abs(rowSector) - 8);
    if (rowSector == 8 && s < 0) return 8 + s;
    return std::abs(rowSector - s);
}

int KickExec_PickKickAnim(Footballer *f, float direction, int powerMask, int playMask, int footClass, int foot)
{
    const int s = KickExec_RelativeSector(f, direction);
    const int stance = KickExec_StanceClass(f);
    // The smallest distance is taken over the whole table before any mask is looked at, so the
    // tolerance below is counted from the nearest sector that exists, not from the nearest row
    // that is usable.
    int m = 8;
    for (const KickAnimRow &r : kRows) {
        const int d = KickExec_SectorDistance(r.sector, s);
        if (d < m) m = d;
    }
    int cand[KICKEXEC_ROWS];
    int n = 0;
    int fallback = -1;
    // The wider pass runs only if the first found no row matching all three masks. Foot and cross
    // key are not considered yet, so they cannot trigger it.
    for (int t = 0; t <= 2 && n == 0; t += 2) {
        for (int i = 0; i < KICKEXEC_ROWS; i++) {
            const KickAnimRow &r = kRows[i];
            if (KickExec_SectorDistance(r.sector, s) > m + t) continue;
            // The fallback ignores masks and foot. It is noted as soon as a row is near enough, so
            // a row from the exact pass takes precedence over one from the wider pass.
            if (fallback < 0 && r.crossKey != 3) fallback = i;
            if ((r.powerMask & powerMask) && (r.playMask & playMask) && (r.stanceMask & stance)) cand[n++] = i;
        }
    }
    // The foot is a hard condition: rows for the other foot go even if that empties the list, and
    // the fallback then decides. Compacting in place works because the write index never overtakes
    // the read index.
    int k = 0;
    for (int i = 0; i < n; i++)
        if (kRows[cand[i]].foot == foot) cand[k++] = cand[i];
    n = k;
    // The cross key is only a preference, so matches are counted first and the list is cut down
    // only if there are some. For a straight kick with all masks and stance 1 and foot 0, rows 919
    // and 920 remain; class 0 then keeps 919 alone, while class 4 keeps both.
    if (footClass != 4) {
        k = 0;
        for (int i = 0; i < n; i++)
            if (kRows[cand[i]].crossKey == footClass) k++;
        if (k > 0) {
            k = 0;
            for (int i = 0; i < n; i++)
                if (kRows[cand[i]].crossKey == footClass) cand[k++] = cand[i];
            n = k;
        }
    }
    if (n > 0) {
        // With power mask 2, play mask 6, stance 1, foot 0 and class 0 straight ahead, rows 947
        // and 869 are left and the draw decides between them.
        int pick = GameRandom_SequenceRange(0, n);
        if (pick < 0 || pick >= n) pick = 0;
        return kRows[cand[pick]].anim;
    }
    return fallback >= 0 ? kRows[fallback].anim : KICKEXEC_ANIM_FALLBACK_KICK;
}

int KickExec_RunVariant(int anim)
{
    static const int16_t kMap[][2] = {{919, 949}, {921, 951}, {922, 952}, {923, 953}, {928, 954}, {929, 956},
                                      {930, 955}, {931, 957}, {933, 959}, {935, 961}, {936, 962}, {937, 963},
                                      {938, 964}, {939, 965}, {940, 966}, {941, 967}};
    // An animation without an entry, such as 920, is returned unchanged, so callers need not check
    // whether a variant exists.
    for (const auto &p : kMap)
        if (p[0] == anim) return p[1];
    return anim;
}

int KickExec_AppendKickAnim(ActionPlan *plan, int anim, Footballer *f, int force, int keep)
{
    if (!plan || !f) return 0;
    // Lacking the ball brings in the running variant below but does not count as a reason to fit,
    // which is why that test is kept apart from this one.
    const bool fit = SetPieceState_IsInProgress() || InNonPlainAnim(f) || force;
    if ((fit || !Footballer_HasBall(f)) && !keep) anim = KickExec_RunVariant(anim);
    // Set before the append, so the flag stays on the plan even when the animation could not be
    // added.
    plan->flags |= ACTIONPLAN_KEEP_CHAIN;
    const int ok = ActionChain_AddAnimAtRate(&plan->chain, anim, 1.0f);
    if (ok && fit) {
        // A man in the holder state is fitted by the contact worked out above from the chain's
        // start; everyone else goes through the general target fit.
        if (Footballer_GetBrainState(f) == BRAIN_HOLDER) {
            FitHolderKick(plan, f);
        } else {
            ChainMeasure m;
            ActionChain_FitToTarget(&m, plan, f, 0, 0);
        }
    }
    return ok;
}

int KickExec_ChooseKickAnim(ActionPlan *plan, Footballer *f, float direction, int footCode, int crossFlag,
                            int powerMask, int playMask)
{
    int foot = footCode;
    if (foot == 2) foot = 0;
    if (foot == 3) foot = 1;
    // Class 4 matches no cross key in the table and turns that preference off in the pick.
    const int footClass = crossFlag == 0 ? 0 : crossFlag == 1 ? 1 : 4;
    // Appending with `keep` set leaves the animation as picked, so the id returned is the one in
    // the chain. Without it a running variant could be appended while the plain id was reported.
    // The chain is still fitted during a set piece or in a non-plain animation.
    const int anim = KickExec_PickKickAnim(f, direction, powerMask, playMask, footClass, foot);
    // An animation that is not loaded starts nothing.
    return KickExec_AppendKickAnim(plan, anim, f, 0, 1) ? anim : ACTION_NO_ANIM;
}

void KickExec_KeepOutOfOwnGoal(const Vector4 *kicker, float direction, int attackSign, float radius, float margin,
                               int *outChanged, float *outDirection)
{
    float d = direction;
    // The own goal lies opposite to the attack, hence the minus sign.
    const float gx = -(float)attackSign * PITCHGEOM_GOAL_LINE_X;
    const float dx = gx - kicker->x, dz = -kicker->z;
    if (dx * dx + dz * dz <= radius * radius) {
        // 3.84 is half the goal's width, so a margin of 1 puts the bounds at z = 4.84 and -4.84.
        // For a kicker level with the centre, 10 from the line and attacking toward positive x,
        // they lie at about 2.69 and -2.69 radians; a direction of 3.0 is 0.31 from the first and
        // 0.59 from the second, so it becomes 2.69.
        const float half = margin + 3.84f;
        const float a = std::atan2(half - kicker->z, gx - kicker->x);
        const float b = std::atan2(-half - kicker->z, gx - kicker->x);
        if (Angle_IsBetween(direction, a, b, 0)) {
            // Toward the nearer bound.
            const float da = std::fabs(Angle_Wrap(direction - a)), db = std::fabs(Angle_Wrap(direction - b));
            d = da <= db ? a : b;
        }
    }
    // The difference is wrapped so that two angles on either side of half a turn are not taken for
    // a large change.
    if (outChanged) *outChanged = std::fabs(Angle_Wrap(d - direction)) > 0.001f ? 1 : 0;
    if (outDirection) *outDirection = d;
}

void KickExec_PostArcTest(const Vector4 *position, float angle, int attackSign, int *outInside, float *outA,
                          float *outB)
{
    // Passing the negated attack sign tests the kicker's own goal instead, as the power kick does.
    // Each output may be null.
    const float gx = (float)attackSign * PITCHGEOM_GOAL_LINE_X;
    const float a = std::atan2(3.84f - position->z, gx - position->x);
    const float b = std::atan2(-3.84f - position->z, gx - position->x);
    if (outA) *outA = a;
    if (outB) *outB = b;
    if (outInside) *outInside = Angle_IsBetween(angle, a, b, 0);
}

int KickExec_PickAllowedDirection(const Footballer *f, float direction, int allowed, float *outDirection,
                                  int preferLeft)
{
    const float facing = Footballer_GetEndHeading(f);
    const float rel = Angle_Wrap(direction - facing);
    // Mode 0 keeps the class within 0..3, so it can be used for both the arcs and the `allowed`
    // bits.
    const int own = KickExec_ClassifyTurn(facing, direction, 0);
    // The arcs measure 90 degrees less the angle off the facing.
    const float e = 90.0f - std::fabs(rel) / kDeg;
    int pick = -1;
    float bound = 0.0f;
    // Takes the first step with an allowed class. With the direction 100 degrees off the facing, e
    // is -10 and the own class is 1; if only 0 and 2 are allowed, class 0 is 32.5 away at its
    // bound 22.5 and class 2 is 12.5 away at -22.5. Class 2 wins and the result is 112.5 degrees
    // off.
    for (int step = 0; step < 4 && pick < 0; step++) {
        float best = 1e9f;
        for (int side = -1; side <= 1; side += 2) {
            const int c = own + side * step;
            if (c < 0 || c > 3 || !(allowed & (1 << c))) continue;
            float b = std::fabs(e - s_arcs[c][0]) < std::fabs(e - s_arcs[c][1]) ? s_arcs[c][0] : s_arcs[c][1];
            // A direction already inside the arc keeps its own value and so comes back unmoved.
            if (e >= s_arcs[c][0] && e <= s_arcs[c][1]) b = e;
            const float dist = std::fabs(e - b);
            // 0.1 radian is about 5.7 degrees. Two classes at the same step that differ by less
            // count as equal, and `preferLeft` then favours the lower class number, otherwise the
            // higher.
            if (pick < 0 || dist < best - 0.1f / kDeg ||
                (std::fabs(dist - best) <= 0.1f / kDeg && (preferLeft ? side < 0 : side > 0))) {
                pick = c;
                best = dist;
                bound = b;
            }
            // At step 0 both sides name the same class, so one try is enough.
            if (step == 0) break;
        }
    }
    // With no class allowed, the output direction is left untouched.
    if (pick < 0) return -1;
    if (outDirection) {
        // Undoes the conversion made for e, and the sign of the original offset puts the result
        // back on the same side of the facing.
        const float r = (90.0f - bound) * kDeg;
        *outDirection = Angle_Wrap(facing + (rel < 0.0f ? -r : r));
    }
    return pick;
}

void KickExec_MateGeometry(KickMateGeometry *out, const Footballer *f, const Vector4 *kicker, float direction)
{
    if (!out || !f) return;
    *out = KickMateGeometry{};
    const int team = Footballer_GetTeam(f);
    for (int s = 0; s < 11; s++) {
        // The kicker and inactive slots keep their zeroed entries, so a reader must check `valid`
        // first: a distance of 0 there does not mean a close mate.
        if (s == Footballer_GetSlot(f) || !MatchEntities_IsManActive(team, s)) continue;
        const Vector4 *p = Footballer_GetPosition(MatchEntities_GetMan(team, s));
        const float dx = p->x - kicker->x, dz = p->z - kicker->z;
        out->valid[s] = 1;
        out->distance[s] = std::sqrt(dx * dx + dz * dz);
        out->angle[s] = std::atan2(dz, dx);
        out->relative[s] = Angle_Wrap(out->angle[s] - direction);
        out->dx[s] = dx;
        out->dz[s] = dz;
        out->x[s] = p->x;
        out->sector[s] = Angle_ToSector16(out->angle[s]);
        out->sector8[s] = Angle_ToSector(out->angle[s], 8);
    }
}

int KickExec_PathIndexAtHeight(Vector4 *out, float height, int start)
{
    const int n = BallPath_GetLength();
    for (int i = start < 0 ? 0 : start; i + 1 < n; i++) {
        const BallPathPoint *a = BallPath_GetPoint(i), *b = BallPath_GetPoint(i + 1);
        if (!a || !b) break;
        const float ya = a->position.y - height, yb = b->position.y - height;
        // A point exactly at the height counts as not above it. Going on only when the two sides
        // differ also means the division below never has a zero divisor.
        if ((ya > 0.0f) == (yb > 0.0f)) continue;
        // The fraction of the step at which the height is reached: 0.5 above and then 0.3 below
        // gives 0.5 / 0.8 = 0.625. The index returned is that of the step's later point.
        const float t = ya / (ya - yb);
        if (out)
            *out = Vector4{a->position.x + t * (b->position.x - a->position.x), height,
                           a->position.z + t * (b->position.z - a->position.z), 1.0f};
        return i + 1;
    }
    return -1;
}

int KickExec_PowerKick(ActionPlan *plan, BallState *, Footballer *f, float power)
{
    if (!plan || !f) return ACTION_NO_ANIM;
    const int team = Footballer_GetTeam(f), slot = Footballer_GetSlot(f);
    const int sign = PowerKick_AttackSign(f);
    const Vector4 *p = Footballer_GetPosition(f);
    const int sector = PowerKick_KickSector(f);
    const float sectorAngle = Angle_FromSector(sector);

    // Mates in the two cones.
    KickMateGeometry g;
    KickExec_MateGeometry(&g, f, p, sectorAngle);
    const float minimum = PowerKick_GetTuning(POWERKICK_MINIMUM);
    bool candidate[11] = {};
    bool any = false;
    for (int m = 0; m < 11; m++) {
        if (!g.valid[m]) continue;
        const float d = g.distance[m], rel = std::fabs(g.relative[m]);
        // The offset is absolute, so half the cone's width is the limit on either side. Both
        // length limits are exclusive.
        const bool inA = rel <= PowerKick_GetTuning(POWERKICK_CONE_A_WIDTH) / 2.0f && d > minimum && d < PowerKick_GetTuning(POWERKICK_CONE_A_REACH);
        const bool inB = rel <= PowerKick_GetTuning(POWERKICK_CONE_B_WIDTH) / 2.0f && d > minimum && d < PowerKick_GetTuning(POWERKICK_CONE_B_REACH);
        candidate[m] = inA || inB;
        any = any || candidate[m];
    }

    // The free mate nearest the wanted length; a caller in his window wins.
    const float wanted = PowerKick_GetTuning(POWERKICK_REACH) * power;
    int receiver = -1;
    if (any) {
        // Starting from the tolerance rejects any mate whose distance misses the wanted length by
        // more. On equal misses the lower slot is kept.
        float best = PowerKick_GetTuning(POWERKICK_TOLERANCE);
        for (int m = 0; m < 11; m++) {
            if (!candidate[m] || !FootballerAnim_IsFree(MatchEntities_GetMan(team, m))) continue;
            const float off = std::fabs(g.distance[m] - wanted);
            if (off <= best) {
                if (receiver < 0 || off < best) receiver = m;
                best = off;
            }
        }
    }
    bool callerIsReceiver = false;
    const int caller = ActionHooks_Get()->callForBallGetCaller(team);
    // The caller needs to be neither in a cone nor free; his distance window alone decides.
    if (caller >= 0 && caller < 11 && caller != slot && g.valid[caller] &&
        g.distance[caller] > ActionHooks_Get()->callForBallGetLongMinDistance() &&
        g.distance[caller] < ActionHooks_Get()->callForBallGetLongMaxDistance()) {
        receiver = caller;
        callerIsReceiver = true;
    }

    // No pass out of the own box while facing the own goal.
    int facesOwn = 0, facesAttack = 0;
    KickExec_PostArcTest(p, Footballer_GetHeading(f), -sign, &facesOwn, nullptr, nullptr);
    KickExec_PostArcTest(p, Footballer_GetHeading(f), sign, &facesAttack, nullptr, nullptr);
    const float ox = -(float)sign * PITCHGEOM_GOAL_LINE_X - p->x;
    if (facesOwn && ox * ox + p->z * p->z <= PowerKick_GetTuning(POWERKICK_OWN_BOX) * PowerKick_GetTuning(POWERKICK_OWN_BOX)) {
        receiver = -1;
        // Cleared along with the receiver, since the length step below would otherwise index the
        // distances with -1.
        callerIsReceiver = false;
    }
    plan->kickClass = receiver >= 0 ? 4 : 5;

    // Length.
    float length = wanted;
    // Slot 0 is left out because the keeper's length comes from his own factor on the next line.
    if (receiver > 0 && std::fabs(g.distance[receiver] - wanted) <= PowerKick_GetTuning(POWERKICK_SNAP)) length = g.distance[receiver];
    if (receiver == 0) length = g.distance[0] * PowerKick_GetTuning(POWERKICK_KEEPER_FACTOR);
    length = MathFunctions_Clamp(length, minimum, PowerKick_GetTuning(POWERKICK_REACH));
    // Placed after the clamp on purpose: a caller's exact distance holds even outside the usual
    // limits.
    if (callerIsReceiver) length = g.distance[receiver];

    // Direction, and the kick entry's variant it is led by.
    const int variant = PowerKick_RandomVariant();
    float direction = sectorAngle;
    bool clearance = false;
    if (receiver < 0) {
        if (facesAttack || facesOwn) {
            // Set whenever the heading points at either goal, even if the direction below stays as
            // it is; it also decides whether a short kick is softened.
            clearance = true;
            const float gx = (float)(facesAttack ? sign : -sign) * PITCHGEOM_GOAL_LINE_X;
            const float w = PowerKick_GetTuning(POWERKICK_POST_ARC);
            const float a = std::atan2(w - p->z, gx - p->x), b = std::atan2(-w - p->z, gx - p->x);
            // Never into the goal's mouth: out to the nearer edge.
            if (Angle_IsBetween(direction, a, b, 0))
                direction = std::fabs(Angle_Wrap(direction - a)) <= std::fabs(Angle_Wrap(direction - b)) ? a : b;
        }
    } else if (g.dx[receiver] * (float)sign < 0.0f) {
        // A mate behind the kicker, seen along the attack, is aimed at directly and gets no lead.
        direction = g.angle[receiver];
    } else {
        const Vector4 *r = Footballer_GetPosition(MatchEntities_GetMan(team, receiver));
        const int lead = PowerKick_Lead(p, r, sign, variant);
        // The lead is added along the attack only: with sign -1, a mate at dx -20 and a lead of 3
        // is aimed at as if at -23.
        direction = std::atan2(g.dz[receiver], g.dx[receiver] + (float)(lead * sign));
    }

    // The kick entry, foot and animation.
    KickParams &k = plan->kick;
    k = KickParams{};
    Mechanics_GetKickByAngle(&k, 0, (int)length, variant);
    int foot = 0, cross = 0;
    // Has to come before the animation is chosen, because it supplies the foot and cross flag used
    // there.
    PowerKick_FootAndFlip(&k, f, direction, 1, &foot, &cross);
    // Literally mask 2: the bar's 0..1 power never reaches the strong mask.
    const int anim = KickExec_ChooseKickAnim(plan, f, direction, foot, cross, 2, 6);

    // Short kicks to the keeper and short clearances go softer; the rest
    // take the kicker's error.
    if ((receiver == 0 || clearance) && length < PowerKick_GetTuning(POWERKICK_SHORT_KICK)) {
        k.power *= PowerKick_GetTuning(POWERKICK_SHORT_POWER);
    } else {
        const float a = (float)Attributes_Get(Footballer_GetId(f), 8, 1);
        // The second roll uses a lowered value, held at 0 or above.
        const float a2 = std::fmax(0.0f, a - Attributes_GetFixedValue(32));
        const int r1 = Attributes_RollChance(Attributes_GetFixedValue(28), Attributes_GetFixedValue(29), a);
        const int r2 = Attributes_RollChance(Attributes_GetFixedValue(28), Attributes_GetFixedValue(29), a2);
        float Q = 0.0f, range = 0.0f;
        // Q is the squared distance to the receiver, so the error grows quickly with length until
        // its cap. It stays 0 without a receiver or when both rolls succeed, and the spread
        // products below are then 0 too.
        if (!r1 || !r2) {
            if (receiver >= 0) Q = g.distance[receiver] * g.distance[receiver];
            range = std::fmin(Q * Attributes_GetFixedValue(30), Attributes_GetFixedValue(31));
        }
        // Only the first roll decides whether the direction is disturbed; the second merely lets Q
        // be set, which the power error below reads.
        if (!r1) k.direction = Angle_Wrap(Attributes_JitterSigned(k.direction, 0.0f, range));
        if (!Attributes_RollChance(Attributes_GetFixedValue(24), Attributes_GetFixedValue(25), a))
            k.power = Attributes_JitterSigned(
                k.power, 0.0f, std::fmin(Q * Attributes_GetFixedValue(26), Attributes_GetFixedValue(27)) * k.power);
    }
    plan->actionKind = KICKKIND_POWER_KICK;
    // Recorded even when the animation could not be appended; a slot of -1 stands for no receiver.
    PowerKick_SetLastKick(Footballer_GetId(f), ManRef{team, receiver}, length);
    return anim;
}
