/*
 * Decides what a CPU ball holder does next and writes it as a virtual pad in his team's AIContext.
 * Think runs the stages, drops decision flags whose kick is over, builds a BrainPlan of valid
 * options and scores, picks a situation kind, turns it into a POSSCODE, lets the difficulty
 * throttle swap the code, and has Output fill the pad. The made flags in the context carry a
 * decision into later thinks, and the contexts are reset when a new CPU holder appears. Scores
 * share one scale, threat minus pressure, with steps of 5 for drawbacks. Init must run first,
 * because a zeroed allow table makes Allowed refuse every code.
 */
#include "game/ai/PossessorBrain.h"

#include "Core/system/CRand.h"
#include "game/actions/ActionUpdate.h"
#include "game/actions/AnimProp.h"
#include "game/actions/KickAction.h"
#include "game/actions/KickExec.h"
#include "game/actions/ManAction.h"
#include "game/ai/Difficulty.h"
#include "game/ai/HolderWatch.h"
#include "game/ai/KickoffPlan.h"
#include "game/ai/PitchZone.h"
#include "game/ai/PossStage.h"
#include "game/ai/TeamShape.h"
#include "game/ai/Threat.h"
#include "game/control/OnBallEval.h"
#include "game/control/Support.h"
#include "game/data/Competition.h"
#include "game/match/Angle.h"
#include "game/match/Attributes.h"
#include "game/match/BallTypes.h"
#include "game/match/Footballer.h"
#include "game/match/Geom.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"
#include "game/match/PitchGeom.h"
#include "game/match/Possession.h"

#include <cmath>
#include <cstring>

