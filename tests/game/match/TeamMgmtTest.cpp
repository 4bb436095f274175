/*
 * Tests the team management rows, their substitution entries and marking pairs, and the board
 * drawn from them, against a small fake team sheet. The hook table reads and writes that sheet
 * through one global pointer, so a test sets values in the sheet, loads the side, acts, and then
 * checks the rows or what came back into the sheet. Values such as formation, suspensions and
 * marks are put in the sheet before the load that is to pick them up. The board tests add a fake
 * controller and step the board frame by frame.
 */
#include "game/match/TeamMgmt.h"

#include "game/match/MatchHost.h"
#include "game/match/Substitution.h"
#include "game/shell/MatchHooks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A small team sheet and player store behind the tables' hooks.
struct FakeSheet {
    int32_t players[2][16];
    int formation[2] = {0, 0};
    int base[2] = {0, 0};
    int suspension[2][16] = {};
    int injury[2][16] = {};
    int32_t pairOwn[2][11];
    int32_t pairMarked[2][11];
    // Indexed by side, formation (0 to 12) and slot. The hook stores v + 100, so a written 0 reads
    // as 100 and differs from the 0 of an entry nobody wrote.
    int roleOptions[2][13][11] = {};
    int routines[2][4] = {{6, 5, 4, 3}, {6, 5, 4, 3}};
    int alt[2][2] = {{7, 9}, {7, 9}};
    int inMatch = 0;
    std::vector<std::string> drawn;
};
// The hook lambdas capture nothing, so they reach the current test's sheet through this pointer;
// SetUp sets it before the hooks are installed, and TearDown clears it after they are replaced.
FakeSheet *g_sheet = nullptr;

// Player id p: shirt 100 + p, attributes 6 and 7 both p, keeper when id % 100 == 0.
const TeamMgmtHooks kHooks = {
    .isMatchLoaded = [] { return g_sheet->inMatch; },
    .sheetPlayer = [](int side, int i) { return i >= 0 && i < 16 ? g_sheet->players[side][i] : -1; },
    .sheetEntryCount = [](int) { return int32_t{16}; },
    .sheetSetPlayer = [](int side, int i, int32_t id) { g_sheet->players[side][i] = id; },
    .sheetFormation = [](int side) { return int32_t{g_sheet->formation[side]}; },
    .sheetBaseFormation = [](int side) { return int32_t{g_sheet->base[side]}; },
    .sheetSetFormation = [](int side, int32_t f) { g_sheet->formation[side] = f; return 1; },
    .sheetSetBaseFormation = [](int side, int32_t f) { g_sheet->base[side] = f; },
    .sheetSuspensionState = [](int side, int i) { return i >= 0 && i < 16 ? g_sheet->suspension[side][i] : 0; },
    .sheetInjuryState = [](int side, int i) { return i >= 0 && i < 16 ? g_sheet->injury[side][i] : 0; },
    .sheetSlotPairOwn = [](int side, int slot) { return g_sheet->pairOwn[side][slot]; },
    .sheetSlotPairMarked = [](int side, int slot) { return g_sheet->pairMarked[side][slot]; },
    .sheetSetSlotRoleOption = [](int side, int f, int slot, int32_t v) { g_sheet->roleOptions[side][f][slot] = v + 100; },
    .sheetRoutine = [](int side, int i) { return int32_t{g_sheet->routines[side][i]}; },
    .sheetSetRoutine = [](int side, int i, int32_t v) { return int32_t{g_sheet->routines[side][i] = v}; },
    .sheetAltFormation = [](int side, int i) { return int32_t{g_sheet->alt[side][i]}; },
    .sheetSetAltFormation = [](int side, int i, int32_t f) { return int32_t{g_sheet->alt[side][i] = f}; },
    .sheetSyncBench = nullptr,
    .sheetRebuildShape = nullptr,
    .sheetSetSubstitution = nullptr,
    .playerShirt = [](int32_t id) { return 100 + id; },
    .playerAttribute = [](int32_t id, int) { return id; },
    .playerPosition = [](int32_t id, int) { return id % 100 == 0 ? 0 : 5; },
    .playerFirstName = [](int32_t id) { return id == 7 ? "" : "F"; },
    .playerSurname = [](int32_t) { return "S"; },
    .formationName = [](int) { return "4-4-2"; },
    .shapeManInSlot = nullptr,
    .shapeSetSlot = nullptr,
    .shapeRebuild = nullptr,
    .matchPlayerId = [](int, int slot) { return int32_t{slot}; },
    .drawText = [](int, float, float, uint32_t, uint32_t, const char *text) { g_sheet->drawn.push_back(text); },
    .closeBoard = nullptr,
};

