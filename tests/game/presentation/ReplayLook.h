// What the replay match tests look at: every man's position and whether he
// plays, and the ball, as the replay records and poses them.
#pragma once
#include "game/characters/Man.h"
#include "game/match/Ball.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"
#include "game/presentation/replay/ReplayRecorder.h"

// Positions are packed to 1 / 436.9 m.
constexpr float kReplayPackedMetre = 0.0023f;

struct ReplaySeen {
    float x[REPLAY_MEN], z[REPLAY_MEN];
    int active[REPLAY_MEN];
    Vector4 ball;
};

inline Man *ReplayLook_ManAt(int team, int slot)
{
    Footballer *f = MatchEntities_GetMan(team, slot);
    return f ? Footballer_GetMan(f) : nullptr;
}

inline ReplaySeen ReplayLook_Take()
{
    ReplaySeen s = {};
    for (int i = 0; i < REPLAY_MEN; i++) {
        Man *man = ReplayLook_ManAt(i / REPLAY_TEAM_MEN, i % REPLAY_TEAM_MEN);
        s.x[i] = man ? man->position.x : 0.0f;
        s.z[i] = man ? man->position.z : 0.0f;
        s.active[i] = MatchEntities_IsManActive(i / REPLAY_TEAM_MEN, i % REPLAY_TEAM_MEN);
    }
    s.ball = *Ball_GetPosition(MatchEntities_GetBall());
    return s;
}
