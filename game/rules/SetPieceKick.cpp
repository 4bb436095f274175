/*
 * Builds the action plan for a restart: the moves the taker plays and the power, lift, direction
 * and spin of the ball. SetPieceKick_Kick reads the kick kind from the set-piece state, lets the
 * builder for that kind fill the plan, then sets the action kind and flags and lines the moves up
 * with the ball. Several builders leave a contact angle in the static state for that last step, so
 * they must run before it. The kick model further down also turns stored trial parameters into
 * kicks, and smaller entries add the moves made before the kick.
 */
#include "game/rules/SetPieceKick.h"

#include "Core/system/CRand.h"
#include "game/actions/ActionChain.h"
#include "game/actions/ActionRequest.h"
#include "game/common/Tweak.h"
#include "game/data/MatchPlayer.h"
#include "game/data/WorldDb.h"
#include "game/characters/AnimInfo.h"
#include "game/match/Attributes.h"
#include "game/match/BallTypes.h"
#include "game/match/Condition.h"
#include "game/match/Footballer.h"
#include "game/match/FootballerAnim.h"
#include "game/match/Geom.h"
#include "game/characters/Man.h"
#include "game/match/MatchEntities.h"
#include "game/match/SetPieceState.h"
#include "game/actions/AnimProp.h"
#include "game/actions/BallContact.h"
#include "game/actions/RestartKick.h"
#include "game/characters/ManAnim.h"
#include "game/control/PassTarget.h"
#include "game/control/ShotAim.h"
#include "game/match/ActionPlan.h"
#include "game/match/Possession.h"
#include "Core/system/Random.h"

#include <cmath>

namespace {

constexpr float PI = 3.14159265f;
constexpr float DEG45 = 0.785398163f;
constexpr float SPECIAL_OFFSET = 1.0471976f;
constexpr float THROW_TURN_LIMIT = 0.523599f;
// Keeps bits 0 to 5 and 13 to 15, so a kick drops bits 6 to 12 before setting bits 4 and 5: flags
// of 0x1FC1 become 0x0031.
constexpr uint16_t FLAGS_KEEP = 0xE03F;
constexpr uint16_t FLAGS_KICK = 0x30;
// Unlike the kick mask this one also keeps bit 7; bits 6 and 8 to 12 are dropped, then bits 4, 5
// and 7 are set.
constexpr uint16_t FLAGS_RESTLESS_KEEP = 0xE0BF;
constexpr uint16_t FLAGS_RESTLESS = 0xB0;
constexpr int ATTR_BEND = 4;
constexpr int ATTR_POWER = 6;
constexpr float BEND_SIDE = 0.2f;
constexpr float SHORT_KICK_POWER = 0.2f;

struct State {
    // Radians added to the kick direction by SetPieceKick_AlignKick. It holds whatever the last
    // builder or the setter wrote, so it belongs to the latest chosen kick move.
    float contactAngleOffset;
    // Index of the next restless move, kept in 0..2 because it indexes a three-entry table
    // directly.
    int restlessTurn;
};
State s;

float Tweak(int i) { return SetPieceState_GetTweaks()[i]; }

float Clamp01(float x) { return x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x); }

float Wrap(float a) { return ActionChain_WrapAngle(a); }

Footballer *Taker()
{
    return MatchEntities_GetManChecked(SetPieceState_GetTeam(), SetPieceState_GetTaker());
}

// The kicker's foot value with 2 counted as 1 (0 is the left foot).
int Foot(const Footballer *f)
{
    if (!f) return 1;
    return MatchPlayer_GetFoot(MatchEntities_TeamToSide(f->id.team), f->id.slot) == 0 ? 0 : 1;
}

int32_t Attribute(const Footballer *f, int attribute)
{
    // A missing man counts as attribute 0, which the kick model treats as an ordinary low value.
    return f ? Attributes_Get(f->id, attribute, 1) : 0;
}

void SetKickFlags(ActionPlan *plan) { plan->flags = (uint16_t)((plan->flags & FLAGS_KEEP) | FLAGS_KICK); }

float ManHeight(const Footballer *f)
{
    const Man *man = f ? Footballer_GetMan(f) : nullptr;
    return man ? Man_GetHeight(man) : 1.8f;
}

// The move with its turn set, for the throw-in turns.
void AddTurn(ActionChain *chain, int move, float angle)
{
    ActionChainEntry *e = nullptr;
    if (ActionChain_AddAnimGetEntry(chain, &e, move) && e) AnimInfo_SetTurn(&e->anim, angle);
}

float Heading(const Footballer *f) { return f ? f->heading.angle : 0.0f; }

constexpr uint16_t FLAG_BIT4 = 0x10;
constexpr float KEEPER_NEAR_TARGET = 12.0f;
constexpr float KICK_OFF_POWER = 5.0f;
constexpr float TOUCHLINE_Z = 34.8025f;
constexpr float TOUCHLINE_ROOM = 1.5f;
constexpr float PENALTY_HARD_POWER = 0.5f;
constexpr int ATTR_PASSING = 8;
constexpr int ATTR_SHOOTING = 7;
constexpr int ATTR_KEEPER = 15;

void ClearBit4(ActionPlan *plan) { plan->flags = (uint16_t)(plan->flags & ~FLAG_BIT4); }

// Turned about the vertical axis, as the chains turn their displacements.
Vector4 Turn(const Vector4 &v, float t)
{
    // A positive angle takes +x toward -z: (1, 0, 0) turned by 90 degrees is (0, 0, -1). Turning
    // by a man's heading therefore brings a pitch vector into his own frame, and turning by the
    // negative heading takes it back.
    const float c = std::cos(t), sn = std::sin(t);
    return Vector4{v.x * c + v.z * sn, v.y, v.z * c - v.x * sn, v.w};
}

Vector4 BallSpot()
{
    Vector4 spot;
    SetPieceState_GetBallSpot(&spot);
    return spot;
}

float Direction(const Vector4 &from, const Vector4 &to) { return std::atan2(to.z - from.z, to.x - from.x); }

Footballer *FirstTargetMan()
{
    int32_t first = -1, second = -1;
    SetPieceState_GetTargetMen(&first, &second);
    return first >= 0 ? MatchEntities_GetManChecked(SetPieceState_GetTeam(), first) : nullptr;
}

int AttackSign(const Footballer *f) { return f ? MatchEntities_GetAttackSign(f->id.team) : 1; }

// The bank copy of a move's info, for its contact offsets.
bool MoveInfo(int move, AnimInfoCopy *out, int mirrored)
{
    const int anim = AnimProp_ResolveId(move);
    if (anim < 0 || !AnimBank_CopyInfo(out, anim)) return false;
    if (mirrored) AnimInfo_SetMirrored(out, 1);
    return true;
}

