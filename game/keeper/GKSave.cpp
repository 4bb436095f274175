/*
 * Turns each team's goalkeeper move request into a chain of one animation. A submitted request
 * waits in its team's slot until the frame update describes it against keeper, ball and holder,
 * chooses a kind of aim and from that a move code, and lets the move table pick the animation. The
 * finished chain stays here until the executor moves it into the action plan. Requests and hold
 * flags last for one completed update and must be sent again, while the previous kind, distance
 * class and last move code persist and steer the next choice. The arc record from the cover code
 * is shared throughout: it can replace the aim, and some steps write to it for later ones to read.
 */
#include "game/keeper/GKSave.h"

#include "Core/system/Random.h"

#include "game/actions/Action.h"
#include "game/actions/ActionChain.h"
#include "game/actions/AnimProp.h"
#include "game/actions/ManFlags.h"
#include "game/ai/PitchZone.h"
#include "game/characters/AnimInfo.h"
#include "game/characters/ManAnim.h"
#include "game/common/Tweak.h"
#include "game/data/MatchPlayer.h"
#include "game/keeper/GKAttr.h"
#include "game/keeper/GKCover.h"
#include "game/keeper/GKHooks.h"
#include "game/keeper/GKIntercept.h"
#include "game/keeper/GKPlan.h"
#include "game/keeper/GKPosition.h"
#include "game/keeper/GKState.h"
#include "game/match/Angle.h"
#include "game/match/Ball.h"
#include "game/match/BallPath.h"
#include "game/match/Footballer.h"
#include "game/match/Geom.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"
#include "game/match/Possession.h"
#include "game/match/SetPieceState.h"

#include <cfloat>
#include <cmath>

namespace {

// Half length and half width of the pitch in metres from the centre spot, and the distance of each
// post from the middle of the goal. All three are applied with both signs.
constexpr float kGoalLine = 52.46f;
constexpr float kTouchLine = 34.8025f;
constexpr float kPost = 3.72f;

// Distance bands by the class of the last selection.
const float kDistanceBands[6][6] = {
    {0.40f, 0.90f, 1.35f, 2.45f, 20.0f, FLT_MAX}, {0.35f, 0.85f, 1.30f, 2.40f, 19.0f, FLT_MAX},
    {0.25f, 0.83f, 1.25f, 2.25f, 18.0f, FLT_MAX}, {0.25f, 0.83f, 1.25f, 2.25f, 18.0f, FLT_MAX},
    {0.20f, 0.80f, 1.20f, 1.80f, 15.0f, FLT_MAX}, {0.20f, 0.80f, 1.20f, 1.80f, 4.0f, FLT_MAX},
};

// Arrays of two are indexed by team, so a team number has to pass ValidTeam or come from the
// update loop before it is used here.
struct SaveState {
    KeeperMoveRequest pending[2];
    int32_t pendingFlag[2];
    int32_t lastMoveCode[2];
    // Written together with lastMoveCode, and only when an action is really requested, not each
    // time a chain is built.
    int32_t lastAnim[2];
    // Also the row of kDistanceBands used for the next distance, so it must stay within 0..5.
    int32_t distanceClass[2];
    int32_t hold[2];
    int32_t humanRush[2];
    int32_t aiRush[2];
    int32_t previousKind[2];
    // Per team, whether each of the four measured animations still has room before the goal line;
    // refreshed every update from fitThreshold.
    int32_t fit[2][4];
    float fitThreshold[4];
    ActionChain chains[2];
};

SaveState s;

bool ValidTeam(int team) { return team == 0 || team == 1; }

// Bearing of a vector in the x/z plane. For a vector in the keeper's own frame 0 is straight
// ahead, and the sign tells the side.
float VectorAngle(const Vector4 &v) { return Angle_Wrap(atan2f(v.z, v.x)); }
float Length3(const Vector4 &v) { return sqrtf(v.x * v.x + v.y * v.y + v.z * v.z); }

// Height and w pass through untouched. A point behind the goal line is pulled back onto it: x = 54
// becomes 52.46.
Vector4 ClampToPitch(const Vector4 &p)
{
    Vector4 out = p;
    out.x = fminf(fmaxf(out.x, -kGoalLine), kGoalLine);
    out.z = fminf(fmaxf(out.z, -kTouchLine), kTouchLine);
    return out;
}

void ToLocal(Vector4 *p, const Vector4 *origin, float heading)
{
    Matrix m;
    GKAttr_FrameForHeading(&m, heading);
    GKAttr_ToLocal(p, origin, &m);
}

Vector4 Local(const Vector4 &p, const Vector4 &origin, float heading)
{
    Vector4 out = p;
    ToLocal(&out, &origin, heading);
    return out;
}

float DistSqXZ(const Vector4 &a, const Vector4 &b)
{
    const float dx = a.x - b.x, dz = a.z - b.z;
    return dx * dx + dz * dz;
}

// Works for any footballer, not just a keeper; -1 stands for no footballer or no man behind him.
int KeeperAnim(const Footballer *keeper)
{
    const Man *man = keeper ? Footballer_GetMan(keeper) : nullptr;
    return man ? ManAnim_GetAnimId(man) : -1;
}

// Leaves the team at -1, which makes GKSave_Execute return at once should it be handed a slot
// nobody filled.
void ResetPending(int t)
{
    GKSave_InitMoveRequest(&s.pending[t]);
    s.pending[t].rushFlag = 0;
    s.pendingFlag[t] = 0;
}

} // namespace

