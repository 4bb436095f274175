/*
 * Condenses the state of the match around one footballer into a flat record of numbers and 0/1
 * flags. Situation_Build clears the record, runs the ball-relation pass, then the possession pass,
 * which picks further passes by who has the ball. Passes that do not apply are skipped, so their
 * fields keep the zeros from the clear. The order matters because a later pass reads a field the
 * first one wrote. Nothing is kept between calls; the facts are queried afresh from possession,
 * match, animation and hook functions.
 */
#include "game/actions/Situation.h"

#include "game/actions/ActionHooks.h"
#include "game/actions/ActionUpdate.h"
#include "game/actions/AnimProp.h"
#include "game/actions/ManAction.h"
#include "game/characters/ManAnim.h"
#include "game/common/Tweak.h"
#include "game/match/BallPath.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"
#include "game/match/Possession.h"

#include <cmath>
#include <cstring>

void Situation_Init() {}
void Situation_ResetHook() {}

int Situation_CurrentAnim(const Footballer *f)
{
    // A null footballer, or one without a Man, gives -1 too, so a failed keeper lookup can be
    // passed straight in.
    const Man *man = f ? Footballer_GetMan(f) : nullptr;
    return man ? ManAnim_GetAnimId(man) : -1;
}

int Situation_CurrentHas(const Footballer *f, int property)
{
    // The test for a negative id keeps -1 out of the property lookup; a man without an animation
    // has no property.
    const int anim = Situation_CurrentAnim(f);
    return anim >= 0 && AnimProp_HasFlag(anim, property) ? 1 : 0;
}

namespace {

// Measured on the ground plane: height is ignored, so a ball straight above the man is at distance
// 0.
float BallDistance(BallState *ball, const Footballer *f)
{
    const Vector4 *b = &ball->position;
    const Vector4 *p = Footballer_GetPosition(f);
    const float dx = b->x - p->x, dz = b->z - p->z;
    return std::sqrt(dx * dx + dz * dz);
}

int IsNearestOfTeam(BallState *ball, const Footballer *f)
{
    // The slot starts at -1 and counts only when the search reports a find, so a failed search
    // makes nobody nearest.
    int found = 0, slot = -1;
    ActionUpdate_FindNearestMan(Footballer_GetTeam(f), &ball->position, &found, &slot, 0);
    return found && slot == Footballer_GetSlot(f) ? 1 : 0;
}

int Flag(bool b) { return b ? 1 : 0; }

} // namespace

