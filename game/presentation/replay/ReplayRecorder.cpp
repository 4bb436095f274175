/*
 * Turns the running match into replay frames and turns replay frames back into the match. On
 * recording, men, ball, nets, crowd, score, clock and possession are gathered into one static
 * capture that is handed out by pointer. On playback, two stored frames are interpolated,
 * animation changes are then given a second animation to blend with, and the result is applied to
 * the men, ball, nets and crowd. Applying also keeps a copy of the score, clock and ball values,
 * which the getters at the end read instead of the match.
 */
#include "game/presentation/replay/ReplayRecorder.h"

#include "game/characters/AnimBank.h"
#include "game/characters/AnimPlayer.h"
#include "game/characters/Man.h"
#include "game/characters/ManAnim.h"
#include "game/characters/ManReplay.h"
#include "game/match/Ball.h"
#include "game/match/Footballer.h"
#include "game/match/MatchClock.h"
#include "game/match/MatchEntities.h"
#include "game/match/Possession.h"
#include "game/match/TeamStats.h"
#include "game/presentation/replay/ReplayStore.h"
#include "game/world/environment/Crowd.h"
#include "game/world/environment/GoalNets.h"

#include <cmath>
#include <cstring>

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kBlendScale = 64.0f;
constexpr float kNibbleScale = 32.0f;
constexpr float kStill = 0.0001f; // below this the ball's heading is taken as 0

// RecordOf passes these flag bits on without translating them, so the two sets of values have to
// agree.
static_assert((int)REPLAYPART_MIRRORED == (int)MANREPLAY_MIRRORED, "the mirrored bit is the Man's");
static_assert((int)REPLAYPART_HOLDS_BALL == (int)MANREPLAY_BALL, "the holds-ball bit places the ball from the animation");
static_assert(CROWD_TRACK_WORDS == REPLAY_CROWD_WORDS, "crowd tracks are 28 bytes");
// The nets' state is copied to and from a byte array by its own size, so a different size would
// overrun the array or leave part of it stale.
static_assert(sizeof(GoalNetsReplayState) == REPLAY_NETS_BYTES, "the nets' state is 48 bytes");

// Holds both halves: the capture with its pending tag, sequence flag and marker for recording, and
// the values of the last applied frame for playback.
struct Recorder {
    ReplayCapture capture;
    int32_t tag, sequenceStart, marker;
    // Display values of the last applied frame.
    int goals[2], aggregate[2], minutes, seconds;
    Vector4 ballPosition;
    Matrix ballMatrix, ballMatrixB;
};
Recorder r;

Matrix Identity()
{
    Matrix m;
    std::memset(&m, 0, sizeof m);
    m.m[0] = m.m[5] = m.m[10] = m.m[15] = 1.0f;
    return m;
}

// Reads four bits as a signed number from -8 to 7 by moving them to the top of a byte and shifting
// back with the sign: 0xF becomes 0xF0, which is -16, and then -1.
int NibbleOf(uint16_t flags, int which) { return (int)(int8_t)(uint8_t)(((flags >> (4 * which)) & 0xF) << 4) >> 4; }
uint16_t WithNibble(uint16_t flags, int which, int v)
{
    // Only the low four bits of v survive, so a value outside -8 to 7 would wrap; callers clamp
    // first. The other flag bits are left as they are.
    const uint16_t mask = (uint16_t)(0xF << (4 * which));
    return (uint16_t)((flags & ~mask) | (((unsigned)v & 0xF) << (4 * which)));
}
int8_t ClampByte(float v)
{
    // The limits are tested before the cast, because converting a float that does not fit the
    // integer is undefined. Fractions are cut toward zero: 3.9 gives 3 and -3.9 gives -3.
    if (v >= 127.0f) return 127;
    if (v <= -128.0f) return -128;
    return (int8_t)(int32_t)v;
}
float Lerp(float a, float b, float f) { return a + (b - a) * f; }
// Wrapping the difference makes the turn take the short way round. From 3.0 to -3.0 the raw
// difference of -6.0 becomes 0.283, so a quarter of the way is 3.07 rather than 1.5.
float LerpAngle(float a, float b, float f) { return Replay_WrapAngle(a + Replay_WrapAngle(b - a) * f); }

Man *ManOf(int team, int slot)
{
    Footballer *f = MatchEntities_GetMan(team, slot);
    return f ? Footballer_GetMan(f) : nullptr;
}

