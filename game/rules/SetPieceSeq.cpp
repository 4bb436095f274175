/*
 * Steps a stage machine from the match state: a stoppage resets it and hands out reactions, a
 * pending restart moves it on, and Arm then either places the men and posts their actions or lets
 * them walk. Once they are in place, Update begins the set-piece shape and waits for play, when
 * Finish clears the sequence. Arm relies on the ball spot, taker, receiver and position targets
 * being set already, because placing the men reads them all.
 */
#include "game/rules/SetPieceSeq.h"

#include "Core/math/MathFunctions.h"
#include "game/actions/Action.h"
#include "game/actions/ActionRequest.h"
#include "game/actions/ManAction.h"
#include "game/control/Selection.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"
#include "game/match/SetPieceState.h"
#include "game/rules/SetPiecePos.h"
#include "game/rules/SetPieceShape.h"
#include "game/rules/StoppageReaction.h"

#include <cmath>
#include <cstdint>

namespace {

// The auto-pass countdown's word of the request module.
constexpr int kPassDelayWord = 1;

// Update acts on stage. SetStage writes both stage fields and takes effect at once, while writing
// requested alone delays the change to the start of the next Update.
struct Sequence {
    int32_t stage;
    int32_t requested;
    int32_t placement;
    int32_t placed;
};

Sequence s = {SETPIECESEQ_IN_PLAY, SETPIECESEQ_IN_PLAY, SETPIECESEQ_PLACEMENT_AT_ONCE, 0};

void SetStage(int stage) { s.stage = s.requested = stage; }

// Back to in play with nothing placed and no placement chosen.
void Clear()
{
    s.placed = 0;
    SetStage(SETPIECESEQ_IN_PLAY);
    s.placement = SETPIECESEQ_PLACEMENT_NONE;
}

// The heading from the man to the ball, wrapped through the binary angle.
float HeadingToBall(const Vector4 &from)
{
    Vector4 ball;
    SetPieceState_GetBallSpot(&ball);
    const float angle = std::atan2(ball.z - from.z, ball.x - from.x);
    // A full turn is 2^32 steps, so the 32-bit integer wraps by itself: a quarter turn becomes
    // about 2^30 and comes back as about 1.571 radians. The shift is done unsigned because the
    // angle can be negative.
    const int32_t binary = (int32_t)((uint32_t)(int32_t)(angle * 2670176.75f) << 8);
    return (float)binary * 1.4629181e-9f;
}

// The heading is worked out from the new position, not from where the man stood before; without
// face his old heading stays.
void PlaceAt(Footballer *f, const Vector4 &spot, bool face)
{
    if (!f) return;
    Vector4 p = spot;
    p.y = 0.0f;
    p.w = 1.0f;
    Footballer_SetPosition(f, &p);
    if (face) Footballer_SetHeading(f, HeadingToBall(p));
}

} // namespace

void SetPieceSeq_Init() { s = Sequence{SETPIECESEQ_IN_PLAY, SETPIECESEQ_IN_PLAY, SETPIECESEQ_PLACEMENT_AT_ONCE, 0}; }

int SetPieceSeq_GetStage() { return s.stage; }
int SetPieceSeq_IsActive() { return s.stage != SETPIECESEQ_IN_PLAY ? 1 : 0; }
int SetPieceSeq_GetPlacement() { return s.placement; }
int SetPieceSeq_IsPlaced() { return s.placed; }

void SetPieceSeq_ChoosePlacement()
{
    const int type = SetPieceState_GetRestartType();
    s.placement = type == RESTART_KEEPER_HOLDS || type == RESTART_KICKOFF_PERIOD ? SETPIECESEQ_PLACEMENT_WALK
                                                                                 : SETPIECESEQ_PLACEMENT_AT_ONCE;
}

void SetPieceSeq_PlaceMen()
{
    const int team = SetPieceState_GetTeam();
    const int taker = SetPieceState_GetTaker(), receiver = SetPieceState_GetReceiver();
    const int type = SetPieceState_GetRestartType();
    Vector4 spot;
    if (Footballer *f = MatchEntities_GetManChecked(team, taker)) {
        SetPieceState_GetTakerSpot(&spot);
        PlaceAt(f, spot, type != RESTART_THROW_IN);
    }
    if (receiver != -1) {
        if (Footballer *f = MatchEntities_GetManChecked(team, receiver)) {
            SetPieceState_GetTargetSpot(&spot);
            PlaceAt(f, spot, true);
        }
    }
    for (int t = 0; t < 2; t++) {
        for (int man = 0; man < MatchEntities_GetMenCount(t) && man < 11; man++) {
            if (type == RESTART_PENALTY && t != team && man == 0) continue;
            // These two already stand on their own spots, which the general targets would
            // overwrite.
            if (t == team && (man == taker || man == receiver)) continue;
            SetPiecePos_GetManTarget(&spot, t, man);
            PlaceAt(MatchEntities_GetManChecked(t, man), spot, true);
        }
    }
}

