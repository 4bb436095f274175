/*
 * Decides when the ball has left play and what follows, by testing its path from the saved
 * position to the present one against pitch lines widened by the ball margin. Update writes the
 * outcome into one shared record that the getters read and the setters can overwrite. It then
 * saves the ball's position, so successive calls join into an unbroken path. The type is worked
 * out anew on each update, but the out flag stays set until it is cleared. Classify asks the same
 * question on a copy of the record.
 */
#include "game/rules/BallOut.h"

#include "game/actions/BallContact.h"
#include "game/match/Ball.h"
#include "game/match/Geom.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"
#include "game/match/PitchGeom.h"
#include "game/match/Possession.h"
#include "game/match/TeamStats.h"
#include "game/rules/RefereeHooks.h"

namespace {

// Used only when a ball is judged by position alone; the path test takes its lines from the corner
// points.
constexpr float kHalfLength = 52.46f;
constexpr float kHalfWidth = 34.8025f;
// The goal mouth is below 2.5 and within 3.72 of the centre; a close miss is up to 1 beyond either
// limit.
constexpr float kBarHeight = 2.5f, kPostZ = 3.72f, kMissBand = 1.0f;

BallOutRecord s;
// A restart placed the ball off the pitch (a throw-in's spot): until it
// first moves the spot counts as on the pitch, so a throw that never enters
// the pitch is still called.
int s_spotGrace;

// Both line flags can be set when the path cuts a corner; the touchline then wins.
struct Crossing {
    int count;
    int touchline, goalLine;
    int zSign, xSign;
};

// Zero counts as positive, so the result is never 0.
int SignOf(float v) { return v >= 0.0f ? 1 : -1; }

// The corner points enlarged by the ball margin.
Vector4 Corner(int i)
{
    Vector4 c;
    PitchGeom_GetCornerPoint(&c, i);
    // Moves each corner outward, away from the centre: with a margin of 0.1, x = -50 becomes
    // -50.1.
    const float m = Ball_GetPitchMargin();
    c.x += c.x < 0.0f ? -m : m;
    c.z += c.z < 0.0f ? -m : m;
    return c;
}

// Crossings of the path q -> p with the four enlarged lines, the last into
// the record.
Crossing CrossLines(BallOutRecord *r, const Vector4 &q, const Vector4 &p)
{
    // The order matters: the first two segments are the touchlines at positive and negative z, the
    // last two the goal lines at negative and positive x. The code below derives line and sign
    // from the index alone.
    static const int kSeg[4][2] = {{0, 1}, {2, 3}, {0, 2}, {1, 3}};
    Crossing c = {};
    for (int i = 0; i < 4; i++) {
        const Vector4 a = Corner(kSeg[i][0]), b = Corner(kSeg[i][1]);
        float t = -999.0f, u = -999.0f;
        if (!Geom_IntersectLines(&t, &u, &q, &p, &a, &b)) continue;
        // t runs along the ball's path and u along the line; both must lie from 0 to 1, or the
        // meeting point is beyond an end.
        if (t < 0.0f || t > 1.0f || u < 0.0f || u > 1.0f) continue;
        r->crossing.x = a.x + u * (b.x - a.x);
        r->crossing.z = a.z + u * (b.z - a.z);
        // Height comes from the ball's path, not the line: rising from 1 to 3 with t = 0.5 gives
        // 2.
        r->crossing.y = q.y + t * (p.y - q.y);
        r->crossing.w = 1.0f;
        if (i < 2) {
            c.touchline = 1;
            c.zSign = i == 0 ? 1 : -1;
        } else {
            c.goalLine = 1;
            c.xSign = i == 2 ? -1 : 1;
        }
        c.count++;
    }
    return c;
}

// A ball that jumped the corner without crossing a segment: by its
// position alone; beyond both lines counts as over the goal line.
void JudgeByPosition(BallOutRecord *r, Crossing *c, const Vector4 &p)
{
    const bool beyondTouch = p.z > kHalfWidth || p.z < -kHalfWidth;
    const bool beyondGoal = p.x > kHalfLength || p.x < -kHalfLength;
    r->crossing = p;
    // A ball at x = 10, z = -36 is over the touchline, and its crossing is pulled back to z =
    // -34.8025.
    if (beyondTouch && !beyondGoal) {
        c->touchline = 1;
        r->crossing.z = SignOf(p.z) * kHalfWidth;
    } else {
        c->goalLine = 1;
        r->crossing.x = SignOf(p.x) * kHalfLength;
    }
}

// The team attacking the goal line of that x sign.
int AttackerOf(int xSign) { return MatchEntities_GetAttackSign(0) == xSign ? 0 : 1; }

// Starts from a goal for the attackers and changes it only for free kicks and throw-ins whose kick
// flag is clear.
void DecideGoal(BallOutRecord *r, int kind, int kickFlag, int xSign)
{
    int known = 0;
    const ManRef last = Possession_GetLastToucherRef(&known);
    known = known && last.team >= 0;
    const int attacker = AttackerOf(xSign), defender = 1 - attacker;
    r->type = BALLOUT_GOAL;
    r->team = attacker;
    // The range test relies on the order of the kick kinds: anything outside free kick A to
    // throw-in stands as a goal.
    if (kickFlag || kind < KICKKIND_FREE_KICK_A || kind > KICKKIND_THROW_IN) return;
    if (kind == KICKKIND_FREE_KICK_A || kind == KICKKIND_FREE_KICK_B) {
        // Put in by the defenders' own last touch, a free kick gives a corner to the attackers.
        if (known && last.team == defender) r->type = BALLOUT_CORNER;
        return;
    }
    // A throw-in.
    if (!known) {
        r->type = BALLOUT_CORNER;
        return;
    }
    // The side that did not touch it last restarts: a corner if a defender did, a goal kick if an
    // attacker did.
    r->team = 1 - last.team;
    r->type = last.team == defender ? BALLOUT_CORNER : BALLOUT_GOAL_KICK;
}

void CloseMiss(const Vector4 &at, int kind)
{
    const float h = at.y, z = at.z < 0.0f ? -at.z : at.z;
    // Just over the bar or just wide of a post: height 3 at z = 2 is close, height 1 at z = 5 is
    // not.
    int close = (h >= kBarHeight && h < kBarHeight + kMissBand && z < kPostZ) ||
                (h < kBarHeight + kMissBand && z > kPostZ && z < kPostZ + kMissBand);
    const ManRef contact = Possession_GetLastContactRef();
    const bool keeper = contact.team >= 0 && contact.slot == 0;
    // A ball that was not close still counts as a close miss when the keeper, slot 0, had the last
    // contact or it was his clearance. The keeper-touch mark is set only in that case.
    if (!close && (kind == KICKKIND_KEEPER_CLEARANCE || keeper)) {
        RefereeHooks_SetKeeperTouch(1);
        close = 1;
    } else {
        RefereeHooks_SetKeeperTouch(0);
    }
    RefereeHooks_SetCloseMiss(close);
    // The kick is credited only to an outfield player, so misses counted through the keeper stay
    // out of the statistics.
    if (close && kind != KICKKIND_KEEPER_CLEARANCE && !keeper && contact.team >= 0) TeamStats_CountKick(contact.team, contact.slot);
}

// The crossing test on record r; `judgeAlways` leaves out the on-pitch
// return and the goal mouth (the classification form).
void CrossingTest(BallOutRecord *r, BallState *ball, bool classify)
{
    const Vector4 p = *Ball_GetPosition(ball);
    const Vector4 q = *Ball_GetSavedPosition(ball);
    if (!classify && Ball_IsPointOnPitch(&p)) {
        s_spotGrace = 0;
        return;
    }
    bool qOnPitch = Ball_IsPointOnPitch(&q) != 0;
    if (!classify && s_spotGrace) {
        // Until the ball moves from its off-pitch spot nothing is judged and the grace is kept.
        // Its first movement is then treated as starting on the pitch.
        if (p.x == q.x && p.y == q.y && p.z == q.z) return; // still lying at its spot
        qOnPitch = true;
        s_spotGrace = 0;
    }
    Crossing c = CrossLines(r, q, p);
    // A ball that was already off the pitch is not called again unless its path crossed at least
    // two lines, as when it flies right across a corner. Otherwise only the signs below are
    // refreshed.
    if (qOnPitch || c.count > 1 || classify) {
        if (c.count == 0) JudgeByPosition(r, &c, p);
        r->flag = 1;
        const int kind = BallContact_GetLastKickType();
        const int kickFlag = BallContact_GetKickFlag(MatchEntities_GetKickRecord(0));
        if (c.goalLine && !c.touchline) {
            const int xSign = SignOf(r->crossing.x);
            const float z = r->crossing.z < 0.0f ? -r->crossing.z : r->crossing.z;
            // The crossing point decides, not the ball's present position, which may already be
            // well behind the line.
            if (!classify && r->crossing.y < kBarHeight && z < kPostZ) {
                // The net drawing shows the ball in the goal.
                ball->netWord = 1;
                DecideGoal(r, kind, kickFlag, xSign);
                r->zSign = SignOf(r->crossing.z);
                r->xSign = xSign;
                return;
            }
            if (!classify) CloseMiss(r->crossing, kind);
        }
        int known = 0;
        const ManRef last = Possession_GetLastToucherRef(&known);
        // With no known toucher team 0 is assumed, so team 1 gets the restart.
        const int lastTeam = known && last.team >= 0 ? last.team : 0;
        r->team = 1 - lastTeam;
        if (c.touchline) {
            r->type = BALLOUT_THROW_IN;
        } else {
            const int xSign = SignOf(r->crossing.x);
            // If the last team was attacking this line it is a goal kick, otherwise a corner: with
            // attack sign 1, a ball out at positive x is a goal kick for the other side.
            r->type = MatchEntities_GetAttackSign(lastTeam) == xSign ? BALLOUT_GOAL_KICK : BALLOUT_CORNER;
        }
    }
    r->zSign = SignOf(r->crossing.z);
    r->xSign = SignOf(r->crossing.x);
}

void Detect(BallOutRecord *r, int ballIndex)
{
    BallState *ball = ballIndex == 0 ? MatchEntities_GetBall() : nullptr;
    // Only ball index 0 exists here; any other index leaves the record untouched.
    if (!ball) return;
    // The first in-play frame after a restart that placed the ball off the
    // pitch.
    if (MatchPhase_JustEnteredPlay() && !Ball_IsPointOnPitch(Ball_GetSavedPosition(ball))) s_spotGrace = 1;
    r->type = BALLOUT_NONE;
    CrossingTest(r, ball, false);
    // Checked after the crossing test, so a keeper holding the ball replaces whatever that test
    // found.
    if (MatchEntities_IsKeeperHolding()) {
        r->flag = 1;
        r->type = BALLOUT_KEEPER_HOLDS;
        r->team = MatchEntities_GetKeeperHoldingTeam();
    }
    // Must come last, since the crossing test needs the previous frame's position.
    Ball_SavePosition(ball);
}

} // namespace