// ---- lifecycle -------------------------------------------------------------------------------------

void GKSave_InitMoveRequest(KeeperMoveRequest *r)
{
    // Resets only the points, holder flags, rush flag and team. Distances, angles and the rush
    // vectors keep their old contents, so they mean something only after being filled in again.
    if (!r) return;
    r->ballPoint = r->target = Vector4{0, 0, 0, 1};
    r->ownTeamHolds = r->opponentsHold = r->rushFlag = 0;
    r->team = -1;
}

// The last move code and last animation are left alone here; GKSave_Init sets those after calling
// this.
void GKSave_ResetAll()
{
    for (int t = 0; t < 2; t++) {
        ActionChain_Clear(&s.chains[t]);
        s.previousKind[t] = s.distanceClass[t] = 0;
        ResetPending(t);
        s.humanRush[t] = s.aiRush[t] = s.hold[t] = 0;
    }
}

float GKSave_FitThreshold(int animId)
{
    AnimInfo info{};
    if (!AnimBank_GetInfo(&info, animId)) return 0.0f;
    // The sum of both parts is never less than the straight distance, so the room test holds
    // whichever way the keeper faces. A displacement of 1.2 and -0.5 gives 1.7. An unknown
    // animation gives 0 and so fits wherever he stands inside the line.
    return fabsf(info.displacement.x) + fabsf(info.displacement.z);
}

void GKSave_Init()
{
    GKSave_ResetAll();
    GKSaveTable_InitTuning();
    // The move table's random variants draw on generator 0: every match
    // starts it from its seed, so the same match plays the same way.
    Random_Reseed(GKSAVETABLE_RANDOM_GENERATOR);
    // The animation bank must already answer at this point, as the thresholds are not measured
    // again later.
    for (int i = 0; i < 4; i++) s.fitThreshold[i] = GKSave_FitThreshold(GKSAVE_FIT_ANIMS[i]);
    // -1 stands for no move yet, so the first code chosen counts as a change and gets requested.
    for (int t = 0; t < 2; t++) s.lastMoveCode[t] = s.lastAnim[t] = -1;
}

void GKSave_Reset() {}

// ---- per frame ---------------------------------------------------------------------------------------

void GKSave_UpdateFitFlags(int team)
{
    Vector4 k;
    MatchEntities_GetManPosition(&k, team, 0);
    // Room to the nearer goal line, whichever end he is at. At x = -50.46 it is 2.0 m: an
    // animation with threshold 1.7 fits, one with 2.3 does not. Behind the line the room is
    // negative and nothing fits.
    const float room = kGoalLine - fabsf(k.x);
    for (int i = 0; i < 4; i++) s.fit[team][i] = room > s.fitThreshold[i];
}

void GKSave_PlayHold(int team)
{
    Footballer *keeper = MatchEntities_GetMan(team, 0);
    if (!keeper) return;
    const Man *man = Footballer_GetMan(keeper);
    // A hold animation in mid-play is left to run. Asking again every frame would otherwise
    // restart it for as long as the hold is requested.
    if (man && ManAnim_GetAnimId(man) == GKSAVE_ANIM_HOLD && !AnimProp_IsManFresh(man) &&
        !AnimProp_IsCurrentFinishing(man))
        return;
    // The chain is complete before the action is requested, so the executor finds it ready
    // whenever it comes for it.
    ActionChain_Clear(&s.chains[team]);
    ActionChain_AddAnimRaw(&s.chains[team], GKSAVE_ANIM_HOLD, 0, GKSAVETABLE_REQUEST_ID);
    Action_Request239(keeper);
}

void GKSave_Update()
{
    const int teams = MatchEntities_GetTeamCount();
    for (int t = 0; t < teams && t < 2; t++) {
        Footballer *keeper = MatchEntities_GetMan(t, 0);
        if (!keeper) continue;
        // Has to run before GKSave_Execute, because the selection copies these flags for the move
        // table.
        GKSave_UpdateFitFlags(t);
        const Man *man = Footballer_GetMan(keeper);
        int anim = KeeperAnim(keeper);
        const int mirrored = man ? ManAnim_IsMirrored(man) : 0;
        const int finishing = man ? ManAnim_IsFinishing(man) : 0;
        const bool p21 = AnimProp_Flag21(anim) != 0, p62 = AnimProp_Flag62(anim) != 0;
        KeeperArcRecord *arc = GKCover_GetRecord(t);
        // No move is chosen while the AI is off, unless the animation has flag 21, nor during a
        // flag 62 animation (the one GKSave_IsSaving reports) that is not yet finishing. The
        // request is still dropped below, so it does not fire late when the save ends.
        if ((!GKState_IsAIEnabled(t) && !p21) || (p62 && !finishing)) {
            if (arc) arc->shotStruck = 0;
        } else {
            // Runs even when no request was submitted, and before the execution, since the choice
            // of aim and move code reads the arc record.
            GKCover_Update(&s.pending[t]);
            // A penalty waits until the arc asks the keeper to move.
            if (SetPieceState_IsPenaltySituation() && arc && arc->moveKind != GKCOVER_MOVE_TO_SPOT) continue;
            // Read again so that the selection starts from the animation as it stands after the
            // cover update.
            anim = KeeperAnim(keeper);
            int engage = 0;
            // A requested hold wins over both a rush and a pending move, and leaves the engaged
            // flag at 0.
            if (s.hold[t]) {
                GKSave_PlayHold(t);
            } else {
                // A human rush counts only while no team has possession. While it does, the
                // pending move is not executed and only the flag is raised.
                engage = s.humanRush[t] && !Possession_HasTeamPossession();
                if (!engage && s.pendingFlag[t]) GKSave_Execute(anim, &s.pending[t], mirrored);
            }
            ManFlags_Set(t, 0, GKSAVE_MANFLAG_ENGAGED, engage);
        }
        // Not reached by the penalty wait above, so a request or hold made during that wait
        // survives into the next frame.
        ResetPending(t);
        s.hold[t] = 0;
    }
}