// A rotation of `angle` about the unit axis (x, y, z), row-vector form.
Matrix AxisRotation(float x, float y, float z, float angle)
{
    const float c = std::cos(angle), s = std::sin(angle), t = 1.0f - c;
    Matrix m = Identity();
    m.m[0] = t * x * x + c;
    m.m[1] = t * x * y + s * z;
    m.m[2] = t * x * z - s * y;
    m.m[4] = t * x * y - s * z;
    m.m[5] = t * y * y + c;
    m.m[6] = t * y * z + s * x;
    m.m[8] = t * x * z + s * y;
    m.m[9] = t * y * z - s * x;
    m.m[10] = t * z * z + c;
    return m;
}

// Multiplies the upper 3x3 parts only; with row vectors a acts first, then b.
Matrix Rotate3(const Matrix &a, const Matrix &b)
{
    Matrix out = Identity();
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++) {
            float v = 0.0f;
            for (int k = 0; k < 3; k++) v += a.m[i * 4 + k] * b.m[k * 4 + j];
            out.m[i * 4 + j] = v;
        }
    return out;
}

// The ball turned from `from` by fraction f of the roll its velocity and
// topspin give over one frame (no turn at rest).
Matrix TurnBall(const Matrix &from, const Vector4 &velocity, float topspin, float f)
{
    const float heading = (std::fabs(velocity.x) < kStill && std::fabs(velocity.z) < kStill)
                              ? 0.0f
                              : std::atan2(velocity.z, velocity.x);
    const float speed = std::sqrt(velocity.x * velocity.x + velocity.y * velocity.y + velocity.z * velocity.z);
    // The length of this vector is the angle for one frame and its direction is the axis. The
    // horizontal part lies across the direction of travel: velocity (0.4, 0, 0) without topspin
    // gives axis (0, 0, -1) and angle 0.2.
    float x = std::sin(heading) * speed * 0.5f, y = -topspin, z = -std::cos(heading) * speed * 0.5f;
    const float angle = std::sqrt(x * x + y * y + z * z);
    Matrix out = from;
    // Too small a turn to have an axis; dividing by its length would blow up.
    if (angle < 1e-7f) return out;
    x /= angle;
    y /= angle;
    z /= angle;
    const Matrix turned = Rotate3(from, AxisRotation(x, y, z, angle * f));
    // Only the rotation is written back, so the remaining elements of the starting matrix are
    // preserved.
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++) out.m[i * 4 + j] = turned.m[i * 4 + j];
    return out;
}

// Position runs straight from p0 to p1, but orientation is rolled forward from m0 alone, so no end
// matrix is needed.
void BallBetween(ReplayCapture *out, const Vector4 &p0, const Matrix &m0, const Vector4 &p1, const Vector4 &v,
                 float topspin, float f)
{
    out->ballPosition = {Lerp(p0.x, p1.x, f), Lerp(p0.y, p1.y, f), Lerp(p0.z, p1.z, f), 1.0f};
    out->ballMatrix = TurnBall(m0, v, topspin, f);
}

ManReplayRecord RecordOf(const ReplayAnimPart &a)
{
    ManReplayRecord m;
    std::memset(&m, 0, sizeof m);
    m.animId = a.animId;
    // The blend nibbles and the active bit share this word in the recorded part and are masked out
    // of the Man's record.
    m.flags = (uint16_t)(a.flags & (MANREPLAY_MIRRORED | MANREPLAY_BALL));
    m.time = a.time;
    // Full weight, with the source time equal to its own, describes one animation by itself;
    // Replay_ApplyPlayer adds a source when there are two.
    m.blendWeight = 1.0f;
    m.blendSourceTime = a.time;
    m.displacementX = m.displacementZ = 1.0f;
    m.heightFactor = 0.0f;
    m.positionX = a.anchorX;
    m.positionZ = a.anchorZ;
    m.facing = a.facing;
    return m;
}

} // namespace

float Replay_WrapAngle(float a)
{
    // Only NaN differs from itself; it becomes 0 so that it cannot spread into the facings.
    if (!(a == a)) return 0.0f;
    // The remainder lies between -pi and pi: 4.0 becomes -2.28. Angles already in that range are
    // returned unchanged.
    if (a > kPi || a < -kPi) a = std::remainder(a, 2.0f * kPi);
    return a;
}

void Replay_InitRecorder()
{
    r.marker = -1;
    r.tag = REPLAYTAG_NONE;
    r.sequenceStart = 0;
    r.ballMatrix = r.ballMatrixB = Identity();
    r.ballPosition = {0, 0, 0, 1};
}