// Read in two ways. For RowToSlot the index is the row and the value the slot: formation 0 shows
// slot 4 on row 1. For loading the sheet, the index is the sheet entry and the value the row:
// entry 1 goes to row 4. The two are different mappings, so take care which one a check needs.
// Each line is a permutation of 0 to 10.
constexpr int kRowOrder[12][11] = {
    {0, 4, 1, 6, 2, 3, 8, 7, 9, 10, 5}, {0, 4, 1, 5, 2, 3, 10, 6, 8, 9, 7}, {0, 4, 1, 6, 2, 3, 7, 8, 9, 10, 5},
    {0, 4, 1, 6, 2, 3, 9, 8, 10, 7, 5}, {0, 8, 4, 1, 2, 3, 7, 6, 9, 10, 5}, {0, 5, 1, 2, 3, 4, 9, 7, 10, 8, 6},
    {0, 7, 4, 1, 2, 3, 8, 5, 9, 6, 10}, {0, 4, 1, 6, 2, 3, 8, 7, 9, 10, 5}, {0, 4, 1, 6, 2, 3, 8, 7, 9, 10, 5},
    {0, 4, 1, 6, 2, 3, 8, 7, 9, 10, 5}, {0, 4, 1, 6, 2, 3, 8, 7, 9, 10, 5}, {0, 4, 1, 6, 2, 3, 8, 7, 9, 10, 5},
};

// The sheet entry whose player formation 0 shows on a row.
int EntryOnRow(int row)
{
    // Searches by value, the loading direction: row 1 is found at index 2, so entry 2's player
    // stands there. Rows from 11 up belong to the bench and are their own entry.
    for (int i = 0; i < 11; i++)
        if (kRowOrder[0][i] == row) return i;
    return row;
}

class TeamMgmtTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_sheet = &sheet;
        // Side 0 has ids 0 and 21 to 35, side 1 has 100 and 121 to 135. Only entry 0 has an id
        // divisible by 100, which is what the position hook treats as a keeper. No pair marks
        // anybody at first.
        for (int side = 0; side < 2; side++) {
            for (int i = 0; i < 16; i++) sheet.players[side][i] = side * 100 + 20 + i;
            sheet.players[side][0] = side * 100; // the keepers: ids 0 and 100
            for (int s = 0; s < 11; s++) {
                sheet.pairOwn[side][s] = sheet.players[side][s];
                sheet.pairMarked[side][s] = -1;
            }
        }
        TeamMgmt_SetHooks(&kHooks);
        TeamMgmt_ResetSubstitutions();
        Substitution_ResetAll();
    }
    void TearDown() override
    {
        MatchHooks_Install();
        MatchHost_Set(nullptr);
        g_sheet = nullptr;
    }
    // LoadFormation comes first because the row order that places the sheet's entries depends on
    // it. ResetSide drops old substitution entries unless a match is loaded.
    void Load(int side)
    {
        TeamMgmt_LoadFormation(side);
        TeamMgmt_ResetSide(side);
        TeamMgmt_LoadSideFromTeamSheet(side);
    }
    FakeSheet sheet;
};

TEST_F(TeamMgmtTest, RowOrderFollowsTheFormationAndTheCustomFormationItsBase)
{
    // Formation 12 is the custom one: the row order comes from the base, while GetActivePanel
    // still reports 12. For {12, 5, 5} row 1 shows slot 5, as in formation 5.
    struct Case {
        int sheetFormation, base, table;
    } cases[] = {{0, 0, 0}, {1, 0, 1}, {4, 0, 4}, {5, 0, 5}, {6, 0, 6}, {9, 0, 9}, {12, 5, 5}, {12, 3, 3}};
    for (const Case &c : cases) {
        sheet.formation[0] = c.sheetFormation;
        sheet.base[0] = c.base;
        TeamMgmt_LoadFormation(0);
        EXPECT_EQ(TeamMgmt_GetActivePanel(0), c.sheetFormation);
        for (int row = 0; row < 11; row++) {
            const int slot = kRowOrder[c.table][row];
            EXPECT_EQ(TeamMgmt_RowToSlot(0, row), slot) << c.sheetFormation << " row " << row;
            EXPECT_EQ(TeamMgmt_SlotToRow(0, slot), row) << c.sheetFormation << " slot " << slot;
        }
        EXPECT_EQ(TeamMgmt_RowToSlot(0, 13), 13);
        EXPECT_EQ(TeamMgmt_SlotToRow(0, 14), 14);
    }
}

