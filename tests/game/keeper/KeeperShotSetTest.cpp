// The keeper against a fixed set of sixteen shots, through the game frame.
// Port 0's man strikes with his own shot action from 16 to 22 m at 18 to
// 26 m/s; the kick his action makes is set to the shot of the set before
// it leaves his foot (the shot watch is told the ball changed, as after an
// aftertouch). Twelve shots go on target away from the keeper (low,
// middle and high, both sides, 1.0 to 3.2 m from the goal centre) and four
// at his body; the keeper of side 1 stands 0.8 m in front of his goal
// centre as the shooter steps up; or the shooter waits three seconds with
// the ball first while the keeper stands on that spot, or is left 3 m to
// the side of it to position himself. Each shot ends caught, kept out
// (touched, no goal) or conceded. Each shot is a match of its own, started
// the way the game starts (the men's bodies loaded, so the ball meets
// them); a set is played once per test program and shared by the tests
// that read it.
#include "game/actions/AnimProp.h"
#include "game/actions/BallContact.h"
#include "game/actions/ManAction.h"
#include "game/characters/Man.h"
#include "game/characters/ManAnim.h"
#include "game/common/Tweak.h"
#include "game/control/ActiveMan.h"
#include "game/data/MatchPlayer.h"
#include "game/keeper/GKCaption.h"
#include "game/keeper/GKCover.h"
#include "game/ai/AISchedule.h"
#include "game/keeper/GKReach.h"
#include "game/keeper/GKShotWatch.h"
#include "game/match/Ball.h"
#include "game/match/BallPath.h"
#include "game/match/BodyCollision.h"
#include "game/match/Footballer.h"
#include "game/match/FrameTiming.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"
#include "game/match/Possession.h"
#include "game/match/SetPieceState.h"
#include "game/match/TeamStats.h"
#include "tests/support/MatchRun.h"
#include "tests/support/ScriptedPads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace {

constexpr float kGoalLine = 52.46f;
constexpr float kPostZ = 3.66f;
constexpr float kBarY = 2.44f;
constexpr int kShooter = 9, kKeeperTeam = 1;
constexpr float kWaitFromGoal = 19.0f; // where a shooter who waits stands, from the goal centre

struct Shot {
    float fromGoal; // the shooter's distance from the goal line
    float startZ;   // the shooter's z
    float targetZ;  // where the shot crosses the goal line
    float targetY;
    float speed; // metres per second
    bool atBody; // targetZ is then the offset from the keeper at the kick
};

// Low (0.3 m), middle (1.1 m) and high (1.9 m), both sides, then four at
// the keeper's body.
const Shot kShots[16] = {
    {16.0f, 0.0f, -1.2f, 0.3f, 20.0f, false}, {18.0f, 2.0f, 2.6f, 0.3f, 22.0f, false},
    {20.0f, -2.0f, 1.6f, 0.3f, 24.0f, false}, {22.0f, 1.0f, -3.0f, 0.3f, 18.0f, false},
    {17.0f, -1.0f, 1.4f, 1.1f, 19.0f, false}, {19.0f, 1.0f, -2.2f, 1.1f, 21.0f, false},
    {21.0f, 0.0f, 3.2f, 1.1f, 23.0f, false},  {16.0f, 2.5f, -1.0f, 1.1f, 25.0f, false},
    {18.0f, -2.5f, 2.0f, 1.9f, 20.0f, false}, {20.0f, 0.0f, -1.8f, 1.9f, 22.0f, false},
    {22.0f, 2.0f, 2.8f, 1.9f, 26.0f, false},  {17.0f, -2.0f, -2.9f, 1.9f, 24.0f, false},
    {16.0f, 0.0f, 0.0f, 0.4f, 22.0f, true},   {19.0f, 1.5f, 0.2f, 1.0f, 20.0f, true},
    {21.0f, -1.5f, -0.2f, 1.3f, 24.0f, true}, {18.0f, 0.0f, 0.0f, 0.7f, 26.0f, true},
};

// A caption step seen in a frame: the index it left, the flags it computed
// and its text, and whether the planner's parts were all in the description
// as the frame began.
struct CaptionSeen {
    int index = GKCAPTION_INDEX_NONE;
    CaptionFlags flags{};
    int partsIn = 0;
    std::string text;
};