// A move that cannot be resolved answers 0, so it asks for no room in front of the keeper.
float SecondContactForward(int move, float height, int mirrored)
{
    AnimInfoCopy info{};
    if (!MoveInfo(move, &info, mirrored)) return 0.0f;
    Vector4 offset;
    AnimInfo_GetSecondContactOffset(&offset, &info, height);
    return offset.x;
}

void SetKick(ActionPlan *plan, float power, float elevation, float direction)
{
    plan->kick = KickParams{power, elevation, direction, 0.0f, Tweak(SPK_TWEAK_TOPSPIN), 0};
}

// The pass is started before the pass target is updated for the holder. With no target man the
// pass state is cleared and the ball goes along angle 0, toward +x.
void KickOffPass(ActionPlan *plan, Footballer *taker)
{
    float direction = 0.0f;
    if (Footballer *target = FirstTargetMan()) {
        Possession_StartPass(taker->id, target->id, POSSESSION_PASS);
        PassTarget_UpdateForHolder(taker);
        direction = Direction(BallSpot(), target->position);
    } else {
        Possession_ClearPassState();
    }
    SetKick(plan, KICK_OFF_POWER, 0.0f, direction);
    ActionChain_AddAnimAtRate(&plan->chain, SETPIECEKICK_MOVE_KICKOFF, 1.0f);
    plan->kickClass = KICKCLASS_PASS;
}

// With a target man the kick goes from the ball spot straight at him and a pass to him is
// recorded. Without one the stored direction is used and nobody is named as receiver; a free-kick
// pass still counts as a pass then, while a goal kick or short corner becomes a plain kick.
void PassKick(ActionPlan *plan, Footballer *taker, int kind)
{
    float direction;
    int kickClass;
    if (Footballer *target = FirstTargetMan()) {
        direction = Direction(BallSpot(), target->position);
        Possession_StartPass(taker->id, target->id, POSSESSION_PASS);
        kickClass = KICKCLASS_PASS;
    } else {
        SetPieceKick k{};
        SetPieceState_GetKickParams(&k);
        direction = k.direction;
        Possession_ClearPassState();
        kickClass = kind == SETPIECEKICK_FREE_KICK_PASS ? KICKCLASS_PASS : KICKCLASS_KICK;
    }
    // The heading has to be evaluated first, because the power and loft read on the next line come
    // from the pass target.
    PassTarget_EvaluateHeading(taker, direction);
    SetKick(plan, PassTarget_GetPassPower(), PassTarget_GetDefaultLoft(), direction);
    SetKickFlags(plan);
    const int foot = Foot(taker);
    if (SetPieceState_GetRestartType() == RESTART_CORNER) {
        const Vector4 spot = BallSpot();
        // The side follows from which corner it is: x 50 and z 30 have equal signs and give 1, x
        // 50 and z -30 give 0. A left-footed taker plays the mirrored move, which swaps sides, so
        // his index is flipped to match.
        int side = (spot.x > 0.0f) == (spot.z > 0.0f) ? 1 : 0;
        int mirrored = 0;
        if (foot == 0) {
            mirrored = 1;
            side = 1 - side;
        }
        const int move = SETPIECEKICK_MOVE_CORNER_PASS + side;
        ActionChain_AddAnim(&plan->chain, move, mirrored);
        AnimInfoCopy info{};
        float offset = 0.0f;
        if (MoveInfo(move, &info, 0)) {
            Vector4 d;
            AnimInfo_GetSecondBallDirection(&d, &info);
            offset = std::atan2(d.z, d.x);
        }
        // The ball direction was read from the unmirrored move, so its angle changes sign with the
        // mirror. SetPieceKick_AlignKick adds the result to the kick direction to find how the
        // whole approach is turned.
        s.contactAngleOffset = mirrored ? offset : -offset;
    } else {
        const int footFlag = foot != 0 ? 1 : 0;
        PassTarget_ChoosePassAnim(plan, taker, direction, footFlag, 1);
        s.contactAngleOffset = footFlag ? -DEG45 : DEG45;
    }
    plan->kickClass = kickClass;
}

// Plans the ball from the stored parameters first, then chooses the moves. Each branch also
// settles the contact angle, a goal kick here and the other kinds inside
// SetPieceKick_ChooseKickMove, since the alignment in SetPieceKick_Kick depends on it.
void LoftedKick(ActionPlan *plan, Footballer *taker)
{
    SetPieceKick_BuildKickParams(plan);
    SetPieceKick k{};
    SetPieceState_GetKickParams(&k);
    const int foot = Foot(taker);
    if (SetPieceState_GetRestartType() == RESTART_GOAL_KICK) {
        // The mirror is the other way round from the kicks below: here the right foot plays the
        // mirrored move.
        ActionChain_AddAnim(&plan->chain, SETPIECEKICK_MOVE_GOAL_KICK, foot != 0 ? 1 : 0);
        s.contactAngleOffset = foot == 0 ? DEG45 : -DEG45;
    } else {
        const int move = SetPieceKick_ChooseKickMove(k.power, k.shape1);
        // The special run-ups (and their mirrors) carry their own approach.
        const bool special = move >= SETPIECEKICK_MOVE_SPECIAL_CORNER && move <= SETPIECEKICK_MOVE_SPECIAL_KICK + 1;
        if (!special && !g_tweak.useGameCamera) {
            const int mirrored = foot == 0 ? 1 : 0;
            ActionChain_AddAnim(&plan->chain, SETPIECEKICK_MOVE_RUN_UP, mirrored);
            // The extra step needs 1.5 of room to the touchline. A ball at z 33 leaves about 1.8
            // and gets the step; one at z 34 leaves about 0.8 and does without it.
            if (TOUCHLINE_Z - std::fabs(BallSpot().z) >= TOUCHLINE_ROOM)
                ActionChain_AddAnim(&plan->chain, SETPIECEKICK_MOVE_RUN_UP_STEP, mirrored);
        }
        ActionChain_AddAnimAtRate(&plan->chain, move, 1.0f);
    }
    SetKickFlags(plan);
    Possession_ClearPassState();
    plan->kickClass = KICKCLASS_KICK;
}

