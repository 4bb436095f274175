/*
 * Plans the keeper's dive at a penalty so that dive and ball meet at one contact point.
 * PenaltyDive_SetUp derives that point from the dive animation and the expected crossing, and
 * requests a kick with it. Once the ball path is available, PenaltyDive_PrepareTiming fits the
 * animation's length to the ball's arrival, and PenaltyDive_BuildChain turns the result into an
 * action chain. All steps share one static record, so they must run in that order, and
 * PenaltyDive_Release must free it before the next set-up.
 */
#include "game/rules/PenaltyDive.h"

#include "game/actions/ActionAnimData.h"
#include "game/actions/ActionChain.h"
#include "game/characters/AnimBank.h"
#include "game/characters/AnimInfo.h"
#include "game/characters/Man.h"
#include "game/keeper/GKAction.h"
#include "game/match/BallPath.h"
#include "game/match/Footballer.h"
#include "game/match/FrameTiming.h"
#include "game/match/MatchEntities.h"
#include "game/rules/KickAim.h"
#include "game/rules/SetPieceExec.h"

#include <cmath>

namespace {

struct {
    Vector4 contact;
    Vector4 kickOrigin;
    int32_t kickSign;
    int32_t zoneInput;  // never set to anything but 0
    int32_t secondFlag; // likewise
    int32_t kickRequested;
    PenaltyDiveSetUp setUp;
    // While 1, a further set-up is ignored.
    int32_t held;
    // Side of the shot, from its zone; together with the animation's own side it decides
    // mirroring.
    int32_t farSide;
    // 1 for a save animation. Timing and chain building branch on it, so the contact must be
    // computed first.
    int32_t keyed;
    int32_t mirrored;
    float keeperHeight;
    // Length the dive is given, against totalFrames, the length it has by itself.
    int32_t frameCount;
    int32_t startDelay;
    int32_t totalFrames;
    float ballSpeed;
    // Contact relative to the keeper, in the frame of a team attacking +x.
    Vector4 localContact;
    // Where the animation itself makes contact, with z already flipped when mirrored.
    Vector4 contactOffset;
    // The plane x at which the ball's arrival is timed.
    float contactX;
} s;

// Zones 3-5 lie on the far side.
constexpr int kFarZoneFirst = 3, kFarZoneLast = 5;
constexpr int kKeeperSlot = 0;

float KeeperHeight(int team)
{
    const Footballer *keeper = MatchEntities_GetMan(team, kKeeperSlot);
    const Man *man = keeper ? Footballer_GetMan(keeper) : nullptr;
    // Without a man to measure, the default height keeps the scaling usable.
    return man ? Man_GetHeight(man) : PENALTYDIVE_MEASURED_HEIGHT;
}

} // namespace

void PenaltyDive_Init()
{
    s = {};
    s.held = 0;
    s.kickRequested = 0;
    s.zoneInput = 0;
}

void PenaltyDive_DeInit() {}

void PenaltyDive_ComputeContact(int keeperTeam, int animId, float height, int farSide, const Vector4 *crossing,
                                Vector4 *outContact)
{
    Vector4 offset{};
    s.keyed = GKAction_IsSaveAnim(animId);
    if (s.keyed) {
        GKAction_GetScaledSaveAnimInfo(animId, height, &offset, nullptr);
    } else {
        AnimInfoCopy copy{};
        if (AnimBank_CopyInfo(&copy, animId)) AnimInfo_GetContactOffset(&offset, &copy, height);
    }
    // Mirrors when the animation's side differs from the shot's. On the far side an offset z of
    // 1.2 is kept, while -1.2 is mirrored and becomes 1.2 below.
    s.mirrored = (farSide != 0) != (offset.z > 0.0f) ? 1 : 0;
    // The contact is worked out in the frame of a team attacking +x.
    const bool minusX = MatchEntities_GetAttackSign(keeperTeam) == -1;
    // Attacking -x is a half turn: x and z change sign, height does not. The same signs turn the
    // result back, so a keeper at x 50 with a local x of 1 has his contact at 49.
    const Vector4 sign = minusX ? Vector4{-1, 1, -1, 1} : Vector4{1, 1, 1, 1};
    const Footballer *keeper = MatchEntities_GetMan(keeperTeam, kKeeperSlot);
    const Vector4 at = keeper ? *Footballer_GetPosition(keeper) : Vector4{0, 0, 0, 1};
    // With no crossing given, the keeper's own position stands in, which makes the local y and z
    // 0.
    const Vector4 c = crossing ? *crossing : at;
    Vector4 local{(c.x - at.x) * sign.x, (c.y - at.y) * sign.y, (c.z - at.z) * sign.z, 1.0f};
    // The crossing's x is discarded; only its height and sideways position guide the dive.
    local.x = PENALTYDIVE_REACH_FORWARD + offset.x;
    // An animation without a window keeps its own contact height instead of following the ball.
    if (!AnimBank_HasWindow(AnimBank_GetSlot(animId))) local.y = offset.y;
    // Comes before both results are stored, so the kick and the dive use the same reachable point.
    ActionAnimData_ClampToReach(animId, ACTIONANIMDATA_AXIS_Y | ACTIONANIMDATA_AXIS_Z, &local);
    s.localContact = local;
    const Vector4 contact{at.x + local.x * sign.x, at.y + local.y * sign.y, at.z + local.z * sign.z, 1.0f};
    s.contact = contact;
    s.contactOffset = offset;
    if (s.mirrored) s.contactOffset.z = -offset.z;
    if (outContact) *outContact = contact;
}