struct ShotOutcome {
    std::vector<CaptionSeen> captions;
    int kicked = 0;
    int kickKind = -1; // the shooter's action kind when the ball left his foot
    int touched = 0;
    int touchedInSave = 0; // in the save animation the planner committed through code 240
    int caught = 0;
    int conceded = 0;
    int committedAnim = -1; // the last save the planner committed
    float crossY = 0, crossZ = 0, speed = 0;
    int keeperHasBody = 0;          // the harness built collision capsules for his body
    int crossedBody = 0;            // the ball's move of a frame crossed his body's capsules
    int crossedUntouched = 0;       // ... while no touch of his had been registered
    float passY = -1, passOff = 99; // the ball where it passed the keeper's x:
                                    // height, distance beside him
    // The keeper as the ball left the foot: where he stood, his heading and
    // the bearing of the ball from him, his animation.
    float keeperX = 0, keeperZ = 0, heading = 0, ballBearing = 0;
    int keeperAnim = -1;
    // His directed clearances off the shot: how many, the steepest, and
    // whether one's line ran between his own posts.
    int clearances = 0, clearedAtOwnGoal = 0, clearanceLinesJudged = 0;
    float steepest = 0;
    // Frames he carried the ball, and those outside his penalty area.
    int carried = 0, carriedOutside = 0;
    bool keptOut() const { return touched && !conceded; }
    bool operator==(const ShotOutcome &o) const
    {
        return kicked == o.kicked && touched == o.touched && touchedInSave == o.touchedInSave && caught == o.caught &&
               conceded == o.conceded && committedAnim == o.committedAnim;
    }
};

void Move(Footballer *f, const Vector4 &at)
{
    const Vector4 was = *Footballer_GetPosition(f);
    for (Vector4 *p : {Footballer_GetAnimPointA(f), Footballer_GetAnimPointB(f)}) {
        p->x += at.x - was.x;
        p->z += at.z - was.z;
    }
    Footballer_SetPosition(f, &at);
}

// Where a ball kicked from `from` crosses the goal line x = line (0 when it
// does not within the steps): the game's own flight, stepped on a copy.
bool Crossing(const BallState &ball, float line, float *outY, float *outZ)
{
    BallState copy = ball;
    static Vector4 pos[120], vel[120];
    BallPath_Simulate(&copy, 120, pos, vel);
    for (int i = 1; i < 120; i++) {
        const float a = pos[i - 1].x - line, b = pos[i].x - line;
        if ((a < 0) != (b < 0)) {
            const float t = a / (a - b);
            *outY = pos[i - 1].y + t * (pos[i].y - pos[i - 1].y);
            *outZ = pos[i - 1].z + t * (pos[i].z - pos[i - 1].z);
            return true;
        }
    }
    return false;
}

// The ball as a kick would launch it (the kick's velocity, no spin), without
// the kick's bookkeeping.
BallState Launched(const BallState &ball, const KickParams &k)
{
    BallState b = ball;
    const float p = FrameTiming_GetDt() * k.power;
    const Vector4 v{p * std::cos(k.elevation) * std::cos(k.direction), p * std::sin(k.elevation),
                    p * std::cos(k.elevation) * std::sin(k.direction), 1.0f};
    Ball_SetVelocity(&b, &v);
    return b;
}

// The kick that sends the ball through the target at the shot's speed; a
// shot at the body goes through the point of the goal line behind the
// keeper's spot, seen from the ball.
KickParams Aim(const BallState &ball, Shot shot, int sign, const Vector4 *keeper)
{
    const float line = (float)sign * kGoalLine;
    if (shot.atBody && keeper) {
        const Vector4 &b = ball.position;
        const float z = keeper->z + shot.targetZ;
        shot.targetZ = b.z + (z - b.z) * (line - b.x) / (keeper->x - b.x);
    }
    KickParams k{};
    k.power = shot.speed;
    float lo = -0.05f, hi = 0.45f;
    const Vector4 from = ball.position;
    k.direction = std::atan2(shot.targetZ - from.z, line - from.x);
    for (int pass = 0; pass < 3; pass++) {
        for (int i = 0; i < 24; i++) {
            k.elevation = 0.5f * (lo + hi);
            const BallState b = Launched(ball, k);
            float y = 0, z = 0;
            if (!Crossing(b, line, &y, &z) || y > shot.targetY)
                hi = k.elevation;
            else
                lo = k.elevation;
        }
        k.elevation = 0.5f * (lo + hi);
        // Correct the direction for where the flight actually crosses.
        const BallState b = Launched(ball, k);
        float y = 0, z = 0;
        if (Crossing(b, line, &y, &z))
            k.direction += std::atan2(shot.targetZ - from.z, line - from.x) - std::atan2(z - from.z, line - from.x);
        lo = -0.05f;
        hi = 0.45f;
    }
    return k;
}

