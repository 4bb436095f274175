#include "game/keeper/GKCover.h"

#include "game/match/MatchEntities.h"

namespace {
KeeperArcRecord s_records[2];
} // namespace

void GKCover_InitTeam(int team)
{
    if (team != 0 && team != 1) return;
    KeeperArcRecord &r = s_records[team];
    const int32_t race = r.raceState;
    r = KeeperArcRecord{};
    r.raceState = race;
    r.arcParam = r.savedArcParam = 1.0f;
    r.savedValid = 1;
    r.moveKind = GKCOVER_MOVE_HELD;
    r.goalCentre = Vector4{-52.46f * (float)MatchEntities_GetAttackSign(team), 0, 0, 0};
}

void GKCover_Init()
{
    for (int t = 0; t < 2; t++) GKCover_InitTeam(t);
}
void GKCover_RestartReset() {}
void GKCover_Update(KeeperMoveRequest *) {}
void GKCover_RenderDebug() {}

void GKCover_GetArcPosition(int team, Vector4 *out)
{
    if (!out) return;
    if (team == 0 || team == 1) MatchEntities_GetManPosition(out, team, 0);
    else *out = Vector4{0, 0, 0, 1};
}

KeeperArcRecord *GKCover_GetRecord(int team) { return team == 0 || team == 1 ? &s_records[team] : nullptr; }