// A short throw takes fixed power and elevation from the tweaks, while a long one adds a share of
// its power span for the stored power. Neither records a receiver, and the thrower is turned to
// the throw direction at once.
void ThrowKick(ActionPlan *plan, Footballer *taker, int kind)
{
    SetPieceKick k{};
    SetPieceState_GetKickParams(&k);
    if (kind == SETPIECEKICK_THROW_IN_SHORT) {
        SetKick(plan, Tweak(SPK_TWEAK_SHORT_THROW_POWER), Tweak(SPK_TWEAK_SHORT_THROW_ELEVATION), k.direction);
        ActionChain_AddAnimAtRate(&plan->chain, SETPIECEKICK_MOVE_THROW, 1.0f);
        plan->kickClass = KICKCLASS_PASS;
    } else {
        SetKick(plan, Tweak(SPK_TWEAK_LONG_THROW_POWER_BASE) + k.power * Tweak(SPK_TWEAK_LONG_THROW_POWER_SPAN),
                Tweak(SPK_TWEAK_LONG_THROW_ELEVATION), k.direction);
        const bool human = SetPieceState_GetCoverSlot() != -1;
        // With a cover slot set the stored power decides on the run-up, and the threshold itself
        // is enough for it; without one the throw style decides, 0 meaning a run-up.
        const bool runUp = human ? k.power >= Tweak(SPK_TWEAK_LONG_THROW_RUN_UP) : SetPieceState_GetThrowStyle() == 0;
        if (runUp) {
            ActionChain_AddAnimAtRate(&plan->chain, SETPIECEKICK_MOVE_THROW_RUN, 1.0f);
            ActionChain_AddAnimAtRate(&plan->chain, SETPIECEKICK_MOVE_THROW_AFTER_RUN, 1.0f);
        } else {
            ActionChain_AddAnimAtRate(&plan->chain, SETPIECEKICK_MOVE_THROW, 1.0f);
        }
        plan->kickClass = KICKCLASS_KICK;
    }
    SetKickFlags(plan);
    Possession_ClearPassState();
    Footballer_SetHeading(taker, k.direction);
}

// The shot is planned first, because its direction picks the move. The run-up is then slowed,
// measured again for the new contact frame, and its last move shifted so that the foot meets the
// ball.
void PenaltyKick(ActionPlan *plan, Footballer *taker)
{
    SetPieceKick k{};
    SetPieceState_GetKickParams(&k);
    ShotAim_PlanPenalty(&plan->kick, taker, k.power, k.direction);
    SetKickFlags(plan);
    // Measures the shot against the goal axis: a team attacking -x has its axis at PI, so a shot
    // at exactly PI gives 0. For a left-footed taker the sign is turned over below, because his
    // move is mirrored.
    float r = Wrap(plan->kick.direction - (AttackSign(taker) > 0 ? 0.0f : -PI));
    const int foot = Foot(taker);
    const int mirrored = foot == 0 ? 1 : 0;
    if (foot == 0) r = -r;
    int move;
    if (k.power >= PENALTY_HARD_POWER) move = r < 0.0f ? SETPIECEKICK_MOVE_PENALTY_HARD_B : SETPIECEKICK_MOVE_PENALTY_HARD_A;
    else move = r < 0.0f ? SETPIECEKICK_MOVE_PENALTY_SOFT_B : SETPIECEKICK_MOVE_PENALTY_SOFT_A;
    ActionChain_AddAnim(&plan->chain, move, mirrored);
    const float height = ManHeight(taker);
    SetPieceKick_SlowPenaltyChain(&plan->chain, height);
    ChainMeasure m{};
    // This measure must follow the slowing, or the stored contact frame would be the one from
    // before the stretch.
    ActionChain_Measure(&m, &plan->chain, height);
    SetPieceState_SetPenaltyContactFrames(m.contactFrames);
    if (plan->chain.count > 0) {
        ActionChainEntry &last = plan->chain.entries[plan->chain.count - 1];
        const Vector4 ball = BallSpot(), *p = &taker->position;
        const Vector4 rel = {ball.x - p->x, 0.0f, ball.z - p->z, 0.0f};
        const Vector4 local = Turn(rel, Heading(taker));
        Vector4 contact;
        AnimInfo_GetContactOffset(&contact, &last.anim, height);
        // Taking off the chain's contact displacement and adding the last move's own contact
        // offset back leaves the ball's place as seen from the start of that last move, in the
        // taker's frame. Height is left out of it.
        const Vector4 target = {local.x - m.contactDisplacement.x + contact.x, 0.0f,
                                local.z - m.contactDisplacement.z + contact.z, 0.0f};
        AnimInfo_AlignContact(&last.anim, &target, height);
    }
    Possession_ClearPassState();
    plan->kickClass = KICKCLASS_SHOT;
}

// The keeper's move, or its shorter variant (with a step first) when he
// has too little room in front of him.
void AddKeeperMove(ActionPlan *plan, Footballer *keeper, int move, int shorter, int mirrored)
{
    // The room is how far the keeper's distance from the halfway line exceeds the room line, so it
    // goes negative once he is beyond it. Say the usual move needs 3 and the shorter one 2: room 3
    // keeps the usual move, 2.5 takes the shorter alone, and 1.5 takes the shorter after a step.
    const float room = std::fabs(keeper->position.x) - SETPIECEKICK_KEEPER_ROOM_LINE;
    const float height = ManHeight(keeper);
    int chosen = move;
    if (shorter >= 0 && room < SecondContactForward(move, height, mirrored)) chosen = shorter;
    // Tested again for the move finally chosen, so a shorter move that fits gets no step. A
    // negative shorter value means there is no variant, and the usual move itself then gets the
    // step.
    if (room < SecondContactForward(chosen, height, mirrored))
        ActionChain_AddAnim(&plan->chain, SETPIECEKICK_MOVE_KEEPER_STEP, mirrored);
    ActionChain_AddAnim(&plan->chain, chosen, mirrored);
}

