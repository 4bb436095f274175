// The match entity store: the 22 footballers in a table of 2 teams x 11
// slots, the kick record and the ball, and the per-team values that the
// match modules read every frame (men, attack direction, formation and
// routines, takers, per-slot tactics), with the full and active lists of
// men that the match walks. One static store, reached only through these
// functions; team and slot arguments outside the table are refused.
#pragma once
#include <cstdint>

struct Footballer;
struct BallState;
struct KickRecord;
struct Vector4;

// Names one footballer: team 0 or 1, slot 0 to 10 (slot 0 the goalkeeper).
struct ManRef {
    int team;
    int slot;
};

// Caller-owned state of a walk over the full or the active list.
struct ManIterator {
    int team;
    int slot;
    int index;
    int end;
};

struct SlotTactics {
    float a, b;
};

constexpr int MATCHENTITIES_TEAMS = 2;

// 1 for team 0 or 1.
inline int MatchEntities_IsValidTeam(int team) { return team == 0 || team == 1; }

Footballer *MatchEntities_GetMan(int team, int slot);
Footballer *MatchEntities_GetManByRef(ManRef ref);
// Null when the slot is outside 0..men per team - 1.
Footballer *MatchEntities_GetManChecked(int team, int slot);
int MatchEntities_IsValidSlot(int team, int slot);
void MatchEntities_GetManPosition(Vector4 *out, int team, int slot);
BallState *MatchEntities_GetBall();
BallState *MatchEntities_GetBallAt(int index);
KickRecord *MatchEntities_GetKickRecord(int index);
int MatchEntities_GetTeamCount();
int MatchEntities_GetMenCount(int team);

int MatchEntities_IsManActive(int team, int slot);
int MatchEntities_IsManActiveByRef(ManRef ref);
// Takes effect in the walks after the next MatchEntities_BuildActiveList.
void MatchEntities_SetManActive(ManRef ref, int active);
// Makes the side's highest-numbered `count` outfield men the active ones
// (count kept within 0 and the outfield men); the keeper is left alone.
void MatchEntities_KeepOutfieldMen(int team, int32_t count);
void MatchEntities_BuildActiveList();
Footballer *MatchEntities_FirstActiveMan(ManIterator *it);
Footballer *MatchEntities_NextActiveMan(ManIterator *it);
Footballer *MatchEntities_FirstMan(ManIterator *it);
Footballer *MatchEntities_NextMan(ManIterator *it);
// The same walks, filling only team and slot; 0 at the end.
int MatchEntities_FirstActiveRef(ManIterator *it);
int MatchEntities_NextActiveRef(ManIterator *it);
int MatchEntities_FirstRef(ManIterator *it);
int MatchEntities_NextRef(ManIterator *it);
int MatchEntities_GetActiveCount();
int MatchEntities_GetFullCount();

int MatchEntities_GetAttackSign(int team);
void MatchEntities_SwapEnds();
void MatchEntities_SetAttackSign(int team, int sign);

void MatchEntities_SetChaserFlag(int team);
void MatchEntities_ClearChaserFlag(int team);
int MatchEntities_HasChaser(int team);
void MatchEntities_SetChaser(int team, int slot);
int MatchEntities_GetChaser(int team);
// A team's keeper mode for this frame: the keeper AI sets 1; the computer's
// defending men set 2 and 3 with button 4 held and released. While it is 2
// the keeper counts as controlled and may be picked to go for the ball.
enum TeamKeeperMode : int32_t {
    TEAMKEEPER_MODE_NONE = 0,
    TEAMKEEPER_MODE_KEEPER_AI = 1,
    TEAMKEEPER_MODE_BUTTON_HELD = 2,
    TEAMKEEPER_MODE_BUTTON_RELEASED = 3,
};
void MatchEntities_SetKeeperMode(int team, int mode);
void MatchEntities_ClearKeeperMode(int team);
int MatchEntities_GetKeeperMode(int team);
int MatchEntities_HasKeeperMode(int team);
void MatchEntities_SetKeeperHolding(const Footballer *keeper);
void MatchEntities_ClearKeeperHolding();
int MatchEntities_IsKeeperHolding();
int MatchEntities_GetKeeperHoldingTeam();
void MatchEntities_SetSprintDribbleFlag(int flag);
int MatchEntities_GetSprintDribbleFlag();
void MatchEntities_SetTouchMode(int mode);
int MatchEntities_GetTouchMode();
void MatchEntities_SetPassEvalFlag(int flag);
int MatchEntities_GetPassEvalFlag();
int MatchEntities_IsKeeperPractice();
void MatchEntities_SetKeeperPractice(int flag);
void MatchEntities_SetTeamHeld(int team, int flag);
int MatchEntities_IsTeamHeld(int team);

// kind 1: a man gained control; kind 2: a man touched the ball.
void MatchEntities_LatchTouchEvent(int kind);
int MatchEntities_WasControlGained();
int MatchEntities_WasBallTouched();

// Routines 1 to 9 stand for the team sheet's set-play choices 0 to 8; the
// last two switch to the alternative formations.
enum MatchRoutine {
    MATCHROUTINE_NONE = 0,
    MATCHROUTINE_ALT_FORMATION_1 = 8,
    MATCHROUTINE_ALT_FORMATION_2 = 9,
    MATCHROUTINE_OTHER = 10, // any other set-play choice
};