void Steer(float dx, float dz) { ScriptedPads_Steer(0, dx, dz); }

struct SetCounts {
    int keptOutAway = 0, keptOutBody = 0, caught = 0, conceded = 0, throughBody = 0, keptOutWithoutSave = 0;
    int metBody = 0; // shots at him whose flight crossed his body's capsules
    int keeperHasBody = 1;
    std::map<int, int> saves; // committed save animation -> shots
    bool operator==(const SetCounts &o) const
    {
        return keptOutAway == o.keptOutAway && keptOutBody == o.keptOutBody && caught == o.caught &&
               conceded == o.conceded && saves == o.saves;
    }
};

// How a set is played: the keeper placed on his spot at each shot, or, with
// `waitMs`, placed `offSpot` metres to the side of it (0: on it) that long
// before the shot while the shooter waits with the ball, positioning himself
// meanwhile.
struct SetStyle {
    float offSpot = 0;
    int waitMs = 0;
};

// One shot's frames: the scene is set, the shooter waits with the ball at
// his feet (while the keeper positions himself), strikes, and the shot
// ends once a goal is scored.
struct ShotRun {
    const Shot *shot = nullptr;
    int placed = -1, strikeFrom = -1, kickedAt = -1, struck = 0, goals = 0;
    Vector4 ballBefore{}; // the ball where the frame started
    SaveDescription description{}; // the save description as the frame began
    KickParams kick{};
    ShotOutcome o{};
};

// Sets the scene of a shot: every man but the shooter and the keepers far up
// the pitch, the keeper's attributes, the keeper and the shooter on their
// spots, the ball at the shooter's feet.
void PlaceShot(const ShotRun &run, int sign, int keeperAttribute, const SetStyle &style)
{
    BallState *ball = MatchEntities_GetBall();
    Footballer *shooter = MatchEntities_GetMan(0, kShooter);
    Footballer *keeper = MatchEntities_GetMan(kKeeperTeam, 0);
    for (int t = 0; t < 2; t++)
        for (int m = 1; m < 11; m++) {
            if (t == 0 && m == kShooter) continue;
            Move(MatchEntities_GetMan(t, m),
                 Vector4{-(float)sign * (30.0f + 5.0f * (float)t), 0, -30.0f + 3.0f * (float)m, 1});
        }
    for (int a = 13; a <= 18; a++) MatchPlayer_SetAttribute(kKeeperTeam, 0, a, keeperAttribute);
    GKReach_RebuildTeam(kKeeperTeam);
    // Off his spot: to the side away from the shooter.
    const float side = run.shot->startZ > 0.0f ? -1.0f : 1.0f;
    Move(keeper, Vector4{(float)sign * (kGoalLine - 0.8f), 0, side * style.offSpot, 1});
    Footballer_SetHeading(keeper, sign > 0 ? 3.1415927f : 0.0f);
    Vector4 at = {(float)sign * (kGoalLine - run.shot->fromGoal), 0, run.shot->startZ, 1};
    Move(shooter, at);
    Footballer_SetHeading(shooter, sign > 0 ? 0.0f : 3.1415927f);
    ActiveMan_Assign(0, 0, kShooter);
    at.x += 0.5f * (float)sign;
    at.y = Ball_GetRadius();
    Ball_Place(ball, &at);
    const Vector4 still{0, 0, 0, 0};
    Ball_SetVelocity(ball, &still);
    // He took the kick-off pass: what possession knew of that take goes, so
    // the ball is handed to him afresh on his new spot.
    Possession_ReleaseHolder();
    Possession_ClearContact();
}