namespace {
constexpr int kMen = BRAIN_MEN;
constexpr int kSkillLevels = 5;
constexpr float kPi = 3.14159265f;

// The score step: "Opponent Pressure"'s default, taken as a float at start.
constexpr float kStep = 5.0f;
constexpr float kThroughBonus = 5.0f;
// Taken off a shot from outside the deep funnel zone. With kGoodShotBonus it nets -4.95 + 5.05 =
// +0.10, so a good estimate just outweighs the bad position.
constexpr float kOutsideShotZone = 4.95f;
constexpr float kGoodShotBonus = 5.05f;
constexpr float kCloseRange = 40.0f;
// How far along the stick, in metres, the keep and run scores look: the far value when the option
// uses button 11, the near one when it does not.
constexpr float kKeepFar = 6.0f, kKeepNear = 3.0f;
// The penalty per sector between the wanted and the free direction.
constexpr float kSectorPenalty[9] = {0.0f, 0.0f, 1.0f, 1.5f, 2.0f, 2.5f, 3.0f, 3.5f, 4.0f};
// The turn penalty of a pass by turn class 1..3 and difficulty level.
constexpr float kTurnPenalty[3][kSkillLevels] = {{0.0f, 0.1f, 0.2f, 0.45f, 0.5f},
                                                 {0.15f, 0.25f, 0.5f, 0.85f, 1.0f},
                                                 {0.45f, 0.5f, 0.8f, 1.3f, 1.5f}};
// The largest error, either way, added to a cross's power at each difficulty level. The top level
// has none.
constexpr float kCrossSpread[kSkillLevels] = {0.3f, 0.25f, 0.1f, 0.05f, 0.0f};
constexpr float kCrossReach = 1.15f;
constexpr float kCurlChance[kSkillLevels] = {0.0f, 0.25f, 0.5f, 0.75f, 0.9f};
constexpr int kCurlHeightTuning = 3;
// Multiplies the turn chance by skill level. The two zeros mean that levels 0 and 1 do not turn at
// all.
constexpr float kTurnSkill[kSkillLevels] = {0.0f, 0.0f, 0.65f, 0.86f, 0.91f};
constexpr float kTurnAngle = 50.0f * kPi / 180.0f;
// With these values the base chance equals the depth fraction itself: 0.3 at depth 0.3, rising to
// 1.0 at the attacked goal line.
constexpr float kTurnDepthLow = 0.3f, kTurnWidth = 0.7f, kTurnBase = 0.3f, kTurnRise = 0.7f;
constexpr int kAttrDribbling = 9;
constexpr float kAttrTurnLow = 70.0f, kAttrTurnRange = 30.0f;
constexpr float kDetourReach = 6.0f;
constexpr int kLayOffChipDraw = 1, kLayOffChipRange = 10;
constexpr int kCrossClassLow = 13;

// State that outlives a single think, apart from the per-team AIContext records.
struct Brain {
    // Indexed by team, then code; nonzero permits the code. GetAllowEntry hands out pointers into
    // this table, so changes take effect at the next decision.
    int allow[2][POSSCODE_ALLOW_COUNT];
    int lastTeam;
    int lastKind;
    // A kind from 0 to just below POSSKIND_NONE overrides the situation choice; other values leave
    // it to the plan.
    int forcedKind;
    // The slot each team's follow-up runs toward, or -1 when the next follow-up must take it from
    // the pass plan.
    int remembered[2];
};
Brain s;

float Rand01() { return Geom_RandFloat(0.0f, 1.0f); }
float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

// The result indexes the five-entry tables above without a check, so the mapping has to stay
// within 0 to 4. An invalid team or missing level list falls back to the middle level.
int Level(int team)
{
    const int *levels = Difficulty_GetLevels();
    return Difficulty_MapLevel(levels && MatchEntities_IsValidTeam(team) ? levels[team] : DIFFICULTY_MIDDLE);
}

const Vector4 *Pos(int team, int slot) { return Footballer_GetLocation(MatchEntities_GetMan(team, slot)); }

// Codes outside the table and invalid teams count as not allowed, so callers need no range check
// of their own.
int Allowed(int team, int code)
{
    return MatchEntities_IsValidTeam(team) && code >= 0 && code < POSSCODE_ALLOW_COUNT && s.allow[team][code];
}

// The side of the deviation does not matter and a gap of one sector is free. A gap of 3 gives 1.5,
// which costs 7.5 points once multiplied by kStep; gaps above 8 cost the same as 8.
float SectorPenalty(int delta)
{
    delta = std::abs(delta);
    return kSectorPenalty[delta > 8 ? 8 : delta];
}

// Classes outside 1 to 3 cost nothing. Class 2 at level 2 gives 0.5, so 2.5 points after kStep.
float TurnPenalty(int turnClass, int level)
{
    if (turnClass < 1 || turnClass > 3) return 0.0f;
    return kTurnPenalty[turnClass - 1][level];
}

float StickAngle(const Vector4 &v) { return std::atan2(v.z, v.x); }

// T(p) - P(p) at the point `reach` metres along the stick, clamped to the pitch.
float RatePointAlong(const BrainFrame *f, const Vector4 &stick, float reach)
{
    const float len = std::sqrt(stick.x * stick.x + stick.z * stick.z);
    Vector4 p = f->position;
    // A centred stick rates the holder's own position, which also avoids dividing by zero.
    if (len > 0.0f) {
        p.x += stick.x / len * reach;
        p.z += stick.z / len * reach;
    }
    p.x = p.x < -PITCHGEOM_GOAL_LINE_X ? -PITCHGEOM_GOAL_LINE_X : (p.x > PITCHGEOM_GOAL_LINE_X ? PITCHGEOM_GOAL_LINE_X : p.x);
    p.z = p.z < -PITCHGEOM_TOUCH_LINE_Z ? -PITCHGEOM_TOUCH_LINE_Z
                                        : (p.z > PITCHGEOM_TOUCH_LINE_Z ? PITCHGEOM_TOUCH_LINE_Z : p.z);
    return Threat_Rate(&p, f->attackSign) - (float)Pressure_AtPoint(&p, f->team);
}

// Folds request, release and first-time codes of one kind of kick into one class. The classes
// match those of RequestClassOfPlayOption, so TrackActions can compare a kick at either phase with
// the flag that caused it.
int RequestClassOfCode(int code)
{
    switch (code) {
    case ACTION_PASS_REQUEST: case ACTION_PASS: case ACTION_POWER_KICK: case ACTION_POWER_KICK_RELEASE:
    case ACTION_POWER_KICK_FIRST_TIME: case ACTION_PASS_REQUEST_FIRST_TIME:
        return POSSCLASS_PASS;
    case ACTION_PASS_TO_RECEIVER: return POSSCLASS_THROUGH_PASS;
    case ACTION_ONE_TWO_PASS_FIRST: case ACTION_ONE_TWO_PASS_SECOND: return POSSCLASS_ONE_TWO;
    case ACTION_PASS_FIRST: case ACTION_PASS_SECOND: case ACTION_PASS_FIRST_FIRST_TIME:
    case ACTION_PASS_SECOND_FIRST_TIME:
        return POSSCLASS_LAY_OFF;
    case ACTION_CROSS: case ACTION_CROSS_RELEASE: case ACTION_SPARE_KICK: case ACTION_CROSS_VARIANT:
    case ACTION_CROSS_VARIANT_RELEASE: case ACTION_CROSS_VARIANT_FIRST_TIME: case ACTION_SPARE_KICK_FIRST_TIME:
    case ACTION_CROSS_FIRST_TIME:
        return POSSCLASS_CROSS;
    case ACTION_SHOT: case ACTION_SHOT_RELEASE: case ACTION_AIMED_SHOT: case ACTION_AIMED_SHOT_RELEASE:
    case ACTION_SHOT_FIRST_TIME: case ACTION_AIMED_SHOT_FIRST_TIME: case ACTION_BAR_PRESS7_FIRST_TIME:
        return POSSCLASS_SHOT;
    case ACTION_POWER_SHOT_FIRST_TIME: case ACTION_POWER_SHOT: case ACTION_POWER_SHOT_RELEASE:
        return POSSCLASS_CLEARANCE;
    default: return POSSCLASS_OTHER;
    }
}

int RequestClassOfPlayOption(int option)
{
    switch (option) {
    case PLAYOPTION_PASS: case PLAYOPTION_POWER_KICK: return POSSCLASS_PASS;
    case PLAYOPTION_SHOT: case PLAYOPTION_AIMED_SHOT: return POSSCLASS_SHOT;
    case PLAYOPTION_PRIMARY_PASS: case PLAYOPTION_SECONDARY_PASS: return POSSCLASS_LAY_OFF;
    case PLAYOPTION_CROSS_A: case PLAYOPTION_CROSS_B: case PLAYOPTION_CROSS_C: return POSSCLASS_CROSS;
    case PLAYOPTION_PASS_TO_TARGET: return POSSCLASS_THROUGH_PASS;
    case PLAYOPTION_POWER_SHOT: return POSSCLASS_CLEARANCE;
    default: return POSSCLASS_OTHER;
    }
}

// A decision flag with the request classes that keep it and the action
// kinds that show its kick is still being played.
struct FlagRule {
    // Pointers to members let one loop in TrackActions serve all the flags.
    int32_t AIContext::*flag;
    int32_t AIContext::*partner; // cleared with the flag (null none)
    int classA, classB;
    // kindFirst to kindLast is an inclusive range, so it relies on the order of the KICKKIND
    // values. kindOther adds one kind outside it, with -1 where there is none.
    int kindFirst, kindLast, kindOther;
};
const FlagRule kFlagRules[] = {
    {&AIContext::passMade, &AIContext::secondPassMade, POSSCLASS_PASS, POSSCLASS_ONE_TWO, KICKKIND_PASS, KICKKIND_PASS,
     KICKKIND_POWER_KICK},
    {&AIContext::shotMade, nullptr, POSSCLASS_SHOT, POSSCLASS_SHOT, KICKKIND_POWER_SHOT, KICKKIND_CHIP, -1},
    {&AIContext::crossMade, nullptr, POSSCLASS_CROSS, POSSCLASS_ONE_TWO, KICKKIND_SPARE_CROSS, KICKKIND_CROSS, -1},
    {&AIContext::clearanceMade, nullptr, POSSCLASS_CLEARANCE, POSSCLASS_CLEARANCE, KICKKIND_VOLLEY_OR_HEADER,
     KICKKIND_VOLLEY_OR_HEADER, -1},
    {&AIContext::layOffMade, nullptr, POSSCLASS_LAY_OFF, POSSCLASS_ONE_TWO, KICKKIND_PRIMARY_PASS,
     KICKKIND_SECONDARY_PASS, -1},
    {&AIContext::throughPassMade, nullptr, POSSCLASS_THROUGH_PASS, POSSCLASS_ONE_TWO, KICKKIND_SPARE_PASS_A,
     KICKKIND_SPARE_PASS_B, -1},
};

// Kinds 2 and 5: follow the receiver the pass went to.
void FollowRememberedReceiver(AIContext *ctx, int team)
{
    int r = s.remembered[team];
    // Nothing is remembered on the first follow-up after a pass, so the receiver comes from the
    // plan. Storing him below keeps later thinks on the same man even if the plan's choice moves
    // on.
    if (r == -1) r = ctx->passMade ? ctx->passPlan.receiver : ctx->passPlan.secondReceiver;
    if (r < 0 || r >= kMen || !MatchEntities_IsValidTeam(ctx->passPlan.team) || ctx->passPlan.holderSlot < 0 ||
        ctx->passPlan.holderSlot >= kMen)
        return;
    const Vector4 *to = Pos(ctx->passPlan.team, r);
    const Vector4 *from = Pos(ctx->passPlan.team, ctx->passPlan.holderSlot);
    // The offset from the passer to the receiver, in metres and not normalised. It is worked out
    // from current positions at each call, so the direction follows both men as they move.
    ctx->committedTarget = Vector4{to->x - from->x, to->y - from->y, to->z - from->z, 1.0f};
    s.remembered[team] = r;
}

} // namespace