void Replay_SetFrameTag(int tag) { r.tag = tag; }
// Unlike the tag, this flag and the marker are not cleared by a capture and mark every later frame
// until set again.
void Replay_SetSequenceStart(int flag) { r.sequenceStart = flag; }
void Replay_SetMarker(int value) { r.marker = value; }
int Replay_GetFrameTag() { return r.tag; }
// Points into the capture itself. Replay_CaptureFrame does not write the contact, so what the
// caller puts here goes out with the next frame and stays until it is overwritten.
ReplayBallContact *Replay_GetContactRecord() { return &r.capture.contact; }
ReplayBallContact *Replay_GetBallContactRecord() { return &r.capture.contact; }
void Replay_ClearContactRecord() { std::memset(r.capture.contactBytes, 0, REPLAY_CONTACT_BYTES); }

void Replay_CapturePlayer(int team, int slot, ReplayAnimPart *out)
{
    if (!out) return;
    std::memset(out, 0, sizeof *out);
    // Set before the early return, so a slot without a Man is recorded as having no animation; 0
    // would pass for a real id.
    out->animId = -1;
    Man *man = ManOf(team, slot);
    if (!man) return;
    out->animId = (int16_t)ManAnim_GetAnimId(man);
    uint16_t flags = 0;
    if (ManAnim_IsMirrored(man)) flags |= REPLAYPART_MIRRORED;
    Footballer *f = MatchEntities_GetMan(team, slot);
    if (f && Footballer_HasBall(f)) flags |= REPLAYPART_HOLDS_BALL;
    // The Man plays one animation at a time: no blend values or partner.
    flags = WithNibble(WithNibble(flags, 0, 0), 1, 0);
    out->flags = flags;
    out->time = ManAnim_GetFrame(man);
    out->clock = Man_GetAnimTimeBase(man);
    Vector4 contact = {0, 0, 0, 0};
    ManAnim_GetContactOffset(&contact, ManAnim_GetCopy(man), Man_GetHeight(man));
    out->contactX = contact.x;
    out->contactZ = contact.z;
}

ReplayCapture *Replay_CaptureFrame()
{
    ReplayCapture &c = r.capture;
    for (int team = 0; team < REPLAY_TEAMS; team++)
        for (int slot = 0; slot < REPLAY_TEAM_MEN; slot++) {
            ReplayPlayerPart &p = c.players[team * REPLAY_TEAM_MEN + slot];
            std::memset(&p, 0, sizeof p);
            // This call zeroes the whole animation part, so the anchor, facing and active bit have
            // to be added after it.
            Replay_CapturePlayer(team, slot, &p.anim);
            if (Man *man = ManOf(team, slot)) {
                // The Man's place this frame anchors his pose on playback.
                p.anim.anchorX = man->position.x;
                p.anim.anchorZ = man->position.z;
                p.anim.facing = man->rotation[1];
            }
            if (MatchEntities_IsManActiveByRef(ManRef{team, slot})) p.anim.flags |= REPLAYPART_ACTIVE;
        }
    GoalNetsReplayState nets;
    GoalNets_GetReplayState(&nets);
    std::memcpy(c.nets, &nets, sizeof nets);
    // Without a ball these fields keep what the previous capture put there.
    if (const BallState *ball = MatchEntities_GetBall()) {
        c.ballPosition = ball->position;
        c.ballMatrix = ball->orientation;
        c.ballVelocity = ball->velocity;
        c.ballMatrixB = ball->contactMatrix;
        // The effective spins as the ball would work them out now, on a copy:
        // recording never changes the match.
        BallState copy = *ball;
        Ball_UpdateSideSpin(&copy);
        Ball_UpdateTopSpin(&copy);
        c.sidespin = Ball_GetEffectiveSideSpin(&copy);
        c.topspin = Ball_GetEffectiveTopSpin(&copy);
        c.goalMouth = ball->netWord;
    }
    c.ballReserved = 0;
    c.tag = r.tag;
    c.sequenceStart = r.sequenceStart;
    c.marker = r.marker;
    // A tag marks a single frame, so it is dropped once it has been copied.
    r.tag = REPLAYTAG_NONE;
    for (int team = 0; team < 2; team++) {
        c.goals[team] = (uint8_t)TeamStats_GetGoals(team);
        c.aggregate[team] = (uint8_t)TeamStats_GetAggregateGoals(team);
    }
    const int32_t seconds = MatchClock_GetSeconds();
    const int32_t minutes = MatchClock_ToMinutes(seconds);
    c.minutes = (uint8_t)minutes;
    c.seconds = (uint8_t)MatchClock_SecondsPart(seconds, minutes);
    for (int side = 0; side < 2; side++) Crowd_GetTrack(side, c.crowd[side]);
    const Footballer *holder = Possession_GetHolder();
    // Team and slot are 0 when nobody has the ball, which also names a real man, so holderPresent
    // has to be checked first.
    c.holderPresent = holder ? 1 : 0;
    c.holderTeam = holder ? Possession_GetTeam() : 0;
    c.holderSlot = holder ? Possession_GetHolderSlot() : 0;
    // The next capture overwrites this buffer, so the caller has to store the frame before then.
    return &c;
}