void GKSave_Execute(int anim, KeeperMoveRequest *request, int mirrored)
{
    const int team = request->team;
    if (!ValidTeam(team)) return;
    Footballer *keeper = MatchEntities_GetMan(team, 0);
    if (!keeper) return;
    const Man *man = Footballer_GetMan(keeper);
    const KeeperArcRecord *arc = GKCover_GetRecord(team);
    const bool idle = anim == GKSAVE_ANIM_HOLD || anim == GKSAVE_ANIM_DEFAULT;
    const bool keyed = AnimProp_Flag3(anim) && GKSaveTable_IsKeyedWithSide(anim, mirrored);
    // Ready means the current animation may be replaced: it has just begun or is about to end. The
    // next line adds the mid-range case, where an unfinished animation may be cut as well.
    bool ready = man && (AnimProp_IsManFresh(man) || ManAnim_IsFinishing(man));
    if (arc && arc->midRange && !arc->raceBlocked) ready = true;
    // Must come before the chain is built, because the choice of kind reads the distances, cut-off
    // point and holder flags filled in here.
    GKSave_Describe(request);
    if (!idle && !ready && !keyed && !request->rushFlag) return;
    int newMirrored = 0, code = 0;
    // The chain is rebuilt on every call that gets this far, even when the test below then decides
    // that no new action is needed.
    const int a = GKSave_BuildChain(anim, mirrored, request, &newMirrored, &code);
    // The direction code covers several animations, so an equal code does not prove an equal move.
    // A change of animation or of mirroring has to count as a new move too, or he would keep
    // stepping the old way.
    const bool repost8 = code == GKSAVEMOVE_DIRECTION && s.lastMoveCode[team] == GKSAVEMOVE_DIRECTION &&
                         (a != s.lastAnim[team] || newMirrored != mirrored);
    // With the same move still in progress nothing is requested, which lets the current animation
    // play on instead of restarting each frame.
    if (ready || code != s.lastMoveCode[team] || repost8 || request->rushFlag) {
        Action_Request239(keeper);
        s.lastMoveCode[team] = code;
        s.lastAnim[team] = a;
    }
}

int GKSave_BuildChain(int anim, int mirrored, KeeperMoveRequest *request, int *outMirrored, int *outCode)
{
    const int team = request->team;
    SaveChainData d{};
    int code = 0;
    int a = GKSave_Select(anim, mirrored, request, &code, &d);
    // When the selection gives up early d is still all zero, so the default animation is queued
    // unmirrored, without displacement or turn.
    if (a == -1) a = GKSAVE_ANIM_DEFAULT;
    ActionChain *chain = &s.chains[team];
    ActionChain_Clear(chain);
    ActionChain_AddAnimRaw(chain, a, d.mirrored, GKSAVETABLE_REQUEST_ID);
    // Guards against an entry that was not added; count - 1 would otherwise index before the
    // array.
    if (chain->count > 0) {
        AnimInfoCopy *info = &chain->entries[chain->count - 1].anim;
        AnimInfo_SetDisplacement(info, &d.displacement);
        AnimInfo_SetTurn(info, d.turn);
        // A frame count of 0 leaves the length of the animation as it is.
        if (d.frameCount > 0) AnimInfo_SetFrameCount(info, (uint32_t)d.frameCount);
    }
    if (outMirrored) *outMirrored = d.mirrored;
    if (outCode) *outCode = code;
    return a;
}