// The formation in force, with 12 (own shape) replaced by the base formation.
int MatchEntities_GetFormation(int team);
void MatchEntities_SetFormation(int team, int formation, int writeBack);
// Anything outside 0..11 becomes 13.
void MatchEntities_SetFormationClamped(int team, int formation, int writeBack);
void MatchEntities_SetBaseFormation(int team, int formation);
int MatchEntities_GetSetPieceTaker(int team, int kind);
int MatchEntities_GetMarkTarget(int team, int slot);
// A slot's role option from the team sheet: how the man plays his spot and
// runs while his team has the ball (z in the team's own frame).
enum SlotRoleOption : int32_t {
    SLOTROLE_OPTION_NONE = 0,
    SLOTROLE_OPTION_FORWARD = 1,       // steps up and runs straight ahead
    SLOTROLE_OPTION_HOLD = 2,          // drops back, a full-back joins the back line, makes no box runs
    SLOTROLE_OPTION_TOWARD_PLUS_Z = 3, // drifts and runs toward +z
    SLOTROLE_OPTION_TOWARD_MINUS_Z = 4,
};
int MatchEntities_GetSlotRoleOption(int team, int slot);
SlotTactics MatchEntities_GetSlotTactics(int team, int slot);
int MatchEntities_IsActiveRoutine(int team, int routine);
// The team's penalty shoot-out flag (0 for a bad team); set for the whole
// shoot-out, cleared at match init.
int MatchEntities_IsShootOutMode(int team);
void MatchEntities_SetShootOutMode(int team, int flag);
int MatchEntities_GetActiveRoutine(int team);
int MatchEntities_GetRoutineAt(int team, int position);
int MatchEntities_HasRoutine(int team, int routine);
int MatchEntities_FindRoutineSlot(int team, int routine);
void MatchEntities_ApplyRoutine(int team, int routine);
void MatchEntities_ApplyRoutineSlot(int team, int position);
int MatchEntities_TeamToSide(int team);

// Mapping helpers.
int MatchEntities_ClampFormation(int formation);   // 0..11, else 12
int MatchEntities_ClampFormation13(int formation); // 0..11, else 13
int MatchEntities_ChoiceToRoutine(int choice);     // 0..8 -> 1..9, else 10
int MatchEntities_RoutineToChoice(int routine);    // 1..9 -> 0..8, else 9
int MatchEntities_PadPosition(int position);       // 0->2, 1->0, 2->3, 3->1, else 4
int MatchEntities_RoleOption(int option);          // 1..4, else 0

void MatchEntities_InitMatch();
void MatchEntities_Reset();
void MatchEntities_ChooseRoutines();
void MatchEntities_LoadTeamTactics();
void MatchEntities_LoadFormations();
void MatchEntities_LoadSlotTactics(int team, int formation);
void MatchEntities_FrameStart();
void MatchEntities_PublishTouchEvents();
void MatchEntities_BindMen();

float MatchEntities_GetTuningValue(int kind);
void MatchEntities_SetTuningValue(int kind, float value);
void MatchEntities_ResetTuningValues();

// The game data's competition kinds, which the match's rules read.
enum CompetitionKind {
    COMPETITION_SINGLE_MATCH = 0, // a friendly or single match
    COMPETITION_REPLAY = 1,       // a match rebuilt from a saved replay: no results kept
    COMPETITION_LEAGUE = 2,
    COMPETITION_CUP = 3,
    COMPETITION_SEASON = 4,
    COMPETITION_SUPER_LEAGUE = 5,
    COMPETITION_PRACTICE = 7, // no results kept
    COMPETITION_NONE = 8,
};

// Kinds of a fixture's events; the last four are accepted and not stored.
enum FixtureEventKind {
    FIXTUREEVENT_GOAL = 0,
    FIXTUREEVENT_PENALTY_GOAL = 1,
    FIXTUREEVENT_OWN_GOAL = 2,
    FIXTUREEVENT_SHOOTOUT_SCORED = 3,
    FIXTUREEVENT_PENALTY_MISSED = 4,
    FIXTUREEVENT_SHOOTOUT_MISSED = 5,
    FIXTUREEVENT_SENT_OFF = 6,
    FIXTUREEVENT_BOOKING = 7,
    FIXTUREEVENT_INJURY = 8,
    FIXTUREEVENT_SUB_OFF = 9,
    FIXTUREEVENT_SUB_ON = 10,
};

// The size of the working copy of the current fixture the match writes its
// result and events into (kept by the game data's match information).
constexpr int MATCHINFO_FIXTURE_BYTES = 96;

// A controller port's entry in the match information the game data keeps:
// the side it plays for (0 home, 1 away, 2 not playing), a value every
// caller stores as 0, its slot 0..3 and the away flag (1 for side 1).
struct MatchPortEntry {
    int32_t side;
    int32_t value;
    int32_t slot;
    int32_t away;
};

// The team sheets and ports (game data) and the team shape's slot map (AI)
// lie above the entity store.
struct MatchEntitiesHooks {
    void (*teamShapeMenBySlot)(int team, int out[11]);
    int (*teamShapeIsSlotMapInForce)();
    const MatchPortEntry *(*matchInfoPortEntry)(int port);
    int32_t (*teamSheetAltFormation)(int side, int i);
    int32_t (*teamSheetBaseFormation)(int side);
    int32_t (*teamSheetFormation)(int side);
    int32_t (*teamSheetPlayer)(int side, int index);
    int32_t (*teamSheetRoutine)(int side, int i);
    int32_t (*teamSheetSlotPairMarked)(int side, int slot);
    int32_t (*teamSheetSlotRoleOption)(int side, int formation, int slot);
    float (*teamSheetSlotTacticA)(int side, int slot);
    float (*teamSheetSlotTacticB)(int side, int slot);
    int32_t (*teamSheetTaker)(int side, int kind);
    int (*teamSheetSetFormation)(int side, int32_t formation);
    int32_t (*teamSheetSetRoutine)(int side, int i, int32_t value);
};
// Installs the calls (null clears them).
void MatchEntities_SetHooks(const MatchEntitiesHooks *hooks);