// After a frame of a shot: watches the kick (and sets it to the set's shot)
// and the keeper. True once the shot has ended.
bool WatchShot(ShotRun &run, int frame, int sign)
{
    BallState *ball = MatchEntities_GetBall();
    Footballer *shooter = MatchEntities_GetMan(0, kShooter);
    Footballer *keeper = MatchEntities_GetMan(kKeeperTeam, 0);
    ShotOutcome &o = run.o;
    const int t = frame - run.strikeFrom;
    if (t == 1) Possession_GiveBallTo(shooter);
    const Vector4 *v = Ball_GetVelocity(ball);
    const float speed = std::sqrt(v->x * v->x + v->y * v->y + v->z * v->z);
    if (run.kickedAt < 0 && speed > 0.12f) {
        run.kickedAt = frame;
        o.kicked = 1;
        o.kickKind = Footballer_GetActionKind(shooter);
        const Vector4 *k = Footballer_GetPosition(keeper), *p = Ball_GetPosition(ball);
        o.keeperX = k->x;
        o.keeperZ = k->z;
        o.heading = Footballer_GetHeading(keeper);
        o.ballBearing = std::atan2(p->z - k->z, p->x - k->x);
        o.keeperAnim = ManAnim_GetAnimId(Footballer_GetMan(keeper));
        // The ball left from the contact point of his animation: the
        // flight is trued up from there to pass through the target.
        const BallState b = Launched(*ball, Aim(*ball, *run.shot, sign, Footballer_GetPosition(keeper)));
        Ball_SetVelocity(ball, &b.velocity);
        BallPath_Predict(ball);
        const Vector4 &w = b.velocity;
        o.speed = std::sqrt(w.x * w.x + w.y * w.y + w.z * w.z) / FrameTiming_GetDt();
        float y = 0, z = 0;
        if (Crossing(*ball, (float)sign * kGoalLine, &y, &z)) {
            o.crossY = y;
            o.crossZ = z;
        }
    }
    if (run.kickedAt < 0) {
        // The shot action has set its kick: the set's shot replaces it. A
        // dribble touch before it sets a kick too; only the shot's counts.
        const int kind = Footballer_GetActionKind(shooter);
        const bool shooting = kind >= KICKKIND_SHOT_FIRST && kind <= KICKKIND_SHOT_LAST;
        if (shooting && Footballer_GetKickParams(shooter)->power > 0.0f) {
            if (!run.struck) run.kick = Aim(*ball, *run.shot, sign, Footballer_GetPosition(keeper));
            Footballer_SetKickParams(shooter, &run.kick);
            if (!run.struck) GKShotWatch_ResetTeam(kKeeperTeam);
            run.struck = 1;
        }
        return false;
    }
    if (TeamStats_GetGoals(0) != run.goals) {
        o.conceded = 1;
        return true;
    }
    const int anim = ManAnim_GetAnimId(Footballer_GetMan(keeper));
    if (ManAction_GetActionCode(keeper) == ACTION_KEEPER_PLAN) {
        const int committed = (int32_t)GKCaption_GetDescription()->planCandidate[GKCAPTION_WORD_ANIM];
        if (committed >= 0) o.committedAnim = committed;
    }
    BodyCapsule capsules[BODYCOLLISION_CAPSULES];
    const int n = BodyCollision_BuildCapsules(Man_GetBodyModel(Footballer_GetMan(keeper)), capsules);
    o.keeperHasBody |= n > 0;
    const Vector4 *kp = Footballer_GetPosition(keeper), *bp = Ball_GetPosition(ball);
    // The ball's move over the frame against his body as it stands after
    // the frame. A touch registered this frame stopped it there; one
    // registered by then may not (the ball may be inside him after a
    // deflection).
    int flag = 0;
    const bool touchedNow = Possession_GetLastContact(&flag, nullptr) == keeper;
    BodyContact contact;
    const BodyCollisionBall end{*bp, Ball_GetRadius()};
    if (n > 0 && BodyCollision_TestSweptCapsules(&contact, capsules, n, 0, &run.ballBefore, &end)) {
        o.crossedBody = 1;
        if (!o.touched && !touchedNow) o.crossedUntouched = 1;
    }
    if (o.passY < 0 && (bp->x - kp->x) * (float)sign >= 0.0f) {
        o.passY = bp->y;
        o.passOff = std::fabs(bp->z - kp->z);
    }
    if (!o.touched && touchedNow) {
        o.touched = 1;
        o.touchedInSave = AnimProp_Flag62(anim) != 0 && anim == o.committedAnim;
    }
    if (Possession_HasHolder() && Possession_GetTeam() == kKeeperTeam && Possession_GetHolderSlot() == 0) {
        o.caught = 1;
        if (MatchPhase_GetState() == MATCHSTATE_IN_PLAY) {
            o.carried++;
            const float x = kp->x * (float)sign;
            if (x < 35.83f - 0.01f || x > kGoalLine + 0.01f || std::fabs(kp->z) > 20.22f + 0.01f) o.carriedOutside++;
        }
    }
    // A clearance he is about to play (his touch is a directed clearance
    // with power, the ball within his reach): it leaves no steeper than the
    // clamp.
    const KickParams *k = Footballer_GetKickParams(keeper);
    const float reach = std::hypot(bp->x - kp->x, bp->z - kp->z);
    const bool clearing = Footballer_GetTouchKind(keeper) == TOUCHKIND_KEEPER_CLEARANCE &&
                          Footballer_GetActionKind(keeper) == KICKKIND_KEEPER_CLEARANCE && k->power > 0.0f &&
                          MatchPhase_GetState() == MATCHSTATE_IN_PLAY;
    if (clearing && reach < 1.5f) {
        o.clearances++;
        o.steepest = std::max(o.steepest, k->elevation);
    }
    // The ball as his clearance sent it (the frame of his touch), flown on
    // by the game's own flight: it does not cross his own goal line between
    // the posts and under the bar (x = sign x the goal line, as he defends
    // the end the shooter attacks). The line is judged from where the ball
    // was struck: before the touch the ball is still on its way in, off the
    // point he plays it from.
    if (clearing && touchedNow && Ball_GetVelocity(ball)->x * (float)sign > 0.0f) {
        float y = 0, z = 0;
        o.clearanceLinesJudged++;
        if (Crossing(*ball, (float)sign * kGoalLine, &y, &z) && std::fabs(z) < kPostZ && y < kBarY)
            o.clearedAtOwnGoal = 1;
    }
    return false;
}

