// The active (controlled) men of the controller slots. Each side has one to
// four slots, each driven by a human controller or by the computer, and each
// with one of the side's men as its active man. Every frame the slots follow
// the play: to a pass receiver, to a man who gains the ball, on after a kick,
// off a keeper who is no longer needed and to the candidate the human's
// selection fans point at. Also each man's control mode.
#pragma once

struct Footballer;

// How a man is driven.
enum ControlMode {
    CONTROL_HUMAN = 0,   // a human slot's man (or the keeper picked by a back pass)
    CONTROL_CPU_SLOT = 1,
    CONTROL_CPU = 2,
    CONTROL_KEEPER = 3,
    CONTROL_CHASER = 4,
    CONTROL_INACTIVE = 5,
};

// Match init (after the controller slot table): slot counts and kinds from
// the active ports (at least one slot a side), the initial men 10, 9, ...,
// the selection records afresh (`Selection_Init`) and the control modes.
void ActiveMan_Init();
// Per frame, rules step: every switch rule, then the control modes.
void ActiveMan_Update();

// Gives the side `count` slots (0 to 4), the first `humanSlots` of them
// driven by humans and the others by the computer, emptying the slots from
// count on (tests and tools that set a side up without controllers).
void ActiveMan_SetSlots(int side, int count, int humanSlots);
// Makes the man (0 to 10) the slot's active man; -1 empties the slot. An
// inactive man is never assigned; a man leaves any other slot he held.
void ActiveMan_Assign(int side, int slot, int man);
void ActiveMan_AssignMan(int side, int man, int slot);
void ActiveMan_SwapSlots(int side, int a, int b);

// The side's man in the controller slot, 10 when the slot is empty.
int ActiveMan_GetMan(int side, int slot);
// The footballer of ActiveMan_GetMan.
Footballer *ActiveMan_GetFootballer(int side, int slot);
// The slot's man, -1 when the slot is empty (or out of range).
int ActiveMan_GetManOrNone(int side, int slot);
// The controller slot (0 to 3) whose active man the man is; -1 when none.
int ActiveMan_GetSlotOfMan(int side, int man);
// 0 and *outSlot untouched when the footballer is no slot's man.
int ActiveMan_GetSlotOfFootballer(const Footballer *f, int *outSlot);
int ActiveMan_GetControlMode(int side, int man);
// Mode 0 or 1.
int ActiveMan_IsActive(int side, int man);
// Mode 0, or for the keeper also when his side's keeper mode is 2.
int ActiveMan_IsUserControlled(int side, int man);
// 1 when the man is the active man of a slot driven by a human.
int ActiveMan_IsHumanControlled(int side, int man);
// The side's number of controller slots, 0 to 4.
int ActiveMan_GetSlotCount(int side);
// 1 when none of the side's slots is human.
int ActiveMan_IsCpuTeam(int side);
int ActiveMan_HasCpuSlot(int side);
// 1 when no controller slot of either side is driven by a human.
int ActiveMan_IsCpuOnlyMatch();
int ActiveMan_IsFirstSlotHuman(int side);
int ActiveMan_IsSlotChanged(int side, int slot);
int ActiveMan_IsCareerMan(int side, int man);
// Among the side's active men the one nearest the ball (ties keep the lower
// slot); 10 when the first controller slot is empty.
int ActiveMan_GetNearestToBall(int side);
// The slot's pass-switch flag (set by a switch to a pass receiver).
int ActiveMan_GetPassSwitch(int side, int slot);

// Sets the kick flag of the slot whose active man he is (nothing else); the
// slot's next update moves it on as after a kick.
void ActiveMan_LockSlot(const Footballer *f);
// The kick flag of the slot (0 outside).
int ActiveMan_IsSlotLocked(int side, int slot);