// Tries the choices in a fixed order: shot or run, through pass, pass A or lay-off, directed pass,
// pass B, dribble. The first to pass its tests wins, so a later option loses even with a higher
// score. The passes must strictly beat keepScore, so a tie keeps the ball.
int PossessorBrain_DecideOpenPlay(const BrainPlan *p, const AIContext *ctx)
{
    const int team = p->team;
    const float m = p->passAScore > p->passDirScore ? p->passAScore : p->passDirScore;
    Vector4 space;
    // WAIT stands for "nothing chosen yet" through the shot tests below. A ball-into-space target
    // starts the choice at RUN instead, which skips the passes unless a shot replaces it.
    int r = Support_BallIntoSpaceTarget(&space) ? POSSCODE_RUN : POSSCODE_WAIT;
    if (!ctx->shotMade) {
        if (p->shotValid && p->shotScore > p->runScore && Allowed(team, POSSCODE_SHOT)) r = POSSCODE_SHOT;
        // The run at goal has to beat the better of pass A and the directed pass, and it is
        // governed by the SHOT allow entry, so barring shots bars this run too.
        if (p->runAtGoal && p->runScore > m && Allowed(team, POSSCODE_SHOT) &&
            (r == POSSCODE_WAIT || (r == POSSCODE_SHOT && p->runScore > p->shotScore)))
            r = POSSCODE_RUN;
        // A beaten keeper or a close-range chance is taken whatever the scores say.
        if (Allowed(team, POSSCODE_SHOT) && ((p->shotValid && p->keeperBeaten) || p->closeRange)) return POSSCODE_SHOT;
    }
    if (r != POSSCODE_WAIT) return r;
    if (!ctx->throughPassMade && p->throughOK && p->throughScore > p->keepScore && Allowed(team, POSSCODE_THROUGH_PASS))
        return POSSCODE_THROUGH_PASS;
    if (!ctx->passMade) {
        // Pass A must win first; the lay-off then only changes how the ball is played to the same
        // receiver.
        if (p->passAValid && p->passAScore > p->keepScore && Allowed(team, POSSCODE_PASS_A))
            return (!ctx->layOffMade && p->layOffOK && Allowed(team, POSSCODE_LAY_OFF)) ? POSSCODE_LAY_OFF
                                                                                       : POSSCODE_PASS_A;
        if (p->passDirValid && p->passDirScore > p->keepScore && Allowed(team, POSSCODE_PASS_DIRECTION))
            return POSSCODE_PASS_DIRECTION;
    }
    if (!ctx->secondPassMade && p->passBValid && p->passBScore > p->keepScore && Allowed(team, POSSCODE_PASS_B))
        return POSSCODE_PASS_B;
    return (p->dribbleValid && Allowed(team, POSSCODE_DRIBBLE)) ? POSSCODE_DRIBBLE : POSSCODE_NONE;
}

// Used when an opponent blocks the space behind the holder. It may pick a turn by chance and
// otherwise falls through to the open-play decision.
int PossessorBrain_DecideTurn(const BrainPlan *p, const BrainWork *w)
{
    const BrainFrame &f = w->frame;
    const float h = Footballer_GetHeading(f.holder);
    const float attack = f.attackSign > 0 ? 0.0f : kPi;
    const float d = std::fabs(Angle_Wrap(h - attack));
    // Depth as a fraction from his own goal line (0) to the attacked one (1). The factor is
    // 1/104.92, and the flip below gives both attack directions the same meaning.
    float g = (f.position.x + PITCHGEOM_GOAL_LINE_X) * 0.009531071f;
    if (f.attackSign < 0) g = 1.0f - g;
    if (g >= kTurnDepthLow && g <= 1.0f && std::fabs(f.position.z) / PITCHGEOM_TOUCH_LINE_Z < kTurnWidth) {
        float chance = kTurnBase + (g - kTurnDepthLow) / kTurnWidth * kTurnRise;
        const float a = (float)Attributes_Get(Footballer_GetId(f.holder), kAttrDribbling, 0);
        // Dribbling below 70 rules the turn out; 70 gives 0.5 and 100 gives 1.0. Example: depth
        // 0.65, dribbling 85 and level 2 make 0.65 * 0.75 * 0.65, a chance of about 0.32.
        const float v = a >= kAttrTurnLow ? Clamp01(0.5f + (a - kAttrTurnLow) / kAttrTurnRange * 0.5f) : 0.0f;
        const int level = Competition_GetSkillLevel();
        chance *= v;
        if (level >= 0 && level < kSkillLevels) chance *= kTurnSkill[level];
        // He must face within 50 degrees of the attack direction, and the man in slot 0 does not
        // turn. The random number is drawn only once the angle test has passed.
        if (d < kTurnAngle && Rand01() < chance && f.slot != 0) return POSSCODE_TURN;
    }
    return PossessorBrain_DecideOpenPlay(p, f.context);
}

// Sets every allow entry and turns forcing off. ResetAll leaves both untouched, so allow changes
// and a forced kind last through holder changes and restarts until the next Init.
void PossessorBrain_Init()
{
    PossessorBrain_ResetAll();
    for (int t = 0; t < 2; t++)
        for (int c = 0; c < POSSCODE_ALLOW_COUNT; c++) s.allow[t][c] = 1;
    s.forcedKind = POSSKIND_NONE;
    s.lastKind = POSSKIND_NONE;
    s.lastTeam = -1;
}

void PossessorBrain_Reset() {}

