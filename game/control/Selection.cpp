/*
 * Tracks which man each human pad controls and which team-mate comes next, as the man to switch to
 * off the ball or the receiver on it, and draws the arrows, sprint bars and debug views.
 * Selection_UpdateArrows is the frame step: lockouts run down first, then each used record
 * refreshes its flags, fans and origin before the candidate search, which reads them all.
 * Selection_OnAssign notes a change of man and restarts the timer that delays the next one. The
 * functions share one block of state, which Selection_Init fills from the active pads; until then
 * no record counts as used.
 */
#include "game/control/Selection.h"

#include "Core/graphics/Blitter2D.h"
#include "Core/math/MathFunctions.h"
#include "Core/scene/Camera.h"
#include "game/actions/ActionMarker.h"
#include "game/actions/ManAction.h"
#include "game/actions/ManState.h"
#include "game/ai/IdleMen.h"
#include "game/ai/PlayerAI.h"
#include "game/characters/AnimFlags.h"
#include "game/characters/Man.h"
#include "game/common/Tweak.h"
#include "game/data/GameSettings.h"
#include "game/control/ActiveMan.h"
#include "game/control/Aftertouch.h"
#include "game/control/AutoLoft.h"
#include "game/control/Equations.h"
#include "game/control/PadInput.h"
#include "game/control/PadSlot.h"
#include "game/control/PowerBar.h"
#include "game/control/Support.h"
#include "game/match/DebugDraw.h"
#include "game/match/Angle.h"
#include "game/match/Ball.h"
#include "game/match/BallPath.h"
#include "game/match/Condition.h"
#include "game/match/Footballer.h"
#include "game/match/Geom.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"
#include "game/match/Possession.h"
#include "game/match/SetPieceState.h"

#include <cmath>
#include <initializer_list>

namespace {
SelectionHooks s_hooks;
}

// The hooks are copied, so the caller's struct need not outlive the call. Null puts back the empty
// set.
void Selection_SetHooks(const SelectionHooks *hooks) { s_hooks = hooks ? *hooks : SelectionHooks{}; }

namespace {
// An unset hook answers 0, so the module also runs with no replay or cutscene system attached.
int ReplayActive() { return s_hooks.replayActive ? s_hooks.replayActive() : 0; }
int CutscenePlaying() { return s_hooks.cutscenePlaying ? s_hooks.cutscenePlaying() : 0; }
int PresentationStepRunning() { return s_hooks.presentationStepRunning ? s_hooks.presentationStepRunning() : 0; }
} // namespace

namespace {

constexpr float kTwoPi = 2.0f * MATHFUNCTIONS_PI;
constexpr int kNone = -1;
constexpr int kMen = 11;
// Seconds taken off every running lockout per frame.
constexpr float kDisallowStep = 0.02f;
// Taken off the change timer per frame: a timer of 400 runs out after 20 frames.
constexpr float kTimerStep = 20.0f;
constexpr float kFanStep = 0.02f;
constexpr int kLooseFuture = 35;

// A side of -1 marks the record as unused. selected, previous, candidate and second are slots
// within the side, -1 for none. The fans open from origin, which follows target; velX and velZ
// carry the smoothing between frames. stickAngle keeps the last pushed direction, while
// fanDirection is derived from it or from the ball.
struct Record {
    SelectionFan fans[SELECTION_FANS];
    float originX, originZ;
    float velX, velZ;
    float targetX, targetZ;
    float fanDirection;
    float stickAngle;
    float changeTimer;
    int flags;
    int selected, previous, candidate, second;
    int side, port;
};

// A null man marks a free entry.
struct DisallowEntry {
    const Footballer *man;
    float time;
    int reason;
};

// An arrow kept for a side to be drawn after the frame's markers.
struct StoredArrow {
    int valid;
    float x, z, angle, length;
    int port;
    uint32_t colour;
};

struct Block {
    Record records[SELECTION_RECORDS];
    DisallowEntry disallow[SELECTION_DISALLOW_ENTRIES];
    // One predicted-path index per side, not per record: with two pads on a side, the record
    // updated last sets it.
    int futureIndex[2];
    int ballBounced;
    int frameCounter;
    // The ball holder remembered when a record took its set-piece flag; a different holder later
    // ends the flag.
    const Footballer *setPieceHolder;
    // The penalty arrow's blink: frames shown, frames hidden, the phase
    // (0 shown) and the frames spent in it.
    int blinkOn, blinkOff, blinkPhase, blinkCount;
    StoredArrow stored[2];
};

// Zeroing alone would leave side 0 and slot 0 in each record, both valid values, so every record
// would look used and have a man. The -1 marks have to be written explicitly.
constexpr Block EmptyBlock()
{
    Block b{};
    for (Record &r : b.records) {
        r.side = r.port = -1;
        r.selected = r.previous = r.candidate = r.second = -1;
    }
    for (DisallowEntry &e : b.disallow) e.reason = -1;
    return b;
}

// Before the first match init: no record in use.
Block s = EmptyBlock();

// The reach is 20 divided by the fan's number (20, 10, 6.67, 5, 4) while the width grows by 20
// degrees a step from 10 to 90: far fans are narrow, near ones wide.
constexpr SelectionFan kSetPieceFans[SELECTION_FANS] = {
    {20.0f, 10.0f * MATHFUNCTIONS_DEG}, {10.0f, 30.0f * MATHFUNCTIONS_DEG}, {6.6666665f, 50.0f * MATHFUNCTIONS_DEG},
    {5.0f, 70.0f * MATHFUNCTIONS_DEG},  {4.0f, 90.0f * MATHFUNCTIONS_DEG},
};

// Also the range check for record numbers coming from callers, so it has to be tested before
// s.records is indexed.
bool Used(int i) { return i >= 0 && i < SELECTION_RECORDS && s.records[i].side != kNone; }

// A slot of -1 gives null, so an empty selected or candidate can be passed straight in.
Footballer *ManOf(int side, int slot)
{
    return (side == 0 || side == 1) && slot >= 0 && slot < kMen ? MatchEntities_GetMan(side, slot) : nullptr;
}

// A reason outside the known range is treated as having been tackled, when setting a lockout as
// well as when clearing one.
int NormaliseReason(int reason)
{
    return reason > SELECTION_DISALLOW_FREE_KICK_TAKER || reason < 0 ? SELECTION_DISALLOW_BEEN_TACKLED : reason;
}

// Brings an angle into the range above -pi up to and including pi: 3.5 becomes about -2.78.
float Wrap(float a)
{
    while (a > MATHFUNCTIONS_PI) a -= kTwoPi;
    while (a <= -MATHFUNCTIONS_PI) a += kTwoPi;
    return a;
}

// The side's n-th record (records in port order), -1 when none.
int RecordOfSide(int side, int n)
{
    // seen goes up only for records of this side, because the earlier tests cut the expression
    // short. With sides 0, 1, 0 the second record (n = 1) of side 0 is record 2.
    int seen = 0;
    for (int i = 0; i < SELECTION_RECORDS; i++)
        if (Used(i) && s.records[i].side == side && seen++ == n) return i;
    return kNone;
}

// The inverse of RecordOfSide: the position of the record among its side's records, which is the
// number ActiveMan_Assign is given.
int IndexAmongSide(int record)
{
    int n = 0;
    for (int i = 0; i < record; i++)
        if (Used(i) && s.records[i].side == s.records[record].side) n++;
    return n;
}

void SetOffBallFans(Record &r)
{
    const float d[SELECTION_FANS] = {g_tweak.fan1DistInYards, g_tweak.fan2DistInYards, g_tweak.fan3DistInYards,
                                     g_tweak.fan4DistInYards, g_tweak.fan5DistInYards};
    const float w[SELECTION_FANS] = {g_tweak.fan1Radius, g_tweak.fan2Radius, g_tweak.fan3Radius, g_tweak.fan4Radius,
                                     g_tweak.fan5Radius};
    for (int f = 0; f < SELECTION_FANS; f++) r.fans[f] = SelectionFan{d[f], w[f] * MATHFUNCTIONS_DEG};
}

void SetPassingFans(Record &r)
{
    const float d[SELECTION_FANS] = {g_tweak.passFan1DistInYards, g_tweak.passFan2DistInYards,
                                     g_tweak.passFan3DistInYards, g_tweak.passFan4DistInYards,
                                     g_tweak.passFan5DistInYards};
    const float w[SELECTION_FANS] = {g_tweak.passFan1Radius, g_tweak.passFan2Radius, g_tweak.passFan3Radius,
                                     g_tweak.passFan4Radius, g_tweak.passFan5Radius};
    for (int f = 0; f < SELECTION_FANS; f++) r.fans[f] = SelectionFan{d[f], w[f] * MATHFUNCTIONS_DEG};
}

} // namespace