int GKSave_Select(int anim, int mirrored, KeeperMoveRequest *request, int *outCode, SaveChainData *outData)
{
    const int t = request->team;
    Footballer *keeper = MatchEntities_GetMan(t, 0);
    KeeperArcRecord *arc = GKCover_GetRecord(t);
    if (!keeper || !arc) return -1;
    Footballer_ClearValueOverride(keeper);
    Vector4 A;
    int k = GKSave_AimPoint(t, request, &A);
    if (GKHooks_TestBedActive() && GKHooks_TestBedQuery()) A = *Footballer_GetPosition(keeper);
    // Until a shot is struck, the arc position replaces whatever aim was chosen above.
    if (!arc->shotStruck) GKCover_GetArcPosition(t, &A);
    SaveGeometry G{};
    GKSave_Geometry(&A, t, &request->rushLookPoint, &request->rushVelocity, &G);
    // Besides returning the code this sets arc->raceBlocked and the distance class. It must run
    // before the lines below, which branch on raceBlocked.
    const int c = GKSave_MoveCode(t, k, G.ballAngle, G.aimAngle, G.aimDistance, G.ballDistance);
    // Only a run to the spot or a rush keeps its own kind; the others look at the ball from here
    // on.
    if (!arc->raceBlocked && k != GKSAVEKIND_RUSH) k = GKSAVEKIND_BALL;
    arc->execA = G.ballAngle;
    arc->execB = G.aimAngle;
    Vector4 V;
    switch (k) {
    case GKSAVEKIND_BALL_POINT: V = G.localBallPoint; break;
    // An aim exactly at his feet has no bearing, so the ball gives the direction instead.
    case GKSAVEKIND_TO_POINT: V = (G.localAim.x == 0 && G.localAim.z == 0) ? G.localBall : G.localAim; break;
    case GKSAVEKIND_RUSH: V = G.localRushLook; break;
    default: V = G.localBall; break;
    }
    // On his spot the aim is the few centimetres to the spot under his feet,
    // a bearing of no meaning: standing or turning there, he faces the ball.
    if (arc->raceBlocked && (c == GKSAVEMOVE_STAND || c == GKSAVEMOVE_TURN)) V = G.localBall;
    request->aimVector = V;
    const float h = VectorAngle(V);
    SaveSelection sel{};
    int moving = 0;
    if (k == GKSAVEKIND_RUSH) {
        sel.velocity = G.localRushVelocity;
        moving = 1;
    }
    // Here the keeper is to drift toward his arc position while facing the ball, so the move table
    // gets a velocity as well as a bearing.
    if (arc->moveNeeded && !arc->atPosition && arc->moveKind != GKCOVER_MOVE_HELD && !arc->execFlag &&
        !arc->raceBlocked) {
        Vector4 P;
        GKCover_GetArcPosition(t, &P);
        Vector4 v = GKSave_MoveVelocity(keeper, &P);
        // Turned by half a circle at one end of the pitch, so that both keepers' velocities follow
        // the same attacking direction: (0.2, -0.1) becomes (-0.2, 0.1).
        if (MatchEntities_GetAttackSign(1 - t) == 1) {
            v.x = -v.x;
            v.z = -v.z;
        }
        sel.velocity = v;
        moving = 1;
    }
    for (int i = 0; i < 4; i++) sel.fit[i] = s.fit[t][i];
    sel.tuning = GKSaveTable_GetTuning();
    sel.currentAnim = anim;
    sel.currentMirrored = mirrored;
    sel.localAim = G.localAim;
    // When turning on the spot the ball's bearing is wanted, as the aim is then almost under his
    // feet.
    sel.aimAngle = c == GKSAVEMOVE_TURN ? G.ballAngle : G.aimAngle;
    sel.selectionAngle = h;
    sel.aimVector = V;
    sel.keeper = keeper;
    sel.moveCode = c;
    sel.inPlay = MatchPhase_GetState() == MATCHSTATE_IN_PLAY;
    sel.penaltyRestart = SetPieceState_GetRestartType() == 7;
    if (arc->raceBlocked) moving = k == GKSAVEKIND_RUSH;
    // Facing a penalty he stands still, even when a velocity was worked out above.
    if (SetPieceState_IsPenaltySituation() && c == GKSAVEMOVE_STAND) moving = 0;
    sel.moving = moving;
    int a = -1;
    SaveChainData d{};
    GKSaveTable_Choose(&sel, &a, &d);
    request->approachKind = k;
    request->aimAngle = h;
    // Stores the kind after the fallback to the ball, not the one first chosen, and the next
    // frame's choice starts from it.
    s.previousKind[t] = k;
    if (outCode) *outCode = c;
    if (outData) *outData = d;
    return a;
}

int GKSave_AimPoint(int team, const KeeperMoveRequest *request, Vector4 *outAim)
{
    // Relies on GKSave_Describe having filled the request in this frame.
    SaveSituation sit;
    GKSave_DescribeSituation(request, &sit);
    const int k = GKSave_ChooseKind(&sit, s.previousKind[team], team);
    Vector4 A = k == GKSAVEKIND_CUT_OFF ? request->cutOffPoint : k == GKSAVEKIND_RUSH ? request->rushTarget
                                                                                         : request->target;
    // When the arc follows the ball, its position replaces the point of any kind; the returned
    // kind does not change.
    const KeeperArcRecord *arc = GKCover_GetRecord(team);
    if (arc && arc->followBall) GKCover_GetArcPosition(team, &A);
    if (outAim) *outAim = A;
    return k;
}

// A point ahead of the ball holder, or the ball itself when there is no holder.
Vector4 GKSave_HolderPoint()
{
    if (!Possession_HasHolder()) return *Ball_GetPosition(MatchEntities_GetBall());
    const Footballer *holder = MatchEntities_GetMan(Possession_GetTeam(), Possession_GetHolderSlot());
    if (!holder) return *Ball_GetPosition(MatchEntities_GetBall());
    const int anim = KeeperAnim(holder);
    // How far ahead depends on the holder's animation: with heading 0 at x = 10 the point is x =
    // 14 with flag 41, 13.5 with flag 40, else 10.5. The end heading is used, so it lies where his
    // animation will leave him facing.
    const float d = AnimProp_Flag41(anim) ? 4.0f : AnimProp_Flag40(anim) ? 3.5f : 0.5f;
    const float a = Footballer_GetEndHeading(holder);
    const Vector4 *p = Footballer_GetPosition(holder);
    return Vector4{p->x + cosf(a) * d, p->y, p->z + sinf(a) * d, p->w};
}