void PossessorBrain_ResetAll()
{
    for (int t = 0; t < 2; t++) {
        AIContext_Reset(t);
        s.remembered[t] = -1;
    }
}

void PossessorBrain_ControlGained() {}
void PossessorBrain_RestartReset() { PossessorBrain_ResetAll(); }

void PossessorBrain_Update()
{
    int team = -1, slot = -1;
    HolderWatch_GetHolder(&team, &slot);
    if (!HolderWatch_IsCpuHolder()) return;
    // Runs before the in-play test, so a change of holder while play is stopped still clears the
    // old man's decisions.
    if (HolderWatch_HasChanged()) {
        PossessorBrain_ResetAll();
        KickoffPlan_OnNewHolder();
        Difficulty_ResetDelays();
    }
    if (MatchPhase_GetState() != MATCHSTATE_IN_PLAY) return;
    PossessorBrain_Think(MatchEntities_GetMan(team, slot));
}

// Makes the man decide again at once by dropping a decision already under way.
void PossessorBrain_ThinkAfresh(Footballer *man)
{
    if (!man) return;
    AIContext *ctx = AIContext_Get(Footballer_GetTeam(man));
    if (!ctx) return;
    if (ctx->passMade || ctx->shotMade || ctx->crossMade || ctx->clearanceMade || ctx->layOffMade) {
        // The play state goes together with the flags: a flag left set would make ChooseOptionKind
        // pick an "after" kind and only follow up the old kick.
        Footballer_ClearPlayState(man, 0);
        ctx->passMade = ctx->shotMade = ctx->crossMade = ctx->clearanceMade = 0;
        ctx->layOffMade = ctx->throughPassMade = ctx->secondPassMade = 0;
    }
    PossessorBrain_Think(man);
}

// Runs the enabled stages in the order of their inputs. A disabled stage leaves its record in the
// team's context as it was, and later stages still read that record.
void PossessorBrain_RunStages(BrainWork *w, Footballer *man)
{
    BrainFrame *f = &w->frame;
    BrainSituation_Fill(f, man);
    // Cleared before the holder test and outside the stage flags, so both shot records are blank
    // when their stages are off or there is no holder.
    BrainOption_Clear(&w->situation.option);
    BrainOption_Clear(&w->shot);
    if (!f->holder) return;
    AIContext *ctx = AIContext_Get(f->team);
    f->context = ctx;
    // Comes first because the cross, receiver score and shot situation stages, and later
    // BuildPlan, read this record.
    if (PossStage_IsEnabled(POSSSTAGE_PRESSURE)) Pressure_Run(&f->pressure, f);
    if (PossStage_IsEnabled(POSSSTAGE_DRIBBLE_SECTORS)) DribbleSectors_Run(&ctx->dribbleSectors, f);
    if (PossStage_IsEnabled(POSSSTAGE_DRIBBLE_OPTION))
        DribbleOption_Run(&ctx->dribbleOption, f, &ctx->dribbleSectors);
    if (PossStage_IsEnabled(POSSSTAGE_CROSS)) CrossTargets_Run(&ctx->crossTargets, f, &f->pressure);
    if (PossStage_IsEnabled(POSSSTAGE_PASS_PLAN)) PassPlan_Start(&ctx->passPlan, f);
    if (PossStage_IsEnabled(POSSSTAGE_RECEIVER_SCORE))
        ReceiverScore_Run(&ctx->receiverScores, f, &ctx->passPlan, &f->pressure);
    // Writes the chosen receivers into the plan, so it must run before the direction and option
    // stages that aim at them.
    if (PossStage_IsEnabled(POSSSTAGE_RECEIVER_CHOICE))
        ReceiverChoice_Run(&ctx->receiverChoice, f, &ctx->passPlan, &ctx->receiverScores);
    if (PossStage_IsEnabled(POSSSTAGE_PASS_DIRECTION))
        PassDirection_Run(&ctx->passDirection, f, &ctx->passPlan, &ctx->dribbleSectors);
    if (PossStage_IsEnabled(POSSSTAGE_PASS_OPTIONS))
        PassOptions_Run(&ctx->passOptions, f, &ctx->passDirection, &ctx->passPlan, &ctx->receiverScores);
    if (PossStage_IsEnabled(POSSSTAGE_SHOT_SITUATION))
        ShotSituation_Run(&w->situation, f, &f->pressure, &ctx->dribbleSectors);
    if (PossStage_IsEnabled(POSSSTAGE_SHOT_OPTION)) ShotOption_Run(&w->shot, f, &w->situation);
}

// A kick he is about to play takes priority over a pending request; -1 means neither.
int PossessorBrain_RequestClass(Footballer *holder)
{
    if (!holder) return -1;
    if (Footballer_IsAboutToPlay(holder)) return RequestClassOfPlayOption(Footballer_GetPlayOption(holder));
    if (ManAction_IsRequestPending(holder)) return RequestClassOfCode(ManAction_GetRequestCode(holder));
    return -1;
}

// Keeps a made flag while its kick is still requested or being played and clears it afterwards.
// Think calls it before choosing the kind, so a finished kick no longer holds him in an "after"
// kind.
void PossessorBrain_TrackActions(AIContext *ctx, Footballer *holder)
{
    if (!ctx || !holder) return;
    ActionStartCheck check{};
    ManAction_CheckRequest(&check, holder);
    // While the check allows the request, the flags are left alone and the action is marked
    // pending.
    if (check.allowed) {
        ctx->actionPending = 1;
        return;
    }
    const int cls = PossessorBrain_RequestClass(holder);
    const int kind = Footballer_GetActionKind(holder);
    for (const FlagRule &r : kFlagRules) {
        // Either flag of a pair keeps the rule active, and both are cleared together, so a second
        // pass is tracked by the pass rule.
        const int set = ctx->*r.flag || (r.partner && ctx->*r.partner);
        if (!set) continue;
        if (cls >= 0 && (cls == r.classA || cls == r.classB)) continue;
        if ((kind >= r.kindFirst && kind <= r.kindLast) || kind == r.kindOther) {
            ctx->actionPending = 1;
            continue;
        }
        ctx->*r.flag = 0;
        if (r.partner) ctx->*r.partner = 0;
    }
}

