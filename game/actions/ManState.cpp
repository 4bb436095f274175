#include "game/actions/ManState.h"

#include <cmath>
#include <cstdio>

#include "Core/math/MathFunctions.h"
#include "Core/scene/Camera.h"
#include "game/actions/ActionHooks.h"
#include "game/actions/ManAction.h"
#include "game/actions/Run.h"
#include "game/common/Tweak.h"
#include "game/match/DebugDraw.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"
#include "game/match/Possession.h"

namespace {

struct ReceiverEntry {
    int flagA;      // receiver flag
    int flagB;      // loose-turn flag
    float valueC;
};
ReceiverEntry s_receiver;

bool InStore(const Footballer *f)
{
    if (!f) return false;
    const int t = Footballer_GetTeam(f), m = Footballer_GetSlot(f);
    return t >= 0 && t < 2 && m >= 0 && m < 11;
}

Vector4 ReachPoint(const Footballer *f)
{
    Vector4 point = {0.0f, 0.0f, 0.0f, 1.0f};
    float time = 0.0f;
    ActionHooks_Get()->playerAIReadReach(f, &point, &time);
    return point;
}
// The record's time to reach (ms).
float TimeToReach(const Footballer *f)
{
    Vector4 point = {0.0f, 0.0f, 0.0f, 1.0f};
    float time = 0.0f;
    ActionHooks_Get()->playerAIReadReach(f, &point, &time);
    return time;
}

void ReceiverEntryFlags(Footballer *f)
{
    if (g_tweak.looseReceivers) {
        Footballer_SetBrainSubState(f, 2);
        return;
    }
    s_receiver.flagA = 0;
    s_receiver.flagB = 0;
    if (g_tweak.looseTurns) {
        switch (Footballer_GetActionCode(f)) {
        case ACTION_NONE: case ACTION_STAND: case ACTION_STAND_TAKER: case ACTION_FACE_BALL_IDLE:
        case ACTION_UNUSED_226:
            s_receiver.flagB = 1;
            s_receiver.valueC = 99999.0f;
            break;
        default: break;
        }
    }
    // A through ball: his stick is taken where he is heading.
    if (g_tweak.throughReceivers) ActionHooks_Get()->selectionSetStickAngle(f, Footballer_GetEndMoveDir(f));
    Footballer_SetBrainSubState(f, 1);
}

bool IsLooseState(int s) { return s == 2 || s == 4 || s == 8 || s == 256 || s == 512 || s == 2048; }

float DistanceXZ(const Vector4 *a, const Vector4 *b)
{
    const float dx = a->x - b->x, dz = a->z - b->z;
    return std::sqrt(dx * dx + dz * dz);
}

} // namespace

const char *ManState_GetLabel(int state)
{
    switch (state) {
    case BRAIN_RECEIVER: return "R";
    case BRAIN_LOOSE: return "L";
    case BRAIN_LOOSE_ASSIST: return "LA";
    case BRAIN_LOOSE_KEEPER: return "LGK";
    case BRAIN_AIR: return "AIR";
    case BRAIN_HOLDER: return "SD";
    case BRAIN_ONE_TWO: return "1-2";
    case BRAIN_CHASER: return "ALA";
    case BRAIN_AFTER_TOUCH: return "PAA";
    case BRAIN_HUMAN_CHASER: return "L2";
    default: return nullptr;
    }
}

