// The penalty shoot-out: the record of kicks and goals, each team's kicker
// order, every kick set up as a penalty restart for alternating teams (team
// 1 first), the watch that says when a kick is over, and the decision: five
// kicks each, then sudden death.
#pragma once

struct RefereeDecision;
struct ManRef;

constexpr int SHOOTOUT_REGULAR_KICKS = 5;
constexpr int SHOOTOUT_ORDER_SIZE = 11;
// A kick is over this long after play resumed, or this long once the ball
// stopped moving toward the goal (ms); at once when the ball leaves the pitch.
constexpr int SHOOTOUT_KICK_MS = 3000;
constexpr int SHOOTOUT_STOPPED_MS = 2000;
// The kicker taken when a team has no order.
constexpr int SHOOTOUT_DEFAULT_KICKER = 1;
// The team that takes the first kick.
constexpr int SHOOTOUT_FIRST_TEAM = 1;
// The keepers' enable bits set when the shoot-out is over.
constexpr int SHOOTOUT_KEEPER_BITS = 2;

// The last kick's result.
enum ShootoutResult {
    SHOOTOUT_NONE = 0,
    SHOOTOUT_GOAL_TEAM0 = 1,
    SHOOTOUT_MISS_TEAM0 = 2,
    SHOOTOUT_GOAL_TEAM1 = 3,
    SHOOTOUT_MISS_TEAM1 = 4,
    SHOOTOUT_DECIDED_TEAM0 = 5,
    SHOOTOUT_DECIDED_TEAM1 = 6,
};

// Not active, no kicks and no goals.
void Shootout_Reset();
// A new shoot-out: counts, results and history cleared, team 1 to kick,
// active, the restart's taking team 1, the clock paused.
void Shootout_SetUp();
// The first kick of a shoot-out (start of the shoot-out period, or each
// period start in shoot-out mode): set up, kicker slot 1, and the decision
// goes to the kicking team as a penalty restart.
void Shootout_SetUpFirstKick(RefereeDecision *decision);
// Each team's kicker order: the side's eleven as sorted for display, limited
// to the players able to play, each mapped back to his slot.
void Shootout_BuildOrders();
// The kicker for the team's next kick: its order wrapped by the kicks it has
// taken. A team with no order (or a count beyond the order) has it clamped
// to 1..11, and an order entry that is no slot gives slot 1.
int Shootout_GetNextKicker(int team);
// The team (0 or 1) and its kicker (slot) take the next kick: the previous
// kick is remembered, the watch restarts, the kicking side is included and
// the other excluded, and control goes to a human side's pads or the computer.
void Shootout_SetUpKick(int team, int kicker);
// The restart's taker = the kicker, receiver none.
void Shootout_SetTaker();
// The per-frame flags cleared (before the referee's sources).
void Shootout_ClearFrame();
// The kick watch, each in-play frame of shoot-out mode.
void Shootout_WatchKick();
// The shoot-out form of the referee's gathering: nothing while inactive.
void Shootout_GatherDecision(RefereeDecision *decision);
// Records the current kick for the kicking team: one more kick, and one more
// goal when `goal` is set; the statistics and the last result follow.
void Shootout_RecordKick(int goal);
// The decision rule (also stores sudden death): level goals never decide;
// in sudden death equal kick counts decide; before it, a lead larger than
// the trailing team's remaining regular kicks decides.
int Shootout_IsDecided();
// Over: keepers' bits set, shoot-out flags off, control back, all men in.
void Shootout_Finish();
// 1 when the ball's x velocity points at the goal the kicking team attacks.
int Shootout_IsBallTowardGoal();

// 1 while the match is in penalty shoot-out mode.
int Shootout_IsActive();
// 1 when the shoot-out has been decided (two forms).
int Shootout_IsOver();
int Shootout_IsOverAlt();
int Shootout_IsRecorded();
// Goals scored and kicks taken in the shoot-out by the team.
int Shootout_GetGoals(int team);
int Shootout_GetKicksTaken(int team);
// The result code of the team's kick: indices 0..4 the first five kicks,
// any other index the team's latest kick.
int Shootout_GetKickResult(int team, int index);
// 1 when the team's kick (0 the first) was scored: kicks 0 to 4 from the
// five-kick record, any later kick reads the latest kick; 0 for a kick not
// yet taken.
int Shootout_IsKickScored(int team, int kick);
// Sudden death: 1 once both teams have taken five kicks.
int Shootout_GetStateFlag();
int Shootout_GetLastResult();
int Shootout_GetKickingTeam();
// The kicker set up for the current kick.
int Shootout_GetKicker();
// The man set up to take the current kick: {kicking team, kicker}.
void Shootout_GetTaker(ManRef *out);
// The previous kick's {team, kicker}.
void Shootout_GetLastKicker(ManRef *out);
// Milliseconds since the current kick was taken; whether it is over this frame.
int Shootout_GetElapsed();
int Shootout_IsKickFinished();
