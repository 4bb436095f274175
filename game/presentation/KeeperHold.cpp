/*
 * Fills the keeper's action chain with the next holding animation, either to change his posture or
 * to turn him on the spot. Both actions first gather one record of the keeper's current animation,
 * heading and wanted direction, and give up if that fails. The posture action compares the class
 * of the current animation with the class of the direction and picks an entry of the pair table;
 * the turn action tests the heading directly. A change may take several calls, because a call adds
 * at most one animation and larger turns are approached step by step.
 */
#include "game/presentation/KeeperHold.h"

#include "game/actions/ActionChain.h"
#include "game/actions/AnimProp.h"
#include "game/actions/ManAction.h"
#include "game/characters/AnimInfo.h"
#include "game/characters/ManAnim.h"
#include "game/match/Angle.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"
#include "game/match/SetPieceState.h"

#include <cmath>

namespace {
constexpr KeeperHoldPair kPairs[KEEPERHOLD_PAIRS] = {
    {1035, 1036, 0, 0, 1}, {1033, 1033, 0, 1, 0}, {1032, 1032, 0, 1, 0}, {1038, 1037, 0, 0, 1},
    {1040, 1039, 0, 0, 1}, {1042, 1041, 0, 0, 1}, {1026, 1026, 0, 0, 0}, {1034, 1034, 0, 1, 0},
    {1021, 1021, 0, 1, 0}, {1028, 1028, 0, 0, 0}, {1029, 1029, 0, 1, 0}, {1027, 1027, 0, 1, 0},
    {1030, 1030, 0, 1, 0}, {1031, 1031, 0, 1, 0},
};
constexpr float kDegree = 0.017453292f;
constexpr float kPi = 3.14159265f;

// The holding record of the current action.
struct Holding {
    Footballer *keeper;
    Man *man;
    ActionChain *chain;
    int animId;
    int isHolding; // animation 483
    int mirrored;
    int attackSign;
    float heading;
    int headingSector;
    int hasDirection;
    float targetAngle;
    int targetSector;
    int sectorDelta;
    int negativeTurn;
};

// Returns 0 when there is no plan, no restart team or no man for its keeper, and the record must
// then not be used. Without a direction the target fields stay 0, which is also a real sector, so
// hasDirection has to be checked before they are trusted.
int KeeperHold_Gather(ActionPlan *plan, Holding *h)
{
    *h = Holding{};
    const int team = SetPieceState_GetTeam();
    if (!plan || (team != 0 && team != 1)) return 0;
    h->keeper = MatchEntities_GetMan(team, 0);
    h->man = h->keeper ? Footballer_GetMan(h->keeper) : nullptr;
    if (!h->man) return 0;
    h->chain = &plan->chain;
    h->animId = ManAnim_GetAnimId(h->man);
    h->isHolding = h->animId == KEEPERHOLD_ANIM_HOLDING;
    h->mirrored = ManAnim_IsMirrored(h->man);
    h->attackSign = MatchEntities_GetAttackSign(team);
    // Animations with flag 4 are measured from the present heading, the others from the heading
    // they will end on.
    h->heading = AnimProp_Flag4(h->animId) ? Footballer_GetHeading(h->keeper) : Footballer_GetEndHeading(h->keeper);
    h->headingSector = Angle_ToSector16(h->heading);
    const Vector4 *d = ManAction_GetDirection(h->keeper);
    if (d && (d->x != 0.0f || d->z != 0.0f)) {
        h->hasDirection = 1;
        h->targetAngle = Angle_Wrap(std::atan2(d->z, d->x));
        h->targetSector = Angle_ToSector16(h->targetAngle);
        h->sectorDelta = Angle_SectorDelta(h->targetSector, h->headingSector);
        h->negativeTurn = Angle_IsNegativeTurn(h->heading, h->targetAngle);
    }
    return 1;
}

ActionChainEntry *LastEntry(ActionChain *chain)
{
    return chain->count > 0 ? &chain->entries[chain->count - 1] : nullptr;
}

// Adds n animations of the pair, alternating sides; `switchSide` starts on
// the other side with the mirror flags inverted (the side-word rule).
void KeeperHold_AddPair(const Holding &h, int entry, int n, int invert, int switchSide = 0)
{
    // With entry 0, a starting side of 0 and no switch this adds animation 1035 unmirrored; with
    // switchSide the side becomes 1 and the flag is inverted, giving 1036 mirrored. A full chain
    // silently ends the loop.
    const KeeperHoldPair &p = kPairs[entry];
    int side = KeeperHold_StartSide(h.mirrored, AnimProp_Value23(h.animId));
    if (switchSide) {
        side = 1 - side;
        invert = !invert;
    }
    for (int i = 0; i < n && !ActionChain_IsFull(h.chain); i++) {
        const int anim = side == 0 ? p.animA : p.animB;
        int mirror = side == 0 ? p.mirrorA : p.mirrorB;
        if (invert) mirror = !mirror;
        ActionChain_AddAnim(h.chain, anim, mirror);
        side = 1 - side;
    }
}

// The second form: the starting side switches when the value differs from
// the entry's side word.
void KeeperHold_AddPairBySideWord(const Holding &h, int entry, int value)
{
    KeeperHold_AddPair(h, entry, 1, 0, value != kPairs[entry].sideWord);
}

// Already in sector t the keeper gets entry 2, and more than two sectors away a turning pair; a
// gap of one or two sectors adds nothing.
void KeeperHold_TurnAround(const Holding &h, int t)
{
    const int diff = Angle_SectorDelta(t, h.headingSector);
    if (t == h.headingSector) KeeperHold_AddPair(h, 2, 1, 0);
    else if (std::abs(diff) > 2) KeeperHold_AddPairBySideWord(h, 0, diff < 0 ? 1 : 0);
}

// Outside sector t one turning pair is added and the rest is left to later calls. Inside it the
// pair's own turn is replaced by the angle still missing to the wanted direction, provided that is
// more than 5 degrees.
void KeeperHold_TurnWithPairs(const Holding &h, int t)
{
    const int diff = Angle_SectorDelta(t, h.headingSector);
    if (t != h.headingSector) {
        KeeperHold_AddPairBySideWord(h, 0, diff < 0 ? 0 : 1);
        return;
    }
    KeeperHold_AddPairBySideWord(h, 0, h.negativeTurn ? 1 : 0);
    const float remaining = Angle_Wrap(h.targetAngle - h.heading);
    if (std::fabs(remaining) > 5.0f * kDegree)
        if (ActionChainEntry *e = LastEntry(h.chain)) {
            const float own = AnimInfo_GetTurn(&e->anim);
            // Only the size comes from the remaining angle, the sign stays that of the animation:
            // a remainder of -0.2 with an own turn of 0.5 gives 0.2.
            AnimInfo_SetTurn(&e->anim, own < 0.0f ? -std::fabs(remaining) : std::fabs(remaining));
        }
}
} // namespace