void Replay_ApplyPlayer(int team, int slot, const ReplayPlayerPart *part)
{
    Footballer *f = MatchEntities_GetMan(team, slot);
    if (!f || !part) return;
    Footballer_SetActionStarted(f, 1);
    Man *man = Footballer_GetMan(f);
    // A negative id means nothing was recorded for him, and his pose and place stay as they are.
    if (!man || part->anim.animId < 0) return;
    ManReplayRecord record = RecordOf(part->anim);
    // Declared outside the block below because record points to it until the pose has been set.
    ManReplayRecord source;
    if (part->hasSecond && part->secondWeight > 0.0f && part->second.animId >= 0) {
        // Across an animation change: the later animation, blended from the earlier.
        source = record;
        // A second weight of 0.25 leaves the earlier animation 0.75 as the blend source.
        source.blendWeight = 1.0f - part->secondWeight;
        record = RecordOf(part->second);
        record.blendSource = &source;
    }
    Man_SetPoseFromRecord(man, &record);
    // Placed where he was recorded, facing as recorded.
    man->position = {part->anim.anchorX, 0.0f, part->anim.anchorZ, 1.0f};
    man->rotation[1] = part->anim.facing;
    // Turns the first pose matrix back by its own heading, leaving the facing to rotation[1]. It
    // works on the pose just set, so it has to come after that call.
    AnimPlayer_RotateMatrix(&man->pose[0], -AnimPlayer_MatrixHeading(man->pose[0]));
}

void Replay_ApplyFrame(const ReplayCapture *c)
{
    if (!c) return;
    r.ballPosition = c->ballPosition;
    r.ballMatrix = c->ballMatrix;
    r.ballMatrixB = c->ballMatrixB;
    BallState *ball = MatchEntities_GetBall();
    if (ball) ball->netWord = c->goalMouth;
    GoalNetsReplayState nets;
    std::memcpy(&nets, c->nets, sizeof nets);
    GoalNets_SetReplayState(&nets);
    for (int team = 0; team < REPLAY_TEAMS; team++)
        for (int slot = 0; slot < REPLAY_TEAM_MEN; slot++) {
            const ReplayPlayerPart &p = c->players[team * REPLAY_TEAM_MEN + slot];
            const int active = (p.anim.flags & REPLAYPART_ACTIVE) ? 1 : 0;
            MatchEntities_SetManActive(ManRef{team, slot}, active);
            if (active) Replay_ApplyPlayer(team, slot, &p);
            Footballer *f = MatchEntities_GetMan(team, slot);
            Man *man = f ? Footballer_GetMan(f) : nullptr;
            // Done for inactive men too, so that the footballer's position agrees with his Man's
            // after every frame.
            if (f && man) {
                const Vector4 at = {man->position.x, 0.0f, man->position.z, 1.0f};
                Footballer_SetPosition(f, &at);
            }
        }
    if (ball) {
        Vector4 at = r.ballPosition;
        const float radius = Ball_GetRadius();
        // Only the local copy is raised to rest on the ground; Replay_GetBallPosition still
        // answers the recorded height.
        if (at.y < radius) at.y = radius;
        Ball_Place(ball, &at);
        Ball_SetOrientation(ball, &r.ballMatrix);
    }
    for (int team = 0; team < 2; team++) {
        r.goals[team] = c->goals[team];
        r.aggregate[team] = c->aggregate[team];
    }
    r.minutes = c->minutes;
    r.seconds = c->seconds;
    for (int side = 0; side < 2; side++) Crowd_SetTrack(side, c->crowd[side]);
}

