/*
 * Carries a keeper from the end of a save into what follows: holding or parrying the ball, getting
 * up, and staying in his area with it. Callers leave one-shot requests per team, and
 * GKRecover_Update looks at the keeper's current animation each time it runs, uses up the requests
 * that are due and builds a follow-up in the team's action chain. The chain is filled before
 * Action_Request242 is called, and GKRecover_TakeChain hands it to an action plan. Init clears
 * requests and chains and caches the attack directions that the area tests use.
 */
#include "game/keeper/GKRecover.h"

#include "game/actions/Action.h"
#include "game/actions/ActionChain.h"
#include "game/actions/AnimProp.h"
#include "game/characters/AnimInfo.h"
#include "game/characters/ManAnim.h"
#include "game/keeper/GKAction.h"
#include "game/keeper/GKCaption.h"
#include "game/match/ActionPlan.h"
#include "game/match/Ball.h"
#include "game/match/BallPath.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"
#include "game/match/Possession.h"

#include <cmath>

namespace {

// One team's pending requests together with the follow-up chain built from them. A request is
// cleared once it has been used, so it has to be set again for the next save.
struct TeamRequests {
    GKHoldCheck hold;
    GKCatchWindow catchWindow;
    GKContactCheck contact;
    // Rebuilt on each GKRecover_Update: zeroed first, then set again while a hold animation with a
    // recovery is playing.
    int32_t recovering;
    // 0 means not cached yet; AttackSign then asks the match entities directly.
    int32_t attackSign;
    ActionChain chain;
};

struct {
    TeamRequests teams[2];
    int32_t initialised;
} s;

bool ValidTeam(int team) { return team == 0 || team == 1; }

// Steps are stored in a byte, so out-of-range values stick at the ends instead of wrapping: -4
// becomes 0 and 300 becomes 255.
uint8_t Step(int v) { return (uint8_t)(v < 0 ? 0 : v > 255 ? 255 : v); }

int AnimOf(const Footballer *f)
{
    const Man *man = f ? Footballer_GetMan(f) : nullptr;
    return man ? ManAnim_GetAnimId(man) : -1;
}

bool Finishing(const Footballer *f)
{
    const Man *man = f ? Footballer_GetMan(f) : nullptr;
    return man && ManAnim_IsFinishing(man);
}

// Follow-ups and get-ups continue on the side the keeper plays his
// current animation.
int Mirrored(const Footballer *f)
{
    const Man *man = f ? Footballer_GetMan(f) : nullptr;
    const AnimInfoCopy *c = man ? ManAnim_GetCopy(man) : nullptr;
    return c && (c->runtimeFlags & ANIMINFO_MIRRORED) ? 1 : 0;
}

// Finds the keyed save row that has this animation in the given column, or -1. The column tells
// the phases apart: the save column leads to a hold or parry, the hold column to a recovery.
int RowOfColumn(int column, int anim)
{
    int row = -1, found = 0;
    GKAction_FindKeyedRowIn(column, anim, &row, &found);
    return found ? row : -1;
}

int AttackSign(int team)
{
    const int cached = s.teams[team].attackSign;
    return cached != 0 ? cached : MatchEntities_GetAttackSign(team);
}

float Clamp(float v, float lo, float hi) { return v < lo ? lo : v > hi ? hi : v; }

} // namespace

void GKRecover_ClearHoldCheck(int team)
{
    if (!ValidTeam(team)) return;
    s.teams[team].hold = GKHoldCheck{};
    // The mode left here does not forbid a hold: GKRecover_MayHold looks at the active flag first
    // and answers 1 when no request is pending.
    s.teams[team].hold.mode = GKRECOVER_MODE_NEVER;
}

void GKRecover_ClearCatchWindow(int team)
{
    if (ValidTeam(team)) s.teams[team].catchWindow = GKCatchWindow{};
}

void GKRecover_ClearContactCheck(int team)
{
    if (!ValidTeam(team)) return;
    s.teams[team].contact = GKContactCheck{};
    s.teams[team].contact.mode = GKRECOVER_MODE_NEVER;
}

void GKRecover_ClearAll(int team)
{
    GKRecover_ClearHoldCheck(team);
    GKRecover_ClearCatchWindow(team);
    GKRecover_ClearContactCheck(team);
}

