#include "game/keeper/GKCover.h"

namespace {
KeeperArcRecord s_records[2];
} // namespace

void GKCover_Init()
{
    for (KeeperArcRecord &r : s_records) r = KeeperArcRecord{};
}
void GKCover_RestartReset() {}
void GKCover_Update() {}
void GKCover_RenderDebug() {}

KeeperArcRecord *GKCover_GetRecord(int team) { return team == 0 || team == 1 ? &s_records[team] : nullptr; }