// Condenses the stage records into flags and scores for the deciders. It starts from zero, so an
// option that is not valid scores 0.
void PossessorBrain_BuildPlan(BrainPlan *p, const BrainWork *w)
{
    std::memset(p, 0, sizeof *p);
    const BrainFrame *f = &w->frame;
    p->team = f->team;
    p->slot = f->slot;
    if (!f->holder || !f->context) return;
    const AIContext *ctx = f->context;
    const int sign = f->attackSign;
    Footballer *holder = f->holder;
    const Footballer *current = Possession_HasHolder() ? Possession_GetHolder() : nullptr;
    p->notCurrentMan = current != holder;
    const Man *body = Footballer_GetMan(holder);
    // A man who is not the current holder can always choose a kick. The holder himself can only
    // when his animation has reached flag 3 or is finishing; until then the options below stay
    // invalid.
    const int ready = p->notCurrentMan || (body && (AnimProp_CurrentFlag3Checked(body) || AnimProp_IsCurrentFinishing(body)));
    const PassPlan &plan = ctx->passPlan;
    const int receiver = PassPlan_HasReceiver(&plan) ? plan.receiver : -1;
    if (ready) {
        p->passAValid = ctx->passOptions.optionA.valid;
        p->passDirValid = ctx->passDirection.option.valid;
        // Pass B needs the ball already held, so it is not offered as a first-time kick.
        p->passBValid = ctx->passOptions.optionB.valid && !p->notCurrentMan;
        p->dribbleValid = ctx->dribbleOption.option.valid;
        p->shotValid = w->shot.valid;
        p->keeperBeaten = w->situation.keeperClear;
        p->runAtGoal = w->situation.option.valid && PitchZone_IsIn(PITCHZONE_ATTACKING_THIRD, &f->position, sign);
        p->runOK = CrossTargets_RunOK(&ctx->crossTargets, f, &f->pressure);
        p->layOffOK = receiver >= 0 && LayOff_Check(f, receiver);
    }
    // Covers a keeper off his line when no shot is valid: the holder must be under 40 m from the
    // goal centre, compared as squares (1600), and his heading must point toward that end.
    if (!p->shotValid && w->situation.keeperOffLine) {
        const float dx = (float)sign * PITCHGEOM_GOAL_LINE_X - f->position.x, dz = -f->position.z;
        const float hx = std::cos(Footballer_GetHeading(holder));
        p->closeRange = dx * dx + dz * dz < kCloseRange * kCloseRange && hx * (float)sign > 0.0f;
    }
    const int behind = Angle_ToSector(Footballer_GetHeading(holder) + kPi, 16);
    const float radius = HolderWatch_GetBehindRadius();
    // Checks the sector behind him and its two neighbours. The mask wraps the ring of 16: with
    // behind = 0 it looks at 15, 0 and 1.
    for (int n = -1; n <= 1 && !p->behindBlocked; n++)
        if (HolderWatch_GetSectorDistance(HOLDERWATCH_OPPONENTS, (behind + n) & 15) < radius) p->behindBlocked = 1;
    p->inZone6 = PitchZone_IsIn(PITCHZONE_ATTACKING_WIDE_30, &f->position, sign);
    p->inZone27 = PitchZone_IsIn(PITCHZONE_FINAL_OWN, &f->position, sign);
    p->underThreat = Danger_IsUnderThreat(f);
    int men[kMen];
    p->mateInZone39 = PitchZone_ListMenInZone(men, f->team, PITCHZONE_ATTACKED_BOX) > 0;
    p->opponentClose = Danger_OpponentClose(f);
    p->inState16 = Footballer_GetBrainState(holder) == BRAIN_AIR;
    p->throughOK = ThroughPass_Check(f);

    // Scores.
    const int level = Level(f->team);
    const float pHolder = (float)Pressure_OnMan(&f->pressure, f->slot);
    const float tHolder = Threat_Rate(&f->position, sign);
    if (p->passDirValid && receiver >= 0) {
        // The threat at the receiver less the pressure on both men and the sector deviation. For
        // example, threat 40, pressures 6 and 4 and a gap of 3 sectors give 40 - 6 - 4 - 7.5 =
        // 22.5.
        p->passDirScore = Threat_Rate(Pos(f->team, receiver), sign) - (float)Pressure_OnMan(&f->pressure, receiver) -
                          pHolder - kStep * SectorPenalty(ctx->passDirection.sectorDelta);
    }
    const float endHeading = Footballer_GetEndHeading(holder);
    if (p->passAValid && receiver >= 0) {
        const int cls = KickExec_ClassifyTurn(endHeading, StickAngle(ctx->passOptions.optionA.pad.stick), 0);
        // Unlike the directed pass, this ignores the pressure on the holder and charges for the
        // turn he needs. An obstructed direction and a first-time kick each cost one further step.
        p->passAScore = Threat_Rate(Pos(f->team, receiver), sign) - (float)Pressure_OnMan(&f->pressure, receiver) -
                        kStep * TurnPenalty(cls, level);
        if (ctx->passDirection.obstructed) p->passAScore -= kStep;
        if (p->notCurrentMan) p->passAScore -= kStep;
    }
    const int second = plan.secondReceiver;
    if (p->passBValid && second >= 0 && second < kMen) {
        p->passBScore = Threat_Rate(Pos(f->team, second), sign) - (float)Pressure_OnMan(&f->pressure, second);
        // A needed turn costs a step plus the pressure on the holder. Otherwise turn classes 1 to
        // 3 cost 5, 10 and 15, with no easing by difficulty level.
        if (ctx->passOptions.turnNeeded) {
            p->passBScore -= kStep + pHolder;
        } else {
            const int cls = KickExec_ClassifyTurn(endHeading, StickAngle(ctx->passOptions.optionB.pad.stick), 0);
            if (cls >= 1 && cls <= 3) p->passBScore -= kStep * (float)cls;
        }
        if (p->notCurrentMan) p->passBScore -= kStep;
    }
    if (p->runOK) {
        const int line = CrossTargets_Line(&ctx->crossTargets);
        p->crossScore = tHolder - pHolder;
        if (line == 2) p->crossScore -= 2.0f * kStep;
        else if (line < 0 || line >= BRAIN_CROSS_LINES) p->crossScore -= 3.0f * kStep;
    }
    if (p->dribbleValid) {
        const BrainOption &o = ctx->dribbleOption.option;
        const float reach = o.pad.button11 == kPadIdle ? kKeepNear : kKeepFar;
        // The value of keeping the ball, which a pass has to beat in open play. It loses a step
        // when the dribble is not clean and gains one when the point it leads to is free of
        // pressure. Without a valid dribble the bar stays at 0.
        p->keepScore = RatePointAlong(f, o.pad.stick, reach);
        if (ctx->dribbleOption.notClean) {
            p->keepScore -= kStep;
        } else {
            const float len = std::sqrt(o.pad.stick.x * o.pad.stick.x + o.pad.stick.z * o.pad.stick.z);
            Vector4 q = f->position;
            if (len > 0.0f) {
                q.x += o.pad.stick.x / len * reach;
                q.z += o.pad.stick.z / len * reach;
            }
            if (Pressure_AtPoint(&q, f->team) == 0) p->keepScore += kStep;
        }
    }
    if (w->situation.option.valid) {
        const BrainOption &o = w->situation.option;
        const float reach = o.pad.button11 == kPadPressed ? kKeepFar : kKeepNear;
        // Rated like the dribble, at the point the run would reach, with a charge when the run's
        // sector deviates.
        p->runScore = RatePointAlong(f, o.pad.stick, reach) - kStep * SectorPenalty(w->situation.sectorDelta);
    }
    if (p->shotValid) {
        p->shotScore = tHolder - pHolder;
        if (!PitchZone_IsIn(PITCHZONE_FUNNEL_ATTACKED_DEEP, &f->position, sign)) p->shotScore -= kOutsideShotZone;
        // A lower estimate is better here: at the initial threshold of 3.05 the bonus needs a
        // value below 1.525.
        if (w->situation.estimate < ShotStage_GetThreshold() * 0.5f) p->shotScore += kGoodShotBonus;
    }
    if (p->throughOK) p->throughScore = p->passAScore + kThroughBonus;
    const int role = TeamShape_GetActiveRole(f->team, f->slot);
    // Sweepers and centre backs do not play through passes, whatever the score just worked out.
    if (role == SHAPE_ROLE_SWEEPER || role == SHAPE_ROLE_CENTRE_BACK) p->throughOK = 0;
}