// One shot of the set through a match of its own: the scene is set once play
// is on, the shooter waits (while the keeper positions himself), strikes,
// and the shot is watched until it ends.
ShotOutcome PlayShot(const Shot &shot, int keeperAttribute, const SetStyle &style)
{
    const int32_t aftertouch = g_tweak.enableAftertouch;
    g_tweak.enableAftertouch = 0;
    int sign = 1, ended = 0;
    ShotRun run;
    run.shot = &shot;
    const int waitFrames = style.waitMs / 20; // 20 ms of the test clock a frame
    // The game's own engine start: the men's bodies load, so the ball meets
    // them as in the game.
    MatchRun_SetGameStart(1);
    const MatchRunResult r = MatchRun_Play(
        99, 0, 420 + waitFrames,
        [&](int frame, int after) {
            if (frame == 0 && !after) {
                ScriptedPads_Install();
                ScriptedPads_Connect(0, 1);
            }
            if (!after) {
                if (MatchEntities_GetBall()) run.ballBefore = *Ball_GetPosition(MatchEntities_GetBall());
                // A caption step in the frame leaves an index other than none.
                GKCaption_ClearIndex();
                run.description = *GKCaption_GetDescription();
                ScriptedPads_ClearActions();
                // The side's own kick-off is taken by its pad.
                ScriptedPads_PassAtRestarts(0);
                if (run.strikeFrom < 0 || run.kickedAt >= 0) return;
                const int t = frame - run.strikeFrom;
                if (t >= 3 && t < 30) Steer((float)sign, 0.0f);
                if (t >= 5 && t < 12) ScriptedPads_Press(0, 5);
                if (t == 12) ScriptedPads_Release(0, 5);
                return;
            }
            if (GKCaption_GetIndex() != GKCAPTION_INDEX_NONE && run.placed >= 0) {
                const SaveDescription &d = run.description;
                run.o.captions.push_back(CaptionSeen{GKCaption_GetIndex(), *GKCaption_GetFlags(),
                                                     d.situationSet && d.stepSet && d.shotVectorSet,
                                                     GKCaption_GetOutput()});
            }
            if (ended) return;
            if (run.placed < 0) {
                if (!MatchRun_IsOpenPlay() || frame <= 30) return;
                sign = MatchEntities_GetAttackSign(0);
                run.goals = TeamStats_GetGoals(0);
                PlaceShot(run, sign, keeperAttribute, style);
                GKCaption_SetOutputMode(GKCAPTION_OUTPUT_MODE_TEXT);
                run.placed = frame;
                if (!waitFrames) run.strikeFrom = frame;
                return;
            }
            if (run.strikeFrom < 0) {
                // The shooter waits with the ball at his feet on the line from
                // the goal centre to his spot, outside the area (a man
                // standing with the ball in the area is raced for), then
                // steps onto his spot to strike.
                Footballer *shooter = MatchEntities_GetMan(0, kShooter);
                const bool strike = frame - run.placed >= waitFrames;
                const float scale =
                    strike ? 1.0f : std::max(1.0f, kWaitFromGoal / std::hypot(shot.fromGoal, shot.startZ));
                const float from = shot.fromGoal * scale, z = shot.startZ * scale;
                Move(shooter, Vector4{(float)sign * (kGoalLine - from), 0, z, 1});
                Footballer_SetHeading(shooter, sign > 0 ? 0.0f : 3.1415927f);
                Vector4 b{(float)sign * (kGoalLine - from + 0.5f), Ball_GetRadius(), z, 1};
                Ball_Place(MatchEntities_GetBall(), &b);
                if (!(Possession_HasHolder() && Possession_GetTeam() == 0 && Possession_GetHolderSlot() == kShooter)) {
                    Possession_GiveBallTo(shooter);
                    // Handed over, not taken with a touch: the AI sees him
                    // hold it, not a loose ball for the short list.
                    AISchedule_SetMode(AIMODE_HOLDER);
                }
                if (strike) run.strikeFrom = frame;
                return;
            }
            ended = WatchShot(run, frame, sign);
        },
        1);
    MatchRun_SetGameStart(0);
    ScriptedPads_Remove();
    g_tweak.enableAftertouch = aftertouch;
    run.o.conceded |= r.goals[0] > run.goals;
    return run.o;
}