void KeeperKick(ActionPlan *plan, Footballer *keeper, int kind)
{
    const int mirrored = Foot(keeper) != 0 ? 1 : 0;
    switch (kind) {
    case SETPIECEKICK_KEEPER_PUT_DOWN:
        SetKick(plan, 0.0f, 0.0f, Heading(keeper));
        // Putting the ball down uses the opposite mirror to the keeper's throws and drop kick.
        AddKeeperMove(plan, keeper, SETPIECEKICK_MOVE_KEEPER_PUT_DOWN, -1, mirrored ? 0 : 1);
        Possession_ClearPassState();
        plan->kickClass = KICKCLASS_STRONG_KICK;
        break;
    case SETPIECEKICK_KEEPER_THROW: {
        // The slot starts at -1 so that a target filled in by the pass planner can be told from
        // none; a pass is recorded below only for a slot of 0 or more.
        ManRef target{keeper->id.team, -1};
        RestartKick_Pass(&plan->kick, &target, keeper);
        bool underarm;
        Vector4 spot;
        SetPieceState_GetTargetSpot(&spot);
        const float dx = spot.x - keeper->position.x, dz = spot.z - keeper->position.z;
        // A receiver whose target spot is closer than 12 always gets the underarm throw, and no
        // random number is drawn for it. Otherwise the two low random bits choose, giving underarm
        // for three of their four values.
        if (SetPieceState_GetReceiver() >= 0 && std::sqrt(dx * dx + dz * dz) < KEEPER_NEAR_TARGET) underarm = true;
        else underarm = (Random_Get(0) & 3) != 0;
        if (underarm)
            AddKeeperMove(plan, keeper, SETPIECEKICK_MOVE_KEEPER_UNDERARM, SETPIECEKICK_MOVE_KEEPER_THROW_SHORT, mirrored);
        else
            AddKeeperMove(plan, keeper, SETPIECEKICK_MOVE_KEEPER_OVERARM, SETPIECEKICK_MOVE_KEEPER_OVERARM_SHORT, mirrored);
        Footballer_SetHeading(keeper, plan->kick.direction);
        if (target.slot >= 0) Possession_StartPass(keeper->id, target, underarm ? POSSESSION_PASS : POSSESSION_PASS_POWER_KICK);
        else Possession_ClearPassState();
        plan->kickClass = KICKCLASS_PASS;
        break;
    }
    case SETPIECEKICK_KEEPER_LONG_THROW: {
        // The chain's displacement shows where the ball leaves his hand, but it is known only
        // after the moves are added. That is why the throw is planned once from his position and
        // again from the release point.
        RestartKick_GoalThrow(plan, keeper, &keeper->position);
        const KickParams first = plan->kick;
        AddKeeperMove(plan, keeper, SETPIECEKICK_MOVE_KEEPER_LONG_THROW, SETPIECEKICK_MOVE_KEEPER_LONG_THROW_SHORT,
                      mirrored);
        ChainMeasure m{};
        ActionChain_MeasureDisplacement(&m, &plan->chain, ManHeight(keeper));
        // The measured displacement is in the keeper's frame, so the negative heading turns it to
        // pitch directions before it is added to his position.
        const Vector4 d = Turn(m.contactDisplacement, -Heading(keeper));
        const Vector4 from = {keeper->position.x + d.x, 0.0f, keeper->position.z + d.z, 1.0f};
        // Planned again from where the ball leaves his hand: its pass record
        // stands, the first plan's kick is kept.
        RestartKick_GoalThrow(plan, keeper, &from);
        plan->kick = first;
        plan->kickClass = KICKCLASS_RESTART_KICK;
        break;
    }
    case SETPIECEKICK_KEEPER_DROP_KICK:
        RestartKick_LongKick(plan, MatchEntities_GetBall(), keeper);
        AddKeeperMove(plan, keeper, SETPIECEKICK_MOVE_KEEPER_DROP_KICK, SETPIECEKICK_MOVE_KEEPER_DROP_KICK_SHORT,
                      mirrored);
        plan->kickClass = KICKCLASS_RESTART_KICK;
        break;
    default:
        break;
    }
}

struct KindRow {
    int actionKind;
    bool kickFlags; // bits 4, 5 set; else bit 4 cleared
};

// The row is applied after the builder and overrides the action kind and kick flags it left. Kinds
// without a case of their own, such as the goal kick and corner, count as a power shot with the
// kick flags set.
KindRow RowOf(int kind)
{
    switch (kind) {
    case SETPIECEKICK_KICKOFF_PASS: return {KICKKIND_RESTART_PASS, false};
    case SETPIECEKICK_GOAL_KICK_PASS:
    case SETPIECEKICK_CORNER_SHORT:
    case SETPIECEKICK_FREE_KICK_PASS: return {KICKKIND_RESTART_PASS, true};
    case SETPIECEKICK_THROW_IN_SHORT:
    case SETPIECEKICK_THROW_IN_LONG: return {KICKKIND_THROW_IN, true};
    case SETPIECEKICK_PENALTY: return {KICKKIND_PENALTY, true};
    case SETPIECEKICK_KEEPER_PUT_DOWN: return {KICKKIND_KEEPER_PUT_DOWN, false};
    case SETPIECEKICK_KEEPER_THROW:
    case SETPIECEKICK_KEEPER_LONG_THROW: return {KICKKIND_KEEPER_THROW, false};
    case SETPIECEKICK_KEEPER_DROP_KICK: return {KICKKIND_KEEPER_DROP_KICK, false};
    default: return {KICKKIND_POWER_SHOT, true};
    }
}

} // namespace

// ---- builders ----

void SetPieceKick_SideStep(Footballer *f, ActionPlan *plan)
{
    if (!f || !plan) return;
    const Man *man = Footballer_GetMan(f);
    // While his current move is still running nothing is added, so calling this repeatedly does
    // not pile up steps. A footballer without a man passes the test.
    if (man && !ManAnim_IsFinishing(man)) return;
    if (FootballerAnim_GetAnimId(f) == AnimProp_ResolveId(SETPIECEKICK_MOVE_SIDE_STEP_FROM))
        ActionChain_AddAnim(&plan->chain, SETPIECEKICK_MOVE_SIDE_STEP_PREP, 0);
    const Vector4 *dir = Footballer_GetStickInput(f);
    const float dx = dir ? dir->x : 0.0f;
    ActionChain_AddAnim(&plan->chain, SETPIECEKICK_MOVE_WALK, dx > 0.0f ? 1 : 0);
    if (plan->chain.count > 0) {
        AnimInfoCopy &last = plan->chain.entries[plan->chain.count - 1].anim;
        Vector4 d;
        AnimInfo_GetDisplacement(&d, &last);
        // Sideways travel grows with the stick: 0.4 of the move's own with no x input, 0.7 at half
        // and the full distance at 1.
        d.z *= 0.4f + 0.6f * std::fabs(dx);
        AnimInfo_SetDisplacement(&last, &d);
    }
}

void SetPieceKick_Stand(ActionPlan *plan)
{
    if (!plan) return;
    ActionChainEntry *e = nullptr;
    // The length is scaled by a random factor from 0.5 to 1.5, so a 60-frame stand lasts between
    // 30 and 90 frames and men who start together drift apart.
    if (ActionChain_AddAnimGetEntry(&plan->chain, &e, SETPIECEKICK_MOVE_STAND) && e)
        AnimInfo_SetFrameCount(&e->anim, (uint32_t)((float)e->anim.info.frameCount * Geom_RandFloat(0.5f, 1.5f)));
    SetKickFlags(plan);
}

void SetPieceKick_PenaltyReady(ActionPlan *plan)
{
    if (!plan) return;
    ActionChain_AddAnimAtRate(&plan->chain, SETPIECEKICK_MOVE_PENALTY_READY, 1.0f);
    SetKickFlags(plan);
}

// Does nothing outside the restart types from kick-off after a goal to keeper holds, or without a
// taker. Possession is reset only when someone else, or nobody, holds the ball, so repeating the
// call leaves a taker who already has it alone.
void SetPieceKick_GiveTakerTheBall(int arm)
{
    const int type = SetPieceState_GetRestartType();
    if (type < RESTART_KICKOFF_AFTER_GOAL || type > RESTART_KEEPER_HOLDS) return;
    Footballer *taker = Taker();
    if (!taker) return;
    if (Possession_GetHolder() != taker) {
        Possession_Reset();
        Possession_GiveBallTo(taker);
    }
    // Only the two restarts played from the hands arm the ball contact; the ball is on the ground
    // in the others.
    if (arm && (type == RESTART_THROW_IN || type == RESTART_KEEPER_HOLDS))
        BallContact_Arm(MatchEntities_GetKickRecord(0));
}