// Picks the situation by priority: a forced kind, then a shot already made, the other made flags,
// the kick-off receiver, the air state, danger at his own end, a wide position with a mate in the
// box, a blocked back, and finally open play.
int PossessorBrain_ChooseOptionKind(const BrainPlan *p, const AIContext *ctx)
{
    if (s.forcedKind >= 0 && s.forcedKind < POSSKIND_NONE) return s.forcedKind;
    int k = (KickoffPlan_IsActive() && KickoffPlan_GetTeam() == p->team && KickoffPlan_GetReceiver() == p->slot)
                ? POSSKIND_KICKOFF_RECEIVER
                : POSSKIND_NONE;
    // A decision already made replaces the kick-off role, so the receiver stops acting as one once
    // he has passed.
    if (ctx->passMade || ctx->secondPassMade) k = POSSKIND_AFTER_PASS;
    else if (ctx->crossMade) k = POSSKIND_AFTER_CROSS;
    else if (ctx->layOffMade) k = POSSKIND_AFTER_LAY_OFF;
    else if (ctx->throughPassMade) k = POSSKIND_AFTER_THROUGH_PASS;
    if (ctx->shotMade) k = POSSKIND_AFTER_SHOT;
    // From here on each test applies only while nothing is chosen, so the order of these lines is
    // the priority.
    if (p->inState16 && k == POSSKIND_NONE) k = POSSKIND_AIR_STATE;
    if (p->inZone27 && p->underThreat && k == POSSKIND_NONE) k = POSSKIND_OWN_END_UNDER_THREAT;
    if (p->inZone6 && p->mateInZone39 && k == POSSKIND_NONE) k = POSSKIND_WIDE_WITH_MATE_IN_BOX;
    if (p->behindBlocked) return k == POSSKIND_NONE ? POSSKIND_BEHIND_BLOCKED : k;
    return k == POSSKIND_NONE ? POSSKIND_OPEN_PLAY : k;
}

// Turns the kind into a code, with POSSCODE_NONE when the allow table or the plan leaves nothing.
// The context is changed here too: the follow-up target and, in the wide case, the flags.
int PossessorBrain_DecideCode(int kind, BrainPlan *p, BrainWork *w)
{
    AIContext *ctx = w->frame.context;
    if (!ctx) return POSSCODE_NONE;
    const int team = p->team;
    switch (kind) {
    case POSSKIND_OPEN_PLAY: return PossessorBrain_DecideOpenPlay(p, ctx);
    case POSSKIND_AFTER_PASS:
    case POSSKIND_AFTER_LAY_OFF:
        if (!Allowed(team, POSSCODE_FOLLOW_UP)) return POSSCODE_NONE;
        FollowRememberedReceiver(ctx, team);
        return POSSCODE_FOLLOW_UP;
    case POSSKIND_AFTER_SHOT:
    case POSSKIND_AFTER_THROUGH_PASS:
    case POSSKIND_AFTER_CROSS: return Allowed(team, POSSCODE_FOLLOW_UP) ? POSSCODE_FOLLOW_UP : POSSCODE_NONE;
    case POSSKIND_BEHIND_BLOCKED: return PossessorBrain_DecideTurn(p, w);
    case POSSKIND_WIDE_WITH_MATE_IN_BOX: {
        // ChooseOptionKind reaches this kind only with these three clear; a forced kind can arrive
        // with them set, and clearing them lets it decide afresh.
        ctx->passMade = ctx->shotMade = ctx->crossMade = 0;
        p->keepScore = 0.0f;
        int r = POSSCODE_NONE;
        if (!ctx->crossMade && p->runOK && p->crossScore > 0.0f && Allowed(team, POSSCODE_CROSS)) r = POSSCODE_CROSS;
        else if (p->passAValid && p->passAScore > 0.0f && Allowed(team, POSSCODE_PASS_A)) r = POSSCODE_PASS_A;
        // Tested after the cross and the pass, so a beaten keeper or a close-range chance
        // overrides both.
        if (!ctx->shotMade && Allowed(team, POSSCODE_SHOT) && ((p->shotValid && p->keeperBeaten) || p->closeRange))
            return POSSCODE_SHOT;
        // The dribble here asks the allow entry of code 10.
        if (r == POSSCODE_NONE && Allowed(team, POSSCODE_NO_DECISION)) return POSSCODE_DRIBBLE;
        return r;
    }
    case POSSKIND_OWN_END_UNDER_THREAT:
        if (p->opponentClose && !ctx->clearanceMade && Allowed(team, POSSCODE_CLEARANCE)) return POSSCODE_CLEARANCE;
        return Allowed(team, POSSCODE_DRIBBLE) ? POSSCODE_DRIBBLE : POSSCODE_NONE;
    case POSSKIND_AIR_STATE: {
        const float c = p->passAScore > p->passDirScore ? p->passAScore : p->passDirScore;
        int r = POSSCODE_WAIT;
        if (!ctx->shotMade && p->shotValid && c < p->shotScore && Allowed(team, POSSCODE_QUICK_SHOT))
            r = POSSCODE_QUICK_SHOT;
        if (!ctx->shotMade && ((p->shotValid && p->keeperBeaten) || p->closeRange) && Allowed(team, POSSCODE_QUICK_SHOT))
            r = POSSCODE_QUICK_SHOT;
        // Clearing the ball at his own threatened end comes before a quick shot already picked
        // above.
        if (!ctx->clearanceMade && p->inZone27 && p->underThreat && Allowed(team, POSSCODE_CLEARANCE))
            return POSSCODE_CLEARANCE;
        if (r != POSSCODE_WAIT) return r;
        if (!ctx->passMade && p->passAValid && p->passAScore > p->keepScore && Allowed(team, POSSCODE_PASS_A))
            return POSSCODE_PASS_A;
        return (p->dribbleValid && Allowed(team, POSSCODE_DRIBBLE)) ? POSSCODE_DRIBBLE : POSSCODE_NONE;
    }
    case POSSKIND_KICKOFF_RECEIVER:
        // Reads the stage options directly instead of the plan's flags, so the kick-off pass does
        // not wait for the ready test in BuildPlan.
        if (ctx->passOptions.optionA.valid && Allowed(team, POSSCODE_PASS_A)) return POSSCODE_PASS_A;
        if (ctx->passDirection.option.valid && Allowed(team, POSSCODE_PASS_DIRECTION)) return POSSCODE_PASS_DIRECTION;
        return POSSCODE_NONE;
    default: return POSSCODE_WAIT;
    }
}