std::vector<ShotOutcome> PlayShots(int keeperAttribute, const SetStyle &style)
{
    std::vector<ShotOutcome> outcomes;
    for (const Shot &s : kShots) outcomes.push_back(PlayShot(s, keeperAttribute, style));
    return outcomes;
}

SetCounts Count(const std::vector<ShotOutcome> &outcomes)
{
    SetCounts c;
    for (size_t i = 0; i < outcomes.size() && i < std::size(kShots); i++) {
        const Shot &s = kShots[i];
        const ShotOutcome &o = outcomes[i];
        if (o.keptOut()) (s.atBody ? c.keptOutBody : c.keptOutAway)++;
        if (o.keptOut() && !s.atBody && !o.touchedInSave) c.keptOutWithoutSave++;
        // Through him: the flight crossed his body with no touch of his.
        if (s.atBody && o.crossedUntouched) c.throughBody++;
        if (s.atBody && o.crossedBody) c.metBody++;
        c.keeperHasBody &= o.keeperHasBody;
        c.caught += o.caught;
        c.conceded += o.conceded;
        if (o.committedAnim >= 0) c.saves[o.committedAnim]++;
    }
    return c;
}

// Each set is played once and shared by the tests that read it.
const std::vector<ShotOutcome> &SharedSet(int keeperAttribute, const SetStyle &style)
{
    static std::map<std::tuple<int, float, int>, std::vector<ShotOutcome>> sets;
    const auto key = std::make_tuple(keeperAttribute, style.offSpot, style.waitMs);
    auto it = sets.find(key);
    if (it == sets.end()) it = sets.emplace(key, PlayShots(keeperAttribute, style)).first;
    return it->second;
}