// Leaves the plan untouched when there is no taker or the kind is outside the valid range.
// Otherwise the order is fixed: possession, an empty chain, the builder, the flags, and last the
// alignment, which needs both the finished chain and the contact angle.
void SetPieceKick_Kick(ActionPlan *plan)
{
    Footballer *taker = Taker();
    if (!plan || !taker) return;
    const int kind = SetPieceState_GetKickKind();
    if (kind < SETPIECEKICK_KICKOFF_PASS || kind >= SETPIECEKICK_NONE) return;
    SetPieceKick_GiveTakerTheBall(1);
    // The builders append moves, so anything left from an earlier plan would be played before the
    // kick.
    ActionChain_Clear(&plan->chain);
    switch (kind) {
    case SETPIECEKICK_KICKOFF_PASS: KickOffPass(plan, taker); break;
    case SETPIECEKICK_GOAL_KICK_PASS:
    case SETPIECEKICK_CORNER_SHORT:
    case SETPIECEKICK_FREE_KICK_PASS: PassKick(plan, taker, kind); break;
    case SETPIECEKICK_THROW_IN_SHORT:
    case SETPIECEKICK_THROW_IN_LONG: ThrowKick(plan, taker, kind); break;
    case SETPIECEKICK_PENALTY: PenaltyKick(plan, taker); break;
    case SETPIECEKICK_KEEPER_PUT_DOWN:
    case SETPIECEKICK_KEEPER_THROW:
    case SETPIECEKICK_KEEPER_LONG_THROW:
    case SETPIECEKICK_KEEPER_DROP_KICK: KeeperKick(plan, taker, kind); break;
    default: LoftedKick(plan, taker); break;
    }
    const KindRow row = RowOf(kind);
    plan->actionKind = row.actionKind;
    // A row without kick flags clears bit 4 alone and leaves bit 5 as it was.
    if (row.kickFlags) SetKickFlags(plan);
    else ClearBit4(plan);
    const int type = SetPieceState_GetRestartType();
    // Only a long throw with a cover slot set gets a place to start from. Penalties are absent
    // from the branch below because their builder has already aligned the contact.
    if (type == RESTART_THROW_IN && kind == SETPIECEKICK_THROW_IN_LONG && SetPieceState_GetCoverSlot() != -1 &&
        plan->chain.count > 0) {
        Vector4 point;
        SetPieceKick_PlaceThrower(0, &point);
        AnimInfo_SetTarget(&plan->chain.entries[0].anim, &point);
    } else if (type == RESTART_GOAL_KICK || type == RESTART_CORNER || type == RESTART_FREE_KICK_NEAR ||
               type == RESTART_FREE_KICK) {
        SetPieceKick_AlignKick(&plan->chain, plan->kick.direction);
    }
}

int SetPieceKick_SlowPenaltyChain(ActionChain *chain, float height)
{
    if (!chain || chain->count <= 0) return 0;
    ChainMeasure m{};
    ActionChain_Measure(&m, chain, height);
    // A chain without a contact has nothing to stretch, and one at or above the minimum is slow
    // enough; both come back unchanged.
    if (m.contactFrames <= 0 || m.contactFrames >= SETPIECEKICK_PENALTY_MIN_CONTACT_FRAMES) return m.contactFrames;
    // A quick run-up is slowed so the keeper has his moment to read it. The
    // contact does not stretch quite in proportion to the move (its start
    // frame stays), so the stretch is repeated until it lands.
    ActionChainEntry &last = chain->entries[chain->count - 1];
    for (int pass = 0; pass < 4 && m.contactFrames > 0 && m.contactFrames < SETPIECEKICK_PENALTY_MIN_CONTACT_FRAMES;
         pass++) {
        // Rounded up so that a stretch is not lost to truncation. If the minimum were 40 and the
        // contact came at frame 32, the scale would be 1.25 and a 48-frame move would become 60.
        // Only the last move is stretched, so frames spent in earlier moves also hold the contact
        // back; four passes are the limit.
        const float scale = (float)SETPIECEKICK_PENALTY_MIN_CONTACT_FRAMES / (float)m.contactFrames;
        AnimInfo_SetFrameCount(&last.anim, (uint32_t)std::ceil((float)last.anim.info.frameCount * scale));
        ActionChain_Measure(&m, chain, height);
    }
    return m.contactFrames;
}

// Finds where the approach must start so that its contact falls on the ball. Take a ball at (10,
// 5) in x and z, a contact 2 ahead of the start, and a contact angle plus direction of 90 degrees:
// the displacement turns to (0, 2) and the start is (10, 3). Place and facing go on the first
// move, since the rest of the chain follows from it.
void SetPieceKick_AlignKick(ActionChain *chain, float direction)
{
    if (!chain || chain->count <= 0) return;
    const float a = -Wrap(s.contactAngleOffset + direction);
    ChainMeasure m{};
    ActionChain_MeasureDisplacement(&m, chain, ManHeight(Taker()));
    const Vector4 d = Turn(m.contactDisplacement, a);
    const Vector4 spot = BallSpot();
    const Vector4 target = {spot.x - d.x, 0.0f, spot.z - d.z, 1.0f};
    AnimInfo_SetTarget(&chain->entries[0].anim, &target);
    AnimInfo_SetFacingOverride(&chain->entries[0].anim, a);
}

// Sets the thrower back by three quarters of the throw's contact offset, along his heading or
// along the inward line. If the move cannot be resolved the offset is zero and the point is his
// own position, or the ball spot when there is no taker.
void SetPieceKick_PlaceThrower(int faceInward, Vector4 *outPoint)
{
    if (!outPoint) return;
    const Footballer *f = Taker();
    const Vector4 p = f ? f->position : BallSpot();
    const float height = ManHeight(f);
    Vector4 offset{};
    AnimInfoCopy info{};
    if (MoveInfo(SETPIECEKICK_MOVE_THROW_AFTER_RUN, &info, 0)) AnimInfo_GetSecondContactOffset(&offset, &info, height);
    // Inward means toward z 0. For a ball at positive z the angle is -90 degrees, so an offset of
    // 1 ahead puts the point 0.75 further out in z.
    const float angle = faceInward ? (BallSpot().z > 0.0f ? -PI / 2 : PI / 2) : Heading(f);
    const Vector4 d = Turn(offset, -angle);
    *outPoint = Vector4{p.x - 0.75f * d.x, 0.0f, p.z - 0.75f * d.z, 1.0f};
}