void ManState_EnterBrainState(Footballer *f, int state)
{
    if (!InStore(f)) return;
    const int team = Footballer_GetTeam(f), slot = Footballer_GetSlot(f);
    switch (state) {
    case BRAIN_NONE:
        Footballer_SetBrainState(f, BRAIN_NONE);
        ActionHooks_Get()->playerAIResetMan(team, slot);
        break;
    case BRAIN_RECEIVER:
        ReceiverEntryFlags(f);
        Footballer_SetBrainState(f, BRAIN_RECEIVER);
        Footballer_SetPlayOption(f, PLAYOPTION_NONE);
        ActionHooks_Get()->playerAIResetForState(f, 0);
        break;
    case BRAIN_LOOSE:
    case BRAIN_LOOSE_ASSIST:
        Footballer_SetBrainState(f, state);
        Footballer_SetBrainSubState(f, 1);
        ActionHooks_Get()->playerAIResetForState(f, 0);
        break;
    case BRAIN_AIR:
        Footballer_SetBrainState(f, BRAIN_AIR);
        Footballer_SetBrainSubState(f, 4);
        ActionHooks_Get()->playerAIPickFirstTouchTarget(f);
        Footballer_SetPlayOption(f, PLAYOPTION_NONE);
        ActionHooks_Get()->playerAIResetForState(f, 1);
        break;
    case BRAIN_HOLDER:
        Footballer_SetBrainState(f, BRAIN_HOLDER);
        Footballer_SetBrainSubState(f, 1);
        ActionHooks_Get()->playerAIResetForHolder(f);
        break;
    case BRAIN_ONE_TWO:
        Footballer_SetBrainState(f, BRAIN_ONE_TWO);
        Footballer_SetBrainSubState(f, 7);
        break;
    case BRAIN_CHASER:
        Footballer_SetBrainState(f, BRAIN_CHASER);
        Footballer_SetBrainSubState(f, 0);
        ActionHooks_Get()->playerAIResetForState(f, 1);
        Footballer_SetPlayOption(f, PLAYOPTION_NONE);
        break;
    case BRAIN_AFTER_TOUCH:
        Footballer_SetBrainState(f, BRAIN_AFTER_TOUCH);
        Footballer_SetBrainSubState(f, 0);
        ActionHooks_Get()->playerAIResetForState(f, 1);
        break;
    case BRAIN_SHORT_LIST:
        Footballer_SetBrainState(f, BRAIN_SHORT_LIST);
        Footballer_SetBrainSubState(f, 1);
        ActionHooks_Get()->playerAIResetForState(f, 0);
        Footballer_SetPlayOption(f, PLAYOPTION_NONE);
        break;
    case BRAIN_HUMAN_CHASER:
        Footballer_SetBrainState(f, BRAIN_HUMAN_CHASER);
        Footballer_SetBrainSubState(f, 1);
        Footballer_SetPlayOption(f, PLAYOPTION_NONE);
        ActionHooks_Get()->playerAIResetForState(f, 1);
        break;
    default:
        // 8 is only ever set by the keeper's own code.
        break;
    }
}

void ManState_Leave(Footballer *f)
{
    if (!InStore(f)) return;
    Footballer_SetBrainState(f, BRAIN_NONE);
    ActionHooks_Get()->playerAIResetMan(Footballer_GetTeam(f), Footballer_GetSlot(f));
    ActionHooks_Get()->playerAIDropStalePlay(f);
}

void ManState_ClearUnlessOneTwo(Footballer *f)
{
    if (f && Footballer_GetBrainState(f) != BRAIN_ONE_TWO) Footballer_SetBrainState(f, BRAIN_NONE);
}

void ManState_ClearAll()
{
    for (int team = 0; team < 2; team++)
        for (int slot = 0; slot < 11; slot++) {
            Footballer *f = MatchEntities_GetMan(team, slot);
            if (f && MatchEntities_IsManActive(team, slot)) Footballer_SetBrainState(f, BRAIN_NONE);
        }
}

void ManState_Think(Footballer *f)
{
    if (!InStore(f)) return;
    switch (Footballer_GetBrainState(f)) {
    case BRAIN_RECEIVER: ActionHooks_Get()->playerAIReceiverThink(f); break;
    case BRAIN_LOOSE:
    case BRAIN_LOOSE_ASSIST:
    case BRAIN_SHORT_LIST:
    case BRAIN_HUMAN_CHASER:
        // The run module holds the team's loose runs for a while after a
        // loose touch; the chasers wait for it.
        if (!(g_tweak.turfoLoseBallRuns && Run_IsLooseTouchActive(Footballer_GetTeam(f))))
            ActionHooks_Get()->playerAIChaseThink(f);
        break;
    case BRAIN_AIR:
    case BRAIN_CHASER: ActionHooks_Get()->playerAIChaseThink(f); break;
    case BRAIN_HOLDER: ActionHooks_Get()->playerAIHolderThink(f); break;
    case BRAIN_ONE_TWO: ActionHooks_Get()->playerAIOneTwoThink(f, Possession_WasTouchedLastFrame()); break;
    case BRAIN_AFTER_TOUCH: ActionHooks_Get()->playerAIAfterTouchThink(f); break;
    default: break;
    }
    ActionHooks_Get()->playerAISetThought(f, 1);
}

void ManState_ResetThoughtFlags()
{
    for (int t = 0; t < 2; t++)
        for (int m = 0; m < 11; m++)
            ActionHooks_Get()->playerAISetThought(MatchEntities_GetMan(t, m), 0);
}

int ManState_HasThought(const Footballer *f)
{
    return ActionHooks_Get()->playerAIHasThought(f);
}

Footballer *ManState_FindManWithBrainState(int team)
{
    if (team < 0 || team > 1) return nullptr;
    for (int slot = 0; slot < 11; slot++) {
        Footballer *f = MatchEntities_GetMan(team, slot);
        if (f && Footballer_GetBrainState(f) != BRAIN_NONE) return f;
    }
    return nullptr;
}