void Report(int attribute, const SetCounts &c, const std::vector<ShotOutcome> &outcomes)
{
    printf("keeper attributes %d: kept out %d of 12 and %d of 4 at the body, "
           "caught %d, conceded %d\n",
           attribute, c.keptOutAway, c.keptOutBody, c.caught, c.conceded);
    for (size_t i = 0; i < outcomes.size(); i++) {
        const ShotOutcome &o = outcomes[i];
        printf("  shot %2zu: kind %2d %4.1f m/s crosses at z %5.2f y %4.2f, passes %4.2f m "
               "beside him  save %4d  %s%s; he stood at (%5.2f, %5.2f) in %4d facing %5.2f, the ball at %5.2f\n",
               i, o.kickKind, o.speed, o.crossZ, o.crossY, o.passOff, o.committedAnim,
               o.crossedUntouched ? "through his body, "
               : o.crossedBody    ? "met his body, "
                                  : "",
               o.conceded  ? "conceded"
               : o.caught  ? "caught"
               : o.touched ? "kept out"
                           : "missed",
               o.keeperX, o.keeperZ, o.keeperAnim, o.heading, o.ballBearing);
    }
    printf("  saves chosen:");
    for (const auto &[anim, n] : c.saves) printf(" %d x%d", anim, n);
    printf("\n");
}

// The set is what it says: every shot is kicked at its speed and would
// cross the goal line between the posts, away from the keeper or at him.
void ExpectShotsAsDesigned(const std::vector<ShotOutcome> &outcomes)
{
    ASSERT_EQ(outcomes.size(), std::size(kShots));
    for (size_t i = 0; i < outcomes.size(); i++) {
        SCOPED_TRACE(i);
        const ShotOutcome &o = outcomes[i];
        EXPECT_EQ(o.kicked, 1);
        EXPECT_GE(o.kickKind, KICKKIND_SHOT_FIRST) << "not struck as a shot";
        EXPECT_LE(o.kickKind, KICKKIND_SHOT_LAST) << "not struck as a shot";
        EXPECT_NEAR(o.speed, kShots[i].speed, 1.0f);
        if (!kShots[i].atBody) {
            EXPECT_NEAR(o.crossZ, kShots[i].targetZ, 0.25f);
        }
        EXPECT_NEAR(o.crossY, kShots[i].targetY, 0.3f);
        EXPECT_LT(std::fabs(o.crossZ), kPostZ - 0.2f);
        EXPECT_LT(o.crossY, kBarY - 0.2f);
    }
}

class KeeperShotSetTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_FALSE(MatchRun_BuiltData().empty()) << "the default data set has not been built"; }
};

// Placed on his spot, the top keeper keeps out most shots and all at his
// body; a few of the set's shots played again end exactly as they did.
TEST_F(KeeperShotSetTest, AGoodKeeperKeepsOutMostShotsAndAllAtHisBody)
{
    const std::vector<ShotOutcome> &outcomes = SharedSet(99, SetStyle{});
    const SetCounts c = Count(outcomes);
    Report(99, c, outcomes);
    ExpectShotsAsDesigned(outcomes);
    EXPECT_GE(c.keptOutAway, 8);
    EXPECT_EQ(c.keptOutBody, 4);
    ASSERT_EQ(c.keeperHasBody, 1) << "the keeper has no collision body";
    EXPECT_EQ(c.throughBody, 0);
    // Every shot away from him that he kept out, he touched in a save the
    // planner posted.
    EXPECT_EQ(c.keptOutWithoutSave, 0);
    for (size_t i : {0u, 3u, 8u, 13u}) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(PlayShot(kShots[i], 99, SetStyle{}) == outcomes[i]) << "the same shot again";
    }
}

// Left 3 m to the side of his spot three seconds before each shot, he
// positions himself and keeps out at least as many as when placed on it for
// the same three seconds. Both sets play the same waiting shooter: the
// shooter's wait changes his strike (the dribble touch, so where and when
// the ball leaves his foot), and the flight's frames against the keeper's
// save timing decide a borderline save, whoever stands in goal.
TEST_F(KeeperShotSetTest, AGoodKeeperOffHisSpotKeepsOutAsManyAsPlaced)
{
    const std::vector<ShotOutcome> &outcomes = SharedSet(99, SetStyle{0.0f, 3000});
    const SetCounts c = Count(outcomes);
    printf("placed on his spot 3 s before: ");
    Report(99, c, outcomes);
    ExpectShotsAsDesigned(outcomes);
    const std::vector<ShotOutcome> &offSpot = SharedSet(99, SetStyle{3.0f, 3000});
    const SetCounts o = Count(offSpot);
    printf("left 3 m off his spot: ");
    Report(99, o, offSpot);
    ExpectShotsAsDesigned(offSpot);
    EXPECT_GE(o.keptOutAway + o.keptOutBody, c.keptOutAway + c.keptOutBody);
}