void Replay_InterpolateFrames(const ReplayCapture *a, const ReplayCapture *b, float f, ReplayCapture *out)
{
    if (!a || !b || !out) return;
    // Everything not blended below, such as score, clock, tag and possession, therefore comes from
    // the earlier frame. out must not be b, whose contents are still needed after this copy.
    if (out != a) std::memcpy((void *)out, a, sizeof *out);
    for (int i = 0; i < REPLAY_MEN; i++) {
        const ReplayAnimPart &e = a->players[i].anim, &d = b->players[i].anim;
        ReplayPlayerPart &o = out->players[i];
        o.hasSecond = 0;
        o.secondWeight = 0.0f;
        // A looped animation has the same id but a smaller time in the later frame, so it goes
        // through the other branch and is not run backwards.
        if (e.animId == d.animId && e.time < d.time) {
            // The same animation advancing.
            o.anim = e;
            o.anim.time = Lerp(e.time, d.time, f);
            o.anim.clock = Lerp(e.clock, d.clock, f);
            if (e.anchorX != d.anchorX || e.anchorZ != d.anchorZ) {
                o.anim.anchorX = Lerp(e.anchorX, d.anchorX, f);
                o.anim.anchorZ = Lerp(e.anchorZ, d.anchorZ, f);
            }
            o.anim.facing = LerpAngle(e.facing, d.facing, f);
        } else {
            // The animation changed: the earlier one runs to its end, the
            // later one from its start; t falls in one or the other.
            const float endE = e.animId >= 0 ? AnimBank_GetStartFrame(e.animId) + AnimBank_GetLength(e.animId) : e.time;
            const float startD = d.animId >= 0 ? AnimBank_GetStartFrame(d.animId) : d.time;
            // Suppose the earlier animation is at 18 of 20 and the later one, starting at 0, is at
            // 3: the parts are 2 and 3, the span 5. At f = 0.2, t is 1 and the earlier one shows
            // at 19; at f = 0.6, t is 3 and the later one shows at 1. A time already past the end
            // counts as 0 left.
            const float first = std::fmax(0.0f, endE - e.time), second = std::fmax(0.0f, d.time - startD);
            const float span = first + second;
            const float t = f * span;
            // With no span to share out, the change happens halfway. The chosen part is taken
            // whole, so anchor and facing change over with the animation.
            if (span > 0.0f ? t < first : f < 0.5f) {
                o.anim = e;
                o.anim.time = e.time + t;
            } else {
                o.anim = d;
                o.anim.time = span > 0.0f ? startD + (t - first) : d.time;
            }
        }
        o.anim.blend[0] = ClampByte(Lerp((float)e.blend[0], (float)d.blend[0], f));
        o.anim.blend[1] = ClampByte(Lerp((float)e.blend[1], (float)d.blend[1], f));
        for (int n = 0; n < 2; n++) {
            const float v = Lerp((float)NibbleOf(e.flags, n) / kNibbleScale, (float)NibbleOf(d.flags, n) / kNibbleScale, f);
            int q = (int)(v * kNibbleScale);
            // Only four bits are stored, and an 8 would read back as -8.
            q = q < -8 ? -8 : (q > 7 ? 7 : q);
            o.anim.flags = WithNibble(o.anim.flags, n, q);
        }
        (void)kBlendScale;
    }

    // The ball: split at a contact in the later frame.
    const ReplayBallContact &k = b->contact;
    // The contact has to lie strictly between the frames, which also keeps both divisors above
    // zero. With contact at 0.4, f = 0.2 is halfway to the contact point, and f = 0.7 is halfway
    // from there to the later position, rolling with the velocity and topspin after the contact.
    if (k.valid && k.t > 0.0f && k.t < 1.0f) {
        if (f < k.t) BallBetween(out, a->ballPosition, a->ballMatrix, k.point, a->ballVelocity, a->topspin, f / k.t);
        else BallBetween(out, k.point, k.matrix, b->ballPosition, k.velocity, k.topspin, (f - k.t) / (1.0f - k.t));
    } else {
        BallBetween(out, a->ballPosition, a->ballMatrix, b->ballPosition, a->ballVelocity, a->topspin, f);
    }

    // The nets: amplitudes and ages between, the smaller count, the rest later.
    GoalNetsReplayState na, nb, no;
    std::memcpy(&na, a->nets, sizeof na);
    std::memcpy(&nb, b->nets, sizeof nb);
    no = nb;
    for (int n = 0; n < 2; n++) {
        no.amplitude[n] = Lerp(na.amplitude[n], nb.amplitude[n], f);
        no.age[n] = Lerp(na.age[n], nb.age[n], f);
    }
    no.count = na.count < nb.count ? na.count : nb.count;
    std::memcpy(out->nets, &no, sizeof no);
}