TEST_F(TeamMgmtTest, FindRowOfRoleUsesTheRoleTable)
{
    // The role leads to an index, which is the slot, and the slot to its row. A role that is not
    // found gives row 0, the same as the keeper's, so the result alone does not tell the two
    // apart.
    struct Case {
        int formation, role, row;
    } cases[] = {
        {0, 0, 0},  // role 0 at index 0: the keeper's row
        {0, 3, 10}, // role 3 at index 5, slot 5 shown on row 10
        {5, 1, 5},  // index 4: slot 4, shown on row 5 by formation 5
        {8, 3, 0},  // formations 8 to 11 hold no role but 0
        {0, 15, 0}, // no such role
    };
    for (const Case &c : cases) {
        sheet.formation[0] = c.formation;
        TeamMgmt_LoadFormation(0);
        EXPECT_EQ(TeamMgmt_FindRowOfRole(0, c.role), c.row) << c.formation << " role " << c.role;
    }
}

TEST_F(TeamMgmtTest, LoadPlacesSheetEntriesOnTheirRowsWithShirts)
{
    sheet.formation[1] = 4;
    Load(1);
    for (int i = 0; i < 16; i++) {
        const int row = i < 11 ? kRowOrder[4][i] : i;
        EXPECT_EQ(TeamMgmt_GetRowPlayer(1, row), sheet.players[1][i]) << i;
        EXPECT_EQ(TeamMgmt_GetRowShirt(1, row), 100 + sheet.players[1][i]) << i;
    }
    EXPECT_EQ(TeamMgmt_GetRowPlayer(1, 16), -1);
    EXPECT_EQ(TeamMgmt_GetRowPlayer(2, 0), -1);
}

TEST_F(TeamMgmtTest, SortPutsFitPlayersFirstThenInjuredThenSentOff)
{
    sheet.suspension[0][3] = 2; // sent off: player 23
    sheet.injury[0][5] = 1;     // injured (any state but 0): player 25
    Load(0);
    TeamMgmt_SortAvailable(0, 1);
    EXPECT_EQ(TeamMgmt_GetAvailableCount(0), 9);
    // Holds player ids, highest key first within each group. Only the eleven on the pitch are
    // sorted: bench ids 31 to 35 are higher and still absent.
    const int32_t *sorted = TeamMgmt_GetSortedSlots(0);
    ASSERT_NE(sorted, nullptr);
    // Outfield keys are their ids (20..30); the keeper's key is 2.
    const int32_t expected[11] = {30, 29, 28, 27, 26, 24, 22, 21, 0, 25, 23};
    for (int i = 0; i < 11; i++) EXPECT_EQ(sorted[i], expected[i]) << i;
    for (int row = 0; row < 11; row++) EXPECT_EQ(TeamMgmt_GetRowPlayer(0, row), expected[row]) << row;
    for (int row = 0; row < 16; row++) EXPECT_EQ(TeamMgmt_IsRowSelectable(0, row), row == 9 || row == 10 ? 0 : 1) << row;
    EXPECT_EQ(TeamMgmt_IsSideDirty(0), 0);

    // Without apply the rows stay as they are.
    Load(1);
    TeamMgmt_SortAvailable(1, 0);
    EXPECT_EQ(TeamMgmt_GetRowPlayer(1, 0), 100);
    EXPECT_EQ(TeamMgmt_GetAvailableCount(1), 11);
}

