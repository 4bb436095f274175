/*
 * Picks the animation with which a man takes the ball, and the facing and displacement it starts
 * from. Receive_BuildContext reads the man, his running animation and the ball into a
 * ReceiveContext; the caller then sets the wanted facing and run target, and
 * Receive_ChooseForWanted turns them into angles for Receive_Choose. That rounds the turn to a
 * sector of 22.5 degrees, stores it in the context and asks one of the table functions for an
 * animation id, where 0 mostly means no entry. Receive_OrientAnim finally turns the choice into a
 * placement in the world.
 */
#include "game/actions/Receive.h"

#include "Core/math/MathFunctions.h"
#include "game/actions/ActionChain.h"
#include "game/match/ActionPlan.h"
#include "game/actions/AnimProp.h"
#include "game/actions/KickExec.h"
#include "game/actions/Run.h"
#include "game/actions/ActionHooks.h"
#include "game/characters/AnimFlags.h"
#include "game/characters/AnimInfo.h"
#include "game/characters/ManAnim.h"
#include "game/common/Tweak.h"
#include "game/actions/ActionRequest.h"
#include "game/data/MatchPlayer.h"
#include "game/match/Angle.h"
#include "game/match/Attributes.h"
#include "game/match/Ball.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"

#include <cmath>

void Receive_Start() {}
void Receive_End() {}
void Receive_Update() {}