// One call turns the thrower by at most 30 degrees, so a larger gap is closed only in part. With
// heading 1.0 and aim 0.2 the difference of 0.8 is cut to about 0.52, and the left move is used.
void SetPieceKick_ThrowerTurn(ActionChain *chain)
{
    if (!chain) return;
    const float heading = Heading(Taker());
    const float aim = SetPieceState_GetAimAngle();
    float turn = Wrap(heading - aim);
    if (turn > THROW_TURN_LIMIT) turn = THROW_TURN_LIMIT;
    if (turn < -THROW_TURN_LIMIT) turn = -THROW_TURN_LIMIT;
    // Chosen from the unclamped difference in the other order, so the sign is the reverse of the
    // turn's; no difference at all takes the right move.
    const int move = Wrap(aim - heading) < 0.0f ? SETPIECEKICK_MOVE_THROW_TURN_LEFT : SETPIECEKICK_MOVE_THROW_TURN_RIGHT;
    AddTurn(chain, move, turn);
}

// Turns the thrower by his heading, walks, turns back by the same amount and ends in the ready
// move, so the two turns cancel out.
void SetPieceKick_ThrowRunUp(ActionChain *chain)
{
    if (!chain) return;
    const Footballer *f = Taker();
    float h = Heading(f);
    // Folds the heading into -90 to 90 degrees by half turns: 2.5 becomes about -0.64. This keeps
    // both turns at a quarter circle or less.
    if (h > PI / 2) h -= PI;
    if (h < -PI / 2) h += PI;
    const int first = h > 0.0f ? SETPIECEKICK_MOVE_THROW_TURN_RIGHT : SETPIECEKICK_MOVE_THROW_TURN_LEFT;
    const int second = first == SETPIECEKICK_MOVE_THROW_TURN_RIGHT ? SETPIECEKICK_MOVE_THROW_TURN_LEFT
                                                                   : SETPIECEKICK_MOVE_THROW_TURN_RIGHT;
    AddTurn(chain, first, h);
    // The walk is measured alone on a scratch chain, so that the accumulator gains just its length
    // and not the turns around it.
    ActionChain walk{};
    if (ActionChain_AddAnimAtRate(&walk, SETPIECEKICK_MOVE_THROW_WALK, 1.0f)) {
        ChainMeasure m{};
        ActionChain_MeasureDisplacement(&m, &walk, ManHeight(f));
        SetPieceState_AddAccumulator(std::sqrt(ActionChain_PlanarLengthSq(&m.totalDisplacement)));
    }
    ActionChain_AddAnimAtRate(chain, SETPIECEKICK_MOVE_THROW_WALK, 1.0f);
    AddTurn(chain, second, -h);
    ActionChain_AddAnimAtRate(chain, SETPIECEKICK_MOVE_THROW_READY, 1.0f);
}

void SetPieceKick_KeeperBounce(ActionChain *chain)
{
    if (chain) ActionChain_AddAnimAtRate(chain, SETPIECEKICK_MOVE_KEEPER_BOUNCE, 1.0f);
}

// A penalty draws one of two moves at random, a keeper holding the ball has a single one, and the
// other restarts step through three moves in a fixed cycle that carries on from call to call.
void SetPieceKick_Restless(ActionPlan *plan)
{
    if (!plan) return;
    int move;
    switch (SetPieceState_GetRestartType()) {
    case RESTART_KEEPER_HOLDS:
        move = SETPIECEKICK_MOVE_RESTLESS_KEEPER;
        break;
    case RESTART_PENALTY:
        move = (CRand_Next() & 1) ? SETPIECEKICK_MOVE_RESTLESS_PENALTY_B : SETPIECEKICK_MOVE_RESTLESS_PENALTY_A;
        break;
    default: {
        static constexpr int kTurns[3] = {SETPIECEKICK_MOVE_RESTLESS_A, SETPIECEKICK_MOVE_RESTLESS_B,
                                          SETPIECEKICK_MOVE_RESTLESS_C};
        move = kTurns[s.restlessTurn];
        s.restlessTurn = (s.restlessTurn + 1) % 3;
        break;
    }
    }
    ActionChain_AddAnimAtRate(&plan->chain, move, 1.0f);
    plan->flags = (uint16_t)((plan->flags & FLAGS_RESTLESS_KEEP) | FLAGS_RESTLESS);
}

void SetPieceKick_WalkToBall(ActionChain *chain)
{
    if (!chain) return;
    const Footballer *taker = Taker();
    const int anim = taker ? FootballerAnim_GetAnimId(taker) : -1;
    // Two particular animations need a linking move before the walk; from any other the walk
    // follows directly.
    if (anim == SETPIECEKICK_ANIM_WALK_FROM_A) ActionChain_AddAnim(chain, SETPIECEKICK_MOVE_RESTLESS_C, 0);
    else if (anim == SETPIECEKICK_ANIM_WALK_FROM_B) ActionChain_AddAnim(chain, SETPIECEKICK_MOVE_WALK_FROM_A, 0);
    const float heading = Heading(taker);
    const float target = Wrap(SetPieceState_GetAimAngle() + Tweak(SPK_TWEAK_RUN_UP_OFFSET));
    // The side is judged on the wrapped difference, so the shorter way round is taken even where
    // the angles jump from PI to -PI.
    ActionChain_AddAnim(chain, SETPIECEKICK_MOVE_WALK, Wrap(target - heading) < 0.0f ? 1 : 0);
}

// ---- kick model ----

void SetPieceKick_PowerAndElevation(float p, float l, int table, float *outPower, float *outElevation)
{
    float power, elevation;
    if (table == SETPIECEKICK_TABLE_THROW) {
        power = Tweak(SPK_TWEAK_LONG_THROW_POWER_BASE) + Tweak(SPK_TWEAK_LONG_THROW_POWER_SPAN) * p;
        elevation = Tweak(SPK_TWEAK_LONG_THROW_ELEVATION);
    } else {
        // The two tables share the corner's base and elevation values; a goal kick differs only in
        // its power span.
        const bool corner = table == SETPIECEKICK_TABLE_CORNER || table == SETPIECEKICK_TABLE_GOAL_KICK;
        const int base = corner ? SPK_TWEAK_CORNER_POWER_BASE : SPK_TWEAK_CPU_POWER_BASE;
        const float p0 = Tweak(base);
        // The tweaks are read by position: the span must directly follow its base, and the two
        // elevation ends, the two power lifts and the minimum must stay in that order.
        const float p1 = table == SETPIECEKICK_TABLE_GOAL_KICK ? Tweak(SPK_TWEAK_GOAL_KICK_POWER_SPAN) : Tweak(base + 1);
        const int e = corner ? SPK_TWEAK_CORNER_ELEVATION_0 : SPK_TWEAK_FK_ELEVATION_0;
        const float e0 = Tweak(e), e1 = Tweak(e + 1), l0 = Tweak(e + 2), l1 = Tweak(e + 3), emin = Tweak(e + 4);
        power = p0 + p1 * p;
        // With ends 0.2 and 0.6 and l 0.5 the first part is 0.4; with lifts 0.1 and -0.1 and p
        // 0.75 the second is -0.05, giving 0.35 before the control scale. The minimum is applied
        // after that scale, so scaling cannot take the result below it.
        elevation = (e0 + (e1 - e0) * l + l0 + (l1 - l0) * p) * SetPieceState_GetControlFlags()->word0;
        if (elevation < emin) elevation = emin;
    }
    if (outPower) *outPower = power;
    if (outElevation) *outElevation = elevation;
}