void GKRecover_SetHoldCheck(int team, int mode, const Vector4 *target)
{
    if (!ValidTeam(team)) return;
    GKHoldCheck &h = s.teams[team].hold;
    h.active = 1;
    h.mode = mode;
    h.target = target ? *target : Vector4{};
}

void GKRecover_SetCatchWindow(int team, int start, int end, const Vector4 *target)
{
    if (!ValidTeam(team)) return;
    GKCatchWindow &c = s.teams[team].catchWindow;
    c.active = 1;
    c.target = target ? *target : Vector4{};
    c.startStep = Step(start);
    // Stores the steps between start and end, not the end itself. Start 12 and end 20 give index
    // 8, the path point looked up once the 12 steps have been counted; an end before the start
    // gives 0.
    c.pathIndex = Step(end - start);
    c.stepCounter = 0;
}

void GKRecover_SetContactCheck(int team, int mode, const Vector4 *target, int start, int end)
{
    if (!ValidTeam(team)) return;
    GKContactCheck &c = s.teams[team].contact;
    c.active = 1;
    c.mode = mode;
    c.target = target ? *target : Vector4{};
    c.startStep = Step(start);
    // Unlike the catch window, the end is stored as it comes, without taking the start off.
    c.span = Step(end);
    c.stepCounter = 0;
}

int GKRecover_GetRequestActive(int team, int request)
{
    if (!ValidTeam(team)) return 0;
    switch (request) {
    case GKRECOVER_HOLD_CHECK: return s.teams[team].hold.active;
    case GKRECOVER_CONTACT_CHECK: return s.teams[team].contact.active;
    case GKRECOVER_CATCH_WINDOW: return s.teams[team].catchWindow.active;
    default: return 0;
    }
}

const GKHoldCheck *GKRecover_GetHoldCheck(int team) { return ValidTeam(team) ? &s.teams[team].hold : nullptr; }
const GKCatchWindow *GKRecover_GetCatchWindow(int team)
{
    return ValidTeam(team) ? &s.teams[team].catchWindow : nullptr;
}
const GKContactCheck *GKRecover_GetContactCheck(int team)
{
    return ValidTeam(team) ? &s.teams[team].contact : nullptr;
}

int GKRecover_IsRecovering(int team) { return ValidTeam(team) ? s.teams[team].recovering : 0; }

void GKRecover_ClearRequests()
{
    for (int t = 0; t < 2; t++) GKRecover_ClearAll(t);
}

void GKRecover_Init()
{
    // Needs no team state, so it runs once, ahead of the per-team clearing.
    GKAction_MeasureKeyedSaves();
    for (int t = 0; t < 2; t++) {
        GKRecover_ClearAll(t);
        s.teams[t].recovering = 0;
        ActionChain_Clear(&s.teams[t].chain);
    }
    GKRecover_CacheAttackSigns();
    s.initialised = 1;
}

// Only the flag drops; requests, chains and cached signs keep their values until GKRecover_Init
// runs again.
void GKRecover_Reset() { s.initialised = 0; }

void GKRecover_CacheAttackSigns()
{
    for (int t = 0; t < 2; t++) s.teams[t].attackSign = MatchEntities_GetAttackSign(t);
}

// The cached signs are refreshed at a restart because the area tests prefer them to the live
// value; a stale sign would place a team's own area at the wrong end.
void GKRecover_RestartReset() { GKRecover_CacheAttackSigns(); }

int GKRecover_True() { return 1; }

const ActionChain *GKRecover_GetChain(int team) { return ValidTeam(team) ? &s.teams[team].chain : nullptr; }

void GKRecover_ReleaseContact(Footballer *keeper)
{
    // The keeper module's contact is dropped even for a null keeper, but the possession contact
    // only when it belongs to this man, so another player's contact survives.
    GKAction_ClearContact();
    if (keeper && Possession_GetContactMan() == keeper) Possession_ClearContact();
}

