/*
 * Decides which buttons and stick a computer-controlled man without the ball gives his virtual
 * pad. CpuDefend_UpdateAll picks the men, and CpuDefend_BuildPad resets a man's stored pad,
 * gathers yes-or-no facts about him in a DefendChecks, lets CpuDefend_Decide turn them into
 * presses and a code, and sends both through the difficulty throttle. The checks do not look at
 * each other's results; the order of preference between them lives in CpuDefend_Decide. The pads
 * belong to the CpuPad store, while the resulting codes stay in s_code for CpuDefend_GetCode.
 */
#include "game/ai/CpuDefend.h"

#include "Core/system/CRand.h"
#include "game/actions/TeamAction.h"
#include "game/ai/CpuPad.h"
#include "game/ai/Difficulty.h"
#include "game/ai/PitchZone.h"
#include "game/ai/PlayerAI.h"
#include "game/ai/PossessorBrain.h"
#include "game/ai/VirtualPad.h"
#include "game/common/Tweak.h"
#include "game/control/ActiveMan.h"
#include "game/control/Challenge.h"
#include "game/control/OnBallEval.h"
#include "game/control/Slide.h"
#include "game/control/Tackle.h"
#include "game/match/ActionPlan.h"
#include "game/match/Angle.h"
#include "game/match/BallPath.h"
#include "game/match/BallTypes.h"
#include "game/match/Condition.h"
#include "game/match/Footballer.h"
#include "game/match/FrameTiming.h"
#include "game/match/Geom.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"
#include "game/match/PitchGeom.h"
#include "game/match/PitchZoneTypes.h"
#include "game/match/Possession.h"

#include <cmath>