// Shrinks the fans by the selected man's attribute 1, or by the forced value. It multiplies in
// place, so it must follow a fresh fill as in Selection_SetupFans; run twice on the same fans it
// would shrink them twice. With no selected man the attribute counts as 0 and the base percentages
// remain.
void Selection_ScaleFans(int record)
{
    if (!Used(record)) return;
    Record &r = s.records[record];
    if (!g_tweak.usePassingEquation) return;
    float a;
    if (g_tweak.forcePassingStat) a = g_tweak.forcedValue12 * 0.01f;
    else {
        const Footballer *m = ManOf(r.side, r.selected);
        a = m ? Equations_GetAttribute(m, 1) * 0.01f : 0.0f;
    }
    const float p = g_tweak.v12BasePercentOfFanDistance / 100.0f;
    const float q = g_tweak.v13BasePercentOfFanAngle / 100.0f;
    // Fan 0 keeps its size. For the others, a base of 60 percent and an attribute of 50 give a
    // factor of 0.6 + 0.5 * 0.4 = 0.8.
    for (int f = 1; f < SELECTION_FANS; f++) {
        r.fans[f].distance *= p + a * (1.0f - p);
        r.fans[f].width *= q + a * (1.0f - q);
        while (r.fans[f].width > MATHFUNCTIONS_PI) r.fans[f].width -= kTwoPi;
    }
}

// Refills the table every time, which keeps the scaling from adding up over the frames. A set
// piece decides before the off-ball flag does, and the off-ball fans are not scaled by the man's
// attribute.
void Selection_SetupFans(int record)
{
    if (!Used(record)) return;
    Record &r = s.records[record];
    if (SetPieceState_IsInProgress()) {
        for (int f = 0; f < SELECTION_FANS; f++) r.fans[f] = kSetPieceFans[f];
        Selection_ScaleFans(record);
    } else if (r.flags & SELECTION_OFF_BALL) {
        SetOffBallFans(r);
    } else {
        SetPassingFans(r);
        Selection_ScaleFans(record);
    }
}

namespace {

const Vector4 *BallPos() { return Ball_GetPosition(MatchEntities_GetBall()); }

int PathLength()
{
    const int n = BallPath_GetLength();
    return n < 0 ? 0 : n;
}

// A path index kept inside the predicted path.
int ClampPathIndex(int e)
{
    // An empty path also answers 0, which is then no valid point, so the caller must check the
    // length before reading it.
    const int n = PathLength();
    if (n <= 0) return 0;
    return e < 0 ? 0 : e >= n ? n - 1 : e;
}

bool PathRisesAbove(float h)
{
    for (int i = 0, n = PathLength(); i < n; i++)
        if (BallPath_GetPoint(i)->position.y > h) return true;
    return false;
}

// Answers 0 both when no point is above h and when only the first one is; call PathRisesAbove
// first to tell them apart.
int PathLastIndexAbove(float h)
{
    int last = 0;
    for (int i = 0, n = PathLength(); i < n; i++)
        if (BallPath_GetPoint(i)->position.y > h) last = i;
    return last;
}

// The first step at which the predicted ball turns from falling to rising.
int PathFirstBounce()
{
    // Compares neighbouring steps, so the search starts at 1 and a found bounce is at least 1.
    // Both signs are strict: a step with no vertical speed is neither falling nor rising.
    for (int i = 1, n = PathLength(); i < n; i++)
        if (BallPath_GetPoint(i - 1)->velocity.y < 0.0f && BallPath_GetPoint(i)->velocity.y > 0.0f) return i;
    return -1;
}

bool HasDirection(const Footballer *m)
{
    const Vector4 *d = ManAction_GetDirection(m);
    return d->x != 0.0f || d->y != 0.0f || d->z != 0.0f;
}

bool OpponentsHaveBall(int side)
{
    return Possession_HasTeamPossession() && Possession_GetTeam() == 1 - side;
}

} // namespace

// Tells whether the man is too involved with the ball to be switched away from. Within the inner
// radius he is locked whatever the stick does. Between the inner and outer radius he is locked
// only while the stick direction has a part pointing at the ball. A released stick still counts
// with its last angle.
int Selection_IsLocked(int record)
{
    if (!Used(record)) return 0;
    const Record &r = s.records[record];
    const Footballer *m = ManOf(r.side, r.selected);
    if (!m) return false;
    const Vector4 *ball = BallPos();
    const Vector4 *p = Footballer_GetLocation(m);
    const float vx = ball->x - p->x, vz = ball->z - p->z;
    const float len = std::sqrt(vx * vx + vz * vz);
    const float ox = ball->x - r.originX, oz = ball->z - r.originZ;
    const float r1 = g_tweak.selectionLockRadius;
    // The outer radius reaches at least half a unit past the ball's distance from the fan origin:
    // with the ball 6 away and a directing radius of 4 it is 6.5.
    float r2 = std::sqrt(ox * ox + oz * oz) + 0.5f;
    if (g_tweak.selectionLockRadiusDirecting > r2) r2 = g_tweak.selectionLockRadiusDirecting;
    if (len < r1) return true;
    // The zero test also protects the divisions below when the inner radius is 0.
    if (len >= r2 || len <= 0.0f) return false;
    const float dot = (vx / len) * std::cos(r.stickAngle) + (vz / len) * std::sin(r.stickAngle);
    return dot > 0.0f;
}