TEST_F(TeamMgmtTest, UpdateSortsADirtySideAndMarksItActive)
{
    Load(0);
    TeamMgmt_MarkSideDirty(0);
    TeamMgmt_UpdateSide(0);
    EXPECT_EQ(TeamMgmt_IsSideDirty(0), 0);
    EXPECT_EQ(TeamMgmt_GetRowPlayer(0, 0), 30);
    EXPECT_EQ(TeamMgmt_IsSideActive(0), 1);
    TeamMgmt_ClearSideActive(0);
    EXPECT_EQ(TeamMgmt_IsSideActive(0), 0);
}

TEST_F(TeamMgmtTest, ThreeSubstitutionEntriesAndTheMatchKeepsThemOverAReset)
{
    Load(0);
    TeamMgmt_AddSubstitutionEntry(0, 1, 11);
    TeamMgmt_AddSubstitutionEntry(0, 2, 12);
    TeamMgmt_AddSubstitutionEntry(0, 3, 13);
    TeamMgmt_AddSubstitutionEntry(0, 4, 14); // no free entry: nothing
    EXPECT_EQ(TeamMgmt_CountPendingSubstitutions(0), 3);
    const TeamMgmtSubEntry *e = TeamMgmt_GetSubstitutionEntry(0, 2);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->offRow, 3);
    EXPECT_EQ(e->onRow, 13);
    EXPECT_EQ(e->state, TEAMMGMT_ENTRY_PENDING);
    EXPECT_EQ(TeamMgmt_GetSubstitutionEntry(0, 3), nullptr);

    sheet.inMatch = 1;
    TeamMgmt_ResetSide(0);
    EXPECT_EQ(TeamMgmt_CountPendingSubstitutions(0), 3);
    sheet.inMatch = 0;
    TeamMgmt_ResetSide(0);
    EXPECT_EQ(TeamMgmt_CountPendingSubstitutions(0), 0);

    TeamMgmt_AddSubstitutionEntry(1, 1, 11);
    TeamMgmt_ResetSubstitutions();
    EXPECT_EQ(TeamMgmt_CountPendingSubstitutions(1), 0);
}

TEST_F(TeamMgmtTest, SwapsCarryEntriesAndShirts)
{
    Load(0);
    TeamMgmt_AddSubstitutionEntry(0, 2, 11);
    // An entry names rows, so when its player moves the entry's row moves along: 2 becomes 5, and
    // below 11 becomes 12.
    TeamMgmt_SwapRows(0, 2, 5);
    EXPECT_EQ(TeamMgmt_GetSubstitutionEntry(0, 0)->offRow, 5);
    EXPECT_EQ(TeamMgmt_GetRowShirt(0, 5), 100 + TeamMgmt_GetRowPlayer(0, 5));
    TeamMgmt_SwapRows(0, 11, 12);
    EXPECT_EQ(TeamMgmt_GetSubstitutionEntry(0, 0)->onRow, 12);
}

TEST_F(TeamMgmtTest, MarkingPairsFollowSwaps)
{
    Load(0);
    Load(1);
    // Rows 1 and 2 of side 0 mark two away players; side 1's row 3 marks
    // side 0's row 4 player and row 5 marks the bench player of row 12.
    auto pairsOf = [](int side, int row) { return *TeamMgmt_GetMarkPair(side, row); };
    sheet.pairMarked[0][EntryOnRow(1)] = 101;
    sheet.pairMarked[0][EntryOnRow(2)] = 102;
    // EntryOnRow(3) is 5 and EntryOnRow(4) is 1, so side 1's entry 5 marks player 21. The pairs
    // take their marks from the sheet when a side is loaded, hence the second load of both.
    sheet.pairMarked[1][EntryOnRow(3)] = sheet.players[0][EntryOnRow(4)];
    Load(0);
    Load(1);
    const int32_t p1 = TeamMgmt_GetRowPlayer(0, 1), p2 = TeamMgmt_GetRowPlayer(0, 2);
    ASSERT_EQ(pairsOf(0, 1).marked, 101);

    // Two pitch rows other than row 0: each player keeps his opponent.
    TeamMgmt_SwapRows(0, 1, 2);
    EXPECT_EQ(pairsOf(0, 1).own, p2);
    EXPECT_EQ(pairsOf(0, 1).marked, 102);
    EXPECT_EQ(pairsOf(0, 2).own, p1);
    EXPECT_EQ(pairsOf(0, 2).marked, 101);

    // A pitch row and a bench row: the incoming player marks nobody, and the
    // opponents marking the player who left let go of him.
    const int32_t bench = TeamMgmt_GetRowPlayer(0, 12);
    ASSERT_EQ(pairsOf(1, 3).marked, TeamMgmt_GetRowPlayer(0, 4));
    TeamMgmt_SwapRows(0, 4, 12);
    EXPECT_EQ(pairsOf(0, 4).own, bench);
    EXPECT_EQ(pairsOf(0, 4).marked, -1);
    EXPECT_EQ(pairsOf(1, 3).marked, -1);

    // Row 0 with a pitch row: neither keeps an opponent.
    TeamMgmt_SwapRows(0, 0, 1);
    EXPECT_EQ(pairsOf(0, 0).marked, -1);
    EXPECT_EQ(pairsOf(0, 1).marked, -1);
    EXPECT_EQ(pairsOf(0, 1).own, 0);
}

