// Selection records: what each human controller points at. Every record
// holds the man its controller drives, the stick direction and five fans
// (circular sectors) laid out from a point near the ball; each frame the
// team-mate lying in the first fan that holds anyone is the record's
// candidate, to which the active-man module may switch the controller. Also
// the list of men kept out of selection for a while and the sprint bars.
#pragma once
#include <cstdint>
#include "game/match/ControlTypes.h"

struct Footballer;
struct Vector4;

constexpr int SELECTION_RECORDS = 4;
constexpr int SELECTION_FANS = 5;
constexpr int SELECTION_DISALLOW_ENTRIES = 22;

// Record state bits.
enum SelectionFlag {
    SELECTION_OFF_BALL = 1 << 0,
    SELECTION_AIR_PLAN = 1 << 1,
    SELECTION_STICK = 1 << 2,
    SELECTION_UNUSED3 = 1 << 3,
    SELECTION_CHALLENGE = 1 << 4,
    SELECTION_LOCKED = 1 << 5,
    SELECTION_SET_PIECE = 1 << 6,
    SELECTION_BRAIN1 = 1 << 7,
    SELECTION_OPPONENTS_BALL = 1 << 8,
    SELECTION_SPRINT = 1 << 9,
};

struct SelectionFan {
    float distance; // metres
    float width;    // radians
};

// A record as the queries see it (-1 for no slot or no side).
struct SelectionView {
    int side, port;
    int selected, previous, candidate, second;
    int flags;
    float originX, originZ;
    float fanDirection, stickAngle;
    float changeTimer; // ms
    SelectionFan fans[SELECTION_FANS];
};

// Match init (from ActiveMan_Init): record i takes the i-th active
// controller; no selection, an empty disallow list.
void Selection_Init();
// Per frame, rules step: the disallow list counts down and every used
// record's flags, fans, origin and candidate are brought up to date.
void Selection_UpdateArrows();
// The match render's markers: pass 0, the stored arrows and both teams'
// auto-home aids.
void Selection_RenderMarkers();
// Pass 0: the sprint bars of the selected men holding the sprint button,
// the arrows and the debug displays behind their switches; pass 1: the
// arrows only.
void Selection_Render(int pass);
// Every used record's arrow as the controllers' arrow settings and the set
// piece allow (a penalty's blinks); a side's arrow may be stored instead.
void Selection_RenderArrows(int pass);
// The record's arrow at its selected man, in match states 2 and 3 (3 only
// while the ball is on the pitch outside highlight replays); in pass 0 only
// with the stick pushed or in a set piece.
void Selection_DrawArrow(int record, int pass);
// The sides' stored arrows, in match state 3 outside highlight replays.
void Selection_RenderStoredArrows();
// The computer holder's name label above him (the active man of a computer
// pad slot while his team is in possession).
void Selection_DrawComputerHolderMarker();

// 0 for an unused or out-of-range record.
int Selection_GetRecord(int record, SelectionView *out);