// Builds the pad for the code and records the decision: the made flag stops a repeat, and
// committedTarget keeps the direction for the follow-up thinks.
void PossessorBrain_Output(int code, BrainWork *w)
{
    BrainFrame *f = &w->frame;
    AIContext *ctx = f->context;
    if (!ctx || !f->holder) return;
    const int team = f->team;
    BrainOption o;
    BrainOption_Clear(&o);
    o.ball = MatchEntities_GetBall();
    o.man = f->holder;
    switch (code) {
    case POSSCODE_SHOT: {
        o = w->shot;
        o.pad.button7 = kPadHeld;
        ctx->committedTarget.x = o.pad.stick.x;
        ctx->committedTarget.z = o.pad.stick.z;
        ctx->committedSet = 1;
        ctx->shotMade = 1;
        // Button 10 pressed leaves the rotation as it is. Otherwise a low ball gets a random
        // rotation with a chance set by skill level, from 0 at level 0 to 0.9 at level 4, and in
        // other cases the rotation is stopped.
        if (o.pad.button10 != kPadPressed) {
            const int level = Competition_GetSkillLevel();
            const float chance = (level >= 0 && level < kSkillLevels) ? kCurlChance[level] : 0.0f;
            const BallState *ball = MatchEntities_GetBall();
            if (ball && ball->position.y < OnBallEval_GetTuning(kCurlHeightTuning) && Rand01() < chance)
                ActionUpdate_RandomRotation(&ctx->committedTarget);
            else
                ActionUpdate_StopRotation();
        }
        break;
    }
    case POSSCODE_QUICK_SHOT:
        o = w->shot;
        o.pad.button7 = kPadPressed;
        // The quick shot keeps the stick direction but drops the aim and power.
        o.pad.aim = 0;
        o.pad.power = 0.0f;
        ctx->committedTarget.x = o.pad.stick.x;
        ctx->committedTarget.z = o.pad.stick.z;
        ctx->committedSet = 1;
        ctx->shotMade = 1;
        ActionUpdate_StopRotation();
        break;
    case POSSCODE_RUN:
    case POSSCODE_DRIBBLE: o = ctx->dribbleOption.option; break;
    case POSSCODE_PASS_A_ALT:
    case POSSCODE_PASS_A:
        o = ctx->passOptions.optionA;
        o.pad.button6 = kPadPressed;
        // The direction is committed only on the first think of the pass; later thinks must not
        // move it. An option that is not valid releases the button yet still counts as made.
        if (!ctx->passMade) {
            if (o.valid) {
                ctx->committedTarget = o.pad.stick;
                ctx->committedSet = 1;
            } else {
                o.pad.button6 = kPadIdle;
            }
            ctx->passMade = 1;
        }
        // Forgets the old receiver so that the next follow-up takes the one from this pass.
        s.remembered[team] = -1;
        break;
    case POSSCODE_PASS_B:
        o = ctx->passOptions.optionB;
        // Option A takes over the second pass, so anything reading it before the options stage
        // runs again sees the kick really chosen.
        ctx->passOptions.optionA = o;
        ctx->committedTarget = o.pad.stick;
        ctx->committedSet = 1;
        ctx->secondPassMade = 1;
        break;
    case POSSCODE_PASS_DIRECTION: o = ctx->passDirection.option; break;
    // Only the stick is set, with no button: he moves along the committed direction.
    case POSSCODE_FOLLOW_UP: o.pad.stick = ctx->committedTarget; break;
    case POSSCODE_CROSS: {
        const int line = CrossTargets_Line(&ctx->crossTargets);
        const float base = line == 0 ? 1.0f : (line == 2 ? -1.0f : 0.0f);
        // The sideways part always points toward the middle of the pitch; a man exactly on the
        // centre line gets +1.
        o.pad.stick = Vector4{base * (float)f->attackSign, 0.0f, f->position.z > 0.0f ? -1.0f : 1.0f, 1.0f};
        const int cls = CrossTargets_KickClass(&ctx->crossTargets, f, &f->pressure);
        const float spread = kCrossSpread[Level(team)];
        // Aims for a distance 15 percent beyond the target point. With a spread of 0.3 a power of
        // 0.8 can land between 0.5 and 1.1, which the clamp below cuts to 1.
        float power = KickAction_CrossPowerForDistance(cls, kCrossReach * CrossTargets_Distance(&ctx->crossTargets, f));
        if (spread > 0.0f) power += Geom_RandFloat(-spread, spread);
        o.pad.button5 = kPadHeld;
        if (cls == kCrossClassLow) o.pad.button10 = kPadPressed;
        o.pad.aim = 1;
        o.pad.power = Clamp01(power);
        ctx->committedTarget = o.pad.stick;
        ctx->committedSet = 1;
        ctx->crossMade = 1;
        break;
    }
    case POSSCODE_CLEARANCE:
        Sector_Detour(&f->pressure, &ctx->moveTarget, &f->position);
        o.pad.stick = Vector4{(float)f->attackSign, 0.0f, 0.0f, 0.0f};
        // The kick button is pressed on one think only; later ones just keep the stick upfield.
        if (!ctx->clearanceMade) {
            o.pad.button7 = kPadPressed;
            ctx->clearanceMade = 1;
        }
        break;
    case POSSCODE_LAY_OFF:
        // A repeat gives an empty pad, so the lay-off button is not pressed again.
        if (ctx->layOffMade) {
            BrainOption_Clear(&o);
            break;
        }
        o = ctx->passOptions.optionA;
        o.pad.button6 = kPadIdle;
        if (o.valid) {
            o.pad.button4 = kPadPressed;
            // One draw in ten also holds button 10.
            if (CRand_Next() % kLayOffChipRange == kLayOffChipDraw) o.pad.button10 = kPadHeld;
            ctx->committedTarget = o.pad.stick;
            ctx->committedSet = 1;
        }
        ctx->layOffMade = 1;
        s.remembered[team] = -1;
        break;
    case POSSCODE_THROUGH_PASS:
        o = ctx->passOptions.optionA;
        if (!ctx->throughPassMade) {
            if (o.valid) {
                ctx->committedTarget = o.pad.stick;
                ctx->committedSet = 1;
                o.pad.button10 = kPadPressed;
                o.pad.button6 = kPadPressed;
            } else {
                o.pad.button6 = kPadIdle;
            }
            ctx->throughPassMade = 1;
        }
        s.remembered[team] = -1;
        break;
    case POSSCODE_TURN: {
        Sector_Detour(&f->pressure, &ctx->moveTarget, &f->position);
        const float h = Footballer_GetHeading(f->holder);
        const Vector4 left{-std::sin(h), 0.0f, std::cos(h), 1.0f};
        const float tx = ctx->moveTarget.x - f->position.x, tz = ctx->moveTarget.z - f->position.z;
        // Chooses the side nearer the detour target, with a tie going left. At heading 0, left is
        // (0, 1), so a target at lower z gives (0, -1).
        o.pad.stick = (left.x * tx + left.z * tz >= 0.0f) ? left : Vector4{-left.x, 0.0f, -left.z, 1.0f};
        o.pad.button13 = kPadHeld;
        break;
    }
    default: break; // wait: ball and holder only
    }
    ctx->pad = o.pad;
    // The move mode comes from the dribble option whatever the code, so a pass or shot carries it
    // as well.
    ctx->moveMode = ctx->dribbleOption.option.extra;
}