namespace {

// How far ahead a new animation is looked for once it has begun running.
constexpr int kBlendLookAhead = 8;

// The later animation's time once it has begun: a frame may hold it still at
// its first frame (set, not yet advanced), which would weigh the blend from
// nothing. The following frames of the same sequence, up to eight, are
// searched for the first one where it has moved on; none found keeps the
// later frame's own time.
float BegunTime(int index, int man, const ReplayAnimPart &later)
{
    const float start = AnimBank_GetStartFrame(later.animId);
    // A negative index gives no place in the store to search from, and a time past the start needs
    // no search.
    if (index < 0 || later.time > start) return later.time;
    const int count = ReplayStore_GetFrameCount();
    const int team = man / REPLAY_TEAM_MEN, slot = man % REPLAY_TEAM_MEN;
    ReplayPlayerPart parts[REPLAY_MEN];
    for (int k = index + 1; k <= index + kBlendLookAhead && k < count; k++) {
        // Reset each round so that an entry the store does not fill ends the search instead of
        // repeating the previous frame's values.
        parts[man].anim.animId = -1;
        if (ReplayStore_UnpackPlayer(k, parts, team, slot)) break; // a new recording sequence
        const ReplayAnimPart &a = parts[man].anim;
        if (a.animId != later.animId) break; // gone before it ran
        if (a.time > start) return a.time;
    }
    return later.time;
}

} // namespace

void Replay_FixBlends(ReplayCapture *out, const ReplayCapture *later, int index)
{
    if (!out || !later) return;
    const float blendLength = ManAnim_GetMaxBlendTime();
    for (int i = 0; i < REPLAY_MEN; i++) {
        ReplayPlayerPart &o = out->players[i];
        const ReplayAnimPart &d = later->players[i].anim;
        // A man who is inactive or lacks an animation on either side keeps the cleared second part
        // from the interpolation.
        if (!(o.anim.flags & REPLAYPART_ACTIVE) || o.anim.animId < 0 || d.animId < 0) continue;
        // The same animation still moving towards the later time needs no blend.
        if (d.animId == o.anim.animId && d.time > o.anim.time) continue;
        o.hasSecond = 1;
        o.second = d;
        // The weight stays 0 when the id is the same but its time is not ahead; Replay_ApplyPlayer
        // then ignores the second part.
        float w = 0.0f;
        if (d.animId != o.anim.animId) {
            const float t = BegunTime(index, i, d);
            const float len = std::fmin(blendLength, t);
            // A later animation whose time is 0 gives no length to divide by and takes full
            // weight. The clamp keeps both this weight and the 1 minus it used for the source
            // within 0 to 1.
            w = len > 0.0f ? 1.0f - (t - o.anim.time) / len : 1.0f;
            w = w < 0.0f ? 0.0f : (w > 1.0f ? 1.0f : w);
        }
        o.secondWeight = w;
    }
}

// Answers from the last applied frame, not the running match; a team other than 0 or 1 gives 0.
int Replay_GetGoals(int team) { return team == 0 || team == 1 ? r.goals[team] : 0; }
int Replay_GetAggregateGoals(int team) { return team == 0 || team == 1 ? r.aggregate[team] : 0; }
int Replay_GetClockMinutes() { return r.minutes; }
int Replay_GetClockSeconds() { return r.seconds; }

// Changes only the recorder's copy, not the ball in the match, and the next applied frame replaces
// it.
void Replay_SetBallMatrix(const Matrix *m)
{
    if (m) r.ballMatrix = *m;
}
void Replay_GetBallMatrix(Matrix *out)
{
    if (out) *out = r.ballMatrix;
}
void Replay_SetBallPosition(const Vector4 *p)
{
    if (p) r.ballPosition = *p;
}
void Replay_GetBallPosition(Vector4 *out)
{
    if (out) *out = r.ballPosition;
}
// This second matrix is only kept for its getter: applying a frame orients the ball from the first
// one.
void Replay_SetBallMatrixB(const Matrix *m)
{
    if (m) r.ballMatrixB = *m;
}
void Replay_GetBallMatrixB(Matrix *out)
{
    if (out) *out = r.ballMatrixB;
}