// Rebuilds the record's flags for this frame. The order matters: the opponents' flag feeds the
// off-ball decision, that picks the fan direction and the sprint handling, and the lock test needs
// the stick angle read here. Flags not touched here, such as the challenge mark, carry over.
void Selection_UpdateFlags(int i)
{
    if (!Used(i)) return;
    Record &r = s.records[i];
    Footballer *m = ManOf(r.side, r.selected);
    r.flags &= ~SELECTION_BRAIN1;
    if (m && Footballer_GetBrainState(m) == BRAIN_RECEIVER) r.flags |= SELECTION_BRAIN1;

    float x = 0.0f, y = 0.0f;
    const int pushed = PadInput_ReadStick(r.port, &x, &y);
    r.flags = pushed ? r.flags | SELECTION_STICK : r.flags & ~SELECTION_STICK;
    // The pad's y is negated to become the pitch's z direction. A centred stick leaves the
    // previous angle in place.
    if (pushed) r.stickAngle = std::atan2(-y, x);

    r.flags &= ~SELECTION_OPPONENTS_BALL;
    if (OpponentsHaveBall(r.side)) r.flags |= SELECTION_OPPONENTS_BALL;

    const bool setPiece = SetPieceState_IsInProgress() != 0;
    const bool noOne = !Possession_HasTeamPossession();
    // A ball of the own side that nobody holds counts as off the ball if its predicted path rises
    // above the set height; a low one stays on the ball and keeps the passing fans.
    const bool ownNoHolder = Possession_HasTeamPossession() && Possession_GetTeam() == r.side && !Possession_HasHolder();
    const bool offBall = (noOne && !setPiece) || (setPiece && SetPieceState_GetTeam() != r.side) ||
                         (r.flags & SELECTION_OPPONENTS_BALL) ||
                         (ownNoHolder && PathRisesAbove(g_tweak.heightOfFuturePoint));
    if (offBall) {
        r.flags |= SELECTION_OFF_BALL;
        // Off the ball the fan opens opposite to the stick, from the point where the ball is
        // expected. With the stick along +x it covers men at smaller x, who would reach that point
        // by running the way the stick is pushed.
        float d = r.stickAngle + MATHFUNCTIONS_PI;
        while (d > MATHFUNCTIONS_PI) d -= kTwoPi;
        r.fanDirection = d;
    } else {
        r.flags &= ~SELECTION_OFF_BALL;
        r.fanDirection = r.stickAngle;
    }
    // With a centred stick and a man who is not receiving, the fan follows the ball's travel. A
    // ball at rest leaves the direction chosen above.
    if (!(r.flags & (SELECTION_STICK | SELECTION_BRAIN1))) {
        const Vector4 *v = Ball_GetVelocity(MatchEntities_GetBall());
        if (v->x != 0.0f || v->z != 0.0f) r.fanDirection = std::atan2(v->z, v->x);
    }

    const Footballer *holder = Possession_GetHolder();
    // The set-piece flag outlives the set piece itself. A change of holder clears it at any time;
    // once the set piece is over, a bounce, or the selected man playing the ball or entering one
    // of the listed states, does too.
    if (r.flags & SELECTION_SET_PIECE) {
        bool clear = holder != s.setPieceHolder;
        if (!setPiece && m) {
            const int bs = Footballer_GetBrainState(m);
            clear = clear || bs == BRAIN_SHORT_LIST || bs == BRAIN_AFTER_TOUCH || holder == m ||
                    Footballer_IsOnBall(m) || Footballer_GetTouchKind(m) == TOUCHKIND_DRIBBLE_KICK ||
                    Footballer_GetActionKind(m) == KICKKIND_DRIBBLE_TOUCH;
        }
        if (!setPiece && s.ballBounced) clear = true;
        if (clear) r.flags &= ~SELECTION_SET_PIECE;
    } else if (setPiece && Possession_HasTeamPossession() && Possession_GetTeam() == r.side) {
        r.flags |= SELECTION_SET_PIECE;
        s.setPieceHolder = holder;
    }

    // The origin is refreshed after the flags, so this test measures from last frame's origin.
    r.flags = Selection_IsLocked(i) ? r.flags | SELECTION_LOCKED : r.flags & ~SELECTION_LOCKED;

    const int held = PadInput_IsButtonHeld(r.port, 11);
    // Acts only on a change of the button, and only while the man has a direction, so a standing
    // man keeps the old sprint flag until he moves. Off the ball each change also clears his AI
    // flag.
    if (held != ((r.flags & SELECTION_SPRINT) ? 1 : 0) && m && HasDirection(m)) {
        r.flags = held ? r.flags | SELECTION_SPRINT : r.flags & ~SELECTION_SPRINT;
        if (r.flags & SELECTION_OFF_BALL) Footballer_ClearAIFlag(m);
    }
}

// Chooses the point the fans open from: the predicted ball off the ball, the selected man on it,
// or the ball itself when no man is selected.
void Selection_UpdateOrigin(int i)
{
    if (!Used(i)) return;
    Record &r = s.records[i];
    const Footballer *m = ManOf(r.side, r.selected);
    float tx, tz;
    if (r.flags & SELECTION_OFF_BALL) {
        int e = kLooseFuture;
        if (OpponentsHaveBall(r.side)) {
            // The further the man is from the ball, the further ahead the point lies; -1 stands
            // for no man and takes the longest look ahead.
            e = Selection_OppositionFutureIndex(m ? Footballer_GetBallDistance(m) : -1.0f);
        } else {
            e = (int)g_tweak.positionFramesIntoFutureLoose;
            const float h = g_tweak.heightOfFuturePoint;
            const bool bounced = Ball_HasBouncedSinceKick(MatchEntities_GetBall()) != 0;
            // With the switch on, the point is the last one above the set height, or the tuned
            // number of frames once the ball has bounced or if it stays low. With it off, the
            // first predicted bounce is used if it comes at step 2 to 35: a bounce at 20 gives 20,
            // one at 50 gives 35.
            if (g_tweak.forceToInAirFuturePoint) {
                if (PathRisesAbove(h) && !bounced) e = PathLastIndexAbove(h);
            } else {
                const int b = PathFirstBounce();
                e = !bounced && b >= 2 && b <= kLooseFuture ? b : kLooseFuture;
            }
        }
        // The chosen step may lie past the end of the prediction. With no prediction at all, the
        // ball's current position stands in.
        e = ClampPathIndex(e);
        const BallPathPoint *pt = PathLength() > 0 ? BallPath_GetPoint(e) : nullptr;
        const Vector4 *t = pt ? &pt->position : BallPos();
        tx = t->x;
        tz = t->z;
        s.futureIndex[r.side] = e;
    } else if (m) {
        tx = Footballer_GetLocation(m)->x;
        tz = Footballer_GetLocation(m)->z;
        s.futureIndex[r.side] = 0;
    } else {
        tx = BallPos()->x;
        tz = BallPos()->z;
    }
    r.targetX = tx;
    r.targetZ = tz;
    // With damping, the off-ball origin stays where it is and the smoothing in
    // Selection_UpdateRecord draws it towards the target. In the other cases it jumps there at
    // once.
    if (!((r.flags & SELECTION_OFF_BALL) && g_tweak.fanDamping)) {
        r.originX = tx;
        r.originZ = tz;
    }
}