// Expects a cleared record, because the contact fields are written for the contact man alone. Must
// run before Situation_FillLoose, which reads brain2048.
void Situation_FillBallRelation(BallState *ball, const Footballer *f, SituationRecord *s)
{
    const int team = Footballer_GetTeam(f);
    const int brain = Footballer_GetBrainState(f);
    s->looseBall = Possession_IsLooseBall();
    int toucherFlag = 0;
    const ManRef toucher = Possession_GetLastToucherRef(&toucherFlag);
    // The toucher's team is looked at only if the flag confirms there was one.
    s->lastTouchOwnTeam = Flag(toucherFlag && toucher.team == team);
    s->inBrainState = Flag(brain != 0);
    s->brain2048 = Flag(brain == 2048);
    s->brain1 = Flag(brain == 1);
    s->brain512 = Flag(brain == 512);
    s->isKeeper = Flag(Footballer_GetSlot(f) == 0);
    const Footballer *keeper = MatchEntities_GetMan(team, 0);
    const int keeperAnim = Situation_CurrentAnim(keeper);
    // Two ways to be busy: a save is being planned, or a save animation is already playing. A
    // keeper without an animation has id -1, which must not reach the hook.
    s->keeperBusy = Flag(ActionHooks_Get()->gkPlanHasCandidate(team) ||
                         (keeperAnim >= 0 && ActionHooks_Get()->gkActionIsSaveAnim(keeperAnim)));
    s->keeperMode = Flag(MatchEntities_HasKeeperMode(team));
    s->ballHigh = Flag(ball->position.y > 1.45f);
    // Point 4 exists only on a path of at least 5 points; on a shorter one just the distance test
    // below can block the slide.
    const BallPathPoint *ahead = BallPath_GetLength() > 4 ? BallPath_GetPoint(4) : nullptr;
    s->slideBlocked = Flag((ahead && ahead->position.y > g_tweak.slideCheckHeight) ||
                           BallDistance(ball, f) < g_tweak.distFromBallForSlides);
    s->brainEngaged = Flag(brain == 16 || brain == 256 || brain == 512);
    s->barCharging = ActionHooks_Get()->powerBarIsCharging(team);
    s->barReleased = ActionHooks_Get()->powerBarIsReleased(team);
    s->barState6 = ActionHooks_Get()->powerBarIsWaitingRelease(team);
    s->barBusy = Flag(s->barCharging || s->barReleased);
    s->barAtMax = ActionHooks_Get()->powerBarHasReachedMax(team, f);
    s->inZone6 = ActionHooks_Get()->pitchZoneIsIn(PITCHZONE_ATTACKING_WIDE_30, Footballer_GetPosition(f), MatchEntities_GetAttackSign(team));
    s->contactExists = Flag(Possession_HasContactMan());
    const Footballer *contact = Possession_GetContactMan();
    // For anyone but the contact man these three fields stay 0 from the clear. The two kinds
    // exclude each other, since the second requires the first to be 0.
    if (s->contactExists && contact == f) {
        s->isContactMan = 1;
        s->contactKind7 = Flag(Footballer_GetContactFlag(f) && Footballer_GetTouchKind(f) == TOUCHKIND_DRIBBLE_KICK);
        s->contactKind30 = Flag(!s->contactKind7 && Footballer_GetContactFlag(f) && Footballer_GetActionKind(f) == 30);
    }
    s->touchMode = MatchEntities_GetTouchMode();
    // True when the ball's side and the attack direction agree: with sign -1 and the ball at x =
    // -10 both comparisons are false, so the flag is 1. The halfway line, x = 0, belongs to the
    // positive half.
    s->ballInAttackHalf = Flag((ball->position.x >= 0.0f) == (MatchEntities_GetAttackSign(team) > 0));
    s->keeperProp21 = Situation_CurrentHas(keeper, ANIMPROP_BUSY);
    s->keeperProp51 = Situation_CurrentHas(keeper, ANIMPROP_BUSY_ALT);
    s->keeperProp62 = Situation_CurrentHas(keeper, ANIMPROP_KEEPER_SAVE);
    s->aboutToPlay = Flag(Footballer_IsAboutToPlay(f));
    const Vector4 *dir = ManAction_GetDirection(f);
    s->hasDirection = Flag(dir->x != 0.0f || dir->z != 0.0f);
    s->inPlay = Flag(MatchPhase_GetState() == MATCHSTATE_IN_PLAY);
    // Zero in one case: the man is the keeper and his current animation is a save.
    s->canAct = Flag(!(s->isKeeper && Situation_CurrentHas(f, ANIMPROP_KEEPER_SAVE)));
}

// Runs when the man's own team has possession, so holder may still be null while a pass is
// travelling; hasBall and mateHolds are then both 0.
void Situation_FillOwnTeam(const Footballer *f, SituationRecord *s)
{
    const int team = Footballer_GetTeam(f);
    const Footballer *holder = Possession_HasHolder() ? Possession_GetHolder() : nullptr;
    const int brain = Footballer_GetBrainState(f);
    s->hasBall = Flag(holder == f);
    s->holderFlag42 = Flag(s->hasBall && Situation_CurrentHas(f, ANIMPROP_LOOSE_DRIBBLE));
    s->onBall = Flag(Footballer_IsOnBall(f));
    s->brain32 = Flag(brain == 32);
    s->touchFlag = Flag(Footballer_GetTouchFlag(f));
    s->playingBall = Possession_IsManPlayingBall(f);
    s->onBallOrReady = Flag(brain == 1 || brain == 2048 || s->onBall);
    const ManRef passer = Possession_GetPasserRef();
    // The passer reference counts only during a flight, so an old pass does not take control away
    // from a man who has the ball again.
    const bool passerInFlight = Possession_IsPassInFlight() && passer.team == team && passer.slot == Footballer_GetSlot(f);
    s->controlsBall = Flag(s->hasBall && !s->playingBall && !passerInFlight);
    s->mateHolds = Flag(holder && holder != f && Footballer_GetTeam(holder) == team);
}