void BallOut_Reset() {}
void BallOut_ClearFlag() { s.flag = 0; }
void BallOut_Update() { Detect(&s, 0); }
void BallOut_UpdateRecord(BallOutRecord *record, int ballIndex)
{
    if (record) Detect(record, ballIndex);
}

// Always gives a throw-in, corner or goal kick, never a goal, even for a ball on the pitch. It
// skips the close-miss reports and the net mark, and writes only the crossing back to the shared
// record.
void BallOut_Classify(int *outTeam, int *outZSign, int *outXSign, int *outType)
{
    BallOutRecord r = s;
    r.type = BALLOUT_NONE;
    CrossingTest(&r, MatchEntities_GetBall(), true);
    s.crossing = r.crossing;
    if (outTeam) *outTeam = r.team;
    if (outZSign) *outZSign = r.zSign;
    if (outXSign) *outXSign = r.xSign;
    if (outType) *outType = r.type;
}

int BallOut_IsOut() { return s.flag; }
int BallOut_GetType() { return s.type; }
int BallOut_GetTeam() { return s.team; }
int BallOut_GetZSign() { return s.zSign; }
int BallOut_GetXSign() { return s.xSign; }
// Points into the live record, so the values change with later updates; copy them to keep them.
const Vector4 *BallOut_GetCrossing() { return &s.crossing; }

void BallOut_SetFlag(int flag) { s.flag = flag; }
// Lasts only until the next update, which sets the type afresh.
void BallOut_SetType(int type) { s.type = type; }
void BallOut_SetTeam(int team) { s.team = team; }
void BallOut_SetZSign(int sign) { s.zSign = sign; }
void BallOut_SetXSign(int sign) { s.xSign = sign; }
void BallOut_SetCrossing(const Vector4 *crossing)
{
    if (crossing) s.crossing = *crossing;
}
