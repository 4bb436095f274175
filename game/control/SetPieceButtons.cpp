/*
 * Turns one controller event at a set piece into the operation that answers it.
 * SetPieceButtons_Handle reads the restart type, derives the man's role, fetches a cell from
 * SetPieceButtons_Lookup, runs the cell's function and returns its consumed flag. The per-button
 * functions at the end only bind a fixed event to that path. Nothing is cached between calls, so a
 * hold or release is looked up by the restart type and role of that moment, which may differ from
 * those of the press.
 */
#include "game/control/SetPieceButtons.h"

#include "game/common/Tweak.h"
#include "game/match/Footballer.h"
#include "game/match/SetPieceState.h"
#include "game/rules/BallInHands.h"
#include "game/rules/KickOffTake.h"
#include "game/rules/PenaltyTake.h"
#include "game/rules/SetPieceTake.h"

namespace {

using ButtonOp = void (*)(Footballer *);
using StickOp = void (*)(Footballer *, const Vector4 *);

// The flag defaults to 0, so running an operation does not by itself consume the press; a cell has
// to ask for that.
SetPieceButtonOp Button(ButtonOp op, int consumed = 0) { return SetPieceButtonOp{op, nullptr, consumed}; }
SetPieceButtonOp Stick(StickOp op) { return SetPieceButtonOp{nullptr, op, 0}; }
// Swallows a press without running anything: both functions are null, yet the flag is 1.
SetPieceButtonOp Consumed() { return SetPieceButtonOp{nullptr, nullptr, 1}; }

// Goal kicks, corners, throw-ins and free kicks: the aim-and-bar restarts.
bool IsBarRestart(int type) { return type >= RESTART_GOAL_KICK && type <= RESTART_FREE_KICK; }
// Those that also take the third kick with the alternative button.
bool HasAltKick(int type)
{
    return type == RESTART_CORNER || type == RESTART_FREE_KICK_NEAR || type == RESTART_FREE_KICK;
}

} // namespace

// Within a case the tests run in order and the first match wins; a combination that matches none
// breaks out to the empty cell. The role changes the answer at penalties only.
SetPieceButtonOp SetPieceButtons_Lookup(int event, int type, int role)
{
    // A range test, so it relies on the restart enumerators from goal kick to free kick being
    // contiguous; one inserted between them becomes a bar restart here.
    const bool bar = IsBarRestart(type);
    const bool alt = HasAltKick(type);
    const bool penalty = type == RESTART_PENALTY;
    const bool keeper = role == SETPIECEROLE_DEFENDING_KEEPER;
    const bool taker = role == SETPIECEROLE_TAKER_SIDE;
    switch (event) {
    case SETPIECEBUTTON_PRESS_SHOOT:
        if (type == RESTART_KICKOFF_AFTER_GOAL) return Button(KickOffTake_OnPress, 1);
        if (bar) return Button(SetPieceTake_OnKickPress);
        if (penalty && keeper) return Button(PenaltyTake_KeeperPickZone);
        // A defending outfield man is neither keeper nor taker, so his press falls through to the
        // empty cell.
        if (penalty && taker) return Button(PenaltyTake_OnPress);
        if (type == RESTART_KEEPER_HOLDS) return Button(BallInHands_OnKickPress);
        break;
    case SETPIECEBUTTON_HOLD_SHOOT:
        if (bar) return Button(SetPieceTake_OnKickHeld);
        if (penalty) return Button(keeper ? PenaltyTake_KeeperHoldZone : PenaltyTake_OnHeld);
        break;
    case SETPIECEBUTTON_RELEASE_SHOOT:
        if (bar) return Button(SetPieceTake_OnKickRelease);
        if (penalty && !keeper) return Button(PenaltyTake_Shoot);
        break;
    case SETPIECEBUTTON_PRESS_PASS:
        if (type == RESTART_KICKOFF_AFTER_GOAL) return Button(KickOffTake_OnPress, 1);
        // A throw-in's short throw is all the pass button does there.
        if (bar) return Button(SetPieceTake_OnPassPress, type == RESTART_THROW_IN ? 1 : 0);
        if (penalty && keeper) return Button(PenaltyTake_KeeperPickZone);
        if (type == RESTART_KEEPER_HOLDS) return Button(BallInHands_OnPassPress, 1);
        // No operation runs at this kick-off, but the press must still count as used.
        if (type == RESTART_KICKOFF_PERIOD) return Consumed();
        break;
    case SETPIECEBUTTON_HOLD_PASS:
    case SETPIECEBUTTON_HOLD_FOURTH:
        if (penalty && keeper) return Button(PenaltyTake_KeeperHoldZone);
        break;
    case SETPIECEBUTTON_PRESS_FOURTH: break;
    case SETPIECEBUTTON_PRESS_ALTERNATIVE:
        if (alt) return Button(SetPieceTake_OnAltPress);
        if (penalty) return Button(keeper ? PenaltyTake_KeeperPickZone : PenaltyTake_OnPress);
        break;
    case SETPIECEBUTTON_HOLD_ALTERNATIVE:
        if (alt) return Button(SetPieceTake_OnAltHeld);
        if (penalty) return Button(keeper ? PenaltyTake_KeeperHoldZone : PenaltyTake_OnHeld);
        break;
    case SETPIECEBUTTON_RELEASE_ALTERNATIVE:
        if (alt) return Button(SetPieceTake_OnAltRelease);
        break;
    case SETPIECEBUTTON_LEFT_STICK:
        if (bar) return Stick(SetPieceTake_OnStick);
        if (penalty) return Stick(keeper ? PenaltyTake_KeeperStick : PenaltyTake_OnStick);
        if (type == RESTART_KEEPER_HOLDS) return Stick(BallInHands_OnStick);
        break;
    case SETPIECEBUTTON_RIGHT_STICK:
        // The tweak is read on each lookup, so switching it takes effect at the next stick event.
        if (bar && g_tweak.showBall) return Stick(SetPieceTake_OnSecondStick);
        break;
    default: break;
    }
    // Value-initialised: both functions null and nothing consumed.
    return SetPieceButtonOp{};
}