void GKSave_Describe(KeeperMoveRequest *r)
{
    const int team = r->team;
    const Footballer *keeper = MatchEntities_GetMan(team, 0);
    if (!keeper) return;
    const Vector4 K = *Footballer_GetPosition(keeper);
    const float heading = Footballer_GetHeading(keeper);
    // Only the distance uses the clamped target; r->target itself stays as submitted and still
    // feeds the cut-off point below.
    const Vector4 T = ClampToPitch(r->target);
    const Vector4 P = ClampToPitch(BallPath_GetPoint(1)->position);
    r->ballPoint = P;
    r->localBallPoint = Local(P, K, heading);
    r->ballDistance = Length3(r->localBallPoint);
    r->ballAngle = VectorAngle(r->localBallPoint);
    r->targetDistance = Length3(Local(T, K, heading));
    r->keeperPosition = K;
    r->matchState = MatchPhase_GetState();
    r->plannerWaiting = GKPlan_IsWaiting(team);
    r->keeperInOwnArea = PitchZone_IsIn(GKPLAN_ZONE_OWN_AREA, &K, MatchEntities_GetAttackSign(team)) != 0;
    r->holderPoint = GKSave_HolderPoint();
    Vector4 Q;
    Geom_ClosestPointOnLine(&r->holderPoint, &r->target, &K, 0, &Q);
    // Three quarters of the way from the keeper to the nearest point on the line from holder to
    // target. With that point 4 m away the cut-off lies 3 m from him and cutOffDistSq is 9, inside
    // the limit of 12 that counts as close.
    r->cutOffPoint = Vector4{K.x + 0.75f * (Q.x - K.x), K.y + 0.75f * (Q.y - K.y), K.z + 0.75f * (Q.z - K.z), 1};
    r->cutOffDistSq = DistSqXZ(K, r->cutOffPoint);
    // While someone holds the ball exactly one of the two flags is set; with a loose ball both are
    // 0.
    if (Possession_HasHolder()) {
        r->ownTeamHolds = Possession_GetTeam() == team;
        r->opponentsHold = !r->ownTeamHolds;
    } else {
        r->ownTeamHolds = r->opponentsHold = 0;
    }
}

void GKSave_DescribeSituation(const KeeperMoveRequest *r, SaveSituation *out)
{
    SaveSituation &o = *out;
    o = SaveSituation{};
    const int team = r->team;
    const KeeperSituation *ks = GKIntercept_GetRecord(team);
    Vector4 K{0, 0, 0, 1};
    if (ValidTeam(team)) MatchEntities_GetManPosition(&K, team, 0);
    o.s[GKSIT_NEAR_LINE] = GKSave_KeeperNearLine(team, &r->target, &r->holderPoint);
    o.s[GKSIT_GOALWARD] = GKAttr_GetPathNearGoal(team) || GKAttr_GetShotOnTarget(team);
    o.s[GKSIT_NEAR_POSTS] = GKSave_NearPostLines(team, &r->ballPoint, 1.0f);
    o.s[GKSIT_RUSH] = r->rushFlag != 0;
    o.s[GKSIT_CUT_OFF_CLOSE] = r->cutOffDistSq < 12.0f;
    // Within 45 degrees either side of straight ahead.
    o.s[GKSIT_BALL_AHEAD] = fabsf(r->ballAngle) < 0.7853982f;
    // A plain distance in metres, unlike the squared limits on the lines around it.
    o.s[GKSIT_TARGET_VERY_NEAR] = r->targetDistance < 2.0f;
    o.s[GKSIT_AT_BALL_POINT] = ks && DistSqXZ(K, ks->ballPoint) < 4.0f;
    o.s[GKSIT_TARGET_NEAR] = r->targetDistance < 4.0f;
    o.s[GKSIT_IN_OWN_AREA] = r->keeperInOwnArea != 0;
    o.s[GKSIT_BALL_BEYOND_CUT] = GKSave_BallBeyondCut(team, &r->target, &r->cutOffPoint, &r->ballPoint);
    o.s[GKSIT_HELD] = r->ownTeamHolds || r->opponentsHold;
    o.s[GKSIT_OWN_HELD] = r->ownTeamHolds != 0;
    o.s[GKSIT_WAITING] = r->plannerWaiting != 0;
    o.s[GKSIT_SITUATION_VALID] = ks && ks->situationValid;
    if (ks) {
        Vector4 u{r->holderPoint.x - K.x, 0, r->holderPoint.z - K.z, 0};
        Vector4 v{ks->ballPoint.x - K.x, 0, ks->ballPoint.z - K.z, 0};
        const float lu = sqrtf(u.x * u.x + u.z * u.z), lv = sqrtf(v.x * v.x + v.z * v.z);
        // Cosine of the angle at the keeper between the holder point and the ball point. Below
        // -0.9 they lie more than about 154 degrees apart, so he stands nearly between them. A
        // zero length gives 0, which never passes the test.
        const float dot = lu > 0 && lv > 0 ? (u.x * v.x + u.z * v.z) / (lu * lv) : 0.0f;
        o.s[GKSIT_KEEPER_BETWEEN] = dot < -0.9f && r->cutOffDistSq < 15.0f;
    }
    o.s[GKSIT_STATE] = r->matchState;
}

int GKSave_ChooseKindNear(const SaveSituation *sit)
{
    const int32_t *s_ = sit->s;
    // -1 means undecided and sends GKSave_ChooseKind on to the choice by previous kind; 0 and 1
    // are returned as kinds.
    if (!(s_[GKSIT_WAITING] || s_[GKSIT_TARGET_NEAR] || (s_[GKSIT_GOALWARD] && s_[GKSIT_CUT_OFF_CLOSE]))) return -1;
    if (s_[GKSIT_AT_BALL_POINT] || !s_[GKSIT_SITUATION_VALID]) return s_[GKSIT_TARGET_VERY_NEAR] ? 0 : -1;
    return s_[GKSIT_KEEPER_BETWEEN] ? 0 : 1;
}