void PenaltyDive_SetUp(const PenaltyDiveSetUp *setUp)
{
    if (!setUp || s.held) return;
    s.setUp = *setUp;
    s.farSide = setUp->shotZone >= kFarZoneFirst && setUp->shotZone <= kFarZoneLast ? 1 : 0;
    const int keeperTeam = setUp->kickingTeam == 0 ? 1 : 0;
    s.keeperHeight = KeeperHeight(keeperTeam);
    // Needs the side and height stored just above, and must precede the kick request, which uses
    // the contact.
    PenaltyDive_ComputeContact(keeperTeam, setUp->diveAnim, s.keeperHeight, s.farSide, &setUp->crossing, &s.contact);
    s.kickOrigin = setUp->ballSpot;
    s.kickOrigin.w = 1.0f;
    s.kickSign = setUp->attackSign;
    if (!s.kickRequested) {
        s.contactX = s.contact.x;
        SetPieceExec_SetStartPower(PENALTYDIVE_KICK_START_POWER);
        SetPieceExec_RequestFixedLoft(PENALTYDIVE_KICK_BUILDER, &s.kickOrigin, &s.contact, PENALTYDIVE_KICK_BEND,
                                      PENALTYDIVE_KICK_LOFT, PENALTYDIVE_KICK_REDUCTION);
        s.kickRequested = 1;
        s.zoneInput = 0;
    }
    s.held = 1;
    s.secondFlag = 0;
}

int PenaltyDive_FindCrossing(float x, Vector4 *outPoint, int32_t *outTime, float *outSpeed)
{
    // Without a crossing the time stays one frame and the speed 0, while outPoint is left
    // untouched.
    const int32_t ms = FrameTiming_GetMsPerFrame();
    if (outTime) *outTime = ms;
    if (outSpeed) *outSpeed = 0.0f;
    const BallPathPoint *path = BallPath_GetPoints();
    if (!path) return 0;
    // The path's first point decides from which side the plane is approached, so both directions
    // share one test.
    const float d = path[0].position.x < x ? 1.0f : -1.0f;
    for (int i = 1; i < BALLPATH_POINTS; i++) {
        const BallPathPoint &prev = path[i - 1], &cur = path[i];
        // Stops at the first point strictly past the plane; a point exactly on it does not count
        // yet.
        if (!(d * x < d * cur.position.x)) continue;
        // For a plane at 50 between points at 49 and 52, a is 1, b is 2 and f is one third. If the
        // earlier point has index 10 and a frame is 20 ms, the time is 200 + 6 = 206 ms, the
        // fraction being cut off.
        const float a = fabsf(prev.position.x - x), b = fabsf(cur.position.x - x);
        const float f = a + b > 0.0f ? a / (a + b) : 0.0f;
        if (outPoint) {
            const Vector4 &p = prev.position, &q = cur.position;
            *outPoint = {p.x * (1.0f - f) + q.x * f, p.y * (1.0f - f) + q.y * f, p.z * (1.0f - f) + q.z * f, 1.0f};
        }
        if (outSpeed) *outSpeed = cur.velocity.w * f + prev.velocity.w * (1.0f - f);
        // Point 0 counts one frame, like point 1.
        const int32_t prevTime = (i - 1 == 0 ? 1 : i - 1) * ms;
        if (outTime) *outTime = prevTime + (int32_t)((float)ms * f);
        return 1;
    }
    return 0;
}