// Counts the opponents, not the keeper's own men, within the radius on the ground plane. Height is
// ignored and a man exactly on the radius is not counted.
int GKRecover_CountNearBall(int team, float radius)
{
    if (!ValidTeam(team)) return 0;
    const Vector4 *ball = Ball_GetPosition(MatchEntities_GetBall());
    if (!ball) return 0;
    int count = 0;
    const float r2 = radius * radius;
    // The first invalid slot ends the walk, while a valid slot without a man is just skipped.
    for (int slot = 0; MatchEntities_IsValidSlot(1 - team, slot); slot++) {
        const Footballer *f = MatchEntities_GetMan(1 - team, slot);
        if (!f) continue;
        const Vector4 *p = Footballer_GetPosition(f);
        const float dx = p->x - ball->x, dz = p->z - ball->z;
        if (dx * dx + dz * dz < r2) count++;
    }
    return count;
}

void GKRecover_GetAreaBox(Vector4 *outMax, Vector4 *outMin, int side)
{
    // The end a team defends lies against its attack direction.
    const float a = -(float)(side < 0 ? -1 : 1) * GKRECOVER_AREA_X_MIN;
    const float b = -(float)(side < 0 ? -1 : 1) * GKRECOVER_AREA_X_MAX;
    // The sign can swap which x edge is larger, so the two are sorted here. Side 1 puts the box at
    // negative x, from -GKRECOVER_AREA_X_MAX to -GKRECOVER_AREA_X_MIN; side 0 is treated like 1.
    if (outMax) *outMax = Vector4{a > b ? a : b, 0.0f, GKRECOVER_AREA_HALF_Z, 1.0f};
    if (outMin) *outMin = Vector4{a < b ? a : b, 0.0f, -GKRECOVER_AREA_HALF_Z, 1.0f};
}

int GKRecover_EndsInOwnArea(int team, const Vector4 *p)
{
    if (!ValidTeam(team) || !p) return 0;
    // Flips x so that the team's own end is positive, which lets one range serve both ends. The x
    // edges count as inside but the side edges do not, so a spot exactly at GKRECOVER_AREA_HALF_Z
    // fails.
    const float x = -(float)AttackSign(team) * p->x;
    return x >= GKRECOVER_AREA_X_MIN && x <= GKRECOVER_AREA_X_MAX && fabsf(p->z) < GKRECOVER_AREA_HALF_Z ? 1 : 0;
}

// Predicts where the follow-up starts and ends before it is played. It starts where the current
// animation will leave the keeper, and its own displacement, turned to his heading, gives the end.
// Without a keeper or an entry both spots are zero vectors.
void GKRecover_GetFollowUpSpots(const Footballer *keeper, const ActionChainEntry *entry, Vector4 *outStart,
                                Vector4 *outEnd)
{
    Vector4 start{}, end{};
    if (keeper && entry) {
        start = *Footballer_GetAnimEndPosition(const_cast<Footballer *>(keeper));
        Vector4 d{}, w{};
        AnimInfo_GetDisplacement(&d, &entry->anim);
        // Only ground movement is wanted: height and w are zeroed here and taken from the start
        // spot below.
        d.y = 0.0f;
        d.w = 0.0f;
        ActionChain_ToWorld(&w, &d, Footballer_GetHeading(keeper));
        end = Vector4{start.x + w.x, start.y, start.z + w.z, start.w};
    }
    if (outStart) *outStart = start;
    if (outEnd) *outEnd = end;
}

// Decides between hold and parry. No pending request, or a mode other than check and never, allows
// the hold.
int GKRecover_MayHold(int team, const Footballer *keeper, const ActionChainEntry *entry)
{
    if (!ValidTeam(team)) return 0;
    const GKHoldCheck &h = s.teams[team].hold;
    if (!h.active) return 1;
    switch (h.mode) {
    case GKRECOVER_MODE_CHECK: {
        Vector4 a{}, b{};
        GKRecover_GetFollowUpSpots(keeper, entry, &a, &b);
        // Both ends must lie in his own area, so a hold that begins inside but slides out over the
        // edge is refused.
        if (!GKRecover_EndsInOwnArea(team, &a) || !GKRecover_EndsInOwnArea(team, &b)) return 0;
        // Another holder normally rules the hold out; an animation with flag 59 is let through
        // even so.
        return !Possession_HasHolder() || (entry && AnimProp_Flag59(entry->animId)) ? 1 : 0;
    }
    case GKRECOVER_MODE_NEVER: return 0;
    default: return 1;
    }
}