// The attribute, taken with the man's current stamina, is mapped to q from 0 at the worst value to
// 1 at the best. It widens only the part that grows with p, so at p 0 strong and weak kickers hit
// equally hard. Without a kicker q stays 0 and the second formula is used.
void SetPieceKick_Power(float *outPower, const Footballer *kicker, float p)
{
    if (!outPower) return;
    float q = 0.0f;
    if (kicker) {
        const int32_t stamina = Condition_GetStaminaPercent(kicker->id.team, kicker->id.slot);
        const float a = (float)Attributes_GetWithStamina(kicker->id, ATTR_POWER, 1, stamina);
        q = Clamp01((a - Tweak(SPK_TWEAK_POWER_ATTR_WORST)) /
                    (Tweak(SPK_TWEAK_POWER_ATTR_BEST) - Tweak(SPK_TWEAK_POWER_ATTR_WORST)));
    }
    if (kicker && ActionRequest_TeamHasHumanMan(kicker->id.team)) {
        // With limits of 20 and 30, q 0.5 and p 0.8 the power is 24.
        const float lo = g_tweak.minCornerKickPower, hi = g_tweak.maxCornerKickPower;
        *outPower = lo + (hi - lo) * q * p;
    } else {
        const float worst = Tweak(SPK_TWEAK_CPU_POWER_SPAN_WORST), best = Tweak(SPK_TWEAK_CPU_POWER_SPAN_BEST);
        *outPower = Tweak(SPK_TWEAK_CPU_POWER_BASE) * 0.95f + (worst + (best - worst) * q) * p;
    }
}

// Spin has the opposite sign to the bend, and the attribute moves its size between the worst
// factor and the full scale.
void SetPieceKick_Sidespin(float bend, const Footballer *kicker, float *outSidespin)
{
    if (!outSidespin) return;
    const float sp = -bend;
    const float c = Clamp01(((float)Attribute(kicker, ATTR_BEND) - Tweak(SPK_TWEAK_BEND_ATTR_WORST)) /
                            (Tweak(SPK_TWEAK_BEND_ATTR_BEST) - Tweak(SPK_TWEAK_BEND_ATTR_WORST)));
    float factor = Tweak(SPK_TWEAK_BEND_WORST) + c * (Tweak(SPK_TWEAK_BEND_SCALE) - Tweak(SPK_TWEAK_BEND_WORST));
    const int foot = Foot(kicker);
    // A right foot with negative bend, or a left foot with positive bend, gets the weak-side
    // factor. These are the sides for which SetPieceKick_ChooseKickMove picks the bent kick once
    // the bend passes 0.2.
    if ((sp > 0.0f && foot == 1) || (sp < 0.0f && foot == 0)) factor *= Tweak(SPK_TWEAK_BEND_WEAK_SIDE);
    *outSidespin = sp * factor;
}

// The plain form for stored parameters: no attribute or foot is weighed, only the control scale.
void SetPieceKick_BendToSidespin(float bend, float *outSidespin)
{
    if (outSidespin) *outSidespin = -bend * SetPieceState_GetControlFlags()->word1;
}

// Two kick kinds count as shots and take their topspin from the taker's attribute, going linearly
// from the first tweak at 0 to the second at 100. The others share one fixed value and return
// style 0.
int SetPieceKick_Topspin(float *outTopspin)
{
    const int kind = SetPieceState_GetKickKind();
    const bool shot = kind == SETPIECEKICK_LOFTED_TOPSPIN || kind == SETPIECEKICK_FREE_KICK_SECOND;
    float t = Tweak(SPK_TWEAK_TOPSPIN);
    if (shot) {
        const float a = (float)Attribute(Taker(), ATTR_BEND);
        t = Tweak(SPK_TWEAK_SHOT_TOPSPIN_0) + a * (Tweak(SPK_TWEAK_SHOT_TOPSPIN_100) - Tweak(SPK_TWEAK_SHOT_TOPSPIN_0)) * 0.01f;
    }
    if (outTopspin) *outTopspin = t;
    return shot ? SETPIECEKICK_SHOT_STYLE : 0;
}

// Varies the elevation and both spins, and leaves power and direction exact. The bounds come from
// pairs of fixed values blended by an attribute and are multiplied by the value itself, so a kick
// with no spin has bounds of zero.
void SetPieceKick_Jitter(const Footballer *kicker, KickParams *kick)
{
    if (!kick) return;
    // Slot 0 is judged by his keeper attribute in place of both passing and shooting; the spin
    // still uses the bend attribute.
    const bool keeper = kicker && kicker->id.slot == 0;
    const float passing = (float)Attribute(kicker, keeper ? ATTR_KEEPER : ATTR_PASSING);
    const float shooting = (float)Attribute(kicker, keeper ? ATTR_KEEPER : ATTR_SHOOTING);
    const float a = (float)Attribute(kicker, ATTR_BEND);
    const int kind = SetPieceState_GetKickKind();
    int g = 81, f = 83, e = 82, d = 84;
    float b = passing;
    if (kind == SETPIECEKICK_GOAL_KICK) {
        g = 93, f = 94, e = 95, d = 96;
    } else if (kind == SETPIECEKICK_LOFTED_TOPSPIN || kind == SETPIECEKICK_FREE_KICK_SECOND) {
        g = 85, f = 87, e = 86, d = 88;
        b = shooting;
    }
    auto V = [](int i) { return Attributes_GetFixedValue(i); };
    const float el = kick->elevation;
    kick->elevation = Attributes_JitterSigned(el, Attributes_Blend(V(g), V(f), b) * el, el * Attributes_Blend(V(e), V(d), b));
    const float lo = Attributes_Blend(V(89), V(91), a), hi = Attributes_Blend(V(90), V(92), a);
    kick->sidespin = Attributes_JitterSigned(kick->sidespin, lo * kick->sidespin, kick->sidespin * hi);
    kick->topspin = Attributes_JitterSigned(kick->topspin, lo * kick->topspin, kick->topspin * hi);
}