const KeeperHoldPair *KeeperHold_GetPair(int entry)
{
    return entry >= 0 && entry < KEEPERHOLD_PAIRS ? &kPairs[entry] : nullptr;
}

namespace {
// The holding animations and the posture class each stands for; any other
// animation is class 0.
struct PostureAnim {
    int animId;
    int postureClass;
};
constexpr PostureAnim kPostureAnims[] = {
    {1420, KEEPERHOLD_CLASS_SIDE_A}, {1421, KEEPERHOLD_CLASS_SIDE_A}, {1429, KEEPERHOLD_CLASS_SIDE_A},
    {1430, KEEPERHOLD_CLASS_SIDE_A}, {1423, KEEPERHOLD_CLASS_SIDE_B}, {1424, KEEPERHOLD_CLASS_SIDE_B},
    {1426, KEEPERHOLD_CLASS_OTHER},  {1427, KEEPERHOLD_CLASS_OTHER},  {1431, KEEPERHOLD_CLASS_OTHER},
    {1432, KEEPERHOLD_CLASS_OTHER},
};
} // namespace

int KeeperHold_PostureClass(int animId)
{
    for (const PostureAnim &p : kPostureAnims)
        if (p.animId == animId) return p.postureClass;
    return KEEPERHOLD_CLASS_NONE;
}

int KeeperHold_DirectionClass(int targetSector, int hasDirection, int attackSign, float keeperX)
{
    if (!hasDirection) return KEEPERHOLD_CLASS_NONE;
    int c = KEEPERHOLD_CLASS_OTHER;
    if (targetSector >= 2 && targetSector <= 6) c = attackSign > 0 ? KEEPERHOLD_CLASS_SIDE_A : KEEPERHOLD_CLASS_SIDE_B;
    else if (targetSector >= 10 && targetSector <= 14) c = attackSign > 0 ? KEEPERHOLD_CLASS_SIDE_B : KEEPERHOLD_CLASS_SIDE_A;
    // Tested after the side is known, so it applies to whichever sector range means side B for
    // this team; the absolute value covers both ends of the pitch.
    if (c == KEEPERHOLD_CLASS_SIDE_B && std::fabs(keeperX) > KEEPERHOLD_GOAL_LINE_X) c = KEEPERHOLD_CLASS_NONE;
    return c;
}

int KeeperHold_StartSide(int mirrored, int value23)
{
    // Mirroring swaps the meaning of values 0 and 1, while 2 gives side 0 either way and any other
    // value side 1.
    if (mirrored) return value23 == 0 || value23 == 2 ? 0 : 1;
    return value23 == 1 || value23 == 2 ? 0 : 1;
}

int KeeperHold_FacesTarget(float heading, int targetSector, float *turn)
{
    // d is the heading minus the centre of the target sector. A d of 10 degrees is refused with
    // *turn at -10, a d of -30 is accepted; *turn is written in both cases.
    const float d = Angle_FromBinary(Angle_ToBinary(heading - Angle_FromSector(targetSector)));
    if (turn) *turn = -d;
    return std::fabs(d) <= kDegree || (std::fabs(d) <= 0.5f * kPi && d < 5.0f * kDegree);
}

