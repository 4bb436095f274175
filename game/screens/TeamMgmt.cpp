#include "game/screens/TeamMgmt.h"

#include "game/data/TeamSheet.h"

namespace {

struct Pending {
    int off;
    int on;
};

struct SideState {
    int formation;
    int32_t rows[16];
    int dirty;
    Pending pending[3];
};

SideState s_sides[2] = {
    {0, {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}, 0,
     {{-1, -1}, {-1, -1}, {-1, -1}}},
    {0, {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}, 0,
     {{-1, -1}, {-1, -1}, {-1, -1}}},
};

SideState *Side(int side) { return (side == 0 || side == 1) ? &s_sides[side] : nullptr; }

void ClearPendingOf(SideState *s)
{
    for (Pending &p : s->pending) p = Pending{-1, -1};
}

} // namespace

void TeamMgmt_LoadFormation(int side)
{
    if (SideState *s = Side(side)) s->formation = TeamSheet_GetFormation(side);
}

void TeamMgmt_ResetSide(int side)
{
    SideState *s = Side(side);
    if (!s) return;
    ClearPendingOf(s);
    s->dirty = 0;
}

void TeamMgmt_MarkSideDirty(int side)
{
    if (SideState *s = Side(side)) s->dirty = 1;
}

void TeamMgmt_LoadSideFromTeamSheet(int side)
{
    SideState *s = Side(side);
    if (!s) return;
    for (int row = 0; row < 16; row++) s->rows[row] = TeamSheet_GetPlayer(side, row);
}

void TeamMgmt_UpdateSide(int) {}
void TeamMgmt_SortAvailable(int side, int) { TeamMgmt_UpdateSide(side); }

void TeamMgmt_CaptureSlotOrder(int) {}
void TeamMgmt_ClearSideActive(int) {}

int TeamMgmt_GetActivePanel(int side)
{
    const SideState *s = Side(side);
    return s ? s->formation : -1;
}

int32_t TeamMgmt_GetRowPlayer(int side, int row)
{
    const SideState *s = Side(side);
    return s && row >= 0 && row < 16 ? s->rows[row] : -1;
}

int TeamMgmt_IsSideDirty(int side)
{
    const SideState *s = Side(side);
    return s ? s->dirty : 0;
}

void TeamMgmt_AddSubstitutionEntry(int side, int offRow, int onRow)
{
    SideState *s = Side(side);
    if (!s) return;
    for (Pending &p : s->pending)
        if (p.off < 0 || p.on < 0) {
            p = Pending{offRow, onRow};
            return;
        }
}

int TeamMgmt_CountPendingSubstitutions(int side)
{
    const SideState *s = Side(side);
    if (!s) return 0;
    int n = 0;
    for (const Pending &p : s->pending)
        if (p.off >= 0 && p.on >= 0) n++;
    return n;
}

void TeamMgmt_ClearPending()
{
    ClearPendingOf(&s_sides[0]);
    ClearPendingOf(&s_sides[1]);
}

void TeamMgmt_DrawSubstitutionBoard(int, int, int) {}