void ManState_GetStateTarget(const Footballer *f, Vector4 *out, int *outValid)
{
    int valid = 0;
    if (f && out) {
        const int s = Footballer_GetBrainState(f);
        if (s == 1 || s == 32 || IsLooseState(s)) {
            *out = ReachPoint(f);
            valid = ActionHooks_Get()->playerAIIsReachable(f) ? 1 : 0;
        } else if (s == 16) {
            ActionHooks_Get()->onBallEvalGetTargetPoint(f, out);
            Vector4 landing;
            valid = ActionHooks_Get()->onBallEvalGetLandingPoint(&landing) ? 1 : 0;
        }
    }
    if (outValid) *outValid = valid;
}

void ManState_FindBallSeeker(int team, Footballer **outMan, Vector4 *outPoint, int *outValid)
{
    Footballer *seeker = nullptr, *air = nullptr;
    float best = 99999.0f;
    if (team == 0 || team == 1)
        for (int slot = 0; slot < 11; slot++) {
            Footballer *f = MatchEntities_GetMan(team, slot);
            if (!f) continue;
            switch (Footballer_GetBrainState(f)) {
            case BRAIN_LOOSE: case BRAIN_LOOSE_ASSIST: case BRAIN_LOOSE_KEEPER: case BRAIN_HUMAN_CHASER:
                if (ActionHooks_Get()->playerAIIsReachable(f) && TimeToReach(f) < best) {
                    best = TimeToReach(f);
                    seeker = f;
                }
                break;
            case BRAIN_RECEIVER: case BRAIN_HOLDER: case BRAIN_CHASER: case BRAIN_AFTER_TOUCH: seeker = f; break;
            case BRAIN_AIR: air = f; break;
            default: break;
            }
        }
    Footballer *man = nullptr;
    Vector4 point{0.0f, 0.0f, 0.0f, 1.0f};
    int valid = 0;
    if (seeker && air) {
        Vector4 ps{0.0f, 0.0f, 0.0f, 1.0f}, pa{0.0f, 0.0f, 0.0f, 1.0f};
        int vs = 0, va = 0;
        ManState_GetStateTarget(seeker, &ps, &vs);
        ManState_GetStateTarget(air, &pa, &va);
        const bool airNearer = DistanceXZ(&pa, Footballer_GetPosition(air)) < DistanceXZ(&ps, Footballer_GetPosition(seeker));
        man = airNearer ? air : seeker;
        point = airNearer ? pa : ps;
        valid = airNearer ? va : vs;
    } else if (seeker || air) {
        man = seeker ? seeker : air;
        ManState_GetStateTarget(man, &point, &valid);
    } else {
        Footballer *h = Possession_GetHolder();
        if (h && Footballer_GetTeam(h) == team) {
            man = h;
            point = *Footballer_GetPosition(h);
            valid = 1;
        }
    }
    if (outMan) *outMan = man;
    if (outPoint && man) *outPoint = point;
    if (outValid) *outValid = valid;
}

int ManState_GetReceiverFlag() { return s_receiver.flagA; }
int ManState_GetLooseTurnFlag() { return s_receiver.flagB; }
float ManState_GetLooseTurnValue() { return s_receiver.valueC; }

void ManState_DrawLabels()
{
    CameraRecord *camera = Camera_GetCurrent();
    DebugColour colour;
    DebugDraw_SetSolidColour(&colour, 0xFFF0F0F0u);
    for (int team = 0; team < 2; team++)
        for (int slot = 0; slot < 11; slot++) {
            Footballer *f = MatchEntities_GetMan(team, slot);
            if (!f || !MatchEntities_IsManActive(team, slot)) continue;
            const int state = Footballer_GetBrainState(f);
            if (state == 0) continue;
            const Vector4 *p = Footballer_GetPosition(f);
            Vector4 target{0.0f, 0.0f, 0.0f, 1.0f};
            int valid = 0;
            ManState_GetStateTarget(f, &target, &valid);
            const Vector4 from = {p->x, p->y + 0.1f, p->z, 1.0f};
            const Vector4 to = {target.x, target.y + 0.1f, target.z, 1.0f};
            DebugDraw_Line(&from, &to, &colour);
            const char *label = ManState_GetLabel(state);
            if (!label || !camera) continue;
            const Vector4 above = {p->x, p->y + 2.0f, p->z, 1.0f};
            Vector4 screen;
            Camera_ProjectToScreen(camera, &screen, &above);
            // Kept on screen so an off-screen man's label still shows.
            const float x = std::fmin(std::fmax(screen.x, 10.0f), 630.0f);
            const float y = std::fmin(std::fmax(screen.y, 10.0f), 470.0f);
            char text[16];
            std::snprintf(text, sizeof text, "%s", label);
            ActionHooks_Get()->refereeHooksDrawDebugText(5, x, y, 0xFF000000u, text);
        }
}

void ManState_Init()
{
    s_receiver = ReceiverEntry{};
    ManState_ResetThoughtFlags();
}

void ManState_RestartReset() { ManState_ClearAll(); }