namespace {
// Property 23 names the class; anything outside 0..2 reads as 0.
int Property23Class(int anim)
{
    // Starts at 0 so that a lookup that writes nothing still gives a valid class.
    int v = 0;
    AnimFlags_GetPair(&v, anim, ANIMPROP_RECEPTION_CLASS);
    return v >= 0 && v <= 2 ? v : 0;
}

// The two trap ranges, read as one row of classes, switch class at 200 ms
// (A) or 60 ms (B).
int TrapRowClass(int anim, int d, float t)
{
    // Both limits are strict: at exactly 200 the first row still gives 0, and at 250 it gives 1
    // while its inverted neighbour gives 0. Offsets without a case, such as 12 to 15, use the
    // property instead.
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

// Gives the class as if the animation were not mirrored; Receive_ClassifyTrap applies the
// mirroring. The tests run from the most general to the fallback, and the first that matches
// decides.
int UnmirroredClass(int anim, float t)
{
    // Class 2 has to be settled before the id tables, or an id listed there would get 0 or 1
    // instead.
    if ((AnimProp_HasFlag(anim, ANIMPROP_LOCOMOTION_A) || AnimProp_HasFlag(anim, ANIMPROP_TRAP_CLASS)) &&
        !AnimProp_HasFlag(anim, ANIMPROP_INTERRUPTIBLE))
        return 2;
    if (anim >= RECEIVE_ANIM_TRAP_FIRST && anim <= RECEIVE_ANIM_TRAP_LAST)
        return TrapRowClass(anim, anim - RECEIVE_ANIM_TRAP_FIRST, t);
    // The second range carries the row on after the first range's 18 ids.
    if (anim >= RECEIVE_ANIM_TRAP2_FIRST && anim <= RECEIVE_ANIM_TRAP2_LAST)
        return TrapRowClass(anim, anim - RECEIVE_ANIM_TRAP2_FIRST + RECEIVE_ANIM_TRAP_LAST - RECEIVE_ANIM_TRAP_FIRST + 1,
                            t);
    // Kicks and touches whose class changes at fixed times: class 1 while
    // after (above) `from` and before `to` (0: no end), else class 0; the
    // inverted rows give class 0 in that window and 1 outside it.
    struct TimedClass {
        int16_t anim;
        float from, to;
        int8_t inverted;
    };
    // Row 929 gives 1 at time 100 and 0 again at 400, as both ends are exclusive. Inverted row
    // 1604 gives 1 at 60 and 0 at 100.
    static const TimedClass kTimed[] = {
        {929, 40.0f, 400.0f, 0},  {930, 40.0f, 400.0f, 0},  {938, 40.0f, 400.0f, 0}, {999, 40.0f, 400.0f, 0},
        {1500, 40.0f, 400.0f, 0}, {956, 300.0f, 900.0f, 0}, {973, 200.0f, 0.0f, 0},  {1503, 200.0f, 0.0f, 0},
        {1923, 200.0f, 0.0f, 0},  {1929, 200.0f, 0.0f, 0},  {1604, 60.0f, 0.0f, 1},  {1606, 60.0f, 0.0f, 1},
        {1610, 60.0f, 0.0f, 1},   {1932, 60.0f, 0.0f, 1},   {1605, 60.0f, 0.0f, 0},  {1609, 60.0f, 0.0f, 0},
        {2000, 60.0f, 0.0f, 0},
    };
    for (const TimedClass &row : kTimed) {
        if (row.anim != anim) continue;
        const bool inside = t > row.from && (row.to == 0.0f || t < row.to);
        // The inequality works as an exclusive or, flipping the result for inverted rows.
        return inside != (row.inverted != 0) ? 1 : 0;
    }
    return Property23Class(anim);
}
} // namespace

// Mirroring swaps classes 0 and 1, while 2 has no opposite and stays. The tables therefore need
// entries for the unmirrored form alone.
int Receive_ClassifyTrap(int anim, float frame, int mirrored)
{
    const int c = UnmirroredClass(anim, frame);
    if (!mirrored || c == 2) return c;
    return c == 0 ? 1 : 0;
}

// Without a footballer or a man the result is 0, which a caller can't tell from a real class 0.
int Receive_ChooseTrapForCurrent(const Footballer *f)
{
    const Man *m = f ? Footballer_GetMan(f) : nullptr;
    if (!m) return 0;
    return Receive_ClassifyTrap(ManAnim_GetAnimId(m), ManAnim_GetFrame(m), ManAnim_IsMirrored(m));
}

// Index 3 with a non-zero side gives 1224 + 1 = 1225. A bad index gives ACTION_NO_ANIM, whereas
// the sector tables below use 0 for no entry.
int Receive_StandingAnim(int index, int side)
{
    // The first of each kind's pair; the second side plays the next id.
    static const int kFirstOfPair[5] = {
        ACTION_ANIM_STAND_RECEIVE_FIRST,     // 1222: kind index 0
        ACTION_ANIM_STAND_RECEIVE_FIRST,     // 1222: kind index 1
        ACTION_ANIM_STAND_RECEIVE_FIRST + 4, // 1226: kind index 2
        ACTION_ANIM_STAND_RECEIVE_FIRST + 2, // 1224: kind index 3
        ACTION_ANIM_STAND_RECEIVE_FIRST + 6, // 1228: kind index 4
    };
    if (index < 0 || index > 4) return ACTION_NO_ANIM;
    return kFirstOfPair[index] + (side != 0 ? 1 : 0);
}

int Receive_GetStandAnim(int index, int half) { return Receive_StandingAnim(index, half); }

namespace {
constexpr float kPi = MATHFUNCTIONS_PI;
// Radians to degrees, the opposite way from MATHFUNCTIONS_DEG.
constexpr float kDeg = 57.29578f;

// The 8-way signed sector (even values -6..8) of a relative angle.
int Sector8(float a) { return Angle_SectorDelta(KickExec_AngleToSector(a), 4); }
// The finer 16-way sector, which can be odd; Sector8 gives even values on the same scale, so the
// two can be compared and swapped.
int Sector16(float a) { return Angle_ToSignedSector(a, 16); }
// Folds class 2, and the reset value 3, in with class 0, for tables that hold two forms.
int ClassSet(int c) { return c == 1 ? 1 : 0; }
} // namespace

// Not plain while the animation ends a turn, nor during the wind-up of a man who has the ball but
// has not touched it yet. A null footballer skips the second test.
int Receive_IsPlainAnim(const Footballer *f, int anim, int hasBall)
{
    if (AnimProp_HasFlag(anim, ANIMPROP_ENDS_TURN_SPRINT) || AnimProp_HasFlag(anim, ANIMPROP_ENDS_TURN)) return 0;
    if (anim == ACTION_ANIM_WIND_UP_A && hasBall && f && !Footballer_HasTouchedBall(f)) return 0;
    return 1;
}

// The limit is strict: a value of 75 does not count as skilled, and neither does a null
// footballer.
int Receive_IsSkilled(const Footballer *f)
{
    return f && Attributes_Get(Footballer_GetId(f), 9, 1) > 75 ? 1 : 0;
}

// The defaults lie outside the normal values, so that an unfilled context is recognisable: kind 7
// makes Receive_Choose give animation 0, and class 3 is treated as not set by ClassSet. The
// pointer must not be null.
void Receive_ResetContext(ReceiveContext *c)
{
    *c = ReceiveContext{};
    c->approachScale = 1.0f;
    c->currentAnim = -1;
    c->kind = 7;
    c->foot = 3;
    c->receptionClass = 3;
}

// Fills what can be read from the match. The wanted facing and run target stay at their reset
// values for the caller to set, and the turn and run sectors are left to Receive_Choose. With a
// null footballer the kind and flags are kept and the rest stays at its defaults.
void Receive_BuildContext(ReceiveContext *c, const Footballer *f, int kind, int onMove, int setPiece)
{
    if (!c) return;
    Receive_ResetContext(c);
    c->kind = kind;
    c->onMove = onMove ? 1 : 0;
    c->setPiece = setPiece ? 1 : 0;
    c->fixedOne = 1;
    if (!f) return;
    const Man *m = Footballer_GetMan(f);
    const int a = m ? ManAnim_GetAnimId(m) : -1;
    c->currentAnim = a;
    c->mirrored = m ? ManAnim_IsMirrored(m) : 0;
    c->frame = m ? ManAnim_GetFrame(m) : 0.0f;
    c->runDirection = Footballer_GetEndMoveDir(f);
    // An interruptible animation counts from the heading the man has now, another from the heading
    // it will end on. The angles below are relative to this, so it must be set before them.
    c->facing = AnimProp_HasFlag(a, ANIMPROP_INTERRUPTIBLE) ? Footballer_GetHeading(f) : Footballer_GetEndHeading(f);
    const Vector4 *p = Footballer_GetPosition(f);
    const BallState *ball = MatchEntities_GetBall();
    if (ball) {
        const float dx = ball->position.x - p->x, dz = ball->position.z - p->z;
        // The bearing of the ball seen from the facing: a ball at 90 degrees with the man facing
        // 30 gives 60. A ball exactly on the man takes bearing 0 before the facing is subtracted.
        c->approachAngle = Angle_Wrap((dx == 0.0f && dz == 0.0f ? 0.0f : std::atan2(dz, dx)) - c->facing);
        const Vector4 &v = ball->velocity;
        // Adding half a turn changes where the ball is going into where it comes from. For a man
        // facing 0, a ball moving toward negative x gives pi + pi, which wraps to 0: it comes from
        // straight ahead. A still ball gives 0.
        c->ballAngle = (v.x == 0.0f && v.z == 0.0f) ? 0.0f : Angle_Wrap(std::atan2(v.z, v.x) + kPi - c->facing);
    }
    int side = AnimProp_Value28(a);
    // Mirroring reflects the sector: 4 becomes 12, and the mask brings 16 back to 0.
    if (c->mirrored) side = (16 - side) & 15;
    c->ballSideSector = side;
    const int brain = Footballer_GetBrainState(f) != BRAIN_NONE;
    c->plain = Receive_IsPlainAnim(f, a, Footballer_HasBall(f));
    c->trap = c->plain && (AnimProp_HasFlag(a, ANIMPROP_LOCOMOTION_C) || AnimProp_HasFlag(a, ANIMPROP_LOCOMOTION_A));
    // A man with a brain state, or a set piece, gives up both flags here, after they are computed,
    // so that Receive_Choose passes over the plain and trap tables.
    if (brain || c->setPiece) c->plain = c->trap = 0;
    c->prop12 = AnimProp_HasFlag(a, ANIMPROP_TURN_CLASS_A);
    c->prop13 = AnimProp_HasFlag(a, ANIMPROP_ENDS_TURN_SPRINT);
    c->prop15 = AnimProp_HasFlag(a, ANIMPROP_TURN_CLASS_B);
    c->controlled =
        ActionHooks_Get()->activeManGetSlotOfFootballer(f, nullptr) && !Footballer_IsExcluded(f) && !brain ? 1 : 0;
    c->skilled = Receive_IsSkilled(f);
    const ManRef id = Footballer_GetId(f);
    // The player data is looked up by side, not team, hence the conversion.
    c->foot = MatchPlayer_GetFoot(MatchEntities_TeamToSide(id.team), id.slot);
    // Needs the frame and mirror flag filled in above.
    c->receptionClass = Receive_ClassifyTrap(a, c->frame, c->mirrored);
    if (c->prop12) c->sideFlag = c->mirrored ? 0 : 1;
    else c->sideFlag = std::fmod(c->approachAngle, kPi) < kPi / 2 ? 1 : 0;
}

// Receive_Choose passes 0, 1, -1 or an even sector here, so the remaining odd sectors have no
// entry and give 0. A non-zero foot value of any kind takes the first table.
int Receive_MovingTrapAnim(int s, int f)
{
    if (f != 0) {
        switch (s) {
        case 0: return 118;
        case 1: case 2: return 189;
        case 4: return 190;
        case 6: return 191;
        case 8: return 192;
        case -6: return 195;
        case -4: return 194;
        case -2: case -1: return 193;
        default: return 0;
        }
    }
    switch (s) {
    case 0: return 117;
    case 1: case 2: return 196;
    case 4: return 197;
    case 6: return 198;
    case 8: return 199;
    case -6: return 188;
    case -4: return 187;
    case -2: case -1: return 186;
    default: return 0;
    }
}

// Turns of one sector give 148 or 141 whatever the class, while wider ones depend on it. A skilled
// man gets a special turn back when his foot value fits the class: 1 for class 1, 0 for the
// others, and 2 for either.
int Receive_MovingAnim(int s, int c, int f, int skilled)
{
    if (c == 1) {
        switch (s) {
        case 0: return Receive_StandingAnim(2, 1);
        case 1: return 148;
        case 2: return 149;
        case 4: return 151;
        case 6: return 153;
        case 7: case 8: case -7: return skilled && (f == 1 || f == 2) ? 166 : 156;
        case -6: return 159;
        case -4: return 158;
        case -2: return 157;
        case -1: return 141;
        default: return 0;
        }
    }
    switch (s) {
    case 0: return Receive_StandingAnim(2, 0);
    case 1: return 148;
    case 2: return 160;
    case 4: return 161;
    case 6: return 162;
    case 7: case 8: case -7: return skilled && (f == 0 || f == 2) ? 165 : 163;
    case -6: return 146;
    case -4: return 144;
    case -2: return 142;
    case -1: return 141;
    default: return 0;
    }
}

int Receive_HeaderMoveAnim(int s, int c, int prop13)
{
    const int set = ClassSet(c);
    // The raw class goes to the standing pair, so class 2 takes the second id there, 1229,
    // although it counts as not set in the rest of this function.
    if (s == 0) return prop13 ? Receive_StandingAnim(4, c) : set ? ACTION_ANIM_WIND_UP_A : 119;
    if (s >= 1 && s <= 6) return set ? 210 : 208;
    if (s == 7 || s == 8 || s == -7) return 211 + set;
    if (s >= -6 && s <= -1) return set ? 207 : 209;
    return 0;
}

// Reads the turn sector from the context, so Receive_Choose must have stored it first. Turns of 6
// or more sectors go to the table of turns on the spot, which looks at the ball's bearing instead
// of the turn.
int Receive_HeaderStandAnim(const ReceiveContext *c)
{
    const int set = ClassSet(c->receptionClass);
    switch (c->turnSector) {
    case 0: return Receive_StandingAnim(3, set);
    case 1: return set ? 216 : 215;
    case 2: case 4: return set ? 218 : 217;
    case -4: case -2: return set ? 220 : 219;
    case -1: return set ? 214 : 213;
    case 6: case 8: case -6: return Receive_TurnOnSpotAnim(c);
    default: return 0;
    }
}

// The turn sector picks the row and the direction the ball comes from picks the column. Sector 4
// with the ball coming from 90 degrees takes band 2, which is 752.
int Receive_BallAngleAnim(int s, int c, float ballAngle, int sideFlag)
{
    // Per sector row: the five ball-angle bands, then any angle.
    struct Row {
        int band[5];
        int any;
    };
    const float d = ballAngle * kDeg;
    // Neighbouring bands share their limits and the first match wins, so exactly 45 degrees is
    // band 0 and exactly 135 is band 2. Band 5 is left for a value beyond 180 either way, and
    // takes the row's last id.
    auto band = [d]() {
        if (d >= -45.0f && d <= 45.0f) return 0;
        if (d >= -135.0f && d <= -45.0f) return 1;
        if (d >= 45.0f && d <= 135.0f) return 2;
        if (d >= -180.0f && d <= -135.0f) return 3;
        if (d >= 135.0f && d <= 180.0f) return 4;
        return 5;
    };
    Row row;
    switch (s) {
    case 0:
        row = {{c == 0 ? 735 : 734, ACTION_ANIM_MEET_SPRINT, ACTION_ANIM_STICK_FIRST_TOUCH,
                Receive_StandingAnim(2, 0), Receive_StandingAnim(2, 1)},
               0};
        break;
    case -1: case -2: case -3: row = {{760, 765, 775, 770, 780}, 142}; break;
    case -4: case -5: row = {{761, 766, 776, 771, 781}, 144}; break;
    case -6: case -7: row = {{762, 767, 777, 772, 782}, 146}; break;
    case 1: case 2: case 3: row = {{736, 741, 751, 746, 756}, 149}; break;
    case 4: case 5: row = {{737, 742, 752, 747, 757}, 151}; break;
    case 6: case 7: row = {{738, 743, 753, 748, 758}, 153}; break;
    // Straight back covers both sides, so the sign of the ball's angle splits the front band.
    case 8: row = {{d <= 0.0f ? 739 : 763, 744, 754, 749, 759}, 155}; break;
    default: return 0;
    }
    const int b = band();
    int anim = b < 5 ? row.band[b] : row.any;
    // The side flag exchanges these two shared ids for their side forms; other ids pass through
    // unchanged.
    if (sideFlag && anim == ACTION_ANIM_MEET_SPRINT) anim = RECEIVE_ANIM_MEET_SPRINT_SIDE;
    if (sideFlag && anim == ACTION_ANIM_STICK_FIRST_TOUCH) anim = RECEIVE_ANIM_STICK_FIRST_TOUCH_SIDE;
    return anim;
}

int Receive_SetPieceTrapAnim(int skilled, int s, int f, float turnAngle)
{
    if (s == 0 || s == 1 || s == -1) return 118;
    // The sign of what is left after the sector's own angle tells on which side of its centre the
    // turn lies. An unskilled man always counts as positive, which leaves him half of the rows.
    const bool positive = Angle_Wrap(turnAngle - Angle_SectorToAngleNeg(s)) > 0.0f || !skilled;
    // Sectors 2, 4, 6, 8, -6, -4, -2.
    static const int kTable[4][7] = {
        {714, 715, 716, 717, 704, 703, 702}, // foot set, positive
        {710, 711, 712, 709, 708, 707, 706}, // foot set, not positive
        {726, 727, 728, 721, 720, 719, 718}, // foot clear, positive
        {730, 731, 732, 733, 724, 723, 722}, // foot clear, not positive
    };
    int col;
    switch (s) {
    case 2: col = 0; break;
    case 4: col = 1; break;
    case 6: col = 2; break;
    case 8: col = 3; break;
    case -6: col = 4; break;
    case -4: col = 5; break;
    case -2: col = 6; break;
    default: return 0;
    }
    // With the foot set, a skilled man turning 5 degrees more than sector 2 gets row 0, column 0:
    // 714. With the foot clear and the turn short of sector 8 it is row 3, column 3: 733.
    return kTable[(f ? 0 : 2) + (positive ? 0 : 1)][col];
}

// Has an entry for all sectors from -7 to 8. An odd sector shares the id of the even one nearer to
// straight ahead, so 3 plays the same as 2.
int Receive_PlainAnim(int s)
{
    switch (s) {
    case 0: case 1: case -1: return 35;
    case 2: case 3: return 203;
    case 4: case 5: return 204;
    case 6: case 7: return 205;
    case 8: return 206;
    case -7: case -6: return 202;
    case -5: case -4: return 201;
    case -3: case -2: return 200;
    default: return 0;
    }
}

// For a controlled man the run sector picks the animation, and the turn sector merely has to be
// even. The one exception is run sector 6, where turn sector -6 takes 95 instead of 94: turn 2
// with run 4 gives 93.
int Receive_TrapAnim(int s, int r, int controlled)
{
    if (!controlled) return Receive_PlainAnim(s);
    switch (s) {
    case 0: case 2: case 4: case 6: case 8: case -4: case -2: case -6: break;
    default: return 0;
    }
    switch (r) {
    case 0: return 85;
    case 2: return 91;
    case 4: return 93;
    case 6: return s == -6 ? 95 : 94;
    case 8: return 96;
    case -6: return 95;
    case -4: return 92;
    case -2: return 90;
    default: return 0;
    }
}

// Where a row adds `set`, class 1 plays the id after the other classes: sector 4 gives 177 for
// class 1 and 176 otherwise. With no turn, class 2 has its own id, 126.
int Receive_TurnAnim(int s, int c)
{
    const int set = ClassSet(c);
    switch (s) {
    case 1: return 175;
    case 2: case 3: case 4: return 176 + set;
    case 5: return 180;
    case 6: case 7: case 8: case -7: case -6: return 37 + set;
    case -5: return 172;
    case -4: case -3: case -2: return 168 + set;
    case -1: return 167;
    case 0: return c == 2 ? 126 : Receive_StandingAnim(0, c == 1);
    default: return 0;
    }
}

// With no turn to make, the ball's bearing decides. The limits are strict, so 45 degrees still
// counts as ahead; at 60 degrees class 1 gives 8 and the others 9.
int Receive_StandTurnAnim(const ReceiveContext *c, int s)
{
    if (s != 0) return Receive_TurnAnim(s, c->receptionClass);
    const float x = c->approachAngle * kDeg;
    if (ClassSet(c->receptionClass)) return x > 45.0f ? 8 : x < -45.0f ? 6 : 5;
    return x > 45.0f ? 9 : x < -45.0f ? 7 : 4;
}

// The sector comes from the ball's bearing, not from the turn. Without fixedOne it is 0, which
// gives 37 or 38.
int Receive_TurnOnSpotAnim(const ReceiveContext *c)
{
    const int a = c->fixedOne ? Sector8(c->approachAngle) : 0;
    const int set = ClassSet(c->receptionClass);
    const bool negative = c->approachAngle < 0.0f;
    // This table differs from the one below for turns of 4 sectors or more; for 0, 2 and -2 the
    // ids are the same, so a change to those belongs in both.
    if (c->prop15) {
        switch (a) {
        case 2: return set ? 42 : 41;
        case 4: return set ? 56 : 55;
        case 6: return set ? 60 : 59;
        // Sector 8 holds bearings on both sides of straight behind, so the sign picks the way
        // round.
        case 8: return set ? (negative ? 62 : 64) : (negative ? 61 : 63);
        case -6: return set ? 58 : 57;
        case -4: return set ? 54 : 53;
        case -2: return set ? 40 : 39;
        default: return set ? 38 : 37;
        }
    }
    switch (a) {
    case 2: return set ? 42 : 41;
    case 4: return set ? 46 : 45;
    case 6: return set ? 50 : 49;
    case 8: return set ? 52 : 51;
    case -6: return set ? 48 : 47;
    case -4: return set ? 44 : 43;
    case -2: return set ? 40 : 39;
    default: return set ? 38 : 37;
    }
}

int Receive_Prop12Kind1Anim(const ReceiveContext *c)
{
    // The mask wraps the sum into 0 to 15 even with a negative run sector: 12 and -6 give 6, which
    // is 412 with the side flag and 416 without. Odd sums have no entry.
    switch ((c->ballSideSector + c->runSector) & 15) {
    case 0: case 2: case 14: return 408 + c->sideFlag;
    case 4: return 410;
    case 6: case 8: case 10: return c->sideFlag ? 412 : 416;
    case 12: return 411;
    default: return 0;
    }
}

// An uncontrolled man gets his animation from the turn alone. For a controlled one it depends on
// the ball side plus the run, with the turn used to split sums 8 and 10.
int Receive_Prop12Anim(const ReceiveContext *c, int s)
{
    if (!c->controlled) {
        switch (s) {
        case 0: return 97;
        case 2: case -2: return 98;
        case 4: return 100;
        case 6: case -6: return 101;
        case 8: return 102;
        case -4: return 99;
        default: return 0;
        }
    }
    const int d = (c->ballSideSector + c->runSector) & 15;
    const float ts = Angle_SectorToAngleNeg(s), rs = Angle_SectorToAngleNeg(c->runSector);
    // Turn 2 with run -2 cancels to 0, and so does turn 6 with run 6, because the run is
    // subtracted for turns of 6 either way.
    const int g = Sector8(s == 6 || s == -6 ? ts - rs : ts + rs);
    switch (d) {
    case 0: return 103;
    case 2: return 107;
    case 4: return 114;
    case 6: return 425;
    case 8:
        if (g == 0) return 427 + (c->sideFlag ? 0 : 1);
        if (g == 2 || g == 4 || g == 6) return 420;
        return 419;
    case 10: return g == 0 ? 427 : 426;
    case 12: return 113;
    case 14: return 106;
    default: return 0;
    }
}

int Receive_Kind3Anim(const ReceiveContext *c)
{
    if (c->kind != 3) return 13;
    return c->receptionClass == 1 ? 313 : 314;
}

// Rounds the turn to a sector, then takes the first branch that fits the kind and flags. The
// footballer may be null, but a null output or context returns with nothing written. Mode 1 also
// shortens the recorded sector on the turn tables.
void Receive_Choose(const Footballer *f, ReceiveChoice *out, ReceiveContext *c, float turnAngle, float runAngle,
                    int mode)
{
    if (!out || !c) return;
    *out = ReceiveChoice{};
    int s = Sector16(turnAngle);
    // Header-like: a kind-5 touch with a property-13 animation or no turn.
    const bool h = c->kind == 5 && (c->prop13 || s == 0) && !c->plain && !c->trap;
    const int s8 = Sector8(turnAngle);
    if (h && (c->onMove || c->setPiece)) {
        // A header on the move starts with at most one sector of a sideways turn and leaves the
        // rest for later: a turn of 90 degrees, sector 4, becomes 1, so 22.5 degrees are taken at
        // once. Sectors 7, 8 and -7 are kept, as the header table has a turn back for them.
        if (s >= 2 && s <= 6) s = 1;
        else if (s >= -6 && s <= -2) s = -1;
    } else if (h || c->onMove) {
        // Turns of one sector keep the fine value because the moving and header tables have
        // entries for it. Wider turns use the 8-way value, as those tables lack most odd sectors.
        if (s != 0 && s != 1 && s != -1) s = s8;
    } else {
        s = s8;
    }
    // Stored before the lookups, since several tables read the sectors from the context.
    c->turnSector = s;
    c->runSector = Sector8(runAngle);
    int anim = 0;
    bool tablePath = false;
    if (h) {
        anim = c->onMove || c->setPiece ? Receive_HeaderMoveAnim(s, c->receptionClass, c->prop13)
                                        : Receive_HeaderStandAnim(c);
    } else if (c->kind > 6 || c->kind < 0) {
        // Covers the reset kind 7 as well, so a context without a real kind gives no animation.
        anim = 0;
    } else if (c->kind == 0) {
        anim = RECEIVE_ANIM_KIND0;
    } else if (c->kind == 6) {
        anim = c->receptionClass == 1 ? RECEIVE_ANIM_MEET_STANDING_SIDE : ACTION_ANIM_MEET_STANDING;
        const int team = f ? Footballer_GetTeam(f) : -1;
        // The footballer is tested before the calls that take the team, so the -1 used for null
        // never reaches them.
        if (g_tweak.turfoLoseBallRuns && f && !ActionHooks_Get()->powerBarIsShown(team) &&
            Run_IsLooseTouchActive(team) && ActionRequest_IsHumanControlled(f))
            anim = RECEIVE_ANIM_LOOSE_BALL_RUN;
    } else if (c->onMove) {
        // Being on the move is tested before the set piece, so a context with both flags uses the
        // moving tables.
        anim = c->plain || c->trap ? Receive_MovingTrapAnim(s, c->foot)
                                   : Receive_MovingAnim(s, c->receptionClass, c->foot, c->skilled);
    } else if (c->setPiece) {
        anim = c->plain || c->trap ? Receive_SetPieceTrapAnim(c->skilled, s, c->foot, turnAngle)
                                   : Receive_BallAngleAnim(s, c->receptionClass, c->ballAngle, c->sideFlag);
    } else if (c->plain) {
        anim = Receive_PlainAnim(s);
    } else if (c->trap) {
        anim = Receive_TrapAnim(s, c->runSector, c->controlled);
    } else if (!c->prop12) {
        // Marks the one branch whose sector mode 1 may shorten below.
        tablePath = true;
        anim = c->kind == 2 ? Receive_StandTurnAnim(c, s) : Receive_TurnAnim(s, c->receptionClass);
    } else {
        anim = c->kind == 1 ? Receive_Prop12Kind1Anim(c) : Receive_Prop12Anim(c, s);
    }
    // Must follow the lookup: sector 6 has already picked a turn such as 37, whereas sector 0
    // would have given a standing reception. Shortening then changes just the start facing. Sector
    // 4 becomes 2, so 45 degrees are taken at the start and the other 45 stay in the remaining
    // turn.
    if (mode == 1 && tablePath) {
        switch (s) {
        case 4: s = 2; break;
        case 6: case 7: case 8: case -7: case -6: s = 0; break;
        case -4: s = -2; break;
        default: break;
        }
        c->turnSector = s;
    }
    out->turnSector = s;
    out->anim = anim;
    out->startFacing = Angle_Wrap(c->facing + Angle_SectorToAngleNeg(s));
    // Uses the wanted facing from the context rather than turnAngle, so it has to be set even by a
    // caller that passes its own angles.
    out->remainingTurn = Angle_Wrap(c->wantedFacing - out->startFacing);
}

// Expects the wanted facing and run target to be set after Receive_BuildContext. Facing 10 degrees
// and wanting 100 is a turn of 90, sector 4; if a turn table shortens that to 2, the start facing
// is 55 and 45 degrees remain.
void Receive_ChooseForWanted(const Footballer *f, ReceiveChoice *out, ReceiveContext *c)
{
    if (!out || !c) return;
    const float turn = Angle_Wrap(c->wantedFacing - c->facing);
    const float run = Angle_Wrap(c->runTarget - c->runDirection);
    Receive_Choose(f, out, c, turn, run, 1);
    const float sectorAngle = Angle_SectorToAngleNeg(out->turnSector);
    out->startFacing = Angle_Wrap(c->facing + sectorAngle);
    out->remainingTurn = Angle_Wrap(turn - sectorAngle);
}

// The choice takes precedence over the context, which without it gives the current facing and the
// whole turn as remaining. With neither, the facing stays at its cleared value. Without a copy the
// angles are still filled in, but not the frame count or displacement.
void Receive_OrientAnim(const ReceiveChoice *choice, ReceivePlacement *out, const ReceiveContext *c, int,
                        const AnimInfoCopy *copy, int mirrored)
{
    if (!out) return;
    *out = ReceivePlacement{};
    if (choice) {
        out->startFacing = choice->startFacing;
        out->remainingTurn = choice->remainingTurn;
    } else if (c) {
        out->startFacing = c->facing;
        out->remainingTurn = Angle_Wrap(c->wantedFacing - c->facing);
    }
    if (!copy) return;
    out->frameCount = copy->info.frameCount;
    // The bank's displacement, mirrored by the caller's rule rather than the
    // copy's flag: the copy may not carry its mirroring yet.
    Vector4 d = copy->info.displacement;
    // Mirroring reverses the sideways part alone: (2, 0, 0.5) becomes (2, 0, -0.5). It has to
    // happen before the rotation, while z still means sideways to the man.
    if (mirrored) d.z = -d.z;
    d.w = 0.0f;
    // Rotates by the start facing, which therefore has to be settled above.
    ActionChain_ToWorld(&out->displacement, &d, out->startFacing);
    // The result is an offset and not a point, so w is cleared again whatever the conversion
    // leaves in it.
    out->displacement.w = 0.0f;
}
