// The human set-piece taker's buttons and sticks. While a set piece is in
// progress the taking controller's events come here (through the set-piece
// dispatchers of the action requests) instead of becoming action requests;
// each is handed, by the restart type and by who holds the controller, to the
// set-piece taking operation it stands for. This module owns that table
// only and keeps no state: every call reads the set-piece state afresh.
#pragma once

struct Footballer;
struct Vector4;

// The events a set-piece controller produces.
enum SetPieceButtonEvent {
    SETPIECEBUTTON_PRESS_SHOOT = 0,
    SETPIECEBUTTON_HOLD_SHOOT,
    SETPIECEBUTTON_RELEASE_SHOOT,
    SETPIECEBUTTON_PRESS_PASS,
    SETPIECEBUTTON_HOLD_PASS,
    SETPIECEBUTTON_PRESS_FOURTH,
    SETPIECEBUTTON_HOLD_FOURTH,
    SETPIECEBUTTON_PRESS_ALTERNATIVE,
    SETPIECEBUTTON_HOLD_ALTERNATIVE,
    SETPIECEBUTTON_RELEASE_ALTERNATIVE,
    SETPIECEBUTTON_LEFT_STICK,
    SETPIECEBUTTON_RIGHT_STICK,
    SETPIECEBUTTON_EVENTS
};

// Who holds the controller. At a penalty the defending keeper is slot 0 of
// the side that does not take it and the defending outfield men are its
// other men; at every other restart everyone counts as the taker's side.
enum SetPieceRole {
    SETPIECEROLE_TAKER_SIDE = 0,
    SETPIECEROLE_DEFENDING_KEEPER = 1,
    SETPIECEROLE_DEFENDING_OUTFIELD = 2,
};

// One cell of the table: the operation (a button's or a stick's, null for
// none) and whether a press is consumed.
struct SetPieceButtonOp {
    void (*button)(Footballer *man);
    void (*stick)(Footballer *man, const Vector4 *stick);
    int consumed;
};

// The cell for the event at the restart type (any value) and role; an event
// outside the table gives an empty cell. The right stick's cell is empty
// while "Show ball" is off.
SetPieceButtonOp SetPieceButtons_Lookup(int event, int restartType, int role);
// The man's role at the current set piece (the taker's side for a null man).
int SetPieceButtons_RoleOf(const Footballer *man);
// Runs the current cell of the event for the man; its consumed flag.
int SetPieceButtons_Handle(int event, Footballer *man, const Vector4 *stick);

// The handlers the set-piece dispatchers call. A press returns 1 when it is
// consumed: buttons 5 and 6 at a kick-off, button 6 at a throw-in, when the
// keeper holds the ball and at a kick-off of a period.
int SetPieceButtons_Press4(Footballer *f);
void SetPieceButtons_Hold4(Footballer *f);
int SetPieceButtons_Press5(Footballer *f);
void SetPieceButtons_Hold5(Footballer *f);
void SetPieceButtons_Release5(Footballer *f);
int SetPieceButtons_Press6(Footballer *f);
void SetPieceButtons_Hold6(Footballer *f);
int SetPieceButtons_Press7(Footballer *f);
void SetPieceButtons_Hold7(Footballer *f);
void SetPieceButtons_Release7(Footballer *f);
void SetPieceButtons_LeftStick(Footballer *f, const Vector4 *stick);
void SetPieceButtons_RightStick(Footballer *f, const Vector4 *stick);

// Match init, match reset and per-tick hooks: nothing to keep.
void SetPieceButtons_Init();
void SetPieceButtons_Reset();
void SetPieceButtons_Tick();