TEST_F(TeamMgmtTest, APitchRowSentOffLosesItsRoleOptionsAndOpponent)
{
    const int slot = EntryOnRow(1);
    sheet.suspension[0][slot] = 2;
    sheet.pairMarked[0][slot] = 105;
    Load(0);
    ASSERT_EQ(TeamMgmt_GetMarkPair(0, 1)->marked, 105);
    // The side is not dirty, so the rows are not sorted and the sent-off man is still on row 1.
    TeamMgmt_UpdateSide(0);
    EXPECT_EQ(TeamMgmt_GetRowSuspension(0, 1), 2);
    EXPECT_EQ(TeamMgmt_GetMarkPair(0, 1)->marked, -1);
    // The slot behind a row differs by formation: row 1 is found at index 2 in formation 0 but at
    // index 3 in formation 4. 100 is a stored role option of 0. Formation 12 follows its base, 0,
    // and so uses slot 2.
    for (int f = 0; f < 12; f++) {
        int formationSlot = -1;
        for (int k = 0; k < 11; k++)
            if (kRowOrder[f][k] == 1) formationSlot = k;
        EXPECT_EQ(sheet.roleOptions[0][f][formationSlot], 100) << f;
    }
    EXPECT_EQ(sheet.roleOptions[0][12][slot], 100);
}

class TeamMgmtBoardTest : public TeamMgmtTest {
protected:
    // The record callback gets no fixture object, so the pad it copies from is static.
    static MatchPadRecord pad;
    static void Record(int, MatchPadRecord *out) { *out = pad; }
    void SetUp() override
    {
        TeamMgmtTest::SetUp();
        pad = {};
        MatchHost host = {};
        host.isPortConnected = [](int port) { return port == 0 ? 1 : 0; };
        host.getPortRecord = Record;
        MatchHost_Set(&host);
        Load(0);
        TeamMgmt_UpdateSide(0);
    }
    // One frame of the board with the given actions.
    void Frame(std::initializer_list<int> pressed = {}, std::initializer_list<int> held = {})
    {
        // Pad and drawn text start empty, so a press lasts one frame and drawn holds this frame's
        // text alone.
        pad = {};
        for (int a : pressed) pad.pressed[a] = 1;
        for (int a : held) pad.held[a] = 1;
        sheet.drawn.clear();
        TeamMgmt_DrawSubstitutionBoard(0, 0, 0);
    }
};
MatchPadRecord TeamMgmtBoardTest::pad;

TEST_F(TeamMgmtBoardTest, ListsEachBenchPlayerNotAlreadyComingOn)
{
    TeamMgmt_AddSubstitutionEntry(0, 3, 12);
    Frame();
    // Five on the bench less the one on row 12 leaves four, numbered in sequence rather than by
    // row. The name comes from the first name and surname hooks, F and S.
    const std::vector<std::string> expected = {"MANAGER", "SUB 1 F.S -", "SUB 2 F.S -", "SUB 3 F.S -", "SUB 4 F.S -"};
    EXPECT_EQ(sheet.drawn, expected);
    sheet.drawn.clear();
    TeamMgmt_DrawSubstitutionBoard(0, 1, 0);
    EXPECT_EQ(sheet.drawn[1], "- F.S SUB 1");
}

