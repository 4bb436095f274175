// Controller rumble. The referee's challenge report hands each resolved
// challenge here; after the match tick the controllers of the human-driven
// men involved rumble (at most once every 2.5 s: a challenge inside the gap
// is dropped, not delayed), and a long rumble marks goals and shoot-out kicks
// on the controllers of the side the event names. The controllers belong to
// the front end, which installs the calls at start-up.
#pragma once
#include "game/match/ControlTypes.h"

#include <cstdint>

struct Footballer;

struct RumbleHooks {
    // Starts a rumble of the kind on the controller port.
    void (*rumble)(int port, int kind);
    // The controllers' timer, milliseconds.
    uint64_t (*timeMs)();
};
// Installs the calls (null clears them). Without them nothing rumbles.
void Rumble_SetHooks(const RumbleHooks *hooks);

// The shortest time between two challenge rumbles, ms.
constexpr uint64_t RUMBLE_CHALLENGE_GAP_MS = 2500;

// Match init: active, nothing pending, no challenge rumble yet.
void Rumble_Init();
// Match deinit: inactive, so nothing rumbles outside a match.
void Rumble_DeInit();
int Rumble_IsActive();

// A resolved challenge: the other man and the challenger, whether it made
// contact, the second (stronger) outcome flag and the challenge kind. The
// outcome is 2 with the second flag, else 1 with contact, else 0; the
// severity 3 for kind 4, 2 for kinds 7 and 8, 1 for the other kinds 1..8. A
// kind outside 1..8 leaves nothing pending.
void Rumble_OnChallenge(Footballer *other, Footballer *challenger, int contact, int second, int kind);
// The pending challenge's outcome and severity (-1 and 0 when none).
int Rumble_GetPendingOutcome();
int Rumble_GetPendingSeverity();
// The kind a man of the challenge feels: by severity (0..3) and outcome
// (0..2), for the challenger or the other man.
int Rumble_ChallengeKind(int severity, int outcome, int challenger);

// Per frame after the match tick: the challenge, then the match events.
void Rumble_Update();
// A pending challenge rumbles the controllers of its men who are the active
// men of a human controller slot, unless the last challenge rumble is less
// than 2.5 s old. The pending challenge is dropped either way.
void Rumble_UpdateChallenge();
// The latest frame event of the match statistics (not in keeper practice)
// gives every port of one side the long rumble: an own goal the ports of the
// side the event does not name, a goal and a shoot-out kick the ports of the
// side it names.
void Rumble_UpdateEvents();