namespace {

// Codes as returned by the throttle, by team and slot. A man who is skipped in an update keeps his
// old code, so an entry can be older than the current frame.
int s_code[2][11];

constexpr float kDegrees = 0.017453292f;
// A compass x component this small is no direction along the pitch.
constexpr float kAlongPitchEpsilon = 1e-3f;

bool ValidMan(int team, int slot) { return team >= 0 && team < 2 && slot >= 0 && slot < 11; }

const Vector4 &BallPosition() { return MatchEntities_GetBallAt(0)->position; }

float DistXZ(const Vector4 &a, const Vector4 &b)
{
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

bool IsLooseBallState(int32_t brain)
{
    return brain == BRAIN_LOOSE || brain == BRAIN_LOOSE_ASSIST || brain == BRAIN_HUMAN_CHASER;
}

float Draw() { return (float)CRand_Next() / (float)CRAND_MAX; }

// The holder's compass heading points away from the goal of a side
// attacking with the sign.
bool HeadsAwayFromGoal(const Footballer *holder, int sign)
{
    const float x = Angle_UnitVector16(Footballer_GetHeadingSector(holder))->x;
    return std::fabs(x) > kAlongPitchEpsilon && (x > 0.0f) == (sign > 0);
}

// The distance from the man's own goal line.
float OwnGoalLineDistance(const Vector4 &p, int sign)
{
    // With sign -1 the own goal line is at x = +52.46, so a man at x = 20 is 32.46 m out. The
    // result is negative behind the line.
    return sign > 0 ? p.x + CPUDEFEND_GOAL_LINE_X : CPUDEFEND_GOAL_LINE_X - p.x;
}

// The distance from a man to his team-action target.
float ToOwnTarget(const Footballer *f)
{
    // Without a team-action record the distance is 0, so such a man counts as already standing on
    // his target.
    const TeamActionRecord *r = TeamAction_GetManRecord(Footballer_GetTeam(f), Footballer_GetSlot(f));
    return r ? DistXZ(*Footballer_GetPosition(f), r->target) : 0.0f;
}

bool BallTooHigh() { return BallPosition().y > OnBallEval_GetTuning(CPUDEFEND_HEIGHT_TUNING); }

bool LastTouchIsTeam(int team)
{
    int flag = 0;
    const int t = Possession_GetLastContactTeam(&flag);
    return flag && t == team;
}

// The man of either side who reaches the ball first: a brain state, a
// reach plan and the smallest reach index below 128 (the first on ties).
const Footballer *FirstReacher()
{
    const Footballer *best = nullptr;
    int bestIndex = CPUDEFEND_REACH_LIMIT;
    for (int t = 0; t < 2; t++)
        for (int slot = 0; slot < 11; slot++) {
            if (!MatchEntities_IsManActive(t, slot)) continue;
            const Footballer *f = MatchEntities_GetMan(t, slot);
            if (!f || Footballer_GetBrainState(f) == BRAIN_NONE || !PlayerAI_IsReachable(f)) continue;
            const int i = PlayerAI_GetReachIndex(f);
            if (i < bestIndex) best = f, bestIndex = i;
        }
    return best;
}

// The nearest man of the side (other than the man) behind him as seen
// along v; its distance in *outDist.
const Footballer *NearestBehind(int team, const Footballer *man, const Vector4 &v, float *outDist)
{
    const Vector4 &m = *Footballer_GetPosition(man);
    const Footballer *best = nullptr;
    float bestD = 0.0f;
    for (int slot = 0; slot < 11; slot++) {
        if (!MatchEntities_IsManActive(team, slot)) continue;
        const Footballer *f = MatchEntities_GetMan(team, slot);
        if (!f || f == man) continue;
        const Vector4 &p = *Footballer_GetPosition(f);
        if ((p.x - m.x) * v.x + (p.z - m.z) * v.z >= 0.0f) continue;
        const float d = DistXZ(p, m);
        if (!best || d < bestD) best = f, bestD = d;
    }
    *outDist = bestD;
    return best;
}

// Says whether the man may stand still because the ball's path leads past him to a team-mate
// behind. v points from him to the ball now and w to the ball at path step 84; the mate must lie
// behind him as seen along v, no further away than that future ball, and within 30 degrees of its
// direction.
int CheckCover(const Footballer *man, int team, int sign)
{
    const int level = Difficulty_MapLevel(Difficulty_GetLevels()[team]);
    if (!(Draw() < CPUDEFEND_COVER_CHANCE[level])) return 0;
    if (Footballer_GetSlot(man) == 0 || BallTooHigh()) return 0;
    const Vector4 &m = *Footballer_GetPosition(man);
    const float depth = OwnGoalLineDistance(m, sign) / CPUDEFEND_PITCH_LENGTH;
    if (depth < CPUDEFEND_COVER_DEPTH_MIN || depth > CPUDEFEND_COVER_DEPTH_MAX) return 0;
    const Vector4 &b = BallPosition();
    const Vector4 &later = BallPath_GetPoint(CPUDEFEND_COVER_PATH_STEP)->position;
    const Vector4 v{b.x - m.x, 0.0f, b.z - m.z, 0.0f};
    const Vector4 w{later.x - m.x, 0.0f, later.z - m.z, 0.0f};
    if (!(v.x * w.x + v.z * w.z < 0.0f)) return 0;
    float mateD = 0.0f;
    const Footballer *mate = NearestBehind(team, man, v, &mateD);
    const float wLen = std::sqrt(w.x * w.x + w.z * w.z);
    if (!mate || mateD > wLen) return 0;
    const Vector4 &mp = *Footballer_GetPosition(mate);
    const float ux = mp.x - m.x, uz = mp.z - m.z;
    // The raw difference of two bearings can come close to a full turn: 170 minus -170 degrees is
    // 340, which wraps to -20 and passes.
    const float angle = Angle_Wrap(std::atan2(uz, ux) - std::atan2(w.z, w.x));
    if (!(std::fabs(angle) < CPUDEFEND_COVER_ANGLE_DEGREES * kDegrees)) return 0;
    // One time in five the opponents are ignored; otherwise an opponent behind him who is no
    // further away than the mate cancels the cover.
    if (Draw() < CPUDEFEND_COVER_SKIP_OPPONENT) return 1;
    float oppD = 0.0f;
    const Footballer *opp = NearestBehind(1 - team, man, v, &oppD);
    return !opp || oppD > mateD ? 1 : 0;
}

} // namespace

void CpuDefend_Init()
{
    for (auto &team : s_code)
        for (int &c : team) c = CPUDEFEND_NONE;
}

int CpuDefend_IsGoalSide(const Vector4 *p, const Vector4 *m, int sign)
{
    // The man's own goal centre is (gx, 0), and u is the unit vector from the point towards it.
    // With sign +1, the point at x = 0 and the man at x = -5, both on z = 0, u is (-1, 0) and
    // along is -5; the x gap is 5, so both margins of 1 m are met.
    const float gx = -CPUDEFEND_GOAL_LINE_X * (float)sign;
    float ux = gx - p->x, uz = -p->z;
    const float len = std::sqrt(ux * ux + uz * uz);
    if (len > 0.0f) ux /= len, uz /= len;
    const float along = (p->x - m->x) * ux + (p->z - m->z) * uz;
    return along < -CPUDEFEND_GOAL_SIDE_MARGIN && (p->x - m->x) * (float)sign > CPUDEFEND_GOAL_SIDE_MARGIN ? 1 : 0;
}

int CpuDefend_GetDepthBand(const Vector4 *p, int sign)
{
    const float d = OwnGoalLineDistance(*p, sign);
    // Counts the limits reached, a distance equal to a limit belonging to the higher band: 32.46 m
    // passes 16.5 but not 32.9 and gives band 1.
    int band = 0;
    for (float limit : CPUDEFEND_BAND_LIMITS)
        if (limit <= d) band++;
    return band;
}

Footballer *CpuDefend_GetChaser(int team)
{
    if (team != 0 && team != 1) return nullptr;
    if (MatchEntities_HasChaser(team)) {
        const int slot = MatchEntities_GetChaser(team);
        if (ValidMan(team, slot)) return MatchEntities_GetMan(team, slot);
    }
    return ActiveMan_ChooseCandidate(team, 0);
}

int CpuDefend_SlideRollRange(float angle)
{
    // The factor is negative, so the range grows with the angle: 0 gives 50, 0.5 gives 175 and 1.0
    // gives 550.
    return CPUDEFEND_SLIDE_ROLL_BASE - (int)(CPUDEFEND_SLIDE_ROLL_ANGLE * angle * angle);
}

int CpuDefend_RollSlide(const Footballer *t, Footballer *man)
{
    if (!t || !man) return 0;
    ActionPlan scratch{};
    if (Challenge_Setup(&scratch, MatchEntities_GetBallAt(0), man) != TACKLE_RESULT_OK) return 0;
    if (g_tweak.randomnessOnSlideDecision) {
        const Vector4 &tp = *Footballer_GetPosition(t), &mp = *Footballer_GetPosition(man);
        const float bearing = std::atan2(mp.z - tp.z, mp.x - tp.x);
        // The angle between where t faces and where the man stands as seen from t: 0 is straight
        // in front, pi right behind. As it widens the roll range, a slide from behind is much
        // rarer.
        const float a = std::fabs(Angle_Wrap(bearing - Footballer_GetHeading(t)));
        const int c = (int)Tweak_LerpByTeamRating(Footballer_GetTeam(man), (float)g_tweak.randomChanceOfSlideMin,
                                                  (float)g_tweak.randomChanceOfSlideMax);
        const int n = CpuDefend_SlideRollRange(a);
        // r falls in 0 to n - 1, so the chance is roughly c in n: with c at 10 it is 1 in 5 from
        // straight in front (n = 50) but 1 in 55 at 1 radian (n = 550).
        const int r = n > 0 ? CRand_Next() % n : 0;
        return r < c ? 1 : 0;
    }
    // Without the roll the slide is a race: it is taken only if its contact comes in fewer frames
    // than t's reach index. A target with no reach plan gives no race and no slide.
    if (!PlayerAI_IsReachable(t)) return 0;
    FrameTimingSplit split;
    FrameTiming_SplitMs(&split, Slide_GetContactTime());
    return split.frames < PlayerAI_GetReachIndex(t) ? 1 : 0;
}

// Fills all the checks for one man, starting from zero so that a check whose conditions are not
// met stays 0. Slide and cover can both draw random numbers, so changing their order changes the
// random sequence.
void CpuDefend_RunChecks(Footballer *man, DefendChecks *out)
{
    *out = DefendChecks{};
    const int team = Footballer_GetTeam(man);
    const int sign = MatchEntities_GetAttackSign(team);
    const Vector4 &m = *Footballer_GetPosition(man);
    const Vector4 &b = BallPosition();
    const Footballer *holder = Possession_HasHolder() ? Possession_GetHolder() : nullptr;
    const int32_t brain = Footballer_GetBrainState(man);
    const bool opponentsHaveIt = Possession_HasTeamPossession() && Possession_GetTeam() != team;
    // The band picks the chase and block distances: a goal-side man in band 0 stops chasing within
    // 5 m of the ball, in band 5 within 11 m, unless the holder heads away.
    const int band = CpuDefend_GetDepthBand(&m, sign);
    const bool holderAway = holder && HeadsAwayFromGoal(holder, sign);
    const Footballer *chaser = CpuDefend_GetChaser(team);

    // A: chase unless goal-side and close, the holder not turned away.
    out->chase = CpuDefend_IsGoalSide(&b, &m, sign) && DistXZ(m, b) <= CPUDEFEND_CHASE_REACH[band] && !holderAway ? 0 : 1;

    // B: hold off while the chaser is on his way, or the holder is in the box he attacks.
    if (holder) {
        const Vector4 &hp = *Footballer_GetPosition(holder);
        if (!CpuDefend_IsGoalSide(&hp, &m, sign) && chaser && chaser != ActiveMan_ChooseCandidate(team, 0)) {
            const float tolerance =
                Footballer_GetTouchFlag(holder) ? CPUDEFEND_HOLD_OFF_TOUCH_TOLERANCE : CPUDEFEND_HOLD_OFF_TOLERANCE;
            const float c = ToOwnTarget(chaser);
            if (c <= tolerance || c < ToOwnTarget(man)) out->holdOff = 1;
        }
        if (PitchZone_GetBox(&hp, MatchEntities_GetAttackSign(Footballer_GetTeam(holder))) == PITCHZONE_ATTACKED_BOX)
            out->holdOff = 1;
    }

    // C: the slide.
    if (Footballer_GetBallDistance(man) < g_tweak.slideTackleDist) {
        if (holder && opponentsHaveIt) {
            if (chaser && TeamAction_GetManRecord(team, Footballer_GetSlot(chaser))) out->slide = CpuDefend_RollSlide(holder, man);
        } else if (IsLooseBallState(brain)) {
            const Footballer *first = FirstReacher();
            if (first && Footballer_GetTeam(first) != team) {
                const TeamActionRecord *r = chaser ? TeamAction_GetManRecord(team, Footballer_GetSlot(chaser)) : nullptr;
                // A chaser whose target lies within 10 m of that opponent rules the slide out;
                // with no record for the chaser the distance is not tested.
                if (!r || DistXZ(r->target, *Footballer_GetPosition(first)) > CPUDEFEND_FIRST_MAN_DISTANCE)
                    out->slide = CpuDefend_RollSlide(first, man);
            }
        }
    }

    // D: the second man, when the candidate is goal-side of the holder.
    if (holder) {
        const Vector4 &hp = *Footballer_GetPosition(holder);
        const Footballer *cand = ActiveMan_ChooseCandidate(team, 0);
        if (!CpuDefend_IsGoalSide(&hp, &m, sign) && cand && CpuDefend_IsGoalSide(&hp, Footballer_GetPosition(cand), sign) &&
            ToOwnTarget(man) > ToOwnTarget(cand) && DistXZ(m, hp) > CPUDEFEND_SECOND_MAN_DISTANCE)
            out->secondMan = 1;
    }

    // E: the loose-ball challenge.
    if (DistXZ(m, b) <= Challenge_GetTuning(CPUDEFEND_CHALLENGE_RANGE_TUNING) && !holder && IsLooseBallState(brain) &&
        !BallTooHigh() && !Challenge_PassesEdgeTest(man) && !Slide_EndsOffPitch(man) && !Slide_IsBallOutOfReach(man) &&
        !Possession_IsManPlayingBall(man) && !PitchZone_IsIn(PITCHZONE_ATTACKING_WIDE_30, &m, sign) && LastTouchIsTeam(team))
        out->looseChallenge = 1;

    // F: block the way to goal.
    const float ballDepth = OwnGoalLineDistance(b, sign);
    const float d = Footballer_GetBallDistance(man);
    if (ballDepth > 0.0f && ballDepth < CPUDEFEND_BLOCK_BALL_RANGE && d > CPUDEFEND_BLOCK_MIN[band] &&
        d < CPUDEFEND_BLOCK_MAX[band] && !IsLooseBallState(brain) && !BallTooHigh() && !Possession_IsManPlayingBall(man) &&
        !LastTouchIsTeam(team) && !holderAway) {
        const float toGoal = std::atan2(-b.z, -CPUDEFEND_GOAL_LINE_X * (float)sign - b.x);
        if (Geom_IsInSector(&m, &b, toGoal, CPUDEFEND_BLOCK_SECTOR_DEGREES * kDegrees, CPUDEFEND_BLOCK_MAX[band]))
            out->block = 1;
    }

    // G: cover behind a team-mate.
    out->cover = CheckCover(man, team, sign);
}

int CpuDefend_CanSprint(const Footballer *man)
{
    const Vector4 &dir = *Angle_UnitVector16(Footballer_GetEndHeadingSector(man));
    const Vector4 *pos = Footballer_GetPosition(man);
    const Vector4 ahead{pos->x + dir.x * CPUDEFEND_SPRINT_LOOK_AHEAD, pos->y, pos->z + dir.z * CPUDEFEND_SPRINT_LOOK_AHEAD,
                        pos->w};
    return PitchGeom_IsInsidePitch(&ahead) && Condition_HasSprintEnergy(man) ? 1 : 0;
}

void CpuDefend_StickToBall(const Footballer *man, VirtualPad *pad)
{
    const Vector4 &ball = BallPosition();
    const Vector4 *pos = Footballer_GetPosition(man);
    // The stick is left unscaled: its length is the man's distance from the ball, not that of a
    // unit direction.
    pad->stick = Vector4{ball.x - pos->x, ball.y - pos->y, ball.z - pos->z, ball.w - pos->w};
    pad->button11 = CpuDefend_CanSprint(man) ? kPadHeld : kPadIdle;
}

void CpuDefend_HoldPosition(VirtualPad *pad)
{
    pad->stick = Vector4{0.0f, 0.0f, 0.0f, 0.0f};
    pad->button10 = kPadHeld;
}

// Expects a freshly reset pad, since each branch writes only the buttons it needs. A man with a
// brain state is settled in the first block; for the others it depends on whether the opponents
// have the ball.
int CpuDefend_Decide(const Footballer *man, const DefendChecks *c, VirtualPad *pad)
{
    const int t = Footballer_GetTeam(man);
    const int32_t brain = Footballer_GetBrainState(man);
    const bool opponentsHaveIt = Possession_HasTeamPossession() && Possession_GetTeam() != t;
    auto block = [&] {
        CpuDefend_StickToBall(man, pad);
        // CpuDefend_StickToBall may just have held button 11, so the clearing must come after it.
        // The code returned is the same as for a plain run at the ball.
        pad->button11 = kPadIdle;
        pad->button13 = kPadHeld;
        return CPUDEFEND_RUN_AT_BALL;
    };
    auto challenge = [&] {
        pad->button5 = kPadPressed;
        return CPUDEFEND_CHALLENGE;
    };
    if (brain != BRAIN_NONE) {
        // For a man with a brain state a challenge beats a block; further down, without one, the
        // block is tried first.
        if (c->slide || c->looseChallenge) return challenge();
        if (c->block) return block();
        if (PlayerAI_IsReachable(man)) {
            if (c->cover) CpuDefend_HoldPosition(pad);
            else PossessorBrain_GetPad(pad, t);
            return CPUDEFEND_FOLLOW_BRAIN;
        }
        if (brain == BRAIN_AIR) {
            PossessorBrain_GetPad(pad, t);
            return CPUDEFEND_FOLLOW_BRAIN;
        }
        CpuDefend_StickToBall(man, pad);
        return CPUDEFEND_RUN_AT_BALL;
    }
    if (!opponentsHaveIt) {
        CpuDefend_StickToBall(man, pad);
        return CPUDEFEND_RUN_AT_BALL;
    }
    if (c->block) return block();
    if (c->slide) return challenge();
    int code = CPUDEFEND_PRESS;
    pad->button6 = kPadHeld;
    // Without chase the stick stays as the reset left it.
    if (c->chase) {
        code = CPUDEFEND_PRESS_CHASE;
        CpuDefend_StickToBall(man, pad);
    }
    if (c->secondMan) {
        pad->button10 = kPadPressed;
    } else if (c->holdOff) {
        pad->button7 = kPadHeld;
        code = c->chase ? CPUDEFEND_HOLD_OFF_CHASE : CPUDEFEND_HOLD_OFF;
    }
    return code;
}

void CpuDefend_BuildPad(Footballer *man)
{
    const int t = Footballer_GetTeam(man);
    const int slot = Footballer_GetSlot(man);
    VirtualPad *pad = CpuPad_GetManPad(t, slot);
    // Null comes back for a team or slot out of range, so this return also keeps the s_code index
    // below valid.
    if (!pad) return;
    VirtualPad_Reset(pad);
    DefendChecks c;
    CpuDefend_RunChecks(man, &c);
    const int code = CpuDefend_Decide(man, &c, pad);
    // The value the throttle returns is what is stored, so the saved code can differ from the one
    // decided.
    s_code[t][slot] = Difficulty_ThrottleOffBall(pad, t, slot, code);
}

void CpuDefend_UpdateAll()
{
    if (MatchPhase_GetState() != MATCHSTATE_IN_PLAY) return;
    for (int t = 0; t < 2 && t < MatchEntities_GetTeamCount(); t++) {
        const int men = MatchEntities_GetMenCount(t);
        for (int slot = 0; slot < men && slot < 11; slot++) {
            if (!MatchEntities_IsManActive(t, slot)) continue;
            if (ActiveMan_GetControlMode(t, slot) != CONTROL_CPU_SLOT) continue;
            Footballer *man = MatchEntities_GetMan(t, slot);
            // A man with the ball is skipped and his stored pad stays as it was; CpuPad_UpdateAll
            // takes the watched holder's pad from PossessorBrain instead.
            if (!man || Footballer_HasBall(man)) continue;
            CpuDefend_BuildPad(man);
        }
    }
}

int CpuDefend_GetCode(int team, int slot)
{
    if (!ValidMan(team, slot)) return 0;
    return s_code[team][slot];
}