int GKSave_ChooseKindByPrevious(const SaveSituation *sit, int pk)
{
    // The entries are read by number, so this function depends on the order of the GKSIT_
    // constants; inserting one in the middle changes its meaning.
    const int32_t *v = sit->s;
    const bool s0 = v[0], s2 = v[2], s4 = v[4], s5 = v[5], s6 = v[6], s9 = v[9], s10 = v[10], s11 = v[11],
               s12 = v[12];
    const bool both = s10 && s11, all = s9 && s10 && s11;
    // The same situation can give different answers depending on the kind in force, which keeps
    // the keeper from flipping between aims. With only s4 set, a previous BALL gives BALL_POINT,
    // while a previous CUT_OFF gives TO_POINT.
    switch (pk) {
    case GKSAVEKIND_BALL:
    case GKSAVEKIND_BALL_POINT:
        if ((s5 && s2) || s6) return GKSAVEKIND_BALL;
        if (all && s4) return GKSAVEKIND_CUT_OFF;
        if (s4) return GKSAVEKIND_BALL_POINT;
        return GKSAVEKIND_TO_POINT;
    case GKSAVEKIND_CUT_OFF:
        if (s2 && s0) return GKSAVEKIND_BALL;
        if (s4 && both) return GKSAVEKIND_CUT_OFF;
        return GKSAVEKIND_TO_POINT;
    case GKSAVEKIND_TO_POINT:
    case GKSAVEKIND_RUSH:
        if (s0 && s2 && s9) return (!s4 || s12) ? GKSAVEKIND_5 : GKSAVEKIND_BALL;
        if (!s4) return GKSAVEKIND_TO_POINT;
        if (all && !s12) return GKSAVEKIND_CUT_OFF;
        if (s12) return GKSAVEKIND_TO_POINT;
        return GKSAVEKIND_BALL;
    // Once chosen, this kind stays until s5 or s6 is set.
    case GKSAVEKIND_5: return (s5 || s6) ? GKSAVEKIND_BALL : GKSAVEKIND_5;
    default: return GKSAVEKIND_BALL;
    }
}

int GKSave_ChooseKind(const SaveSituation *sit, int pk, int team)
{
    const int state = sit->s[GKSIT_STATE];
    // The order of these tests is the priority: a stopped match first, then any other state out of
    // play, then a rush, and only then the finer choices.
    if (state == 1) return GKSAVEKIND_STOPPED;
    if (state != MATCHSTATE_IN_PLAY) return GKSAVEKIND_BALL;
    if (sit->s[GKSIT_RUSH]) return GKSAVEKIND_RUSH;
    // While the arc positions him his aim is the arc spot, whichever kind
    // the near test or the previous kind would give: the move code is
    // worked out for the spot, and a near kind kept here would turn him
    // toward the ball point (his back to the spot) at the start of a run
    // to the spot, and back again at the next step.
    const int near = GKSave_ChooseKindNear(sit);
    int k = near >= 0 ? near : GKSave_ChooseKindByPrevious(sit, pk);
    const KeeperArcRecord *arc = GKCover_GetRecord(team);
    if (arc && arc->aiPositioning) k = GKSAVEKIND_TO_POINT;
    return k;
}

void GKSave_Geometry(const Vector4 *A, int team, const Vector4 *L, const Vector4 *W, SaveGeometry *out)
{
    const Footballer *keeper = MatchEntities_GetMan(team, 0);
    // Leaves the output untouched, so the caller zeroes it beforehand.
    if (!keeper || !out) return;
    const Vector4 K = *Footballer_GetPosition(keeper);
    const float heading = Footballer_GetHeading(keeper);
    // The ball where it is now, whereas GKSave_Describe measures to a point on its predicted path.
    const Vector4 B = ClampToPitch(*Ball_GetPosition(MatchEntities_GetBall()));
    out->localBall = Local(B, K, heading);
    out->localAim = Local(ClampToPitch(*A), K, heading);
    const KeeperSituation *ks = GKIntercept_GetRecord(team);
    out->localBallPoint = ks ? Local(ks->ballPoint, K, heading) : out->localBall;
    out->localRushLook = Local(*L, K, heading);
    // A velocity has no position, so the zero origin makes the transform turn it without shifting
    // it.
    const Vector4 origin{0, 0, 0, 0};
    Vector4 w{W->x, W->y, W->z, 0};
    ToLocal(&w, &origin, heading);
    out->localRushVelocity = w;
    out->aimDistance = Length3(out->localAim);
    out->ballDistance = Length3(out->localBall);
    out->aimAngle = out->aimDistance > 0 ? VectorAngle(out->localAim) : heading;
    out->ballAngle = VectorAngle(out->localBall);
}

int GKSave_AngleClass(float angle)
{
    const float a = fabsf(angle);
    // Limits of 30 and 120 degrees: 0 is ahead, 1 to the side, 2 behind. A bearing of -45 degrees
    // is class 1.
    return a <= 0.5235988f ? 0 : a <= 2.0943952f ? 1 : 2;
}