int GKRecover_GetQuickRecovery(int recoveryAnim)
{
    switch (recoveryAnim) {
    case GKRECOVER_ANIM_GET_UP_A: return GKRECOVER_ANIM_QUICK_A;
    case GKRECOVER_ANIM_GET_UP_C: return GKRECOVER_ANIM_QUICK_C;
    default: return GKRECOVER_ANIM_QUICK_OTHER;
    }
}

void GKRecover_CheckCatchWindow(int team, Footballer *keeper)
{
    if (!ValidTeam(team)) return;
    GKCatchWindow &c = s.teams[team].catchWindow;
    if (!c.active) return;
    // Counts up first and tests on the call after: with start 12, twelve calls count and the
    // thirteenth makes the test.
    if (c.stepCounter != c.startStep) {
        c.stepCounter++;
        return;
    }
    const BallPathPoint *p = BallPath_GetPoint(c.pathIndex);
    if (p && keeper) {
        const float dx = c.target.x - p->position.x, dz = c.target.z - p->position.z;
        // Compares the planned catch spot with the ball's path on the ground plane only, and asks
        // for control when they lie close enough. The window closes below whether or not this
        // succeeds, so there is one try per request.
        if (dx * dx + dz * dz < GKRECOVER_CATCH_RADIUS_SQ) Possession_RequestControl(keeper, 1, 1, 0);
    }
    GKRecover_ClearCatchWindow(team);
}

// Waits until a keyed save is finishing, then picks the row's hold or parry to follow it.
void GKRecover_FinishKeyedSave(int team, Footballer *keeper)
{
    if (!ValidTeam(team) || !keeper) return;
    const int anim = AnimOf(keeper);
    const int row = RowOfColumn(GKKEYED_COLUMN_SAVE, anim);
    if (row < 0 || !Finishing(keeper)) return;
    const GKKeyedSaveRow *r = GKAction_GetKeyedRow(row);
    const int mirrored = Mirrored(keeper);
    ActionChain *chain = &s.teams[team].chain;
    ActionChain_Clear(chain);
    // The hold is put into the chain before it is approved, because GKRecover_MayHold needs its
    // displacement to see where it would take the keeper. A refusal clears the chain and puts the
    // parry in its place.
    ActionChain_AddAnimRaw(chain, r->hold, mirrored, GKRECOVER_REQUEST_FOLLOW_UP);
    // Points into the chain, so it is only good until the chain is cleared.
    const ActionChainEntry *entry = chain->count > 0 ? &chain->entries[0] : nullptr;
    if (GKRecover_MayHold(team, keeper, entry)) {
        Possession_RequestControl(keeper, 1, 1, 0);
        GKAction_SetContactAnim(r->hold);
        GKCaption_SetSaveAnim(r->hold);
        GKCaption_SetHeld(1);
        GKCaption_SetReleased(0);
    } else {
        // The keeper lets go of the ball before the parry; a contact that belongs to someone else
        // is left as it is.
        if (Possession_GetContactMan() == keeper) Possession_ClearContact();
        ActionChain_Clear(chain);
        ActionChain_AddAnimRaw(chain, r->parry, mirrored, GKRECOVER_REQUEST_FOLLOW_UP);
        GKCaption_SetSaveAnim(r->parry);
        GKCaption_SetReleased(1);
    }
    Action_Request242(keeper);
    // The answer has been used for this save; left active, it would decide the next one too.
    GKRecover_ClearHoldCheck(team);
}

void GKRecover_CheckContactResult(int team, Footballer *keeper)
{
    if (!ValidTeam(team)) return;
    GKContactCheck &c = s.teams[team].contact;
    const int anim = AnimOf(keeper);
    // Steps are counted only while an animation with flag 56 plays, so the count pauses during
    // others.
    if (!c.active || !AnimProp_Flag56(anim)) return;
    c.stepCounter++;
    // The counter has already moved, so start 3 fires on the third counted call, one call earlier
    // than the catch window would with the same start.
    if (c.stepCounter != c.startStep) return;
    if (c.mode == GKRECOVER_MODE_CHECK || c.mode == GKRECOVER_MODE_ALWAYS) {
        GKCaption_SetContactResult(1);
        GKCaption_SetReleased(0);
    } else {
        GKRecover_ReleaseContact(keeper);
        GKCaption_SetContactResult(0);
        GKCaption_SetReleased(1);
    }
    GKCaption_SetSaveAnim(anim);
    // Runs last, after the contact result, the released flag and the animation have been set for
    // this save.
    GKCaption_Choose();
    GKRecover_ClearContactCheck(team);
}