// Picks the highest score among the listed slots, leaving out excluded; -1 when no listed man can
// be scored. The score is the fan's squared reach less the squared distance, times the cosine of
// the angle off the fan direction.
int Selection_BestInFan(int record, int f, const int *list, int count, int excluded)
{
    if (!Used(record) || f < 0 || f >= SELECTION_FANS || !list) return kNone;
    const Record &r = s.records[record];
    int best = kNone;
    float bestScore = -9999999.0f;
    const float dir = r.fanDirection;
    for (int k = 0; k < count; k++) {
        const int j = list[k];
        if (j == excluded) continue;
        const Footballer *man = ManOf(r.side, j);
        if (!man) continue;
        const Vector4 *p = Footballer_GetLocation(man);
        const float dx = p->x - r.originX, dz = p->z - r.originZ;
        const float d = std::sqrt(dx * dx + dz * dz);
        // For a reach of 10, a man 6 away scores 100 - 36 = 64 straight ahead and 32 at 60 degrees
        // off.
        float score = r.fans[f].distance * r.fans[f].distance - d * d;
        // Favours the man already selected, so two nearly equal men do not trade places from frame
        // to frame: 64 becomes 76.8.
        if (j == r.selected) score *= 1.2f;
        // A man standing exactly on the origin has no direction; the zero vector gives him a score
        // of 0 instead of a division by zero.
        const float ux = d > 0.0f ? dx / d : 0.0f, uz = d > 0.0f ? dz / d : 0.0f;
        score *= ux * std::cos(dir) + uz * std::sin(dir);
        // Off the ball with the stick pushed, a man facing along the stick keeps his whole score,
        // one at right angles half of it and one facing the opposite way none.
        if ((r.flags & SELECTION_OFF_BALL) && (r.flags & SELECTION_STICK))
            score *= 1.0f - std::fabs(Wrap(Footballer_GetHeading(man) - r.stickAngle)) / MATHFUNCTIONS_PI;
        if (score > bestScore) {
            bestScore = score;
            best = j;
        }
    }
    return best;
}

// Sorts the eligible men into the fans and takes the best of the first fan that has any. Off the
// ball with no earlier candidate, the fans are widened and the search repeated. On the ball a
// second choice is kept as well, for Selection_NextCandidate.
void Selection_FindCandidate(int i)
{
    if (!Used(i)) return;
    Record &r = s.records[i];
    int lists[SELECTION_FANS][kMen];
    int counts[SELECTION_FANS] = {};
    float extraDistance = 0.0f, extraWidth = 0.0f;
    const bool offBall = (r.flags & SELECTION_OFF_BALL) != 0;
    const Vector4 origin = {r.originX, 0.0f, r.originZ, 1.0f};
    for (;;) {
        int found = 0;
        for (int f = 0; f < SELECTION_FANS; f++) counts[f] = 0;
        for (int j = 0; j < kMen; j++) {
            if (!Selection_IsEligible(i, j)) continue;
            const Footballer *man = ManOf(r.side, j);
            const Vector4 *p = Footballer_GetLocation(man);
            for (int f = 0; f < SELECTION_FANS; f++) {
                float distance = r.fans[f].distance + extraDistance;
                float width = r.fans[f].width + extraWidth;
                // Matters off the ball, where the selected man is eligible too: his larger fans
                // from the second on make him harder to lose. The first fan stays as it is.
                if (f >= 1 && j == r.selected) {
                    width += g_tweak.radiusToExtendFansBy * MATHFUNCTIONS_DEG;
                    distance += g_tweak.yardsToExtendFansBy;
                }
                // Shrinks the first fan to almost nothing for a supporter, so he can in practice
                // be found only through the later ones.
                if (f == 0 && Support_IsSupporter(r.side, j)) distance = width = 0.0001f;
                if (width > kTwoPi) width = kTwoPi;
                const Vector4 pos = {p->x, 0.0f, p->z, 1.0f};
                if (Geom_IsInSector(&pos, &origin, r.fanDirection, width, distance)) {
                    lists[f][counts[f]++] = j;
                    found++;
                    // A man belongs to the first fan that contains him, so no slot appears in two
                    // lists and each list holds at most eleven.
                    break;
                }
            }
        }
        // An earlier candidate is enough to stop, since the end of the function puts him back.
        // Otherwise each turn adds 10 to the reach and 45 degrees to the width, until a man is
        // found or the extra width reaches a whole circle.
        if (found || r.candidate != kNone || !offBall || extraWidth >= kTwoPi) break;
        extraDistance += 10.0f;
        extraWidth += MATHFUNCTIONS_PI / 4.0f;
    }
    const int old = r.candidate;
    r.candidate = kNone;
    for (int f = 0; f < SELECTION_FANS && r.candidate == kNone; f++) {
        if (counts[f] == 1) r.candidate = lists[f][0];
        else if (counts[f] > 1) r.candidate = Selection_BestInFan(i, f, lists[f], counts[f], kNone);
    }
    // Searches the same lists without the candidate. A fan holding only him yields -1, and the
    // loop moves on to the next fan.
    r.second = kNone;
    if (!offBall && r.candidate != kNone)
        for (int f = 0; f < SELECTION_FANS && r.second == kNone; f++)
            if (counts[f] > 0) r.second = Selection_BestInFan(i, f, lists[f], counts[f], r.candidate);
    // Off the ball an empty search keeps the old candidate; on the ball it leaves none, so no
    // receiver is offered.
    if (offBall && r.candidate == kNone) r.candidate = old;
}

void Selection_UpdateRecord(int i)
{
    if (!Used(i)) return;
    Record &r = s.records[i];
    r.changeTimer -= kTimerStep;
    if (r.changeTimer < 0.0f) r.changeTimer = 0.0f;
    // With input disabled the flags, the stick angle and the fan direction stay as last read,
    // while the fans, the origin and the candidate are still brought up to date.
    if (PadSlot_IsInputEnabled()) Selection_UpdateFlags(i);
    Selection_SetupFans(i);
    Selection_UpdateOrigin(i);
    Selection_UpdateAirPlan(i);
    // Has to run before the search, which measures each man from the smoothed origin.
    Geom_SmoothApproach(&r.originX, r.targetX, &r.velX, g_tweak.dampingFactor, kFanStep);
    Geom_SmoothApproach(&r.originZ, r.targetZ, &r.velZ, g_tweak.dampingFactor, kFanStep);
    Selection_FindCandidate(i);
}

namespace {

// Called with null it finds the first free entry, which is how Selection_DisallowMan gets room.
// Callers asking about a man must therefore rule out null first.
DisallowEntry *EntryOf(const Footballer *f)
{
    for (DisallowEntry &e : s.disallow)
        if (e.man == f) return &e;
    return nullptr;
}

const Record *RecordOfMan(const Footballer *f)
{
    const int i = Selection_FindRecordOfMan(f);
    return i >= 0 ? &s.records[i] : nullptr;
}

} // namespace

// Needs the pads, the tuning values and the set-piece state to be set up already, as it reads all
// three. Records beyond the number of active pads stay unused, and nobody is selected until
// Selection_OnAssign is called.
void Selection_Init()
{
    s = EmptyBlock();
    for (int i = 0; i < SELECTION_RECORDS; i++) {
        Record &r = s.records[i];
        int side = kNone, port = kNone;
        if (PadSlot_FindNthActive(i, &side, &port)) {
            r.side = side;
            r.port = port;
            if (SetPieceState_IsInProgress())
                for (int f = 0; f < SELECTION_FANS; f++) r.fans[f] = kSetPieceFans[f];
            else SetOffBallFans(r);
        } else {
            r.side = kNone;
            r.port = kNone;
        }
        r.second = r.selected = r.previous = r.candidate = kNone;
        r.changeTimer = 0.0f;
    }
    for (DisallowEntry &e : s.disallow) e = DisallowEntry{nullptr, 0.0f, -1};
    s.blinkOn = g_tweak.arrowOnRate;
    s.blinkOff = g_tweak.arrowOffRate;
    s.blinkPhase = s.blinkCount = 0;
}