TEST_F(TeamMgmtBoardTest, NoSubstituteLinesWhenTheSideHasNoneLeft)
{
    // These go straight into the match's three slots, not into board entries; the board offers no
    // substitute line once those are used up.
    Substitution_AddPending(0, 1, 11);
    Substitution_AddPending(0, 2, 12);
    Substitution_AddPending(0, 3, 13);
    Frame();
    EXPECT_EQ(sheet.drawn, std::vector<std::string>{"MANAGER"});
    EXPECT_EQ(TeamMgmt_GetBoardCursor(TEAMMGMT_BOARD_SUBSTITUTES), 0);
}

TEST_F(TeamMgmtBoardTest, CursorMovesOnceEveryFiveFramesWhileHeld)
{
    constexpr int kUp = 2;
    std::vector<int> cursor;
    for (int frame = 0; frame < 13; frame++) {
        Frame({}, {kUp});
        cursor.push_back(TeamMgmt_GetBoardCursor(TEAMMGMT_BOARD_SUBSTITUTES));
    }
    // The first held frame moves the cursor at once, then five frames pass without a move, so it
    // steps on frames 0, 6 and 12.
    const std::vector<int> expected = {1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 3};
    EXPECT_EQ(cursor, expected);
}

TEST_F(TeamMgmtBoardTest, ManagerOpensFormationsAndSelectAppliesOne)
{
    constexpr int kSelect = 6, kUp = 2;
    Frame({kSelect});
    EXPECT_EQ(TeamMgmt_GetBoardPage(), TEAMMGMT_BOARD_FORMATIONS);
    Frame();
    EXPECT_EQ(sheet.drawn.size(), 13u); // "MANAGER" and twelve formations
    // Five empty frames let the repeat wait run out, so each press counts and the cursor goes from
    // formation 0 to 3.
    for (int i = 0; i < 3; i++) {
        Frame({}, {kUp});
        for (int wait = 0; wait < 5; wait++) Frame();
    }
    Frame({kSelect});
    EXPECT_EQ(TeamMgmt_GetBoardPage(), TEAMMGMT_BOARD_SUBSTITUTES);
    EXPECT_EQ(TeamMgmt_GetActivePanel(0), 3);
    EXPECT_EQ(sheet.formation[0], 3);
    // The set plays written back are the sheet's own.
    EXPECT_EQ(sheet.routines[0][0], 6);
    EXPECT_EQ(sheet.routines[0][3], 3);
    EXPECT_EQ(sheet.alt[0][1], 9);
}

TEST_F(TeamMgmtBoardTest, ASubstituteAndAManAreRecordedAtOnce)
{
    constexpr int kSelect = 6, kUp = 2, kBack = 5;
    Frame({}, {kUp}); // onto the first substitute
    for (int wait = 0; wait < 5; wait++) Frame();
    Frame({kSelect});
    EXPECT_EQ(TeamMgmt_GetBoardPage(), TEAMMGMT_BOARD_TAKE_OFF);
    // The cursor of this page starts at row 0, so the man going off is the one there.
    Frame({kSelect});
    EXPECT_EQ(TeamMgmt_GetBoardPage(), TEAMMGMT_BOARD_SUBSTITUTES);
    const TeamMgmtSubEntry *e = TeamMgmt_GetSubstitutionEntry(0, 0);
    // The entry stays pending in the board's table although the match has already dealt with the
    // request, which is why the match's own count below is 0.
    EXPECT_EQ(e->state, TEAMMGMT_ENTRY_PENDING);
    EXPECT_EQ(e->offRow, 0);
    EXPECT_EQ(e->onRow, 11);
    EXPECT_EQ(Substitution_CountPending(0), 0); // carried out at once
    Frame({kBack});
    EXPECT_EQ(TeamMgmt_GetBoardPage(), TEAMMGMT_BOARD_SUBSTITUTES);
    // A port without a device steers nothing.
    pad = {};
    // Port 1 is one the fake host reports as not connected, so this select is ignored.
    pad.pressed[kSelect] = 1;
    TeamMgmt_DrawSubstitutionBoard(0, 0, 1);
    EXPECT_EQ(TeamMgmt_GetBoardPage(), TEAMMGMT_BOARD_SUBSTITUTES);
}

} // namespace