// The situation of the side for the candidate search.
enum ActiveManSituation {
    ACTIVEMAN_OPPONENTS_HOLD = 0,
    ACTIVEMAN_PASS_TO_MAN = 1, // the opponents' pass to a man is in flight
    ACTIVEMAN_LOOSE = 2,
    ACTIVEMAN_SIDE_HOLDS = 3,
};
int ActiveMan_GetSituation(int side);
// The man's distance to the play for situation s (weighted as the switch
// rules measure it).
float ActiveMan_Distance(int side, int man, int situation);
// The distance of each situation: to the contact man or holder (else the
// ball) and to the pass receiver (else the ball), twice when ahead of it in
// the attack direction; to his intercept point on the predicted path (0 for
// the contact man and the men racing for a loose ball); to the ball with the
// along-pitch part twice when behind it.
float ActiveMan_DistanceToHolder(int side, int man);
float ActiveMan_DistanceToReceiver(int side, int man);
float ActiveMan_DistanceToIntercept(int side, int man);
float ActiveMan_DistanceInPossession(int side, int man);
// Candidate search flags.
enum { ACTIVEMAN_NOT_CHASER = 0x1, ACTIVEMAN_PREFER_GOAL_SIDE = 0x2 };
// The best outfield man (flags above) who is in no slot; null when none.
Footballer *ActiveMan_ChooseCandidate(int side, int flags);
// The slot number of ActiveMan_ChooseCandidate(side, 0), -1 when none.
int ActiveMan_FindBestCandidate(int side);
int ActiveMan_IsUnsuitable(int side, int man, int flags);
int ActiveMan_IsGoalSide(const Footballer *f);
// 1 when c is nearer the play than m by the situation's margin.
int ActiveMan_IsClearlyBetter(const Footballer *m, const Footballer *c);

// Slot choice for a new man.
int ActiveMan_NextSlot(int side);
int ActiveMan_NextSetPieceSlot(int side);
int ActiveMan_PickSlotToReplace(int side);

// The steps of the per-frame update, each its own rule.
// Counts from the active ports (at least one slot a side).
void ActiveMan_CountSlots();
// Slots 0.. take men 10, 9, ... (active, never the keeper); the career slot
// its man.
void ActiveMan_AssignInitialMen(int side);
// The slot and its man's slot become -1.
void ActiveMan_EmptySlot(int side, int slot);
// Every man's control mode from the slots, the chaser and the keeper rules.
void ActiveMan_UpdateControlModes();
// In play a holder who is nobody's active man takes the next slot.
void ActiveMan_SwitchToHolder();
// The receiver of a touched pass takes the next slot (not the passer's).
void ActiveMan_SwitchToReceiver();
// After the slot's man kicked: a candidate takes the slot, by whether his
// side is in possession.
void ActiveMan_SwitchAfterKick(int side, int slot, Footballer *m);
// Nothing at a kick-off, while m holds the ball, receives the pass or waits
// for a high ball.
void ActiveMan_SwitchAfterKickInPossession(int side, int slot, Footballer *m);
// Prefers a goal-side candidate when m is not goal-side.
void ActiveMan_SwitchAfterKickOutOfPossession(int side, int slot, Footballer *m);
// Keeper release, pass-switch expiry, the kick flag and (computer sides) an
// unsuitable man replaced.
void ActiveMan_UpdateSlot(int side, int slot);
// A human side's slot takes its selection fans' candidate.
void ActiveMan_SwitchToFanCandidate(int side, int slot);
// A side without controllers: the high-ball man, then the man with a reach
// plan, take the next slots.
void ActiveMan_UpdateCpuTeam(int side);
void ActiveMan_UpdateTeam(int side);
// Men no longer active leave their slots.
void ActiveMan_DropInactive();

// The set-piece start: 1 when the taker is given to a human slot (its number
// in *outSlot); 0 with the computer slot (or 0) otherwise.
int ActiveMan_SetupSetPieceTaker(int side, int man, int *outSlot);
void ActiveMan_SetupSetPieceOthers(int side, int man, int slot);