int GKSave_DistanceClass(int team, int k, float aimDistance)
{
    int e;
    if (k == GKSAVEKIND_RUSH) {
        // A rush ignores the bands and the last class: on arrival it is 0, otherwise fixed by who
        // controls the keeper.
        e = aimDistance < 1.2f ? 0 : MatchEntities_GetKeeperMode(team) == TEAMKEEPER_MODE_KEEPER_AI ? 2 : 5;
    } else {
        // The last class picks the row, and the limits fall as the class rises, so a distance near
        // a limit does not flicker between classes. At 0.38 m a keeper last in class 0 stays there
        // (limit 0.40), while one in class 1 stays in 1 (limit 0.35). At 10 m class 0 leads to 4,
        // but class 5 stays 5.
        const int r = ValidTeam(team) ? s.distanceClass[team] : 0;
        e = 5;
        for (int i = 0; i < 6; i++)
            if (aimDistance <= kDistanceBands[r][i]) {
                e = i;
                break;
            }
        const KeeperArcRecord *arc = GKCover_GetRecord(team);
        if (arc && arc->outOfArea) e = 0;
    }
    if (ValidTeam(team)) s.distanceClass[team] = e;
    return e;
}

int GKSave_MoveCode(int team, int k, float ballAngle, float aimAngle, float aimDistance, float ballDistance)
{
    KeeperArcRecord *arc = GKCover_GetRecord(team);
    // For a run to a point or a rush the aim counts as straight ahead whatever its bearing, which
    // selects the forward moves below.
    const int d = (k == GKSAVEKIND_TO_POINT || k == GKSAVEKIND_RUSH) ? 0 : GKSave_AngleClass(aimAngle);
    const int e = GKSave_DistanceClass(team, k, aimDistance);
    const bool outOfArea = arc && arc->outOfArea;
    int f;
    if (k == GKSAVEKIND_RUSH) {
        // A rush goes by the distance to the ball, not to the aim: he stands below 1.2 m and
        // rushes below 5 m.
        f = ballDistance < 1.2f ? GKSAVEMOVE_STAND : ballDistance < 5.0f ? GKSAVEMOVE_RUSH : GKSAVEMOVE_DIRECTION;
    } else {
        switch (e) {
        case 0: f = (k == GKSAVEKIND_STOPPED || outOfArea) ? GKSAVEMOVE_READY : GKSAVEMOVE_STAND; break;
        case 1:
        case 2: f = GKSAVEMOVE_DIRECTION; break;
        case 3: f = d == 0 ? GKSAVEMOVE_1 : GKSAVEMOVE_DIRECTION; break;
        case 4: f = d == 0 ? GKSAVEMOVE_0 : GKSAVEMOVE_DIRECTION; break;
        default: f = d == 0 ? GKSAVEMOVE_2 : d == 1 ? GKSAVEMOVE_DIRECTION : GKSAVEMOVE_4; break;
        }
    }
    if (arc && arc->aiPositioning) k = GKSAVEKIND_TO_POINT;
    // A result for the caller: GKSave_Select reads it right after this call. The kind may just
    // have been changed above, while f was worked out from the kind passed in.
    if (arc) arc->raceBlocked = k == GKSAVEKIND_TO_POINT;
    // Back on his spot facing away from the ball (along the line after
    // walking back from the side): he turns to face it before he stands.
    if (k == GKSAVEKIND_TO_POINT && f == GKSAVEMOVE_STAND && GKSave_AngleClass(ballAngle) != 0)
        return GKSAVEMOVE_TURN;
    // The last metres to a point behind or beside him (within the range he
    // is handed back from his walk back) he steps, still facing the play,
    // instead of turning his back on it to run there: else a kind that
    // changes between the ball point and the spot on the way in switches
    // him between steps and a run, and every switch cuts the step he is in.
    if (k == GKSAVEKIND_TO_POINT && (e == 3 || (e == 4 && aimDistance <= GKPOSITION_WALK_BACK)) &&
        GKSave_AngleClass(aimAngle) != 0)
        return GKSAVEMOVE_DIRECTION;
    // Only these two kinds use the code worked out here. The others take the arc's own move, or
    // the ready stance once he is in position.
    if (k == GKSAVEKIND_TO_POINT || k == GKSAVEKIND_RUSH) return f;
    if (arc && arc->atPosition) return GKSAVEMOVE_READY;
    return arc ? arc->moveKind : GKSAVEMOVE_READY;
}

Vector4 GKSave_MoveVelocity(const Footballer *keeper, const Vector4 *P)
{
    if (!keeper || !P) return Vector4{0, 0, 0, 0};
    const int team = Footballer_GetTeam(keeper);
    const float a = (float)MatchPlayer_GetAttribute(team, 0, 18);
    float L = GKSaveTable_ShortestFrames(KeeperAnim(keeper));
    // Avoids dividing by zero when no frame count is known; the velocity then comes out close to
    // nothing.
    if (L == 0) L = 1000.0f;
    const Vector4 *K = Footballer_GetPosition(keeper);
    // The speed grows with the distance left, so he slows down as he closes in. With attribute 80,
    // a speed tweak of 1 and 20 frames the factor is 0.04, and a spot 5 m away gives 0.2.
    const float k = a * 0.01f * g_tweak.aiMovementSpeed / L;
    return Vector4{(P->x - K->x) * k, (P->y - K->y) * k, (P->z - K->z) * k, 0};
}

int GKSave_KeeperNearLine(int team, const Vector4 *A, const Vector4 *B)
{
    Vector4 K;
    MatchEntities_GetManPosition(&K, team, 0);
    const float ux = B->x - A->x, uz = B->z - A->z;
    const float l2 = ux * ux + uz * uz;
    if (l2 > 0) {
        // The position along the line is not limited to the stretch between the points, so
        // standing beyond either end still counts. With A at (0, 0), B at (10, 0) and the keeper
        // at (4, 0.5), t is 0.4 and the squared distance 0.25, which is near.
        const float t = ((K.x - A->x) * ux + (K.z - A->z) * uz) / l2;
        const Vector4 P{A->x + ux * t, 0, A->z + uz * t, 1};
        return DistSqXZ(K, P) < 0.64f;
    }
    // Both points coincide, so there is no line and the distance to the point itself decides.
    return DistSqXZ(K, *A) < 0.64f;
}