void Selection_UpdateArrows()
{
    s.frameCounter++;
    // A replay halts the lockouts and the records, so both go on from the same point afterwards.
    if (ReplayActive()) return;
    // Runs before the records so that a man whose lockout ends this frame can be a candidate in
    // this frame's search.
    Selection_UpdateDisallowed();
    s.ballBounced = Ball_HasBouncedSinceKick(MatchEntities_GetBall()) ? 1 : 0;
    for (int i = 0; i < SELECTION_RECORDS; i++)
        if (Used(i)) Selection_UpdateRecord(i);
}

// Hands out a copy of the record. When it returns 0, out is left untouched.
int Selection_GetRecord(int record, SelectionView *out)
{
    if (!Used(record) || !out) return 0;
    const Record &r = s.records[record];
    *out = SelectionView{r.side,  r.port,          r.selected,   r.previous,    r.candidate, r.second, r.flags,
                         r.originX, r.originZ,     r.fanDirection, r.stickAngle, r.changeTimer, {}};
    for (int f = 0; f < SELECTION_FANS; f++) out->fans[f] = r.fans[f];
    return 1;
}

// n counts the records of the side, not the whole table.
void Selection_OnAssign(int side, int n, int man)
{
    const int i = RecordOfSide(side, n);
    if (i < 0) return;
    Record &r = s.records[i];
    // The man switched away from idles a moment before he walks back.
    if (r.selected != kNone && PadSlot_CountTeamPads(side) > 0) IdleMen_SetDeselected(side, r.selected, 1);
    r.previous = r.selected;
    r.selected = man;
    r.changeTimer = g_tweak.timeBeforeSelectionChange;
    // Comes after the mark on the old man, so assigning the same man again leaves him unmarked.
    IdleMen_SetDeselected(side, man, 0);
}

// Sets the flag that stops Selection_CanSwitchTo from taking a man off a high ball he is planning
// to play. It is worked out afresh on each call: slot 0, a held ball, a ball that has bounced or
// one no higher than the set height leave it off.
void Selection_UpdateAirPlan(int record)
{
    if (!Used(record)) return;
    Record &r = s.records[record];
    r.flags &= ~SELECTION_AIR_PLAN;
    const Footballer *m = ManOf(r.side, r.selected);
    if (!m || r.selected == 0 || Possession_HasHolder()) return;
    if (Ball_HasBouncedSinceKick(MatchEntities_GetBall()) || !(BallPos()->y > g_tweak.heightOfFuturePoint)) return;
    // A throw-in being taken for this side is not a high ball.
    if (SetPieceState_IsInProgress() && SetPieceState_GetRestartType() == RESTART_THROW_IN &&
        Selection_GetTeamSetPieceFlag(r.side))
        return;
    if (PlayerAI_GetPlanKind(m) == 1) r.flags |= SELECTION_AIR_PLAN;
}

// With record -1, ActiveMan chooses which of the side's men is replaced. A timer of -1 leaves the
// change timer alone; another value overrides it, and is set after the assignment so that it is
// the one that stands.
void Selection_SwitchTo(int side, int record, int man, int timer)
{
    const int slot = record == -1 ? ActiveMan_PickSlotToReplace(side) : Used(record) ? IndexAmongSide(record) : -1;
    if (slot < 0) return;
    ActiveMan_Assign(side, slot, man);
    const int i = record == -1 ? RecordOfSide(side, slot) : record;
    if (timer != -1 && Used(i)) s.records[i].changeTimer = (float)timer;
}

// Tells whether the side's n-th record may move to man c now. A record with no man, or with a man
// who is locked out, may switch before the other locks are looked at, so a pad is not tied to
// someone who cannot play.
int Selection_CanSwitchTo(int side, int n, int c)
{
    const int i = RecordOfSide(side, n);
    if (i < 0 || Aftertouch_IsActive()) return 0;
    const Record &r = s.records[i];
    const Footballer *m = ManOf(side, r.selected);
    if (!m || Selection_IsUnselectable(m)) return 1;
    if (r.flags & (SELECTION_AIR_PLAN | SELECTION_UNUSED3 | SELECTION_LOCKED)) return 0;
    const bool offBall = (r.flags & SELECTION_OFF_BALL) != 0;
    // The delay after a change holds only off the ball; on it, a switch may follow at once.
    if (offBall && r.changeTimer > 0.0001f) return 0;
    if (r.flags & SELECTION_SET_PIECE) {
        SetPieceKick kick;
        SetPieceState_GetKickParams(&kick);
        if (kick.kind == SETPIECEKICK_THROW_IN_SHORT) return 0;
    }
    // The tests below look at the man of the side's first record whichever record asks, so his
    // being on the ball holds up the side's other pads too.
    const int first = RecordOfSide(side, 0);
    const Footballer *fm = first >= 0 ? ManOf(side, s.records[first].selected) : nullptr;
    if (fm) {
        const bool inPossession = Possession_HasTeamPossession() && Possession_GetTeam() == side;
        const int bs = Footballer_GetBrainState(fm);
        if ((inPossession && bs == 1) || Possession_GetHolder() == fm || Footballer_IsOnBall(fm) || bs == 512 ||
            Footballer_GetTouchKind(fm) == TOUCHKIND_DRIBBLE_KICK || Footballer_GetActionKind(fm) == KICKKIND_DRIBBLE_TOUCH)
            return 0;
    }
    if (!offBall) return 1;
    // Two pads of one side must not end up on the same man.
    for (int k = 0; k < SELECTION_RECORDS; k++)
        if (k != i && Used(k) && s.records[k].side == side && s.records[k].selected == c) return 0;
    return 1;
}

void Selection_NextCandidate(const Footballer *f)
{
    const int i = Selection_FindRecordOfFootballer(f);
    if (i < 0) return;
    Record &r = s.records[i];
    if (r.second == kNone) return;
    // Locks out the man passed over, so the next search does not offer him again. This must come
    // before candidate is overwritten.
    Selection_DisallowMan(ManOf(r.side, r.candidate), SELECTION_DISALLOW_PASSED_OVER);
    r.candidate = r.second;
    // Empty until the next search fills it, so a second call in the same frame does nothing.
    r.second = kNone;
}

int Selection_GetCandidateOfSlot(int side, int n)
{
    const int i = RecordOfSide(side, n);
    return i >= 0 ? s.records[i].candidate : kNone;
}

// Speaks for the side's first record only; further pads on the side are not considered.
int Selection_GetSelectedSlot(int side)
{
    const int i = RecordOfSide(side, 0);
    return i >= 0 ? s.records[i].selected : kNone;
}

Footballer *Selection_GetSelectedMan(int side) { return ManOf(side, Selection_GetSelectedSlot(side)); }