// From ActiveMan_Assign: the side's n-th record now selects the man.
void Selection_OnAssign(int side, int n, int man);
// Bit 1 of the record: its outfield man plans to meet a high loose ball
// (player-AI plan kind 1) that has not bounced since the kick.
void Selection_UpdateAirPlan(int record);
// Switches the side's record (-1: the slot the active-man module picks) to
// the man; a timer other than -1 becomes the record's change timer.
void Selection_SwitchTo(int side, int record, int man, int timer);
// 1 when the side's n-th record may switch to candidate c.
int Selection_CanSwitchTo(int side, int n, int c);
// The held pass button's step: the man's record moves on to its second
// candidate (the current one is kept out for a while).
void Selection_NextCandidate(const Footballer *f);
// The candidate slot of the side's n-th record, -1 when none.
int Selection_GetCandidateOfSlot(int side, int n);
// The slot the side's first record selects, -1 when none.
int Selection_GetSelectedSlot(int side);
Footballer *Selection_GetSelectedMan(int side);
Footballer *Selection_GetSelectedFootballer(int record);
Footballer *Selection_GetCandidateFootballer(int record);
int Selection_GetRecordPad(int record);
Footballer *Selection_GetManOfPad(int port);
// The steps of a record's per-frame update (records not in use are left
// alone): the state flags, the fans and their passing-equation scaling, the
// fan origin and the candidate search.
void Selection_UpdateRecord(int record);
void Selection_UpdateFlags(int record);
void Selection_SetupFans(int record);
void Selection_ScaleFans(int record);
void Selection_UpdateOrigin(int record);
void Selection_FindCandidate(int record);
// 1 when the ball is within the lock radius of the selected man, or within
// the directing radius with the stick pointing at it.
int Selection_IsLocked(int record);
// The best of the fan's listed men (not `excluded`), -1 when none.
int Selection_BestInFan(int record, int fan, const int *list, int count, int excluded);
int Selection_SideHasRecord(int side);
// 1 when a selection record belongs to the side (a human plays it).
int Selection_TeamIsSelected(int side);
// The record selecting the man, -1 when none.
int Selection_FindRecordOfFootballer(const Footballer *f);
// The record of the man's side whose selected slot is his, -1 when none.
int Selection_FindRecordOfMan(const Footballer *f);
int Selection_FindRecordByRef(int side, int slot);
// 1 when a record selects the man.
int Selection_IsControlled(const Footballer *f);
// The unit vector of the stick angle of the man's record into *out when the
// stick is pushed; 0 otherwise.
int Selection_GetTargetPoint(const Footballer *f, Vector4 *out);
int Selection_HasRecordWithoutStick(const Footballer *f);
// Bits 1 and 9 and the set-piece bit 6 of the man's record; 0 when none.
int Selection_GetFlag1(int ignored, const Footballer *f);
int Selection_GetFlag9(const Footballer *f);
// 1 when the man has no record while a record of his side exists.
int Selection_HasNoRecordButTeamHas(const Footballer *f);
int Selection_GetSetPieceFlag(const Footballer *f);
int Selection_GetTeamSetPieceFlag(int side);
int Selection_FindTeamFlag9(int side);
void Selection_SetStickAngle(const Footballer *f, float angle);
void Selection_MarkChallenge(const Footballer *f);
// Bit 4 off again once the man's kick has gone through the aftertouch.
void Selection_ClearChallenge(const Footballer *f);

// Keeps the man out of automatic selection for the reason's time (reasons
// above 8 or below 0 count as 4) scaled by his recovery; returns that time
// in seconds. Nothing is stored for 0.01 s or less, or when all 22 entries
// hold other men.
float Selection_DisallowMan(const Footballer *f, int reason);
// The base time of a reason in seconds.
float Selection_GetDisallowBaseTime(int reason);
// Frees every entry of the reason (9 and above, or below 0, count as 4).
void Selection_ClearDisallowReason(int reason);
// The reason the man is kept out of selection for; -1 when he is not.
int Selection_GetDisallowReason(const Footballer *f);
// Seconds left of the man's entry, 0 when none.
float Selection_GetDisallowTime(const Footballer *f);
// The disallow list's step: 0.02 s off every entry, freed at 0.
void Selection_UpdateDisallowed();
// The frames the disallow list keeps a man out for a time in seconds.
int Selection_GetDisallowFrames(float seconds);
// A disallowed man, or one whose animation forbids selection.
int Selection_IsUnselectable(const Footballer *f);
int Selection_IsEligible(int record, int man);
// The ball-path index the side's off-ball fans aim at.
int Selection_GetFutureIndex(int side);
// The off-ball future index while the opponents have the ball, for a
// selected man at the ball distance (negative: no selected man).
int Selection_OppositionFutureIndex(float ballDistance);

// The replay, the cutscenes, the presentation and the overlay sit above the
// controls: the game installs them at start-up (none installed: none runs
// and no label is drawn).
struct SelectionHooks {
    int (*replayActive)();
    int (*cutscenePlaying)();
    int (*presentationStepRunning)();
    // The overlay's name label over a man at a screen place.
    void (*drawManNameLabel)(int team, int slot, float x, float y);
};
void Selection_SetHooks(const SelectionHooks *hooks);
// The controller port's indicator colour (ARGB); ports outside 0..3 read as 0.
uint32_t Selection_GetPortColour(int port);