// One full decision for one man. The order matters: the stages fill the records, tracking clears
// stale flags, and only then are the plan and kind worked out from them.
void PossessorBrain_Think(Footballer *man)
{
    if (!man) return;
    const int team = Footballer_GetTeam(man);
    AIContext *ctx = AIContext_Get(team);
    if (!ctx) return;
    BrainWork w;
    std::memset(&w, 0, sizeof w);
    s.lastTeam = team;
    PossessorBrain_RunStages(&w, man);
    if (!w.frame.holder) return;
    PossessorBrain_TrackActions(ctx, man);
    BrainPlan plan;
    PossessorBrain_BuildPlan(&plan, &w);
    const int kind = PossessorBrain_ChooseOptionKind(&plan, ctx);
    s.lastKind = kind;
    int code = PossessorBrain_DecideCode(kind, &plan, &w);
    ctx->decisionCode = code;
    if (code != POSSCODE_TURN) {
        // The throttle may swap the code to suit the difficulty level. A turn skips it.
        const int t = Difficulty_ThrottleOnBall(code, man, ctx);
        int ok = 1;
        // A swap to a pass whose option is not valid is refused and the original code stays, since
        // Output would otherwise use up the pass without a usable direction.
        if (t == POSSCODE_PASS_A || t == POSSCODE_PASS_A_ALT) ok = ctx->passOptions.optionA.valid;
        if (t == POSSCODE_PASS_B) ok = ctx->passOptions.optionB.valid;
        if (ok) code = t;
        ctx->decisionCode = code;
    }
    PossessorBrain_Output(code, &w);
}

// Copies the pad left by the last decision, without triggering a new one. An invalid team gets a
// reset pad.
void PossessorBrain_GetPad(VirtualPad *out, int team)
{
    if (team < 0 || team > 1) {
        VirtualPad_Reset(out);
        return;
    }
    *out = AIContext_Get(team)->pad;
}

int PossessorBrain_GetPadMoveMode(int team)
{
    return (team == 0 || team == 1) ? AIContext_Get(team)->dribbleOption.option.extra : 0;
}

// The angle passes through its binary form, so it comes back in the steps of that format. A result
// of 0 means either a centred stick or one along +x.
float PossessorBrain_GetPadDirection(int team)
{
    if (team != 0 && team != 1) return 0.0f;
    const Vector4 &v = AIContext_Get(team)->pad.stick;
    if (v.x == 0.0f && v.z == 0.0f) return 0.0f;
    return Angle_FromBinary(Angle_ToBinary(std::atan2(v.z, v.x)));
}

int PossessorBrain_GetDecisionCode(int team)
{
    return (team == 0 || team == 1) ? AIContext_Get(team)->decisionCode : POSSCODE_NONE;
}

int PossessorBrain_GetLastOptionKind() { return s.lastKind; }
// Stored without a range check; POSSKIND_NONE or a negative value hands the choice back to the
// plan.
void PossessorBrain_SetForcedKind(int kind) { s.forcedKind = kind; }
int PossessorBrain_GetRememberedReceiver(int team) { return (team == 0 || team == 1) ? s.remembered[team] : -1; }

// Returns a pointer into the live table, so a caller can bar or permit a code by writing through
// it. Check for null: an invalid team or code gives no entry.
int *PossessorBrain_GetAllowEntry(int team, int code)
{
    if (team != 0 && team != 1) return nullptr;
    if (code < 0 || code >= POSSCODE_ALLOW_COUNT) return nullptr;
    return &s.allow[team][code];
}