int PenaltyDive_PredictGoalCrossing(int attackSign, const KickParams *kick, const Vector4 *ball, Vector4 *outPoint)
{
    if (!kick || !ball) return 0;
    // Must come first, since the crossing search takes no kick and reads the ball path.
    KickAim_PredictKick(kick, ball);
    const float x = attackSign == 1 ? PENALTYDIVE_GOAL_LINE_X : -PENALTYDIVE_GOAL_LINE_X;
    return PenaltyDive_FindCrossing(x, outPoint, nullptr, nullptr);
}

void PenaltyDive_PrepareTiming()
{
    int32_t t = 0;
    PenaltyDive_FindCrossing(s.contactX, nullptr, &t, &s.ballSpeed);
    const int anim = s.setUp.diveAnim;
    int contactFrames = 0;
    if (s.keyed) {
        int frames = 0;
        GKAction_GetScaledSaveAnimInfo(anim, s.keeperHeight, nullptr, &frames);
        // One figure serves as contact and total here, so it cancels out below and the length
        // follows the arrival time alone, apart from rounding.
        contactFrames = s.totalFrames = frames;
    } else {
        AnimInfoCopy copy{};
        AnimBank_CopyInfo(&copy, anim);
        contactFrames = (int)AnimInfo_GetContactFrame(&copy);
        s.totalFrames = copy.info.frameCount;
    }
    // A dive without a contact has nothing to time: it keeps its length.
    const float scale = (float)FrameTiming_GetMsPerFrame() * FrameTiming_GetFramesPerMs() * (float)contactFrames;
    if (contactFrames > 0 && scale > 0.0f)
        s.frameCount = (int32_t)((float)t / scale * (float)s.totalFrames);
    else
        s.frameCount = s.totalFrames;
    s.startDelay = 0;
}

// The pending kick record is only used with the second flag, which nothing
// sets.
void PenaltyDive_StartPending() {}

int PenaltyDive_BuildChain(int32_t elapsedMs, ActionChain *chain)
{
    // Returns 0 with the chain untouched until the delay has passed; a delay of 0 still needs an
    // elapsed time above 0. From then on it returns 1, even if the animation could not be added
    // and the chain is left cleared.
    if (!chain || !(s.startDelay < elapsedMs)) return 0;
    ActionChain_Clear(chain);
    const int anim = s.setUp.diveAnim;
    if (!ActionChain_AddAnimRaw(chain, anim, s.mirrored, PENALTYDIVE_REQUEST_DIVE)) return 1;
    ActionChainEntry *e = ActionChain_GetEntry(chain, chain->count - 1);
    if (!e) return 1;
    const Vector4 &l = s.localContact, &o = s.contactOffset;
    // What the body must travel besides the animation's own reach: a contact at z 2.5 with an
    // offset of 1.8 leaves 0.7.
    Vector4 v{l.x - o.x, l.y - o.y, l.z - o.z, 0.0f};
    const int slot = AnimBank_GetSlot(anim);
    if (s.keyed) {
        AnimInfo_AddDisplacement(&e->anim, &v);
        AnimInfo_RaiseContactAt(&e->anim, v.y, (float)s.totalFrames, slot);
    } else {
        AnimInfo_AlignContact(&e->anim, &s.localContact, s.keeperHeight);
        AnimInfo_RaiseContact(&e->anim, v.y, slot);
    }
    // The test also keeps a negative count from becoming a huge unsigned one.
    if (s.frameCount > 0) AnimInfo_SetFrameCount(&e->anim, (uint32_t)s.frameCount);
    return 1;
}

void PenaltyDive_GetContact(Vector4 *outContact, float *outSpeed)
{
    if (outContact) *outContact = s.contact;
    if (outSpeed) *outSpeed = s.ballSpeed;
}

void PenaltyDive_GetZoneInput(int32_t *outInput, int32_t *outStays)
{
    if (outInput) *outInput = s.zoneInput;
    if (outStays) *outStays = s.secondFlag;
}

void PenaltyDive_Release()
{
    // A release with nothing held returns before SetPieceExec_Reset. After a real one the contact
    // and ball speed stay readable.
    if (!s.held) return;
    s.held = 0;
    if (s.kickRequested) {
        s.kickRequested = 0;
        s.zoneInput = 0;
        SetPieceExec_Reset();
    }
}

void PenaltyDive_Update() {}

// The values are passed by position, so their order must match the fields of PenaltyDiveView.
void PenaltyDive_GetView(PenaltyDiveView *out)
{
    if (!out) return;
    *out = PenaltyDiveView{s.held,         s.kickRequested, s.farSide,    s.keyed,      s.mirrored,
                           s.keeperHeight, s.frameCount,    s.startDelay, s.totalFrames, s.ballSpeed,
                           s.contactX,     s.contact,       s.kickOrigin, s.localContact, s.contactOffset,
                           s.setUp};
}