int GKSave_BallBeyondCut(int team, const Vector4 *A, const Vector4 *B, const Vector4 *C)
{
    // Centre of the goal the team defends, at negative x when it attacks toward positive x.
    const Vector4 G{-kGoalLine * (float)MatchEntities_GetAttackSign(team), 0, 0, 1};
    // The margins of 1.0 are added to squared distances, so they shrink in metres with range: at
    // 10 m the point has to be only about 0.05 m farther away.
    return DistSqXZ(*C, *A) > DistSqXZ(*B, *A) + 1.0f && DistSqXZ(G, *A) < DistSqXZ(G, *B) - 1.0f;
}

int GKSave_NearPostLines(int team, const Vector4 *point, float d)
{
    const float gx = -kGoalLine * (float)MatchEntities_GetAttackSign(team);
    const Vector4 p1{gx, 0, kPost, 1}, p2{gx, 0, -kPost, 1};
    Vector4 K;
    MatchEntities_GetManPosition(&K, team, 0);
    // Inside the triangle of both posts and the keeper counts at once; the line tests below cover
    // the points around it.
    if (Geom_IsPointInTriangle(&p1, &K, &p2, point)) return 1;
    Vector4 q;
    Geom_ClosestPointOnLine(point, &p1, &K, 1, &q);
    // Measures how far the nearest point on the post-to-keeper line lies from the keeper, and
    // compares it with d.
    if (DistSqXZ(K, q) < d * d) return 1;
    Geom_ClosestPointOnLine(point, &p2, &K, 1, &q);
    return DistSqXZ(K, q) < d * d;
}

// ---- the executor and the accessors -------------------------------------------------------------

void GKSave_TakeChain(ActionPlan *plan, Footballer *keeper)
{
    if (!plan || !keeper) return;
    const int team = Footballer_GetTeam(keeper);
    if (!ValidTeam(team)) return;
    plan->chain = s.chains[team];
    // Keeps bits 0 to 5 and 13 to 15, clears 6 to 12, then sets 4 and 5: 0x1FC1 becomes 0x0031.
    plan->flags = (uint16_t)((plan->flags & 0xE03F) | 0x30);
    // Emptied once handed over, so the same move is not taken twice; a later call without a new
    // chain gives the plan an empty one.
    ActionChain_Clear(&s.chains[team]);
}

int GKSave_IsSaving(int team)
{
    const Footballer *keeper = ValidTeam(team) ? MatchEntities_GetMan(team, 0) : nullptr;
    return keeper && AnimProp_Flag62(KeeperAnim(keeper)) ? 1 : 0;
}

// A second request before the update replaces the first. The team argument overrides the team in
// the request, so the caller need not set it.
void GKSave_SubmitMoveRequest(int team, const KeeperMoveRequest *request)
{
    if (!ValidTeam(team) || !request) return;
    s.pending[team] = *request;
    s.pending[team].team = team;
    s.pendingFlag[team] = 1;
}

int GKSave_HasPendingRequest(int team) { return ValidTeam(team) ? s.pendingFlag[team] : 0; }

// Stays on until it is switched off or everything is reset, unlike the hold request, which has to
// be repeated.
void GKSave_SetHumanRush(int team, int on)
{
    if (ValidTeam(team)) s.humanRush[team] = on != 0;
}
void GKSave_SetAIRush(int team, int on)
{
    if (ValidTeam(team)) s.aiRush[team] = on != 0;
}
int GKSave_IsHumanRush(int team) { return ValidTeam(team) ? s.humanRush[team] : 0; }
int GKSave_IsAIRush(int team) { return ValidTeam(team) ? s.aiRush[team] : 0; }
// Only marks the wish; the update starts the animation and then clears the mark. The team comes
// back unchanged, even a bad one.
int GKSave_RequestHold(int team)
{
    if (ValidTeam(team)) s.hold[team] = 1;
    return team;
}
int GKSave_IsHoldRequested(int team) { return ValidTeam(team) ? s.hold[team] : 0; }
// Points into the live state, so the contents change when a chain is rebuilt or taken.
const ActionChain *GKSave_GetPreparedChain(int team) { return ValidTeam(team) ? &s.chains[team] : nullptr; }
int GKSave_GetFitFlag(int team, int i) { return ValidTeam(team) && i >= 0 && i < 4 ? s.fit[team][i] : 0; }
float GKSave_GetFitThreshold(int i) { return i >= 0 && i < 4 ? s.fitThreshold[i] : 0.0f; }
int GKSave_GetDistanceClass(int team) { return ValidTeam(team) ? s.distanceClass[team] : 0; }
// A class outside 0..5 is refused, because it would index past the rows of the distance bands.
void GKSave_SetDistanceClass(int team, int cls)
{
    if (ValidTeam(team) && cls >= 0 && cls < 6) s.distanceClass[team] = cls;
}
int GKSave_GetPreviousKind(int team) { return ValidTeam(team) ? s.previousKind[team] : 0; }
int GKSave_GetLastMoveCode(int team) { return ValidTeam(team) ? s.lastMoveCode[team] : -1; }