Footballer *Selection_GetSelectedFootballer(int record)
{
    return Used(record) ? ManOf(s.records[record].side, s.records[record].selected) : nullptr;
}

Footballer *Selection_GetCandidateFootballer(int record)
{
    return Used(record) ? ManOf(s.records[record].side, s.records[record].candidate) : nullptr;
}

int Selection_GetRecordPad(int record) { return Used(record) ? s.records[record].port : kNone; }

Footballer *Selection_GetManOfPad(int port)
{
    for (int i = 0; i < SELECTION_RECORDS; i++)
        if (Used(i) && s.records[i].port == port) return Selection_GetSelectedFootballer(i);
    return nullptr;
}

int Selection_SideHasRecord(int side) { return RecordOfSide(side, 0) >= 0 ? 1 : 0; }
int Selection_TeamIsSelected(int side) { return Selection_SideHasRecord(side); }

int Selection_FindRecordByRef(int side, int slot)
{
    // Records without a man hold -1 as their selected slot, so a negative slot would match them.
    if (slot < 0) return kNone;
    for (int i = 0; i < SELECTION_RECORDS; i++)
        if (Used(i) && s.records[i].side == side && s.records[i].selected == slot) return i;
    return kNone;
}

int Selection_FindRecordOfFootballer(const Footballer *f)
{
    return f ? Selection_FindRecordByRef(Footballer_GetTeam(f), Footballer_GetSlot(f)) : kNone;
}

int Selection_FindRecordOfMan(const Footballer *f)
{
    return f ? Selection_FindRecordByRef(Footballer_GetTeam(f), Footballer_GetSlot(f)) : kNone;
}

int Selection_IsControlled(const Footballer *f) { return Selection_FindRecordOfFootballer(f) >= 0 ? 1 : 0; }

// Despite the name, out receives the unit direction of the stick on the ground plane, not a
// position. It may be null when only the answer is wanted.
int Selection_GetTargetPoint(const Footballer *f, Vector4 *out)
{
    const Record *r = RecordOfMan(f);
    if (!r || !(r->flags & SELECTION_STICK)) return 0;
    if (out) *out = Vector4{std::cos(r->stickAngle), 0.0f, std::sin(r->stickAngle), 0.0f};
    return 1;
}

// A man no pad controls gives 0 as well, so 0 does not mean that a stick is pushed.
int Selection_HasRecordWithoutStick(const Footballer *f)
{
    const Record *r = RecordOfMan(f);
    return r && !(r->flags & SELECTION_STICK) ? 1 : 0;
}

int Selection_GetFlag1(int, const Footballer *f)
{
    const Record *r = RecordOfMan(f);
    return r && (r->flags & SELECTION_AIR_PLAN) ? 1 : 0;
}

int Selection_GetFlag9(const Footballer *f)
{
    const Record *r = RecordOfMan(f);
    return r && (r->flags & SELECTION_SPRINT) ? 1 : 0;
}

int Selection_HasNoRecordButTeamHas(const Footballer *f)
{
    if (!f || Selection_IsControlled(f)) return 0;
    return Selection_SideHasRecord(Footballer_GetTeam(f));
}

int Selection_GetSetPieceFlag(const Footballer *f)
{
    const Record *r = RecordOfMan(f);
    return r && (r->flags & SELECTION_SET_PIECE) ? 1 : 0;
}

int Selection_GetTeamSetPieceFlag(int side)
{
    const int i = RecordOfSide(side, 0);
    return i >= 0 && (s.records[i].flags & SELECTION_SET_PIECE) ? 1 : 0;
}

int Selection_FindTeamFlag9(int side)
{
    for (int i = 0; i < SELECTION_RECORDS; i++)
        if (Used(i) && s.records[i].side == side && (s.records[i].flags & SELECTION_SPRINT)) return 1;
    return 0;
}

// Lasts until the flags are next refreshed with the stick pushed, which overwrites the angle.
void Selection_SetStickAngle(const Footballer *f, float angle)
{
    const int i = Selection_FindRecordOfFootballer(f);
    if (i >= 0) s.records[i].stickAngle = angle;
}

void Selection_MarkChallenge(const Footballer *f)
{
    const int i = Selection_FindRecordOfFootballer(f);
    if (i >= 0) s.records[i].flags |= SELECTION_CHALLENGE;
}

void Selection_ClearChallenge(const Footballer *f)
{
    const int i = Selection_FindRecordOfFootballer(f);
    if (i >= 0) s.records[i].flags &= ~SELECTION_CHALLENGE;
}

float Selection_GetDisallowBaseTime(int reason)
{
    switch (NormaliseReason(reason)) {
    case SELECTION_DISALLOW_BEEN_SLIDE_TACKLED: return g_tweak.justBeenSlideTackled;
    case SELECTION_DISALLOW_DONE_SLIDE_TACKLE: return g_tweak.justDoneSlideTackle;
    case SELECTION_DISALLOW_KICKED_BALL: return g_tweak.justKickedBall;
    case SELECTION_DISALLOW_BEEN_TACKLED: return g_tweak.justBeenTackled;
    case SELECTION_DISALLOW_HEAD_OR_VOLLEY: return g_tweak.justDoneHeadOrVolley;
    case SELECTION_DISALLOW_PASSED_OVER:
    case SELECTION_DISALLOW_CHIPPED: return 0.9f;
    case SELECTION_DISALLOW_FREE_KICK_TAKER: return 20.0f;
    default: return 0.0f;
    }
}

// Locks a man out for the reason's base time, scaled by his attribute 7. A man already listed has
// his entry replaced, so he holds one at most. With the list full nothing is stored and 0 is
// returned.
float Selection_DisallowMan(const Footballer *f, int reason)
{
    if (!f) return 0.0f;
    reason = NormaliseReason(reason);
    DisallowEntry *e = EntryOf(f);
    if (!e) e = EntryOf(nullptr);
    if (!e) return 0.0f;
    const float p = g_tweak.v33BasePercentOfRecoveryTime / 100.0f;
    const float a = Equations_GetAttribute(f, 7);
    // A base time of 0.9 with a base percentage of 50 and an attribute of 60 gives 0.9 * (0.5 +
    // 0.6 * 0.5) = 0.72 seconds.
    const float time = Selection_GetDisallowBaseTime(reason) * (p + a * 0.01f * (1.0f - p));
    // A time this short is returned but not stored, and an entry the man already has stays as it
    // was. Selection_GetDisallowFrames uses the same limit.
    if (time > 0.01f) *e = DisallowEntry{f, time, reason};
    return time;
}

void Selection_ClearDisallowReason(int reason)
{
    reason = NormaliseReason(reason);
    for (DisallowEntry &e : s.disallow)
        if (e.man && e.reason == reason) e = DisallowEntry{nullptr, 0.0f, -1};
}

int Selection_GetDisallowReason(const Footballer *f)
{
    const DisallowEntry *e = f ? EntryOf(f) : nullptr;
    return e ? e->reason : -1;
}

float Selection_GetDisallowTime(const Footballer *f)
{
    const DisallowEntry *e = f ? EntryOf(f) : nullptr;
    return e ? e->time : 0.0f;
}