void SetPieceKick_BuildKickParams(ActionPlan *plan)
{
    if (!plan) return;
    const Footballer *taker = Taker();
    SetPieceKick k{};
    SetPieceState_GetKickParams(&k);
    const int type = SetPieceState_GetRestartType();
    const int table = type == RESTART_CORNER      ? SETPIECEKICK_TABLE_CORNER
                      : type == RESTART_GOAL_KICK ? SETPIECEKICK_TABLE_GOAL_KICK
                                                  : SETPIECEKICK_TABLE_FREE_KICK;
    KickParams &kick = plan->kick;
    kick = KickParams{};
    // Maps the stored shape from -0.2..1 to a loft fraction of 0..1, so 0.4 becomes 0.5. The power
    // written here is replaced by the next call, and only the elevation survives; swapping the two
    // calls would lose the kicker's attribute.
    SetPieceKick_PowerAndElevation(k.power, (k.shape2 + 0.2f) / 1.2f, table, &kick.power, &kick.elevation);
    SetPieceKick_Power(&kick.power, taker, k.power);
    kick.direction = k.direction;
    SetPieceKick_Sidespin(k.shape1, taker, &kick.sidespin);
    SetPieceKick_Topspin(&kick.topspin);
    // Runs last because it varies the finished elevation and spins.
    SetPieceKick_Jitter(taker, &kick);
}

// Chooses the table from the kick kind alone, so it also works for trial kicks when no restart is
// running. Kinds not listed fall to the free-kick table.
int SetPieceKick_TableOfKind(int kind)
{
    switch (kind) {
    case SETPIECEKICK_GOAL_KICK:
    case SETPIECEKICK_CORNER:
    case SETPIECEKICK_LOFTED_TOPSPIN:
        return SETPIECEKICK_TABLE_CORNER;
    case SETPIECEKICK_THROW_IN_SHORT:
    case SETPIECEKICK_THROW_IN_LONG:
        return SETPIECEKICK_TABLE_THROW;
    case SETPIECEKICK_PENALTY:
        return SETPIECEKICK_TABLE_PENALTY;
    default:
        return SETPIECEKICK_TABLE_FREE_KICK;
    }
}

// Turns the stored parameters into a kick without random variation or the kicker's power and bend
// attributes; only a shot's topspin looks at the taker. The shot style is returned even when the
// output is null.
int SetPieceKick_BuildFromState(KickParams *out)
{
    SetPieceKick k{};
    SetPieceState_GetKickParams(&k);
    KickParams r{};
    SetPieceKick_PowerAndElevation(k.power, (k.shape2 + 0.2f) / 1.2f, SetPieceKick_TableOfKind(k.kind), &r.power,
                                   &r.elevation);
    r.direction = k.direction;
    SetPieceKick_BendToSidespin(k.shape1, &r.sidespin);
    const int shot = SetPieceKick_Topspin(&r.topspin);
    r.ground = 0;
    if (out) *out = r;
    return shot;
}

void SetPieceKick_WriteKickRequest(int kind, float power, float loftFraction, float bend, float direction,
                                   SetPieceKick *out)
{
    // The assignment below clears the whole request first, so fields not set here are zero.
    if (!out) return;
    *out = SetPieceKick{};
    out->kind = kind;
    out->power = power;
    out->shape1 = bend;
    out->shape2 = loftFraction * 1.2f - 0.2f;
    out->direction = direction;
}

void SetPieceKick_StoreTrial(int kind, float power, float loftFraction, float bend, float direction)
{
    // The loft fraction is stored as a shape in -0.2..1, so 0.5 is kept as 0.4;
    // SetPieceKick_ReadKickRequest undoes exactly this.
    SetPieceState_SetKickParams(kind, direction, power, bend, loftFraction * 1.2f - 0.2f);
}

void SetPieceKick_ReadKickRequest(float *outPower, float *outLoftFraction, float *outBend, float *outDirection)
{
    SetPieceKick k{};
    SetPieceState_GetKickParams(&k);
    if (outPower) *outPower = k.power;
    if (outLoftFraction) *outLoftFraction = (k.shape2 + 0.2f) / 1.2f;
    if (outBend) *outBend = k.shape1;
    if (outDirection) *outDirection = k.direction;
}

// A taker with the special player key gets his own moves and a 60 degree approach; anyone else, or
// no taker, gets the lofted kick at 45. Both offsets are for the right foot, and the caller turns
// them over for the left.
int SetPieceKick_SpecialRunUp(const Footballer *taker, float *outOffset)
{
    const int32_t id = taker ? MatchPlayer_GetPlayerId(MatchEntities_TeamToSide(taker->id.team), taker->id.slot) : -1;
    if (id >= 0 && WorldDb_GetPlayerKey(id) == SETPIECEKICK_SPECIAL_PLAYER_KEY) {
        if (outOffset) *outOffset = -SPECIAL_OFFSET;
        return SetPieceState_GetRestartType() == RESTART_CORNER ? SETPIECEKICK_MOVE_SPECIAL_CORNER
                                                                 : SETPIECEKICK_MOVE_SPECIAL_KICK;
    }
    if (outOffset) *outOffset = -DEG45;
    return SETPIECEKICK_MOVE_LOFTED_KICK;
}

// Besides returning the move this stores its contact angle, so a call made just to ask for the
// move also changes what the next alignment uses.
int SetPieceKick_ChooseKickMove(float p, float b)
{
    const Footballer *f = Taker();
    const int foot = Foot(f);
    int move;
    float offset;
    // The bend is tested before the power, so a soft kick with strong bend to this side is still
    // the bent kick. A left foot with bend 0.3 gets it; with bend 0.2 exactly he does not, and the
    // power decides.
    if ((b < -BEND_SIDE && foot == 1) || (b > BEND_SIDE && foot == 0)) {
        offset = 0.0f;
        move = SETPIECEKICK_MOVE_BENT_KICK;
    } else if (p <= SHORT_KICK_POWER) {
        offset = -DEG45;
        move = SETPIECEKICK_MOVE_SHORT_KICK;
    } else {
        move = SetPieceKick_SpecialRunUp(f, &offset);
    }
    if (foot == 0) {
        // The left foot approaches from the other side. Three moves have left versions to swap in,
        // while a special run-up keeps its move and only its angle is turned over.
        offset = -offset;
        if (move == SETPIECEKICK_MOVE_LOFTED_KICK) move = SETPIECEKICK_MOVE_LOFTED_KICK_LEFT;
        if (move == SETPIECEKICK_MOVE_BENT_KICK) move = SETPIECEKICK_MOVE_BENT_KICK_LEFT;
        if (move == SETPIECEKICK_MOVE_SHORT_KICK) move = SETPIECEKICK_MOVE_SHORT_KICK_LEFT;
    }
    s.contactAngleOffset = offset;
    return move;
}

// A new match starts the restless turns from the first again.
void SetPieceKick_Init() { s = State{}; }

float SetPieceKick_GetContactAngleOffset() { return s.contactAngleOffset; }
// Lasts only until a builder writes its own angle, so it matters for a direct
// SetPieceKick_AlignKick call.
void SetPieceKick_SetContactAngleOffset(float radians) { s.contactAngleOffset = radians; }