// Runs for possession by either team. passKind is copied even without a pass in flight, so read it
// together with passInFlight.
void Situation_FillPass(const Footballer *f, SituationRecord *s)
{
    s->holderExists = Flag(Possession_HasHolder());
    s->passInFlight = Flag(Possession_IsPassInFlight());
    s->passUntouched = Flag(s->passInFlight && !Possession_IsTouchedSincePass());
    s->passKind = Possession_GetPassKind();
    s->passToOwnTeam = Flag(s->passInFlight && Possession_GetPassTargetTeam() == Footballer_GetTeam(f));
}

void Situation_FillLoose(BallState *ball, const Footballer *f, SituationRecord *s)
{
    const int team = Footballer_GetTeam(f);
    // Stops at the first team-mate found chasing, which relies on teamChasing having been cleared
    // beforehand.
    for (int m = 0; m < 11 && !s->teamChasing; m++) {
        const Footballer *mate = MatchEntities_GetMan(team, m);
        if (!mate || mate == f) continue;
        const int b = Footballer_GetBrainState(mate);
        s->teamChasing = Flag(b == 2 || b == 4 || b == 2048);
    }
    // Once a mate is chasing, being closest no longer counts: if a mate is in state 4 and this man
    // is in state 0, he gets 0 even when he is the nearest. With no mate chasing, distance
    // decides.
    s->nearestChaser = s->teamChasing ? s->brain2048 : IsNearestOfTeam(ball, f);
    s->ballWithinReach = Flag(BallDistance(ball, f) < ActionHooks_Get()->shotAimGetTuning(84));
}

// Runs for a loose ball as well as for one the opponents have, hence ballNotOurs is set without a
// test.
void Situation_FillChallenge(BallState *ball, const Footballer *f, SituationRecord *s)
{
    const float d = BallDistance(ball, f);
    const Vector4 *p = Footballer_GetPosition(f);
    const int sign = MatchEntities_GetAttackSign(Footballer_GetTeam(f));
    s->ballNotOurs = 1;
    s->nearestOfTeam = IsNearestOfTeam(ball, f);
    s->withinChallengeReach = Flag(d <= ActionHooks_Get()->challengeGetTuning(12));
    s->inChallenge = Flag(Footballer_IsInChallenge(f));
    s->canPlayBall = Flag(Possession_CanManPlayBall(f));
    s->edgeTest = ActionHooks_Get()->challengePassesEdgeTest(f);
    // Needs edgeTest from the line above. Distance is a must; after that either zone or the edge
    // test is enough.
    s->slideChance = Flag(d <= ActionHooks_Get()->challengeGetTuning(13) &&
                          (ActionHooks_Get()->pitchZoneIsIn(PITCHZONE_OWN_HALF, p, sign) ||
                           ActionHooks_Get()->pitchZoneIsIn(PITCHZONE_ATTACKED_HALF, p, sign) || s->edgeTest));
}

void Situation_FillPossession(BallState *ball, const Footballer *f, SituationRecord *s)
{
    // The value decides which passes run: 1 takes loose and challenge, 2 takes own team and pass,
    // 3 takes pass and challenge.
    if (!Possession_HasTeamPossession()) s->possession = 1;
    else s->possession = Possession_GetTeam() == Footballer_GetTeam(f) ? 2 : 3;
    s->teamPossession = Flag(s->possession != 1);
    if (s->possession == 2) Situation_FillOwnTeam(f, s);
    if (s->possession != 1) Situation_FillPass(f, s);
    if (s->possession == 1) Situation_FillLoose(ball, f, s);
    if (s->possession != 2) Situation_FillChallenge(ball, f, s);
}

void Situation_Build(BallState *ball, const Footballer *f, SituationRecord *s)
{
    if (!s) return;
    // Cleared before the other pointers are checked, so a null ball or footballer yields an
    // all-zero record, whose possession of 0 matches none of the values 1 to 3.
    std::memset(s, 0, sizeof(*s));
    if (!ball || !f) return;
    Situation_FillBallRelation(ball, f, s);
    Situation_FillPossession(ball, f, s);
}