// Gets the keeper up after a hold. He counts as recovering from the first frame of the hold
// animation, but the get-up is requested only once that animation is finishing.
void GKRecover_StartRecovery(int team, Footballer *keeper)
{
    if (!ValidTeam(team) || !keeper) return;
    const int anim = AnimOf(keeper);
    const int row = RowOfColumn(GKKEYED_COLUMN_HOLD, anim);
    const GKKeyedSaveRow *r = GKAction_GetKeyedRow(row);
    if (!r || r->recovery == GKRECOVER_ANIM_NONE) return;
    s.teams[team].recovering = 1;
    if (!Finishing(keeper)) return;
    const int mirrored = Mirrored(keeper);
    ActionChain *chain = &s.teams[team].chain;
    ActionChain_Clear(chain);
    // With more than GKRECOVER_CROWD_COUNT opponents near the ball, a quick animation is put in
    // front. The ordinary get-up is still added after it, so the chain then has two entries.
    if (GKRecover_CountNearBall(team, GKRECOVER_CROWD_RADIUS) > GKRECOVER_CROWD_COUNT)
        ActionChain_AddAnimRaw(chain, GKRecover_GetQuickRecovery(r->recovery), mirrored, GKRECOVER_REQUEST_RECOVERY);
    ActionChain_AddAnimRaw(chain, r->recovery, mirrored, GKRECOVER_REQUEST_RECOVERY);
    Action_Request242(keeper);
}

// Clamps the ball into the keeper's own area and moves him by the same amount, so the distance
// between the two does not change. A ball 0.3 m past a side edge shifts both by 0.3 m in z.
void GKRecover_KeepBallInArea(int team, Footballer *keeper)
{
    if (!ValidTeam(team) || !keeper) return;
    BallState *ball = MatchEntities_GetBall();
    Vector4 *p = ball ? Ball_GetPositionPtr(ball) : nullptr;
    if (!p) return;
    const float own = -(float)AttackSign(team);
    // Multiplying by the sign turns x so the own end is positive for the clamp; multiplying again
    // turns it back.
    const float x = own * Clamp(own * p->x, GKRECOVER_AREA_X_MIN, GKRECOVER_AREA_X_MAX);
    const float z = Clamp(p->z, -GKRECOVER_AREA_HALF_Z, GKRECOVER_AREA_HALF_Z);
    const float dx = x - p->x, dz = z - p->z;
    // A ball already inside comes through the clamps unchanged, so the exact comparison with zero
    // is enough and neither position is written.
    if (dx == 0.0f && dz == 0.0f) return;
    p->x = x;
    p->z = z;
    Vector4 k = *Footballer_GetPosition(keeper);
    k.x += dx;
    k.z += dz;
    Footballer_SetPosition(keeper, &k);
}

void GKRecover_Update()
{
    for (int team = 0; team < 2; team++) {
        // Cleared before the keeper is looked up, so a team without one reads as not recovering.
        s.teams[team].recovering = 0;
        Footballer *keeper = MatchEntities_GetMan(team, 0);
        if (!keeper) continue;
        const int anim = AnimOf(keeper);
        if (AnimProp_Flag62(anim)) {
            // Comes before the save is finished, so a catch that is due asks for control before
            // the choice of hold or parry looks at who has the ball.
            if (s.teams[team].catchWindow.active) GKRecover_CheckCatchWindow(team, keeper);
            GKRecover_FinishKeyedSave(team, keeper);
            GKRecover_CheckContactResult(team, keeper);
            GKRecover_StartRecovery(team, keeper);
        }
        // Separate from the flag 62 steps above: an animation with both flags gets both
        // treatments, with the position correction last.
        if (AnimProp_Flag55(anim)) GKRecover_KeepBallInArea(team, keeper);
    }
}

// The team comes from the keeper himself, so the plan receives the chain built for his side; with
// a null plan or keeper, or a bad team, nothing is handed over.
void GKRecover_TakeChain(ActionPlan *plan, Footballer *keeper)
{
    if (!plan || !keeper) return;
    const int team = Footballer_GetTeam(keeper);
    if (!ValidTeam(team)) return;
    ActionChain_HandOver(&s.teams[team].chain, plan);
}
