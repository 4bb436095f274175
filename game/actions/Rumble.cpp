/*
 * Turns challenges and match events into controller rumbles. Rumble_OnChallenge only stores a
 * challenge, a newer one replacing one still waiting; Rumble_Update, while active, plays or drops
 * it and then looks at the frame's match event. The men are kept as team and slot, and their
 * controllers are looked up only when the rumble is due, so it goes to whoever drives them then.
 */
#include "game/actions/Rumble.h"

#include "game/actions/ActionHooks.h"
#include "game/data/MatchInfo.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchStats.h"

namespace {

constexpr int kPorts = 4;

struct ChallengeMan {
    int team, slot;
};

struct State {
    int active;
    int pending;
    ChallengeMan men[2]; // 0 the challenger, 1 the other man
    int outcome;
    int severity;
    int rumbled; // a challenge has rumbled since init
    uint64_t lastMs;
};

RumbleHooks s_hooks;
State s;

// Without a timer the time stays 0, so after the first challenge rumble each later one falls
// inside the gap until the next Rumble_Init.
uint64_t NowMs() { return s_hooks.timeMs ? s_hooks.timeMs() : 0; }

void Start(int port, int kind)
{
    if (s_hooks.rumble) s_hooks.rumble(port, kind);
}

int SeverityOf(int kind)
{
    if (kind == 4) return 3;
    if (kind == 7 || kind == 8) return 2;
    return 1;
}

// The controller port driving the man, -1 when no human controller slot
// has him as its active man.
int PortOf(const ChallengeMan &m)
{
    const ActionHooks *h = ActionHooks_Get();
    if (!h->activeManGetSlotOfMan || !h->padSlotGetTeamPad) return -1;
    const int slot = h->activeManGetSlotOfMan(m.team, m.slot);
    return slot >= 0 ? h->padSlotGetTeamPad(m.team, slot) : -1;
}

} // namespace

void Rumble_SetHooks(const RumbleHooks *hooks) { s_hooks = hooks ? *hooks : RumbleHooks{}; }

void Rumble_Init()
{
    s = State{};
    s.active = 1;
    s.outcome = -1;
}

void Rumble_DeInit()
{
    s.active = 0;
    s.pending = 0;
}

int Rumble_IsActive() { return s.active; }

void Rumble_OnChallenge(Footballer *other, Footballer *challenger, int contact, int second, int kind)
{
    if (kind < 1 || kind > 8) {
        s.severity = 0;
        return;
    }
    const ManRef c = challenger ? Footballer_GetId(challenger) : ManRef{-1, -1};
    const ManRef o = other ? Footballer_GetId(other) : ManRef{-1, -1};
    s.men[0] = ChallengeMan{c.team, c.slot};
    s.men[1] = ChallengeMan{o.team, o.slot};
    s.outcome = second ? 2 : contact ? 1 : 0;
    s.severity = SeverityOf(kind);
    s.pending = 1;
}

int Rumble_GetPendingOutcome() { return s.pending ? s.outcome : -1; }
int Rumble_GetPendingSeverity() { return s.pending ? s.severity : 0; }

int Rumble_ChallengeKind(int severity, int outcome, int challenger)
{
    // Severities 2 and 3 share a row: severity 2 with outcome 1 gives the challenger
    // RUMBLE_MEDIUM_STRONG and the other man RUMBLE_SHORT_STRONG.
    const bool hard = severity >= 2;
    if (!challenger) return hard ? RUMBLE_SHORT_STRONG : RUMBLE_SHORT_WEAK;
    static const int kChallenger[2][3] = {
        {RUMBLE_SHORT_WEAK, RUMBLE_SHORT_STRONG, RUMBLE_MEDIUM_STRONG},
        {RUMBLE_SHORT_STRONG, RUMBLE_MEDIUM_STRONG, RUMBLE_LONG_STRONG},
    };
    if (outcome < 0) outcome = 0;
    if (outcome > 2) outcome = 2;
    return kChallenger[hard ? 1 : 0][outcome];
}

void Rumble_UpdateChallenge()
{
    if (!s.pending) return;
    s.pending = 0;
    const uint64_t now = NowMs();
    // The first challenge after Rumble_Init skips the test, as lastMs holds no real time yet. The
    // gap is inclusive: exactly 2500 ms later is still too soon.
    if (s.rumbled && now - s.lastMs <= RUMBLE_CHALLENGE_GAP_MS) return;
    for (int i = 0; i < 2; i++) {
        const int port = PortOf(s.men[i]);
        if (port < 0) continue;
        Start(port, Rumble_ChallengeKind(s.severity, s.outcome, i == 0));
        // The gap starts only when a controller was found, so a challenge between men without one
        // does not hold back the next.
        s.rumbled = 1;
        s.lastMs = now;
    }
}

void Rumble_UpdateEvents()
{
    if (MatchEntities_IsKeeperPractice()) return;
    ManRef man{};
    const int kind = MatchStats_GetFrameEvent(&man);
    int side;
    if (kind == MATCHEVENT_OWN_GOAL) side = man.team == 0 ? 1 : 0;
    else if (kind == MATCHEVENT_GOAL || kind == MATCHEVENT_SHOOTOUT_KICK) side = man.team;
    else return;
    for (int port = 0; port < kPorts; port++) {
        const MatchPortEntry *e = MatchInfo_GetPortEntry(port);
        if (e && e->side == side) Start(port, RUMBLE_LONG);
    }
}

void Rumble_Update()
{
    if (!s.active) return;
    Rumble_UpdateChallenge();
    Rumble_UpdateEvents();
}