int SetPieceButtons_RoleOf(const Footballer *man)
{
    if (!man || SetPieceState_GetRestartType() != RESTART_PENALTY) return SETPIECEROLE_TAKER_SIDE;
    const ManRef id = Footballer_GetId(man);
    if (id.team == SetPieceState_GetTeam()) return SETPIECEROLE_TAKER_SIDE;
    // Reached only at a penalty and only for the side that does not take it.
    return id.slot == 0 ? SETPIECEROLE_DEFENDING_KEEPER : SETPIECEROLE_DEFENDING_OUTFIELD;
}

// The flag is returned even when nothing could run: a pass press at a throw-in with a null man
// calls no operation and still gives 1.
int SetPieceButtons_Handle(int event, Footballer *man, const Vector4 *stick)
{
    const SetPieceButtonOp op =
        SetPieceButtons_Lookup(event, SetPieceState_GetRestartType(), SetPieceButtons_RoleOf(man));
    if (man && op.button) op.button(man);
    // A stick operation needs both pointers; the button wrappers pass a null stick.
    if (man && stick && op.stick) op.stick(man, stick);
    return op.consumed;
}

// The digit in a wrapper's name picks the event: 4 fourth, 5 shoot, 6 pass, 7 alternative. Holds,
// releases and sticks drop the result because none of their cells sets the flag.
int SetPieceButtons_Press4(Footballer *f) { return SetPieceButtons_Handle(SETPIECEBUTTON_PRESS_FOURTH, f, nullptr); }
void SetPieceButtons_Hold4(Footballer *f) { SetPieceButtons_Handle(SETPIECEBUTTON_HOLD_FOURTH, f, nullptr); }
int SetPieceButtons_Press5(Footballer *f) { return SetPieceButtons_Handle(SETPIECEBUTTON_PRESS_SHOOT, f, nullptr); }
void SetPieceButtons_Hold5(Footballer *f) { SetPieceButtons_Handle(SETPIECEBUTTON_HOLD_SHOOT, f, nullptr); }
void SetPieceButtons_Release5(Footballer *f) { SetPieceButtons_Handle(SETPIECEBUTTON_RELEASE_SHOOT, f, nullptr); }
int SetPieceButtons_Press6(Footballer *f) { return SetPieceButtons_Handle(SETPIECEBUTTON_PRESS_PASS, f, nullptr); }
void SetPieceButtons_Hold6(Footballer *f) { SetPieceButtons_Handle(SETPIECEBUTTON_HOLD_PASS, f, nullptr); }

int SetPieceButtons_Press7(Footballer *f)
{
    return SetPieceButtons_Handle(SETPIECEBUTTON_PRESS_ALTERNATIVE, f, nullptr);
}

void SetPieceButtons_Hold7(Footballer *f) { SetPieceButtons_Handle(SETPIECEBUTTON_HOLD_ALTERNATIVE, f, nullptr); }

void SetPieceButtons_Release7(Footballer *f)
{
    SetPieceButtons_Handle(SETPIECEBUTTON_RELEASE_ALTERNATIVE, f, nullptr);
}

void SetPieceButtons_LeftStick(Footballer *f, const Vector4 *stick)
{
    SetPieceButtons_Handle(SETPIECEBUTTON_LEFT_STICK, f, stick);
}

void SetPieceButtons_RightStick(Footballer *f, const Vector4 *stick)
{
    SetPieceButtons_Handle(SETPIECEBUTTON_RIGHT_STICK, f, stick);
}

void SetPieceButtons_Init() {}
void SetPieceButtons_Reset() {}
void SetPieceButtons_Tick() {}