void SetPieceSeq_PostStandActions()
{
    // The reset has to come first, or it would wipe the requests made below.
    ManAction_ResetAll();
    const int type = SetPieceState_GetRestartType();
    if (type != RESTART_KEEPER_HOLDS) {
        for (int t = 0; t < 2; t++)
            for (int man = 0; man < 11; man++)
                if (Footballer *f = MatchEntities_GetManChecked(t, man)) Action_Request223(f);
    }
    if (type == RESTART_PENALTY) {
        const int team = SetPieceState_GetTeam();
        if (Footballer *f = MatchEntities_GetManChecked(team, SetPieceState_GetTaker())) Action_Request245(f);
        if (Footballer *k = MatchEntities_GetManChecked(1 - team, 0)) Action_Request218(k);
    }
}

void SetPieceSeq_ResetAtStoppage()
{
    ActionRequest_SetModuleWord(kPassDelayWord, 0);
    Clear();
}

// Only the two free-kick types bar the taker from selection; the sequence is cleared for every
// type, even if the taker is not found.
void SetPieceSeq_Finish()
{
    const int type = SetPieceState_GetRestartType();
    if (type == RESTART_FREE_KICK_NEAR || type == RESTART_FREE_KICK) {
        if (const Footballer *f = MatchEntities_GetManChecked(SetPieceState_GetTeam(), SetPieceState_GetTaker()))
            Selection_DisallowMan(f, kSetPieceSeqFreeKickDisallowReason);
    }
    Clear();
}

void SetPieceSeq_Arm()
{
    StoppageReaction_Clear();
    SetStage(SETPIECESEQ_PLACED);
    SetPieceSeq_ChoosePlacement();
    if (s.placement == SETPIECESEQ_PLACEMENT_AT_ONCE) {
        SetPieceSeq_PlaceMen();
        SetPieceSeq_PostStandActions();
        // This flag is what lets the next Update leave the placed stage.
        s.placed = 1;
    } else {
        SetStage(SETPIECESEQ_WALKING);
    }
}

void SetPieceSeq_Update()
{
    if (s.requested != s.stage) s.stage = s.requested;
    const int state = MatchPhase_GetState();
    switch (s.stage) {
    case SETPIECESEQ_STOPPED:
        if (state == MATCHSTATE_RESTART_PENDING) {
            StoppageReaction_Clear();
            SetStage(SETPIECESEQ_PLACED);
        }
        break;
    case SETPIECESEQ_WALKING:
        // Update never moves a period kick-off out of this stage, whatever the match state; only
        // another entry such as Finish or Arm does.
        if (SetPieceState_GetRestartType() == RESTART_KICKOFF_PERIOD) break;
        if (SetPiecePos_AllInPlace()) {
            SetPieceShape_Begin();
            s.requested = SETPIECESEQ_SET;
        }
        // Checked after the placement test, so if play has resumed, Finish overwrites the request
        // for the set stage made just above.
        if (state == MATCHSTATE_IN_PLAY) {
            SetPieceSeq_Finish();
            StoppageReaction_Clear();
        }
        break;
    case SETPIECESEQ_PLACED:
        // Coming from the stopped stage, placed is still 0, so the sequence waits here until Arm
        // has put the men on their spots.
        if (s.placed) {
            SetPieceShape_Begin();
            s.requested = SETPIECESEQ_SET;
        }
        break;
    case SETPIECESEQ_SET:
        if (state == MATCHSTATE_IN_PLAY) {
            SetPieceSeq_Finish();
            StoppageReaction_Clear();
            Clear();
        }
        break;
    case SETPIECESEQ_IN_PLAY:
        if (state == MATCHSTATE_STOPPAGE) {
            SetPieceSeq_ResetAtStoppage();
            if (!MatchEntities_IsKeeperPractice()) StoppageReaction_Enable();
            StoppageReaction_Assign();
            // The reset above puts the stage back to in play, so the stopped stage must be set
            // after it. In keeper practice the reactions are assigned without being enabled.
            SetStage(SETPIECESEQ_STOPPED);
        }
        break;
    default: break;
    }
}