void KeeperHold_Posture(ActionPlan *plan)
{
    Holding h;
    if (!KeeperHold_Gather(plan, &h)) return;
    // A posture animation has to be finishing before another is added; the plain holding animation
    // may be left at any moment.
    if (!ManAnim_IsFinishing(h.man) && !h.isHolding) return;
    const int c = KeeperHold_PostureClass(h.animId);
    const int e = KeeperHold_DirectionClass(h.targetSector, h.hasDirection, h.attackSign, Footballer_GetPosition(h.keeper)->x);
    const int towardPlusX = h.attackSign > 0;
    // Posture and direction already agree, so the posture is continued, except that side A also
    // corrects the heading when it is in another sector than the target.
    if (c == e) {
        switch (c) {
        case KEEPERHOLD_CLASS_NONE: KeeperHold_AddPair(h, 8, 1, 0); break;
        case KEEPERHOLD_CLASS_SIDE_A:
            if (h.headingSector == h.targetSector) KeeperHold_AddPair(h, 1, 1, 0);
            else KeeperHold_TurnWithPairs(h, h.targetSector);
            break;
        case KEEPERHOLD_CLASS_SIDE_B: KeeperHold_AddPair(h, 7, 1, 0); break;
        default:
            KeeperHold_AddPair(h, 6, 1, 0);
            // The animation added last is played over twice its frames, so 30 become 60.
            if (ActionChainEntry *entry = LastEntry(h.chain))
                AnimInfo_SetFrameCount(&entry->anim, (uint32_t)entry->anim.info.frameCount * 2u);
            break;
        }
        return;
    }
    switch (c) {
    case KEEPERHOLD_CLASS_NONE:
        if (e == KEEPERHOLD_CLASS_NONE) KeeperHold_AddPair(h, 0, 1, 0);
        else if (e == KEEPERHOLD_CLASS_SIDE_A) KeeperHold_AddPair(h, 11, 1, 0);
        else if (Angle_SectorAdd(h.headingSector, towardPlusX ? 8 : 0) == 12)
            KeeperHold_AddPair(h, e == KEEPERHOLD_CLASS_SIDE_B ? 10 : 9, 1, 0);
        else KeeperHold_TurnWithPairs(h, towardPlusX ? 4 : 12);
        break;
    case KEEPERHOLD_CLASS_SIDE_A:
        if (e == KEEPERHOLD_CLASS_NONE) KeeperHold_AddPair(h, 0, 1, 0);
        else if (e == KEEPERHOLD_CLASS_SIDE_B) KeeperHold_TurnAround(h, Angle_SectorAdd(h.targetSector, 8));
        else {
            const int sign = h.negativeTurn ? -1 : 1;
            // The base is 8 for targets around 8 and 0 for the rest, then moved two sectors in the
            // turning direction. Target 8 with a positive turn gives 10, with a negative turn 6.
            // He turns until he is in that sector and then gets entry 3.
            int s = h.targetSector >= 6 && h.targetSector <= 10 ? 8 : 0;
            s = Angle_SectorAdd(s, 2 * sign);
            if (s == h.headingSector) KeeperHold_AddPairBySideWord(h, 3, sign < 0 ? 1 : 0);
            else KeeperHold_TurnWithPairs(h, s);
        }
        break;
    default: // side B or other
        if (e == KEEPERHOLD_CLASS_NONE) KeeperHold_AddPair(h, 0, 1, 0);
        else if (e == KEEPERHOLD_CLASS_SIDE_B) KeeperHold_AddPair(h, 13, 1, 0);
        else if (e == KEEPERHOLD_CLASS_OTHER) KeeperHold_AddPair(h, 12, 1, 0);
        else KeeperHold_AddPair(h, 2, 1, 0);
        break;
    }
}

void KeeperHold_Turn(ActionPlan *plan)
{
    Holding h;
    if (!KeeperHold_Gather(plan, &h)) return;
    if ((!ManAnim_IsFinishing(h.man) && !h.isHolding) || !h.hasDirection) return;
    // In the plain holding animation nothing is added while the present heading is still more than
    // half a degree from its end heading, so a turn in progress is played out first.
    if (h.isHolding &&
        std::fabs(Angle_Wrap(Footballer_GetHeading(h.keeper) - Footballer_GetEndHeading(h.keeper))) > 0.5f * kDegree)
        return;
    float turn = 0.0f;
    if (KeeperHold_FacesTarget(h.heading, h.targetSector, &turn)) {
        ActionChain_AddAnimAtRate(h.chain, KEEPERHOLD_ANIM_STANDING, 1.0f);
        return;
    }
    // The turn is set only if the animation was really added; otherwise the last entry would be an
    // older one and its turn would be overwritten.
    if (ActionChain_AddAnim(h.chain, KEEPERHOLD_ANIM_TURN, h.negativeTurn))
        if (ActionChainEntry *e = LastEntry(h.chain)) AnimInfo_SetTurn(&e->anim, turn);
}