void Selection_UpdateDisallowed()
{
    for (DisallowEntry &e : s.disallow) {
        if (!e.man || e.time <= 0.0f) continue;
        e.time -= kDisallowStep;
        if (e.time <= 0.0f) e = DisallowEntry{nullptr, 0.0f, -1};
    }
}

int Selection_GetDisallowFrames(float seconds)
{
    // Counted the way the list runs down, so a lockout and anything timed by
    // it end on the same frame.
    if (!(seconds > 0.01f)) return 0;
    int frames = 0;
    // 0.05 seconds runs 0.03, 0.01, -0.01 and so takes 3 frames. The cap ends the loop for times
    // so large that the step no longer changes them.
    for (float t = seconds; t > 0.0f && frames < 100000; t -= kDisallowStep) frames++;
    return frames;
}

int Selection_IsUnselectable(const Footballer *f)
{
    if (!f) return 0;
    if (EntryOf(f)) return 1;
    // An animation with any one of these properties rules the man out while it plays, without an
    // entry in the list.
    const int anim = Footballer_GetActionAnimId(f);
    for (int property : {51, 52, 46, 47, 21})
        if (AnimFlags_Test(nullptr, anim, property)) return 1;
    return 0;
}

// On the ball the question is who can receive, so the selected man is left out. Off the ball it is
// who can be taken over: he stays in and may keep his place, while slot 0 and men held by the
// side's other pads drop out.
int Selection_IsEligible(int record, int man)
{
    if (!Used(record)) return 0;
    const Record &r = s.records[record];
    const Footballer *f = ManOf(r.side, man);
    if (!f || !MatchEntities_IsManActive(r.side, man) || Condition_IsSentOff(r.side, man) || Selection_IsUnselectable(f))
        return 0;
    const bool offBall = (r.flags & SELECTION_OFF_BALL) != 0;
    if (offBall && man == 0) return 0;
    if (!offBall && man == r.selected) return 0;
    if (offBall)
        for (int k = 0; k < SELECTION_RECORDS; k++)
            if (k != record && Used(k) && s.records[k].side == r.side && s.records[k].selected == man) return 0;
    return 1;
}

int Selection_GetFutureIndex(int side) { return side == 0 || side == 1 ? s.futureIndex[side] : 0; }

int Selection_OppositionFutureIndex(float ballDistance)
{
    const int frames = g_tweak.oppositionHomeFutureFrames;
    if (ballDistance < 0.0f) return frames;
    // A radius of 0 (or less) would divide by zero.
    if (g_tweak.autoHomeRadius <= 0.0f) return 1;
    const float radius = g_tweak.autoHomeRadius;
    const float d = ballDistance < radius ? ballDistance : radius;
    // With a radius of 10 and 31 frames, a man 5 away gives 1 + 15 = 16. The result runs from 1 at
    // the ball to the full count at the radius and beyond.
    return 1 + (int)(d / radius * (float)(frames - 1));
}

namespace {

constexpr uint32_t kFanColours[SELECTION_RECORDS] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFF00u};

uint32_t ArrowColour(int port)
{
    // One row per port, stored as red, green, blue, alpha but packed with alpha on top: 255, 128,
    // 0, 255 becomes 0xFFFF8000. A port outside 0..3 uses the first row.
    const int c[4][4] = {
        {g_tweak.arrow1R, g_tweak.arrow1G, g_tweak.arrow1B, g_tweak.arrow1A},
        {g_tweak.arrow2R, g_tweak.arrow2G, g_tweak.arrow2B, g_tweak.arrow2A},
        {g_tweak.arrow3R, g_tweak.arrow3G, g_tweak.arrow3B, g_tweak.arrow3A},
        {g_tweak.arrow4R, g_tweak.arrow4G, g_tweak.arrow4B, g_tweak.arrow4A},
    };
    if (port < 0 || port > 3) port = 0;
    const int *k = c[port];
    return (uint32_t)(k[3] & 255) << 24 | (uint32_t)(k[0] & 255) << 16 | (uint32_t)(k[1] & 255) << 8 |
           (uint32_t)(k[2] & 255);
}

// The penalty arrow shows for the on-count frames, then hides for the
// off-count frames.
bool BlinkShown()
{
    const int length = s.blinkPhase == 0 ? s.blinkOn : s.blinkOff;
    // Every call moves the blink on, and the call that completes a phase already answers for the
    // next. From a fresh start with 3 on and 2 off the answers are shown, shown, hidden, hidden,
    // then shown three times.
    if (++s.blinkCount >= length) {
        s.blinkCount = 0;
        s.blinkPhase ^= 1;
    }
    return s.blinkPhase == 0;
}

bool ArrowStateAllows()
{
    const int state = SetPieceState_GetMatchState();
    if (state == MATCHSTATE_RESTART_PENDING) return true;
    return state == MATCHSTATE_IN_PLAY && Ball_IsOnPitch() && ReplayActive() != 1;
}

// Copies the man's position, so the arrow stays where he stood when it was stored. Each side has
// one place, so a second pad on the side replaces the first one's arrow.
void StoreArrow(int side, const Record &r, const Footballer *m, float angle, float length)
{
    const Vector4 *p = Footballer_GetLocation(m);
    s.stored[side] = StoredArrow{1, p->x, p->z, angle, length, r.port, ArrowColour(r.port)};
}

void RenderDebug()
{
    DebugColour colour;
    for (int i = 0; i < SELECTION_RECORDS; i++) {
        if (!Used(i)) continue;
        const Record &r = s.records[i];
        const Vector4 origin = {r.originX, 0.0f, r.originZ, 1.0f};
        const DebugAnchor anchor = {DEBUGANCHOR_POINT, {}, &origin};
        DebugDraw_SetSolidColour(&colour, kFanColours[i]);
        if (g_tweak.renderFans)
            for (const SelectionFan &fan : r.fans) {
                const DebugArc arc = {r.fanDirection - fan.width * 0.5f, fan.width, fan.distance, colour};
                DebugDraw_GroundArc(&anchor, &arc);
                DebugDraw_SectorEdges(&anchor, &arc);
            }
        if ((r.side == 0 && g_tweak.renderMiniMarkerTeam1) || (r.side == 1 && g_tweak.renderMiniMarkerTeam2)) {
            const DebugCross cross = {r.originX, 0.0f, r.originZ, 0.5f, colour, 0};
            DebugDraw_GroundCross(&cross);
        }
        if (g_tweak.showHomingBallFuture) {
            // last is -1 for an empty path, and the pointer test below then skips the cross.
            const int last = BallPath_GetLength() - 1;
            int e = Selection_GetFutureIndex(r.side);
            e = e < 0 ? 0 : e > last ? last : e;
            if (const BallPathPoint *point = last >= 0 ? BallPath_GetPoint(e) : nullptr) {
                DebugDraw_SetSolidColour(&colour, 0xFFFFFFFFu);
                const DebugCross cross = {point->position.x, 0.0f, point->position.z, 0.5f, colour, 0};
                DebugDraw_GroundCross(&cross);
            }
        }
    }
    if (g_tweak.showDisallowedPlayers) {
        DebugDraw_SetSolidColour(&colour, 0xFFFF00FFu);
        for (const DisallowEntry &e : s.disallow) {
            if (!e.man) continue;
            const Vector4 *p = Footballer_GetLocation(e.man);
            const DebugCross cross = {p->x, 0.0f, p->z, 0.75f, colour, 0};
            DebugDraw_GroundCross(&cross);
        }
    }
}