TEST_F(KeeperShotSetTest, APoorKeeperKeepsOutFewShots)
{
    const std::vector<ShotOutcome> &outcomes = SharedSet(1, SetStyle{});
    const SetCounts c = Count(outcomes);
    Report(1, c, outcomes);
    ExpectShotsAsDesigned(outcomes);
    EXPECT_LE(c.keptOutAway, 5);
    EXPECT_EQ(c.keptOutWithoutSave, 0);
}

// What he does with the ball once he has it: a clearance never leaves
// steeper than "Contact Angle Clamp" and never along a line between his own
// posts; carrying the ball he stays in his penalty area.
TEST_F(KeeperShotSetTest, ClearancesStayOffHisGoalAndHeCarriesTheBallInHisArea)
{
    const float clamp = g_tweak.contactAngleClamp * 0.017453292f;
    int clearances = 0, carried = 0, judged = 0;
    for (int attribute : {99, 1}) {
        const std::vector<ShotOutcome> &outcomes = SharedSet(attribute, SetStyle{});
        for (size_t i = 0; i < outcomes.size(); i++) {
            SCOPED_TRACE(testing::Message() << "attribute " << attribute << " shot " << i);
            const ShotOutcome &o = outcomes[i];
            clearances += o.clearances > 0;
            carried += o.carried > 0;
            judged += o.clearanceLinesJudged;
            EXPECT_LE(o.steepest, clamp + 1e-4f);
            EXPECT_EQ(o.clearedAtOwnGoal, 0);
            EXPECT_EQ(o.carriedOutside, 0) << "of " << o.carried << " frames carrying the ball";
        }
    }
    printf("shots with a clearance %d, with the ball carried %d\n", clearances, carried);
    EXPECT_GT(clearances, 0) << "no clearance was played: the check proves nothing";
    EXPECT_GT(carried, 0) << "the ball was never carried: the check proves nothing";
    printf("clearances sent toward his own goal line and judged: %d\n", judged);
}

// Without a save, only his body stops the ball: every shot at him that
// crosses his body's capsules is registered as his touch, there and then.
TEST_F(KeeperShotSetTest, ShotsAtAPoorKeepersBodyDoNotPassThroughHim)
{
    const std::vector<ShotOutcome> &outcomes = SharedSet(1, SetStyle{});
    const SetCounts c = Count(outcomes);
    Report(1, c, outcomes);
    ASSERT_EQ(c.keeperHasBody, 1) << "the keeper has no collision body";
    EXPECT_GT(c.metBody, 0) << "no shot at him met his body: the check proves nothing";
    EXPECT_EQ(c.throughBody, 0);
}

// Every caption step after a save: with the planner's parts in the
// description a caption is found whose condition holds for the save's flags,
// its text is the module's text, and a held save's flags say held only when
// the keeper did take the ball.
TEST_F(KeeperShotSetTest, EachSaveGetsACaptionThatHoldsForIt)
{
    int steps = 0, found = 0;
    for (int attribute : {99, 1}) {
        const std::vector<ShotOutcome> &outcomes = SharedSet(attribute, SetStyle{});
        for (size_t i = 0; i < outcomes.size(); i++) {
            for (const CaptionSeen &c : outcomes[i].captions) {
                SCOPED_TRACE(testing::Message() << "attribute " << attribute << " shot " << i << " caption " << c.index);
                steps++;
                EXPECT_EQ(c.text, GKCaption_GetText(c.index));
                if (!c.partsIn) continue;
                found++;
                EXPECT_NE(c.index, GKCAPTION_INDEX_NOT_FOUND);
                EXPECT_EQ(GKCaption_GetCategory(c.index), GKCAPTION_CATEGORY_CONDITION);
                EXPECT_TRUE(GKCaption_Matches(&c.flags, c.index));
                if (c.flags.held) {
                    EXPECT_EQ(outcomes[i].caught, 1);
                }
                printf("attribute %d shot %2zu: caption %2d \"%s\"\n", attribute, i, c.index, c.text.c_str());
            }
        }
    }
    EXPECT_GT(found, 0) << "no save was captioned from a whole description: the check proves nothing (" << steps
                        << " steps)";
}

} // namespace
