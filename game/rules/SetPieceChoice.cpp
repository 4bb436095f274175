/*
 * Chooses by slot number who takes a restart and who receives it, and stores both in the set-piece
 * state. Slot 0 is the keeper, 1 to 10 are outfield men, and -1 means nobody was found. The taker
 * must be chosen first: that step resets the receiver to -1 except at kick-offs, and the corner,
 * throw-in and free-kick receiver searches skip the taker already stored. Nominations, line order,
 * attributes and nearness to target spots feed the choice, with fallbacks where a pick fails.
 */
#include "game/rules/SetPieceChoice.h"

#include "Core/math/MathFunctions.h"
#include "game/ai/TeamShape.h"
#include "game/data/MatchPlayer.h"
#include "game/match/MatchEntities.h"
#include "game/match/SetPieceState.h"
#include "game/rules/SetPiecePos.h"

#include <cmath>

namespace {

constexpr float kHalfLength = 52.46f;
constexpr float kOwnBoxDepth = 35.83f, kOwnBoxHalfWidth = 16.63f;
constexpr float kFarFreeKickShift = 3.0f;
constexpr int kOutfieldFirst = 1, kOutfieldLast = 10, kLineEntries = 6;

SetPieceChoiceSideTeamQuery s_sideTeam;

// The slot test comes first so that callers can pass -1 for nobody and get false.
bool Active(int team, int slot) { return slot >= 0 && MatchEntities_IsManActive(team, slot) != 0; }

// Capped at 11 so that loops over a team stay within slots 0 to 10.
int MenCount(int team)
{
    const int n = MatchEntities_GetMenCount(team);
    return n < 11 ? n : 11;
}

float DistanceXYZ(const Vector4 &a, const Vector4 &b)
{
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Highest active outfield man other than `skip`, -1 when none.
int HighestActiveOutfield(int team, int skip)
{
    for (int slot = kOutfieldLast; slot >= kOutfieldFirst; slot--)
        if (slot != skip && Active(team, slot)) return slot;
    return -1;
}

// Compares the men's set-piece target spots, not where they are at the moment. With activeOnly
// false an inactive man can win, which SetPieceChoice_NearFreeKickReceiver relies on. A tie goes
// to the lower slot, and a null point or no candidate gives -1.
int Nearest(const Vector4 *point, int team, int includeKeeper, int skipTaker, bool activeOnly)
{
    if (!point) return -1;
    const int taker = SetPieceState_GetTaker();
    int best = -1;
    float bestDistance = 0.0f;
    for (int slot = includeKeeper ? 0 : 1; slot < MenCount(team); slot++) {
        if (skipTaker && slot == taker) continue;
        if (activeOnly && !Active(team, slot)) continue;
        Vector4 spot;
        SetPiecePos_GetManTarget(&spot, team, slot);
        const float d = DistanceXYZ(spot, *point);
        if (best < 0 || d < bestDistance) best = slot, bestDistance = d;
    }
    return best;
}

int TakingTeam()
{
    const int team = SetPieceState_GetTeam();
    return team == 1 ? 1 : 0;
}

void BallSpot(Vector4 *out) { SetPieceState_GetBallSpot(out); }

} // namespace

void SetPieceChoice_SetSideTeamQuery(SetPieceChoiceSideTeamQuery query) { s_sideTeam = query; }

// Looks at z, the axis across the pitch: a spot at z 20 counts for attack sign 1 but not for -1.
// At z 0 the answer is 0 for both teams.
int SetPieceChoice_IsAttackSide(int team, const Vector4 *spot)
{
    if (!spot) return 0;
    const int sign = MatchEntities_GetAttackSign(team);
    return (sign > 0 && spot->z > 0.0f) || (sign < 0 && spot->z < 0.0f) ? 1 : 0;
}

int SetPieceChoice_FirstActiveOutfield(int team)
{
    for (int slot = kOutfieldFirst; slot <= kOutfieldLast; slot++)
        if (Active(team, slot)) return slot;
    return -1;
}

int SetPieceChoice_NearestBySpot(const Vector4 *point, int team, int includeKeeper, int skipTaker)
{
    return Nearest(point, team, includeKeeper, skipTaker, false);
}

int SetPieceChoice_NearestActiveBySpot(const Vector4 *point, int team, int includeKeeper, int skipTaker)
{
    return Nearest(point, team, includeKeeper, skipTaker, true);
}

// Team ids from 0 up to but not including the limit keep defaultSlot. Otherwise the active
// outfield man with the best average wins, even over a nominated default, because bestValue starts
// at -1 and not at the default's value. Averages are whole numbers and ties keep the lower slot:
// 80 and 75 give 77, level with 77 and 77.
int SetPieceChoice_ByAttributes(int team, int defaultSlot, int attributeA, int attributeB)
{
    const int side = MatchEntities_TeamToSide(team);
    const int32_t id = s_sideTeam ? s_sideTeam(side) : 0;
    if (id >= 0 && id < kSetPieceChoiceAttributeTeamId) return defaultSlot;
    int best = defaultSlot, bestValue = -1;
    for (int slot = kOutfieldFirst; slot <= kOutfieldLast; slot++) {
        if (!Active(team, slot)) continue;
        const int value = (MatchPlayer_GetAttribute(side, slot, attributeA) +
                           MatchPlayer_GetAttribute(side, slot, attributeB)) / 2;
        if (value > bestValue) best = slot, bestValue = value;
    }
    return best;
}

// The negated attack sign makes the own end positive: for sign 1, x -40 gives 40, past 35.83, so
// the point is inside if z is within 16.63 either way. The edges count as inside, and there is no
// limit behind the goal line.
int SetPieceChoice_IsInOwnBox(int team, const Vector4 *point)
{
    if (!point) return 0;
    const float sign = (float)MatchEntities_GetAttackSign(team);
    return -sign * point->x >= kOwnBoxDepth && std::fabs(point->z) <= kOwnBoxHalfWidth ? 1 : 0;
}

int SetPieceChoice_HasReceiver(int restartType)
{
    switch (restartType) {
    case RESTART_KICKOFF_AFTER_GOAL:
    case RESTART_CORNER:
    case RESTART_THROW_IN:
    case RESTART_FREE_KICK_NEAR:
    case RESTART_FREE_KICK: return 1;
    default: return 0;
    }
}

// Finds the two active men whose shape spots lie furthest forward, keeper included, in one pass.
// Distances of 60, 53 and 55 for slots 0, 1 and 2 make 1 the taker, push 0 down to receiver, then
// put 2 in his place. Either result can be -1.
void SetPieceChoice_KickOffTakers(int team, int *outTaker, int *outReceiver)
{
    const Vector4 centre = {0.0f, 0.0f, 0.0f, 1.0f};
    int taker = -1, receiver = -1;
    float takerD = 0.0f, receiverD = 0.0f;
    for (int slot = 0; slot < MenCount(team); slot++) {
        if (!Active(team, slot)) continue;
        Vector4 spot;
        TeamShape_GetSpot(&spot, &centre, team, slot, SHAPESPOT_SET_PIECE);
        const float d = kHalfLength - spot.x;
        if (taker < 0 || d < takerD) {
            receiver = taker, receiverD = takerD;
            taker = slot, takerD = d;
        } else if (receiver < 0 || d < receiverD) {
            receiver = slot, receiverD = d;
        }
    }
    if (!Active(team, taker)) taker = HighestActiveOutfield(team, -1);
    // Has to follow the taker's own fallback, since the search leaves out the final taker.
    if (receiver == taker || !Active(team, receiver)) receiver = HighestActiveOutfield(team, taker);
    if (outTaker) *outTaker = taker;
    if (outReceiver) *outReceiver = receiver;
}

// The counts only decide which line to ask: the defence if there is an active full-back, otherwise
// the wing-back line. The ball's side then picks which end of that line supplies the man.
int SetPieceChoice_ThrowInTaker(int team)
{
    int fullBacks = 0, wingBacks = 0;
    for (int slot = 0; slot < MenCount(team); slot++) {
        if (!Active(team, slot)) continue;
        const int role = TeamShape_GetRole(team, slot);
        if (role == SHAPE_ROLE_FULL_BACK) fullBacks++;
        if (role == SHAPE_ROLE_WING_BACK) wingBacks++;
    }
    if (fullBacks == 0 && wingBacks == 0) return SetPieceChoice_FirstActiveOutfield(team);
    const int group = fullBacks > 0 ? SHAPE_GROUP_DEF : SHAPE_GROUP_WB;
    Vector4 spot;
    BallSpot(&spot);
    const int taker = SetPieceChoice_IsAttackSide(team, &spot) ? TeamShape_GetLineFirstMan(team, group)
                                                               : TeamShape_GetLineLastMan(team, group);
    return taker >= 0 ? taker : SetPieceChoice_FirstActiveOutfield(team);
}

// A nominated keeper is accepted, since slot 0 passes the check. An inactive or out-of-range
// nominee gives way to an end of the midfield line. Whoever results is only the default for the
// attribute choice.
int SetPieceChoice_CornerTaker(int team)
{
    Vector4 spot;
    BallSpot(&spot);
    const bool attackSide = SetPieceChoice_IsAttackSide(team, &spot) != 0;
    int taker = MatchEntities_GetSetPieceTaker(team, attackSide ? TAKERKIND_CORNER_ATTACK_SIDE
                                                                 : TAKERKIND_CORNER_OTHER_SIDE);
    if (taker < 0 || taker > 10 || !Active(team, taker)) {
        taker = attackSide ? TeamShape_GetLineFirstMan(team, SHAPE_GROUP_MID)
                           : TeamShape_GetLineLastMan(team, SHAPE_GROUP_MID);
        if (taker < 0) taker = SetPieceChoice_FirstActiveOutfield(team);
    }
    return SetPieceChoice_ByAttributes(team, taker, CHOICEATTR_CROSSING, CHOICEATTR_FINISHING);
}

int SetPieceChoice_FreeKickTaker(int team, int nearFlag)
{
    Vector4 spot;
    BallSpot(&spot);
    int taker = -1;
    if (nearFlag) {
        const int nominated = MatchEntities_GetSetPieceTaker(
            team, SetPieceChoice_IsAttackSide(team, &spot) ? TAKERKIND_FREE_KICK_ATTACK_SIDE
                                                           : TAKERKIND_FREE_KICK_OTHER_SIDE);
        // Unlike at corners, slot 0 is refused as a nominee.
        taker = nominated >= kOutfieldFirst && nominated <= kOutfieldLast && Active(team, nominated)
                    ? nominated
                    : SetPieceChoice_NearestActiveBySpot(&spot, team, 0, 0);
    } else if (SetPieceChoice_IsInOwnBox(team, &spot)) {
        taker = 0;
    } else {
        taker = SetPieceChoice_NearestActiveBySpot(&spot, team, 0, 0);
    }
    // Slot 0 comes only from the own-box branch, so this test keeps the keeper's kick from passing
    // to an outfield man on attributes.
    if (taker != 0) taker = SetPieceChoice_ByAttributes(team, taker, CHOICEATTR_FREE_KICK, CHOICEATTR_FINISHING);
    return taker;
}

int SetPieceChoice_PenaltyTaker(int team)
{
    int taker = MatchEntities_GetSetPieceTaker(team, TAKERKIND_PENALTY);
    if (taker < 0 || taker > 10 || !Active(team, taker)) taker = SetPieceChoice_FirstActiveOutfield(team);
    return SetPieceChoice_ByAttributes(team, taker, CHOICEATTR_CROSSING, CHOICEATTR_FINISHING);
}

// A restart type not listed returns before the setters, leaving the stored taker and receiver
// alone.
void SetPieceChoice_ChooseTaker()
{
    const int team = TakingTeam();
    int taker = SetPieceState_GetTaker(), receiver = SetPieceState_GetReceiver();
    switch (SetPieceState_GetRestartType()) {
    case RESTART_KICKOFF_AFTER_GOAL:
    case RESTART_KICKOFF_PERIOD: SetPieceChoice_KickOffTakers(team, &taker, &receiver); break;
    case RESTART_GOAL_KICK:
    case RESTART_KEEPER_HOLDS: taker = 0, receiver = -1; break;
    case RESTART_CORNER: taker = SetPieceChoice_CornerTaker(team), receiver = -1; break;
    case RESTART_THROW_IN: taker = SetPieceChoice_ThrowInTaker(team), receiver = -1; break;
    case RESTART_FREE_KICK_NEAR: taker = SetPieceChoice_FreeKickTaker(team, 1), receiver = -1; break;
    case RESTART_FREE_KICK: taker = SetPieceChoice_FreeKickTaker(team, 0), receiver = -1; break;
    case RESTART_PENALTY: taker = SetPieceChoice_PenaltyTaker(team), receiver = -1; break;
    default: return;
    }
    SetPieceState_SetTaker(taker);
    SetPieceState_SetReceiver(receiver);
}

// May move a man as well as choose one: when the nearest is inactive, the nearest active man is
// given his target. If there is no active man either, the result is -1 and no target changes.
int SetPieceChoice_NearFreeKickReceiver(int team)
{
    Vector4 spot;
    BallSpot(&spot);
    const int nearest = SetPieceChoice_NearestBySpot(&spot, team, 0, 1);
    if (nearest < 0 || Active(team, nearest)) return nearest;
    const int receiver = SetPieceChoice_NearestActiveBySpot(&spot, team, 0, 1);
    if (receiver >= 0) {
        // The active man stands in for the nearest one where he would stand.
        Vector4 target;
        SetPiecePos_GetManTarget(&target, team, nearest);
        SetPiecePos_SetManTarget(&target, team, receiver);
    }
    return receiver;
}

// Searches round a point 3 nearer the goal attacked and 3 towards the middle. For attack sign 1, a
// ball at x 10, z -20 gives x 13, z -17; one at z 1 ends up across the middle at -2.
int SetPieceChoice_FarFreeKickReceiver(int team)
{
    Vector4 point;
    BallSpot(&point);
    point.x += kFarFreeKickShift * (float)MatchEntities_GetAttackSign(team);
    point.z += point.z > 0.0f ? -kFarFreeKickShift : kFarFreeKickShift;
    return SetPieceChoice_NearestActiveBySpot(&point, team, 0, 1);
}

int SetPieceChoice_GoalKickReceiver(int includeKeeper, const Vector4 *point, int team)
{
    if (!point) return -1;
    const float sign = (float)MatchEntities_GetAttackSign(team);
    // Shape spots are worked in the team's own frame: the point goes in and
    // the spots come out through the attack sign.
    Vector4 reference = *point;
    reference.x *= sign;
    int best = -1;
    float bestDistance = 0.0f;
    for (int slot = includeKeeper ? 0 : 1; slot < MenCount(team); slot++) {
        if (!Active(team, slot)) continue;
        Vector4 spot;
        TeamShape_GetSpot(&spot, &reference, team, slot, SHAPESPOT_SET_PIECE);
        // Turned back to pitch direction before it is compared with point: with sign -1 a shape x
        // of -30 becomes 30.
        spot.x *= sign;
        const float dx = spot.x - point->x, dz = spot.z - point->z;
        const float d = std::sqrt(dx * dx + dz * dz);
        if (best < 0 || d < bestDistance) best = slot, bestDistance = d;
    }
    return best;
}

// Goes through men 1 to 10 and returns the first active man found in the line each belongs to, so
// an inactive man still leads to his line mates. Of the six line entries, 0 to 4 are tried on the
// attack side and 5 down to 1 otherwise.
int SetPieceChoice_BallInHandsReceiver(int team)
{
    Vector4 spot;
    BallSpot(&spot);
    const bool attackSide = SetPieceChoice_IsAttackSide(team, &spot) != 0;
    static const int kUp[5] = {0, 1, 2, 3, 4}, kDown[5] = {5, 4, 3, 2, 1};
    const int *order = attackSide ? kUp : kDown;
    for (int man = kOutfieldFirst; man <= kOutfieldLast; man++) {
        int line[kLineEntries];
        TeamShape_GetLine(line, team, TeamShape_GetPositionGroup(team, man));
        for (int k = 0; k < 5; k++) {
            const int slot = line[order[k]];
            if (slot != -1 && Active(team, slot)) return slot;
        }
    }
    return -1;
}

// Kick-offs and penalties fall to the default and keep what SetPieceChoice_ChooseTaker stored.
void SetPieceChoice_ChooseReceiver(int team)
{
    Vector4 spot;
    BallSpot(&spot);
    switch (SetPieceState_GetRestartType()) {
    case RESTART_GOAL_KICK: SetPieceState_SetReceiver(SetPieceChoice_GoalKickReceiver(0, &spot, team)); break;
    case RESTART_CORNER:
    case RESTART_THROW_IN:
        SetPieceState_SetReceiver(SetPieceChoice_NearestActiveBySpot(&spot, team, 0, 1));
        // This search covers the opponents, whose slot numbers are unrelated to the stored taker,
        // so nobody is skipped.
        SetPieceState_SetSecondTaker(SetPieceChoice_NearestActiveBySpot(&spot, 1 - team, 0, 0));
        break;
    case RESTART_FREE_KICK_NEAR: SetPieceState_SetReceiver(SetPieceChoice_NearFreeKickReceiver(team)); break;
    case RESTART_FREE_KICK: SetPieceState_SetReceiver(SetPieceChoice_FarFreeKickReceiver(team)); break;
    case RESTART_KEEPER_HOLDS: SetPieceState_SetReceiver(SetPieceChoice_BallInHandsReceiver(team)); break;
    default: break;
    }
}