void RenderSprintBars()
{
    if (CutscenePlaying() || PresentationStepRunning()) return;
    CameraRecord *camera = Camera_GetCurrent();
    if (!camera || !Blitter2D_IsInitialised()) return;
    for (int i = 0; i < SELECTION_RECORDS; i++) {
        if (!Used(i) || !(s.records[i].flags & SELECTION_SPRINT)) continue;
        const Record &r = s.records[i];
        const Footballer *m = ManOf(r.side, r.selected);
        if (!m) continue;
        const float energy = Condition_GetSprintEnergy(r.side, r.selected);
        if (energy < 0.1f) continue;
        const Vector4 *p = Footballer_GetLocation(m);
        const Man *model = Footballer_GetMan(m);
        const float height = model ? Man_GetHeight(model) : 1.8f;
        const Vector4 above = {p->x, p->y + height + 0.8f, p->z, 1.0f};
        Vector4 screen;
        Camera_ProjectToScreen(camera, &screen, &above);
        // Behind the camera.
        if (screen.z <= 0.0f) continue;
        const float x = screen.x, y = screen.y;
        // Green above 66, yellow above 33, red below. The fill is 18 wide at 100, inside a black
        // box of 20, so an energy of 50 draws 9 in yellow.
        const uint32_t colour = energy > 66.0f ? 0xFF00FF00u : energy > 33.0f ? 0xFFFFFF00u : 0xFFFF0000u;
        Blitter2DRect rects[2] = {
            {{0xFF000000u, 0xFF000000u, 0xFF000000u, 0xFF000000u}, x - 10.0f, x + 10.0f, y, y + 4.0f, 0.0f},
            {{colour, colour, colour, colour}, x - 9.0f, x - 9.0f + 18.0f * energy / 100.0f, y + 1.0f, y + 3.0f, 0.0f},
        };
        Blitter2D_DrawRects(rects, 2);
    }
}

} // namespace

void Selection_DrawArrow(int record, int pass)
{
    if (!Used(record) || !ArrowStateAllows()) return;
    const Record &r = s.records[record];
    const Footballer *m = ManOf(r.side, r.selected);
    if (!m) return;
    const bool setPiece = SetPieceState_IsInProgress() != 0;
    // In the first pass a centred stick draws nothing outside a set piece; the second pass draws
    // the arrow anyway.
    if (pass == 0 && !(r.flags & SELECTION_STICK) && !setPiece) return;
    const StoredArrow &stored = s.stored[r.side];
    // The set-piece aim comes first, then a pushed stick, then the side's stored arrow, and last
    // the angle the stick had before it was released.
    const float angle = setPiece                     ? SetPieceState_GetAimAngle()
                        : (r.flags & SELECTION_STICK) ? r.stickAngle
                        : stored.valid                ? stored.angle
                                                      : r.stickAngle;
    const float length = Footballer_HasBall(m) ? PowerBar_GetPower(r.side) : 0.0f;
    ActionMarker_DrawArrow(Footballer_GetLocation(m), angle, length, r.port, ArrowColour(r.port));
}

void Selection_RenderArrows(int pass)
{
    const bool setPiece = SetPieceState_IsInProgress() != 0;
    const bool penalty = setPiece && SetPieceState_GetRestartType() == RESTART_PENALTY;
    // The blink is stepped only during a penalty, so it rests in its current phase at other times.
    const bool shown = penalty ? BlinkShown() : true;
    for (int i = 0; i < SELECTION_RECORDS; i++) {
        if (!Used(i)) continue;
        const Record &r = s.records[i];
        // A set piece overrides the port's arrow setting: the side in possession gets its arrows
        // even with setting 2, which otherwise hides them.
        if (setPiece) {
            if (r.side != Possession_GetTeam() || !shown) continue;
            Selection_DrawArrow(i, pass);
            continue;
        }
        const int setting = GameSettings_GetPortArrows(r.port);
        if (setting == 2) continue;
        // Setting 1 also stores the aimed arrow, so that it can still be drawn after the side
        // loses possession; the remaining values just draw it.
        if (setting != 1) {
            Selection_DrawArrow(i, pass);
            continue;
        }
        const Footballer *m = ManOf(r.side, r.selected);
        if (Possession_GetTeam() == r.side) {
            Selection_DrawArrow(i, pass);
            if (m && (r.flags & SELECTION_STICK)) StoreArrow(r.side, r, m, r.stickAngle, 0.0f);
            continue;
        }
        // Kept only while the kick it aimed is still in the air or being steered.
        const BallState *ball = MatchEntities_GetBall();
        const float height = ball ? ball->position.y : 0.0f;
        if (!Aftertouch_IsActive() && height < g_tweak.keepArrowBallHeight) s.stored[r.side].valid = 0;
        else if (m && (r.flags & SELECTION_STICK)) StoreArrow(r.side, r, m, r.stickAngle, 0.0f);
    }
}

void Selection_RenderStoredArrows()
{
    if (SetPieceState_GetMatchState() != MATCHSTATE_IN_PLAY || ReplayActive() == 1) return;
    for (const StoredArrow &a : s.stored) {
        if (!a.valid) continue;
        const Vector4 p = {a.x, 0.0f, a.z, 1.0f};
        ActionMarker_DrawArrow(&p, a.angle, a.length, a.port, a.colour);
    }
}

void Selection_DrawComputerHolderMarker()
{
    if (!Possession_HasTeamPossession()) return;
    Footballer *holder = Possession_FindHolder();
    if (!holder || ActiveMan_GetControlMode(Footballer_GetTeam(holder), Footballer_GetSlot(holder)) != CONTROL_CPU_SLOT)
        return;
    CameraRecord *camera = Camera_GetCurrent();
    if (!camera) return;
    const Vector4 *p = Footballer_GetLocation(holder);
    const Vector4 above = {p->x, p->y + 3.5f, p->z, 1.0f};
    Vector4 screen;
    Camera_ProjectToScreen(camera, &screen, &above);
    // A point behind the camera projects mirrored, so x is flipped back to put the label on the
    // correct side.
    const float x = screen.z < 0.0f ? -screen.x : screen.x;
    if (s_hooks.drawManNameLabel)
        s_hooks.drawManNameLabel(Footballer_GetTeam(holder), Footballer_GetSlot(holder), x, screen.y);
}

void Selection_RenderMarkers()
{
    Selection_Render(0);
    Selection_RenderStoredArrows();
    Selection_DrawComputerHolderMarker();
    ActionMarker_DrawAutoHome(0);
    ActionMarker_DrawAutoHome(1);
}

// The sprint bars, debug shapes and loft zones belong to the first pass; the second draws arrows
// only.
void Selection_Render(int pass)
{
    if (pass != 0 && pass != 1) return;
    // A highlight replay shows no markers in the first pass.
    if (pass == 0 && ReplayActive() == 1) return;
    if (pass == 0) RenderSprintBars();
    Selection_RenderArrows(pass);
    if (pass == 0) {
        RenderDebug();
        if (g_tweak.displayAutoLoftSectors) AutoLoft_DrawZones();
    }
}

uint32_t Selection_GetPortColour(int port) { return ArrowColour(port); }
