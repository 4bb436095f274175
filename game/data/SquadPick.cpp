/*
 * Chooses a side's eleven, bench, formation and set-piece men, and lets the computer manager
 * change them during a match. SquadPick_BindClub loads a squad and ranks it into candidate lists,
 * SquadPick_Run fills the slots of a formation from those lists, and SquadPick_ApplyToTeamSheet
 * writes the result to the team sheet. Slot scores and stars are read back from the team sheet,
 * not from the pick, so a pick has to be applied before it is rated. SquadPick_DoAutoSubstitution
 * turns injuries, tiredness, the clock and the score into a queued substitution or a new
 * formation. Picks, hooks and last reasons are file-wide state without locking.
 */
#include "game/data/SquadPick.h"

#include <algorithm>
#include <cstring>

#include "Core/text/Language.h"
#include "game/match/CpuSubs.h"
#include "game/data/Competition.h"
#include "game/data/EditTables.h"
#include "game/data/TeamSheet.h"
#include "game/data/WorldDb.h"
#include "game/match/Condition.h"
#include "game/match/GameRandom.h"
#include "game/match/MatchClock.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"
#include "game/match/Substitution.h"
#include "game/match/TeamStats.h"

namespace {
// Callbacks into the shape code. Each one may be null, so the wrappers below test for it before
// calling.
SquadPickShapeHooks s_hooks;
}

// Passing null puts back an empty set, after which the wrappers answer -1 or do nothing.
void SquadPick_SetShapeHooks(const SquadPickShapeHooks *hooks) { s_hooks = hooks ? *hooks : SquadPickShapeHooks{}; }

namespace {
// Returns a man index for a formation slot. The two differ once men have changed places, so code
// that holds a slot has to convert it before asking about a man.
int ManInSlot(int side, int slot) { return s_hooks.manInSlot ? s_hooks.manInSlot(side, slot) : -1; }
int SlotOf(int side, int man) { return s_hooks.slotOf ? s_hooks.slotOf(side, man) : -1; }
void SetSlot(int side, int man, int slot)
{
    if (s_hooks.setSlot) s_hooks.setSlot(side, man, slot);
}
void RebuildShape(int side)
{
    if (s_hooks.rebuild) s_hooks.rebuild(side);
}
} // namespace

namespace {
// One entry of a slot kind's preference list: a player category and how badly it suits the kind. A
// weight of 1 is a natural fit, and larger weights lower the man's score.
struct Preference {
    uint8_t category;
    float weight;
};

// One row per slot kind, best category first. Both order and weight matter:
// SquadPick_BuildCandidates turns the weight into a divisor, while PreferenceRank uses only the
// position in the row. A category should stand once in a row, or its players would be listed
// twice.
const Preference kPreferences[SQUADPICK_KINDS][21] = {
    {{20, 1}, {3, 2}, {4, 2}, {8, 2}, {9, 2}, {2, 2}, {1, 2}, {0, 2}, {5, 2}, {6, 2}, {10, 2},
     {14, 2}, {15, 2}, {7, 2}, {11, 2}, {12, 2}, {16, 2}, {13, 2}, {19, 2}, {18, 2}, {17, 2}},
    {{5, 1}, {4, 1}, {10, 1}, {9, 1}, {2, 2}, {1, 2}, {0, 2}, {3, 3}, {6, 4}, {8, 5}, {16, 6},
     {15, 6}, {7, 7}, {11, 7}, {12, 7}, {14, 8}, {13, 8}, {19, 9}, {18, 9}, {17, 9}, {20, 20}},
    {{1, 1}, {2, 1}, {0, 2}, {6, 3}, {7, 4}, {4, 5}, {3, 5}, {5, 5}, {12, 6}, {11, 7}, {17, 8},
     {8, 9}, {9, 9}, {10, 9}, {19, 10}, {18, 10}, {13, 11}, {14, 12}, {15, 12}, {16, 12}, {20, 20}},
    {{3, 1}, {4, 1}, {8, 1}, {9, 1}, {2, 2}, {1, 2}, {0, 2}, {5, 3}, {6, 4}, {10, 5}, {14, 6},
     {15, 6}, {7, 7}, {11, 7}, {12, 7}, {16, 8}, {13, 8}, {19, 9}, {18, 9}, {17, 9}, {20, 20}},
    {{0, 1}, {1, 2}, {2, 2}, {6, 3}, {7, 4}, {4, 5}, {3, 5}, {5, 5}, {12, 6}, {11, 6}, {17, 7},
     {8, 8}, {9, 8}, {10, 8}, {19, 9}, {18, 9}, {13, 10}, {14, 11}, {15, 11}, {16, 11}, {20, 20}},
    {{7, 1}, {6, 2}, {12, 3}, {0, 4}, {1, 5}, {2, 5}, {11, 6}, {13, 7}, {4, 8}, {3, 8}, {5, 8},
     {8, 9}, {9, 9}, {10, 9}, {14, 10}, {15, 10}, {16, 10}, {19, 11}, {18, 11}, {17, 11}, {20, 20}},
    {{10, 1}, {9, 1}, {16, 1}, {15, 1}, {5, 3}, {4, 3}, {13, 5}, {6, 7}, {7, 7}, {11, 7}, {12, 7},
     {8, 8}, {14, 9}, {3, 10}, {19, 11}, {18, 11}, {2, 12}, {1, 12}, {0, 12}, {17, 13}, {20, 20}},
    {{12, 1}, {7, 1}, {6, 1}, {13, 1.65f}, {11, 2}, {0, 3}, {1, 3}, {2, 3}, {8, 4}, {9, 4}, {10, 4},
     {14, 5}, {15, 5}, {16, 5}, {19, 6}, {18, 6}, {17, 6}, {4, 7}, {3, 7}, {5, 7}, {20, 20}},
    {{8, 1}, {9, 1}, {14, 1}, {15, 1}, {3, 3}, {4, 3}, {13, 5}, {6, 7}, {7, 7}, {11, 7}, {12, 7},
     {10, 8}, {16, 9}, {5, 10}, {19, 11}, {18, 11}, {2, 12}, {1, 12}, {0, 12}, {17, 13}, {20, 20}},
    {{13, 1}, {12, 2}, {11, 3}, {6, 3}, {7, 3}, {19, 4}, {18, 4}, {17, 4}, {14, 5}, {15, 5}, {16, 5},
     {0, 6}, {8, 7}, {9, 7}, {10, 7}, {1, 8}, {2, 8}, {4, 9}, {3, 9}, {5, 9}, {20, 20}},
    {{16, 1}, {15, 2}, {10, 4}, {9, 4.5f}, {19, 5}, {18, 5}, {13, 6}, {14, 7}, {11, 8}, {12, 8}, {5, 9},
     {4, 10}, {17, 11}, {6, 12}, {7, 12}, {8, 13}, {3, 14}, {2, 15}, {1, 15}, {0, 15}, {20, 20}},
    {{19, 1}, {18, 1}, {17, 1}, {14, 2}, {15, 2}, {16, 2}, {13, 3}, {12, 4}, {11, 5}, {1, 6}, {2, 6},
     {0, 6}, {6, 7}, {7, 7}, {8, 8}, {9, 8}, {10, 8}, {4, 9}, {3, 9}, {5, 9}, {20, 20}},
    {{14, 1}, {15, 2}, {8, 4}, {9, 4.5f}, {19, 5}, {18, 5}, {13, 6}, {16, 7}, {11, 8}, {12, 8}, {3, 9},
     {4, 10}, {17, 11}, {6, 12}, {7, 12}, {10, 13}, {5, 14}, {2, 15}, {1, 15}, {0, 15}, {20, 20}},
};

// Converts this module's formation numbers into the team sheet's. It must stay a permutation of
// 0..11, because SquadPick_MapFormation searches it backwards: 6 maps to sheet 0, and sheet 6 maps
// back to 10.
const int kToSheet[12] = {7, 5, 9, 8, 3, 10, 0, 2, 1, 4, 6, 11};
// The slot kind for each of a formation's eleven slots. Slot 0 has kind 0 in every row, which is
// the goalkeeper's place.
const uint8_t kSlotKinds[12][11] = {
    {0, 1, 2, 2, 2, 3, 4, 7, 7, 7, 11}, {0, 1, 2, 2, 3, 4, 6, 7, 7, 8, 11}, {0, 1, 2, 2, 3, 4, 7, 7, 9, 11, 11},
    {0, 1, 2, 2, 3, 4, 7, 7, 10, 11, 12}, {0, 1, 2, 2, 3, 6, 7, 7, 8, 9, 11}, {0, 1, 2, 3, 4, 6, 7, 7, 8, 11, 11},
    {0, 1, 2, 2, 3, 6, 7, 7, 8, 11, 11}, {0, 1, 2, 2, 3, 7, 7, 9, 10, 11, 12}, {0, 1, 2, 2, 3, 7, 7, 10, 11, 11, 12},
    {0, 2, 2, 2, 5, 5, 6, 7, 8, 11, 11}, {0, 2, 2, 2, 6, 7, 7, 8, 10, 11, 12}, {0, 2, 2, 2, 5, 5, 9, 10, 11, 11, 12},
};
// A code for each slot that can be matched between formations, used to carry men across in
// SquadPick_RemapFormation. Every row holds the codes 0..10 once each; a missing code would make
// the search there run off the end of the arrays.
const uint8_t kCorrespondence[12][11] = {
    {0, 3, 5, 6, 7, 1, 8, 4, 9, 2, 10}, {0, 3, 5, 6, 1, 7, 4, 8, 9, 2, 10}, {0, 3, 5, 6, 1, 7, 4, 2, 8, 9, 10},
    {0, 3, 5, 6, 1, 7, 8, 9, 4, 10, 2}, {0, 3, 5, 6, 1, 7, 4, 8, 9, 2, 10}, {0, 3, 5, 1, 6, 4, 7, 8, 2, 9, 10},
    {0, 3, 5, 6, 1, 4, 7, 8, 2, 9, 10}, {0, 3, 5, 6, 1, 7, 8, 9, 4, 10, 2}, {0, 3, 5, 6, 1, 7, 8, 4, 9, 10, 2},
    {0, 3, 5, 1, 6, 7, 4, 8, 2, 9, 10}, {0, 5, 6, 7, 3, 8, 9, 1, 4, 10, 2}, {0, 3, 5, 1, 6, 7, 8, 4, 9, 10, 2},
};

// The computer manager's tables.
const int kReasonChance[14] = {100, 100, 100, 15, 20, 25, 30, 35, 40, 45, 50, 50, 50, 50};
// Indexed by the score state of SquadPick_GetScoreState and added to the reason's chance. It is
// lowest at state 3, level or one goal behind, and rises as the score becomes more one-sided.
const int kStateAddend[6] = {50, 40, 30, 20, 30, 40};
// Picks the column of kAlternatives for a score state: heavy defeat 0, two or three behind 1,
// close score 2, two or more ahead 3.
const int kStateColumn[6] = {0, 1, 1, 2, 2, 3};
// The formation to change to, by current formation and column. Column 0 is formation 0 in every
// row, and column 2 is the row's own number, so a close score keeps the formation whatever the
// roll.
const uint8_t kAlternatives[12][5] = {
    {0, 0, 0, 5, 11}, {0, 0, 1, 3, 11}, {0, 1, 2, 3, 11}, {0, 1, 3, 7, 11}, {0, 1, 4, 8, 11},  {0, 4, 5, 7, 11},
    {0, 4, 6, 7, 11}, {0, 4, 7, 8, 11}, {0, 6, 8, 11, 11}, {0, 2, 9, 10, 11}, {0, 3, 10, 11, 11}, {0, 9, 11, 11, 11},
};

// Language keys indexed by player category. Entry 21 serves as the fallback for a category outside
// the table.
const char *const kCategoryKeys[22] = {
    "SWEEPER_ABR", "STOPPER_ABR", "MARKER_ABR",    "RFB_ABR", "FB_ABR",   "LFB_ABR",   "HATCHET_ABR", "ANCHOR_ABR",
    "RWB_ABR",     "WB_ABR",      "LWB_ABR",       "UTILITY_ABR", "GENERAL_ABR", "PLAYMAKER_ABR", "RW_ABR", "WING_ABR",
    "LW_ABR",      "TARGET_ABR",  "STRIKER_ABR",   "POACHER_ABR", "GK_ABR",   "ERROR_ABR,"};

// Fallback picks for the two sides, used when no source is installed or the source returns null.
// They are set up on first use by SquadPick_ForSide.
SquadPick s_ownPicks[2];
bool s_ownReady[2];
SquadPickSource s_source;
// The last clock-based reason given per side. SquadPick_GetSubstitutionReason compares with it and
// updates it; injury, exhaustion and sending off leave it alone.
int s_lastReason[2];

// Packs a candidate into one word: player id in bits 0..19, score in bits 20..30, and bit 31 free
// for the used mark. The score is read back as a signed 11-bit number, so it must stay below 1024;
// 1100 would come back as -948. Ten stars give 1000, which fits.
uint32_t MakeWord(int32_t id, int32_t score)
{
    return ((uint32_t)id & 0xFFFFFu) | (((uint32_t)score & 0x7FFu) << 20);
}

// Entry indices run through the whole selection: 0..10 are the eleven and 11..15 the five
// substitutes.
bool IndexOk(int index) { return index >= 0 && index < 16; }

int32_t *EntryPtr(SquadPick *p, int index) { return index < 11 ? &p->eleven[index] : &p->subs[index - 11]; }
int32_t EntryOf(const SquadPick *p, int index) { return index < 11 ? p->eleven[index] : p->subs[index - 11]; }

bool Unavailable(int32_t id) { return Competition_IsPlayerInjured(id) || Competition_IsPlayerSuspended(id); }

bool LeftCategory(int c)
{
    return c == EDITTABLES_CATEGORY_LEFT_FULL_BACK || c == EDITTABLES_CATEGORY_LEFT_WING_BACK ||
           c == EDITTABLES_CATEGORY_LEFT_WINGER;
}
bool RightCategory(int c)
{
    return c == EDITTABLES_CATEGORY_RIGHT_FULL_BACK || c == EDITTABLES_CATEGORY_RIGHT_WING_BACK ||
           c == EDITTABLES_CATEGORY_RIGHT_WINGER;
}
bool LeftKind(int k) { return k == PICKKIND_LEFT_BACK || k == PICKKIND_LEFT_MIDFIELDER || k == PICKKIND_LEFT_FORWARD; }
bool RightKind(int k) { return k == PICKKIND_RIGHT_BACK || k == PICKKIND_RIGHT_MIDFIELDER || k == PICKKIND_RIGHT_FORWARD; }

// Multiplier for one skill under a fit code from FitOf. On his own flank a man gets 15 percent
// more in skills 0, 1, 5 and 9, and on the wrong flank 15 percent less, so 80 becomes 92 or 68.
// Codes 3 and 4 zero the skills that the goalkeeper or outfield player lacks for the place he is
// put in.
float FitFactor(int fit, int skill)
{
    switch (fit) {
    case 1: return (skill == 0 || skill == 1 || skill == 5 || skill == 9) ? 1.15f : 1.0f;
    case 2: return (skill == 0 || skill == 1 || skill == 5 || skill == 9) ? 0.85f : 1.0f;
    case 3: return skill <= 10 ? 0.0f : 1.0f;
    case 4: return skill <= 10 ? 1.0f : 0.0f;
    default: return 1.0f;
    }
}

// Fit codes: 0 neutral, 1 same flank, 2 opposite flank, 3 a goalkeeper in an outfield slot, 4 an
// outfield player in goal. The goalkeeper tests come first, since the flank tests would otherwise
// count a goalkeeper as central and give 0.
int FitOf(int category, int kind)
{
    if (category == EDITTABLES_CATEGORY_GOALKEEPER) return kind == PICKKIND_GOALKEEPER ? 0 : 3;
    if (kind == PICKKIND_GOALKEEPER) return 4;
    const bool catCentral = !LeftCategory(category) && !RightCategory(category);
    const bool kindCentral = !LeftKind(kind) && !RightKind(kind);
    if (catCentral || kindCentral) return 0;
    // Neither side is central here, so anything not left is right and comparing the left tests
    // alone is enough.
    return (LeftCategory(category) == LeftKind(kind)) ? 1 : 2;
}

// Start of the block of ten skills that is rated: 11..20 for a goalkeeper, 0..9 for the others.
int FirstSkill(int kindOrCategoryIsKeeper) { return kindOrCategoryIsKeeper ? 11 : 0; }

// Position in a slot kind's preference list; 21 when absent.
int PreferenceRank(int kind, int category)
{
    if (kind < 0 || kind >= SQUADPICK_KINDS) return 21;
    for (int b = 0; b < 21; b++)
        if (kPreferences[kind][b].category == category) return b;
    return 21;
}
} // namespace

// ---- formations and tables ----------------------------------------------------

int SquadPick_MapToSheet(int f) { return (f >= 0 && f < 12) ? kToSheet[f] : 12; }

// Inverse of SquadPick_MapToSheet, found by search. A sheet number that is not in the table gives
// SQUADPICK_NO_FORMATION, which callers have to check before indexing tables with it.
int SquadPick_MapFormation(int sheet)
{
    for (int f = 0; f < 12; f++)
        if (kToSheet[f] == sheet) return f;
    return SQUADPICK_NO_FORMATION;
}

int SquadPick_GetSlotKind(int f, int slot)
{
    return (f >= 0 && f < 12 && slot >= 0 && slot < 11) ? kSlotKinds[f][slot] : SQUADPICK_NO_KIND;
}

// Shifts the upper bits out and back, which extends the sign of the 20-bit id. An all-ones word
// therefore reads as player -1, an empty entry.
int32_t SquadPick_WordPlayer(uint32_t w) { return (int32_t)(w << 12) >> 12; }
// The shift by one drops the used mark first, so marking a man does not change his score.
int32_t SquadPick_WordScore(uint32_t w) { return (int32_t)(w << 1) >> 21; }
int SquadPick_WordUsed(uint32_t w) { return (w >> 31) ? 1 : 0; }

// ---- life ------------------------------------------------------------------------

void SquadPick_Init(SquadPick *p)
{
    if (!p) return;
    std::memset(p, 0, sizeof *p);
    // In the selections and the squad -1 means an empty place. Zero would not do, because the
    // memset value could be taken for a player id.
    for (int i = 0; i < 11; i++) p->eleven[i] = p->pendingEleven[i] = p->savedEleven[i] = -1;
    for (int i = 0; i < 5; i++) p->subs[i] = p->pendingSubs[i] = p->savedSubs[i] = -1;
    for (int32_t &id : p->squad) id = -1;
    p->formation = SQUADPICK_NO_FORMATION;
    p->pendingFormation = p->savedFormation = SQUADPICK_NO_FORMATION;
}

void SquadPick_Destroy(SquadPick *) {}

// Ties the pick to a side and empties its candidate lists, but keeps the selection, formation and
// club. A pick needs SquadPick_Init before this and SquadPick_BindClub after it before
// SquadPick_Run can find anyone.
void SquadPick_Reset(SquadPick *p, int side)
{
    if (!p) return;
    p->side = side;
    p->bound = 1;
    p->count = 0;
    p->tables = EditTables_Get();
    // Filling with 0xFF makes each word read as player -1, score -1 and used, so a run made before
    // the lists are built selects nobody.
    std::memset(p->candidates, 0xFF, sizeof p->candidates);
}

// Loads the club's players and ranks them. SquadPick_Run rereads the squad but not these lists, so
// a change of club or of ratings takes effect in the picking only after the lists are built again.
void SquadPick_BindClub(SquadPick *p, int32_t clubId)
{
    if (!p) return;
    p->clubId = clubId;
    for (int32_t &id : p->squad) id = -1;
    WorldDb_GetClubPlayerIds(clubId, p->squad);
    SquadPick_BuildCandidates(p);
}

// For each slot kind, lists the squad's players by stars divided by how badly their category suits
// the kind. Ratings are read at the time of the call, and the used marks start clear.
void SquadPick_BuildCandidates(SquadPick *p)
{
    if (!p) return;
    std::memset(p->candidates, 0, sizeof p->candidates);
    for (int kind = 0; kind < SQUADPICK_KINDS; kind++) {
        struct Cand {
            int32_t id, score;
        } list[16];
        int n = 0;
        for (int b = 0; b < 21 && n < 16; b++) {
            const Preference &pref = kPreferences[kind][b];
            // Turns the weight into a divisor of at least 1. A first choice of weight 1 keeps its
            // full score, while weight 2 further down gives 2 * 1 + 1 = 3, so an eight-star man
            // scores 800 in his best place and 266 there. Weight 20 divides by 39, which makes
            // such a man a last resort.
            float e = 2.0f * (pref.weight - 1.0f) + (b > 0 ? 1.0f : 0.0f);
            if (e < 1.0f) e = 1.0f;
            for (int i = 0; i < 16 && n < 16; i++) {
                const int32_t id = p->squad[i];
                if (id == -1 || EditTables_GetPlayerCategory(id) != pref.category) continue;
                list[n++] = Cand{id, (int32_t)((float)(EditTables_GetPlayerStars(id) * 100) / e)};
            }
        }
        // SquadPick_Run stops at the first score under its threshold, so the order must be
        // descending. The stable sort lets men with equal scores keep the order of preference,
        // then of the squad.
        std::stable_sort(list, list + n, [](const Cand &a, const Cand &b) { return a.score > b.score; });
        // Words after the last candidate stay zero, with score 0, and that score keeps
        // SquadPick_Run from taking them for player 0.
        for (int i = 0; i < n; i++) p->candidates[kind][i] = MakeWord(list[i].id, list[i].score);
    }
}

// Returns the pick for side 0 or 1 and null for any other. An installed source is asked first;
// when it has none, the module's own pick is returned. That pick has no club bound until the
// caller does so.
SquadPick *SquadPick_ForSide(int side)
{
    if (side != 0 && side != 1) return nullptr;
    if (s_source) {
        if (SquadPick *p = s_source(side)) return p;
    }
    if (!s_ownReady[side]) {
        SquadPick_Init(&s_ownPicks[side]);
        SquadPick_Reset(&s_ownPicks[side], side);
        s_ownReady[side] = true;
    }
    return &s_ownPicks[side];
}

void SquadPick_SetSource(SquadPickSource source) { s_source = source; }

// ---- picking -----------------------------------------------------------------------

void SquadPick_MarkUsed(SquadPick *p, int32_t id)
{
    if (!p || id == -1) return;
    // The man stands in the lists of several slot kinds, so he is marked in each of them;
    // otherwise a later slot of another kind could pick him again.
    for (auto &list : p->candidates)
        for (uint32_t &w : list)
            if (SquadPick_WordPlayer(w) == id) w |= 0x80000000u;
}

// Fills the eleven for formation f and returns 1 when all eleven slots were filled. With keepSubs
// the present bench is barred from the eleven and left as it is; with withSubs alone a new bench
// is chosen. The formation field is not set here, so the caller has to store f itself. A formation
// outside 0..11 leaves the eleven empty and returns 0.
int SquadPick_Run(SquadPick *p, int f, int withSubs, int keepSubs)
{
    if (!p) return 0;
    p->clubId = TeamSheet_GetClubId(p->side);
    for (int32_t &id : p->eleven) id = -1;
    for (int32_t &id : p->squad) id = -1;
    const bool squadExists = WorldDb_GetClubPlayerIds(p->clubId, p->squad);
    p->count = 0;
    // Clears the used marks of an earlier run, which would otherwise keep those men out of this
    // one.
    for (auto &list : p->candidates)
        for (uint32_t &w : list) w &= 0x7FFFFFFFu;
    if (keepSubs)
        for (int32_t id : p->subs) SquadPick_MarkUsed(p, id);

    // Eleven men must be fit: clear the least serious absences first.
    int n = 0;
    for (int32_t id : p->squad) n += Unavailable(id) ? 0 : 1;
    // The first pass clears men who are only injured, the second also those suspended. Both stop
    // once eleven are available: with nine fit men, two absences are cleared and the rest stay.
    // This changes the competition's own records, not a copy.
    for (int pass = 0; pass < 2 && n <= 10; pass++)
        for (int i = 0; i < 16 && n <= 10; i++) {
            const int32_t id = p->squad[i];
            const bool injured = Competition_IsPlayerInjured(id), suspended = Competition_IsPlayerSuspended(id);
            if (pass == 0 ? (injured && !suspended) : (injured || suspended)) {
                Competition_ClearInjuryAndSuspension(id);
                n++;
            }
        }

    if (squadExists && f >= 0 && f < 12) {
        // Lowers the score threshold from 1000 through 500, 250 and so on to 1, visiting the open
        // slots in each round. Good matches are thus placed in all slots before weak ones: a man
        // scoring 800 goes in the 500 round, one scoring 266 in the 250 round. Without the rounds,
        // the early slots could use up men who suit later slots far better.
        for (int d = 1000; d > 0 && p->count < 11; d /= 2)
            for (int j = 0; j < 11; j++) {
                if (p->eleven[j] != -1) continue;
                for (uint32_t &w : p->candidates[kSlotKinds[f][j]]) {
                    // The list is sorted, so nothing after this entry can reach the threshold. The
                    // lowest threshold is 1, which also shuts out the zeroed words at the end of
                    // the list.
                    if (SquadPick_WordScore(w) < d) break;
                    const int32_t id = SquadPick_WordPlayer(w);
                    if (id == -1 || SquadPick_WordUsed(w) || Unavailable(id)) continue;
                    SquadPick_MarkUsed(p, id);
                    p->eleven[j] = id;
                    p->count++;
                    break;
                }
            }
    }
    // Taken before the bench is picked, because SquadPick_PickSubstitutes sets the count back to
    // 0.
    const int full = p->count == 11 ? 1 : 0;
    if (withSubs && !keepSubs) SquadPick_PickSubstitutes(p);
    return full;
}

// Takes the five highest rated squad men who are not in the eleven, by insertion into a short
// sorted list. It depends on the eleven being final. Men rated 0 or less are left out, and places
// with nobody to fill them become -1.
void SquadPick_PickSubstitutes(SquadPick *p)
{
    if (!p) return;
    int32_t best[5] = {-1, -1, -1, -1, -1}, bestRating[5] = {0, 0, 0, 0, 0};
    for (int i = 0; i < 16; i++) {
        const int32_t id = p->squad[i];
        if (id == -1 || std::find(p->eleven, p->eleven + 11, id) != p->eleven + 11) continue;
        const int32_t rating = EditTables_GetPlayerRating(id);
        if (rating <= 0) continue;
        // Insert after equal ratings: the earlier squad entry ranks higher.
        for (int k = 0; k < 5; k++)
            if (best[k] == -1 || rating > bestRating[k]) {
                for (int m = 4; m > k; m--) best[m] = best[m - 1], bestRating[m] = bestRating[m - 1];
                best[k] = id;
                bestRating[k] = rating;
                break;
            }
    }
    // The bench is stored in reverse: the best man goes to the last place, index 15 of the
    // selection, and the fifth best to index 11.
    for (int k = 0; k < 5; k++) p->subs[4 - k] = best[k];
    p->count = 0;
}

// Tries the formations in turn, scores those that can be filled, then picks again with the best
// one and a new bench. Returns the team sheet's number for it. The trials overwrite the eleven and
// the team sheet, so the final run and apply are needed to bring back the winner.
int SquadPick_ChooseBestFormation(SquadPick *p)
{
    if (!p) return 12;
    int32_t best = 0;
    // A squad that fills no formation keeps the one it has (4-4-2 when none).
    int chosen = (p->formation >= 0 && p->formation < 12) ? p->formation : 6;
    // Index 12 has no slot table, so SquadPick_Run reports it as not filled and it is never
    // chosen.
    for (int i = 0; i <= 12; i++) {
        const int full = SquadPick_Run(p, i, 0, 0);
        // SquadPick_GetSlotScore reads the men from the team sheet, so the trial eleven has to be
        // there first. The argument 1 keeps a trial from queuing substitutions during a match.
        SquadPick_ApplyToTeamSheet(p, 1);
        if (!full) continue;
        const int32_t keep = p->formation;
        // Set before scoring, because the slot kinds are looked up through this field. It is put
        // back if the formation does not beat the best so far; on a tie the lower number stays.
        p->formation = i;
        int32_t sum = 0;
        for (int slot = 0; slot < 11; slot++) sum += SquadPick_GetSlotScore(p, slot);
        if (sum > best) {
            best = sum;
            chosen = i;
        } else {
            p->formation = keep;
        }
    }
    p->formation = chosen;
    SquadPick_Run(p, chosen, 1, 0);
    SquadPick_ApplyToTeamSheet(p, 1);
    return SquadPick_MapToSheet(chosen);
}

// Finds four leaders in the eleven and writes their slots, not player ids: out[0] by average
// attribute, out[1] by the second score, out[2] and out[3] by the third, out[4] and out[5] by the
// fourth. An entry stays -1 if no score was above 0, and on a tie the lower slot keeps the place.
void SquadPick_ChooseLeaders(SquadPick *p, int32_t out[6])
{
    for (int k = 0; k < 6; k++) out[k] = -1;
    if (!p) return;
    int32_t best[4] = {0, 0, 0, 0};
    for (int i = 0; i < 11; i++) {
        const int32_t id = p->eleven[i];
        if (id == -1) continue;
        int32_t sum = 0, n = 0;
        for (int a = 0; a < WORLDDB_ATTRIBUTE_COUNT; a++)
            if (WorldDb_IsAttributeApplicable(id, a)) sum += WorldDb_GetPlayerAttribute(id, a), n++;
        const int32_t a6 = WorldDb_GetPlayerAttribute(id, 6), a7 = WorldDb_GetPlayerAttribute(id, 7);
        const int32_t s0 = WorldDb_GetPlayerSpeciality(id, 0), s1 = WorldDb_GetPlayerSpeciality(id, 1);
        const bool keeper = EditTables_GetPlayerCategory(id) == EDITTABLES_CATEGORY_GOALKEEPER;
        const int32_t v = a7 * 80 + a6 * 20;
        // Half of a weighted mean, so the speciality bonus can outweigh it. With attribute 7 at 80
        // and attribute 6 at 60 this is (4800 + 2400) / 200 = 36, and 86 for a man whose first
        // speciality matches.
        const int32_t set = (a7 * 60 + a6 * 40) / 200;
        // For the second score the same man has v = 7600, giving 76 * 60 / 100 = 45, plus 40 if
        // his first speciality is 1. A goalkeeper's v is divided by 1000 instead, which leaves 7 *
        // 60 / 100 = 4 and all but rules him out.
        const int32_t score[4] = {
            n ? sum / n : 0,
            (keeper ? v / 1000 : v / 100) * 60 / 100 + (s0 == 1 ? 40 : (s1 == 1 ? 20 : 0)),
            set + (s0 == 2 ? 50 : (s1 == 2 ? 30 : 0)),
            set + (s0 == 3 ? 50 : (s1 == 3 ? 30 : 0)),
        };
        for (int k = 0; k < 4; k++)
            if (score[k] > best[k]) {
                best[k] = score[k];
                // Maps score 2 to entries 2 and 3, and score 3 to entries 4 and 5; scores 0 and 1
                // have one entry each.
                const int at = k < 2 ? k : 2 * k - 2;
                out[at] = i;
                if (k >= 2) out[at + 1] = i;
            }
    }
}

// Writes formation, line-up and takers to the team sheet. During a match, unless noSubstitution is
// set, it also turns the differences into pending substitutions and updates the shape. The steps
// depend on their order, as the comments inside explain.
void SquadPick_ApplyToTeamSheet(SquadPick *p, int noSubstitution)
{
    if (!p) return;
    const int side = p->side;
    int32_t lineup[16];
    std::memcpy(lineup, p->eleven, sizeof p->eleven);
    std::memcpy(lineup + 11, p->subs, sizeof p->subs);
    MatchEntities_SetFormation(side, SquadPick_MapToSheet(p->formation), 1);
    const bool inMatch = TeamSheet_IsInMatch() != 0;
    int32_t leaving[3] = {-1, -1, -1}, entering[3] = {-1, -1, -1};
    // Has to come before TeamSheet_SetLineup, which replaces the line-up that the new one is
    // compared with. Up to three pairs are handled, and a pair with -1 on either side is skipped
    // below.
    if (inMatch) TeamSheet_DiffLineup(side, lineup, leaving, entering);
    TeamSheet_SetLineup(side, lineup);
    TeamSheet_ApplyPickerTakers(side, p->clubId);
    if (!inMatch || noSubstitution) return;
    bool queued = false;
    for (int k = 0; k < 3; k++) {
        if (leaving[k] == -1 || entering[k] == -1) continue;
        const int a = TeamSheet_IndexOf(side, leaving[k]), b = TeamSheet_IndexOf(side, entering[k]);
        if (a < 0 || b < 0) continue;
        Substitution_AddPending(side, a, b);
        TeamSheet_NotifySubstitution(side, a, b);
        // The change happens when the substitution is carried out.
        TeamSheet_SwapPlayers(side, a, b);
        queued = true;
    }
    TeamSheet_RebuildShape(side);
    // The index is 0 while the man who began in entry 0 is still there; SquadPick_SwapEleven moves
    // it along with him. Any other value means a different man has been put in goal.
    if (p->keeperIndex != 0) {
        // The new keeper goes in at the stoppage; until then man 0 keeps
        // the goal and the new one stands in man 0's place.
        const int keeper = ManInSlot(side, 0);
        Substitution_RequestKeeperSwap(side, keeper);
        const int oldSlot = SlotOf(side, 0);
        // Without shape hooks both lookups give -1, and the slots are left alone.
        if (keeper > 0 && oldSlot >= 0) {
            SetSlot(side, keeper, oldSlot);
            SetSlot(side, 0, 0);
        }
        // The change has been requested, so clearing the index keeps the next apply from
        // requesting it again.
        p->keeperIndex = 0;
    }
    RebuildShape(side);
    if (queued) MatchPhase_InitForScenario();
}

// Changes the pick and the team sheet together, so that ratings, which use both, agree. It moves
// no men; SquadPick_RemapFormation does that.
void SquadPick_SetFormation(SquadPick *p, int f)
{
    if (!p) return;
    p->formation = f;
    TeamSheet_SetFormation(p->side, SquadPick_MapToSheet(f));
}

int SquadPick_GetFormation(const SquadPick *p) { return p ? p->formation : SQUADPICK_NO_FORMATION; }

void SquadPick_RemapFormation(SquadPick *p, int from, int to)
{
    // Formation 12 has no correspondence codes: nothing to map.
    if (!p || from < 0 || from >= 12 || to < 0 || to >= 12) return;
    int32_t eleven[11];
    uint8_t status[11];
    for (int s = 0; s < 11; s++) {
        // Finds the slot of the new formation with the same code. Going from 0 to 1, slot 4 has
        // code 7, which stands at slot 5 there, so its man moves to slot 5 and the man from slot
        // 5, code 1, comes to slot 4.
        int t = 0;
        while (t < 11 && kCorrespondence[to][t] != kCorrespondence[from][s]) t++;
        // Collected in local arrays because writing straight into the pick would overwrite men not
        // yet moved. The status byte goes along with its man.
        eleven[t] = p->eleven[s];
        status[t] = p->status[s];
    }
    std::memcpy(p->eleven, eleven, sizeof eleven);
    std::memcpy(p->status, status, sizeof status);
}

// ---- entries and ratings -----------------------------------------------------------

int32_t SquadPick_GetEntry(const SquadPick *p, int index) { return (p && IndexOk(index)) ? EntryOf(p, index) : -1; }
const char *SquadPick_GetEntryFirstName(const SquadPick *p, int index)
{
    return WorldDb_GetPlayerFirstName(SquadPick_GetEntry(p, index));
}
const char *SquadPick_GetEntrySurname(const SquadPick *p, int index)
{
    return WorldDb_GetPlayerSurname(SquadPick_GetEntry(p, index));
}
int32_t SquadPick_GetEntryShirt(const SquadPick *p, int index) { return WorldDb_GetPlayerShirt(SquadPick_GetEntry(p, index)); }

int SquadPick_GetPlayerCategory(const SquadPick *, int32_t id) { return EditTables_GetPlayerCategory(id); }

const char *SquadPick_GetCategoryName(const SquadPick *p, int32_t id)
{
    const int c = SquadPick_GetPlayerCategory(p, id);
    // A category outside 0..21 falls back to the last key, so the table is not read out of bounds.
    return Language_GetString(kCategoryKeys[c >= 0 && c <= 21 ? c : 21], LANGUAGE_FRONTEND);
}

int32_t SquadPick_GetPlayerStars(const SquadPick *, int32_t id) { return EditTables_GetPlayerStars(id); }
int32_t SquadPick_GetCustomStars(const SquadPick *, const uint8_t *record) { return EditTables_GetCustomPlayerStars(record); }

// A man's skill as it counts in the slot where he stands. The man comes from the team sheet and
// the slot kind from the pick's formation, so both must describe the same selection. Index 11 and
// above gets no fit adjustment. Results near zero become 1.0, so a wholly unsuited man still
// counts a little.
float SquadPick_GetWeightedAttribute(const SquadPick *p, int index, int skill)
{
    if (!p) return 1.0f;
    const int32_t id = TeamSheet_GetPlayer(p->side, index);
    float v = (float)EditTables_GetSkill(id, skill);
    if (index >= 0 && index <= 10) {
        const int fit = FitOf(EditTables_GetPlayerCategory(id), SquadPick_GetSlotKind(p->formation, index));
        if (fit) v *= FitFactor(fit, skill);
    }
    return v < 0.0001f ? 1.0f : v;
}

// Sums ten skills chosen by the slot's kind, not by the man's category. An outfield player in goal
// is rated on skills 11..20, each zeroed and then raised to 1, so he scores 10.
int32_t SquadPick_GetSlotScore(const SquadPick *p, int slot)
{
    if (!p || slot < 0 || slot > 10) return 0;
    const int first = FirstSkill(SquadPick_GetSlotKind(p->formation, slot) == 0);
    int32_t sum = 0;
    for (int skill = first; skill < first + 10; skill++) sum += (int32_t)SquadPick_GetWeightedAttribute(p, slot, skill);
    return sum;
}

// Stars for a man in his present slot, from 1 to 10, or his plain stars on the bench. The star
// formula reads the shared skill table, so the adjusted skills are written there for a moment and
// then restored. Nothing else may read or change that player's skills in between.
int32_t SquadPick_GetSlotStars(const SquadPick *p, int index)
{
    if (!p || !IndexOk(index)) return 0;
    const int32_t id = TeamSheet_GetPlayer(p->side, index);
    if (index > 10) return EditTables_GetPlayerStars(id);
    const int category = EditTables_GetPlayerCategory(id);
    // Chosen by the man's category here, unlike in SquadPick_GetSlotScore, since the stars are
    // worked out from the skills of his own type.
    const int first = FirstSkill(category == EDITTABLES_CATEGORY_GOALKEEPER);
    int32_t saved[10], weighted[10];
    for (int k = 0; k < 10; k++) {
        saved[k] = EditTables_GetSkill(id, first + k);
        weighted[k] = (int32_t)SquadPick_GetWeightedAttribute(p, index, first + k);
    }
    // Comes after the loop that saved the old values; the last loop writes those back before
    // returning.
    for (int k = 0; k < 10; k++) EditTables_SetSkill(id, first + k, weighted[k]);
    const int32_t stars = EditTables_GetPlayerStars(id);
    for (int k = 0; k < 10; k++) EditTables_SetSkill(id, first + k, saved[k]);
    return std::clamp<int32_t>(stars, 1, 10);
}

int32_t SquadPick_GetTeamStars(const SquadPick *p)
{
    int32_t sum = 0;
    for (int slot = 0; slot < 11; slot++) sum += SquadPick_GetSlotStars(p, slot);
    return sum;
}

// ---- selections ---------------------------------------------------------------------

void SquadPick_SaveSelection(SquadPick *p)
{
    if (!p) return;
    // Copies players and formation but not the status bytes or the keeper index, so after a
    // restore the caller may need to call SquadPick_FillStatus again.
    std::memcpy(p->savedEleven, p->eleven, sizeof p->eleven);
    std::memcpy(p->savedSubs, p->subs, sizeof p->subs);
    p->savedFormation = p->formation;
}

void SquadPick_RestoreSelection(SquadPick *p)
{
    if (!p) return;
    std::memcpy(p->eleven, p->savedEleven, sizeof p->eleven);
    std::memcpy(p->subs, p->savedSubs, sizeof p->subs);
    p->formation = p->savedFormation;
}

// Compares order as well as membership: the same sixteen men with two of them swapped count as
// changed. Status bytes are not compared, and a null pick counts as unchanged.
int SquadPick_IsUnchanged(const SquadPick *p)
{
    if (!p) return 1;
    return std::memcmp(p->eleven, p->savedEleven, sizeof p->eleven) == 0 &&
           std::memcmp(p->subs, p->savedSubs, sizeof p->subs) == 0 && p->formation == p->savedFormation;
}

void SquadPick_StorePending(SquadPick *p)
{
    if (!p) return;
    std::memcpy(p->pendingEleven, p->eleven, sizeof p->eleven);
    std::memcpy(p->pendingSubs, p->subs, sizeof p->subs);
    p->pendingFormation = p->formation;
    // Allows SquadPick_CommitSelection to copy back. The commit does not clear it, so the stored
    // selection can be committed more than once.
    p->pendingStored = 1;
}

void SquadPick_CommitSelection(SquadPick *p)
{
    // Before anything was stored the pending selection is empty: committing
    // it would clear the line-up.
    if (!p || !p->pendingStored) return;
    std::memcpy(p->eleven, p->pendingEleven, sizeof p->eleven);
    std::memcpy(p->subs, p->pendingSubs, sizeof p->subs);
    p->formation = p->pendingFormation;
}

int SquadPick_IsSubstitute(const SquadPick *p, int index)
{
    const int32_t id = SquadPick_GetEntry(p, index);
    // Looks the man up in the stored pending bench, not the current one. The -1 test is needed
    // because empty pending places are -1 too and would match an empty entry.
    return id != -1 && std::find(p->pendingSubs, p->pendingSubs + 5, id) != p->pendingSubs + 5;
}

int SquadPick_IsInPendingEleven(const SquadPick *p, int index)
{
    const int32_t id = SquadPick_GetEntry(p, index);
    return id != -1 && std::find(p->pendingEleven, p->pendingEleven + 11, id) != p->pendingEleven + 11;
}

namespace {
// Swaps the status bytes together with the men, so that cards and injuries stay with the right
// player. Both indices must already be checked.
void SwapEntries(SquadPick *p, int a, int b)
{
    std::swap(*EntryPtr(p, a), *EntryPtr(p, b));
    std::swap(p->status[a], p->status[b]);
}
} // namespace

// Takes any two entries 0..15, bench included, and keeps track of where the man from entry 0 has
// gone, so SquadPick_ApplyToTeamSheet can notice a change of goalkeeper.
void SquadPick_SwapEleven(SquadPick *p, int a, int b)
{
    if (!p || !IndexOk(a) || !IndexOk(b)) return;
    SwapEntries(p, a, b);
    if (p->keeperIndex == a)
        p->keeperIndex = b;
    else if (p->keeperIndex == b)
        p->keeperIndex = a;
}

void SquadPick_SwapSubstitutes(SquadPick *p, int a, int b)
{
    if (p && a >= 0 && a < 5 && b >= 0 && b < 5) SwapEntries(p, 11 + a, 11 + b);
}

// Swaps a bench place 0..4 with a slot. With checked at 1 it refuses once more than three
// substitutions are counted and returns that count; the count is taken before the swap. A return
// of 0 covers both a completed swap and an argument out of range.
int SquadPick_SwapBenchWithSlot(SquadPick *p, int sub, int slot, int checked)
{
    if (!p || sub < 0 || sub >= 5 || slot < 0 || slot > 10) return 0;
    const int used = SquadPick_CountUsedSubstitutions(p);
    if (checked == 1 && used > 3) return used;
    SwapEntries(p, 11 + sub, slot);
    return 0;
}

// Substitutions already made plus those the present eleven would need. With two of three remaining
// and one change in the eleven, 1 + 3 - 2 = 2 are used, and SquadPick_CountSubstitutionsLeft gives
// 2 - 1 = 1.
int SquadPick_CountUsedSubstitutions(const SquadPick *p)
{
    if (!p) return 0;
    const int n = TeamSheet_CountChanges(p->side, p->eleven) + 3 - Substitution_GetRemaining(p->side);
    return n < 0 ? 0 : n;
}

int SquadPick_CountSubstitutionsLeft(const SquadPick *p)
{
    if (!p) return 0;
    const int n = Substitution_GetRemaining(p->side) - TeamSheet_CountChanges(p->side, p->eleven);
    return n < 0 ? 0 : n;
}

// ---- status bytes -----------------------------------------------------------------------

void SquadPick_FillStatus(SquadPick *p, int inMatch)
{
    if (!p) return;
    for (int i = 0; i < 16; i++) {
        const int32_t id = EntryOf(p, i);
        int bookings, state, injured, off = 0;
        if (inMatch) {
            // The first eleven entries are slots and have to be converted to man indices, while
            // bench entries use the same number for both.
            const int man = i <= 10 ? ManInSlot(p->side, i) : i;
            bookings = std::min<int32_t>(3, Condition_GetBookings(p->side, man));
            // In a match this is just 0 or 1; outside one it carries the suspension value, capped
            // at 3.
            state = (Competition_IsPlayerSuspended(id) || Condition_IsSentOff(p->side, man)) ? 1 : 0;
            injured = (Condition_GetInjury(p->side, man) != 0 || Competition_IsPlayerInjured(id)) ? 1 : 0;
            off = Condition_IsSubstitutedOff(p->side, man) ? 1 : 0;
        } else {
            bookings = std::min<int32_t>(3, Competition_GetPlayerCards(id));
            state = std::min<int32_t>(3, Competition_GetSuspension(id));
            injured = Competition_IsPlayerInjured(id) ? 1 : 0;
        }
        // Layout: bit 0 injured, bits 1 and 2 the suspension state, bits 3 and 4 the bookings, bit
        // 5 substituted off. An injured man with state 1 and two bookings gives 1 + 2 + 16 = 19.
        // The getters and SetBits rely on the same shifts.
        p->status[i] = (uint8_t)(injured | (std::clamp(state, 0, 3) << 1) | (std::clamp(bookings, 0, 3) << 3) | (off << 5));
    }
}

int SquadPick_GetSlotState(const SquadPick *p, int i) { return (p && IndexOk(i)) ? (p->status[i] >> 1) & 3 : 0; }
int SquadPick_IsSlotFlagged(const SquadPick *p, int i) { return (p && IndexOk(i)) ? p->status[i] & 1 : 0; }
int SquadPick_GetBookings(const SquadPick *p, int i) { return (p && IndexOk(i)) ? (p->status[i] >> 3) & 3 : 0; }
int SquadPick_IsSubstitutedOff(const SquadPick *p, int i) { return (p && IndexOk(i)) ? (p->status[i] >> 5) & 1 : 0; }

void SquadPick_GetStatus(const SquadPick *p, int i, int *state, int *flagged, int *bookings, int *off)
{
    if (state) *state = SquadPick_GetSlotState(p, i);
    if (flagged) *flagged = SquadPick_IsSlotFlagged(p, i);
    if (bookings) *bookings = SquadPick_GetBookings(p, i);
    if (off) *off = SquadPick_IsSubstitutedOff(p, i);
}

namespace {
// Replaces one field of a status byte and keeps the others. Setting bookings to 1 on a byte of 19
// clears bits 3 and 4, leaving 3, and adds 8 to give 11.
void SetBits(SquadPick *p, int i, int shift, int mask, int value)
{
    if (!p || !IndexOk(i)) return;
    p->status[i] = (uint8_t)((p->status[i] & ~(mask << shift)) | ((value & mask) << shift));
}
} // namespace

void SquadPick_SetInjured(SquadPick *p, int i, int v) { SetBits(p, i, 0, 1, v ? 1 : 0); }
// Clamped before masking, because the mask alone would turn 4 into 0.
void SquadPick_SetSuspension(SquadPick *p, int i, int v) { SetBits(p, i, 1, 3, std::clamp(v, 0, 3)); }
void SquadPick_SetBookings(SquadPick *p, int i, int v) { SetBits(p, i, 3, 3, std::clamp(v, 0, 3)); }
void SquadPick_SetSubstitutedOff(SquadPick *p, int i, int v) { SetBits(p, i, 5, 1, v ? 1 : 0); }

// Tells whether one of the first n entries is marked injured while its suspension state is 0.
int SquadPick_HasUnplacedEntry(const SquadPick *p, int n)
{
    if (!p) return 0;
    for (int i = 0; i < n && i < 16; i++)
        if ((p->status[i] & 1) && SquadPick_GetSlotState(p, i) == 0) return 1;
    return 0;
}

// ---- the computer manager -------------------------------------------------------------

int SquadPick_GetLastReason(int side) { return (side == 0 || side == 1) ? s_lastReason[side] : 0; }

void SquadPick_ResetLastReasons() { s_lastReason[0] = s_lastReason[1] = 0; }

// Counts the bench positions whose men are marked as substituted off and subtracts them from
// three. Unlike SquadPick_CountSubstitutionsLeft, it ignores changes that are so far only planned
// in the eleven.
int SquadPick_SubstitutionsLeft(const SquadPick *p)
{
    if (!p) return 0;
    int used = 0;
    const int size = TeamStats_GetSquadSize(p->side);
    for (int pos = MatchEntities_GetMenCount(p->side); pos < size && pos < 16; pos++)
        used += Condition_IsSubstitutedOff(p->side, pos) ? 1 : 0;
    return used >= 3 ? 0 : 3 - used;
}

// True when no substitutions remain; it does not look at the entries of the pick.
int SquadPick_IsEmpty(const SquadPick *p) { return SquadPick_SubstitutionsLeft(p) == 0 ? 1 : 0; }

// Finds the first active man with no stamina left. When there is none, outMan keeps its old value,
// so callers should go by the return value.
int SquadPick_FindExhaustedMan(const SquadPick *p, int *outMan)
{
    if (!p) return 0;
    const int men = MatchEntities_GetMenCount(p->side);
    for (int man = 0; man < men && man < 11; man++) {
        if (!MatchEntities_IsManActive(p->side, man) || Condition_IsSentOff(p->side, man)) continue;
        if (Condition_GetStaminaPercent(p->side, man) == 0) {
            if (outMan) *outMan = man;
            return 1;
        }
    }
    return 0;
}

// Returns why the computer manager should act now, or 13 for no reason. Injury comes first, then a
// sending off, then an exhausted man, then the clock. Only reasons 0 and 1 set outMan. A clock
// reason is recorded as the side's last one, so asking has a side effect and a mere display should
// use SquadPick_GetLastReason.
int SquadPick_GetSubstitutionReason(SquadPick *p, int *outMan)
{
    if (!p || (p->side != 0 && p->side != 1)) return 13;
    const int side = p->side;
    if (CpuSubs_HasInjury(side)) {
        if (outMan) *outMan = CpuSubs_GetInjuredMan(side);
        return 0;
    }
    if (CpuSubs_HasSentOff(side)) return 2;
    const int32_t seconds = MatchClock_GetSeconds();
    if (seconds > 70 * 60 && SquadPick_FindExhaustedMan(p, outMan)) return 1;
    const int32_t m = seconds / 60;
    int &last = s_lastReason[side];
    // Accepts a reason unless it equals the side's last one. Through the reference it writes
    // straight into s_lastReason.
    auto take = [&last](int reason) {
        if (reason == last) return false;
        last = reason;
        return true;
    };
    // The latest minute is tested first, since a late minute also meets the earlier conditions. At
    // minute 86 with last reason 8, the test for 90 fails and reason 9 is taken.
    if (m >= 90 && take(10)) return 10;
    if (m > 84 && take(9)) return 9;
    if (m >= 80 && take(8)) return 8;
    if (m > 74 && take(7)) return 7;
    if (m >= 70 && take(6)) return 6;
    if (m >= 60 && take(5)) return 5;
    if (m > 54 && take(4)) return 4;
    if (m == MatchClock_GetHalfTimeSeconds() / 60 && take(3)) return 3;
    if (MatchClock_IsRescaled()) {
        const int32_t fullTime = MatchClock_GetFullTimeSeconds() / 60;
        if (m - fullTime == (int32_t)MatchClock_GetEndWarningSeconds() && take(12)) return 12;
        if (m == fullTime && take(11)) return 11;
    }
    return 13;
}

// Grades the score from this side's view: 0 for four or more behind, 1 for three, 2 for two, 3 for
// one behind or level, 4 for one ahead, 5 for two or more ahead. A null pick counts as level.
int SquadPick_GetScoreState(const SquadPick *p)
{
    int winner = -1, margin = 0;
    TeamStats_GetWinner(&winner, &margin);
    if (!p || winner < 0 || margin == 0) return 3;
    if (winner == p->side) return margin >= 2 ? 5 : 4;
    if (margin >= 4) return 0;
    if (margin == 3) return 1;
    if (margin == 2) return 2;
    return 3;
}

// Changes formation when the reason's chance plus the state's addend reaches the roll. Reason 3
// when two goals ahead gives 15 + 40 = 55: a roll of 55 moves formation 4 to 8, while 56 keeps 4.
// Reasons 0 to 2 give at least 120, so a roll up to 100 cannot stop them. Out-of-range input
// returns the current formation.
int SquadPick_ChooseFormation(int current, int reason, int state, int roll)
{
    if (current < 0 || current >= 12 || reason < 0 || reason > 13 || state < 0 || state > 5) return current;
    if (kReasonChance[reason] + kStateAddend[state] < roll) return current;
    return kAlternatives[current][kStateColumn[state]];
}

// Finds the bench man whose category stands earliest in the preference list of the slot's kind.
// Stars play no part, and on equal rank the first bench position wins. Men sent off, injured or
// already taken off are passed over. It returns 0 with outBench untouched if nobody is left.
int SquadPick_ChooseReplacement(SquadPick *p, int f, int man, int *outBench)
{
    if (!p || man < 0 || man > 10) return 0;
    const int kind = SquadPick_GetSlotKind(f, man);
    const int size = TeamStats_GetSquadSize(p->side);
    int bestRank = 22, best = -1;
    for (int pos = MatchEntities_GetMenCount(p->side); pos < size && pos < 16; pos++) {
        const int32_t id = TeamSheet_GetPlayer(p->side, pos);
        if (id == -1 || Condition_IsSentOff(p->side, pos) || Competition_IsPlayerInjured(id) ||
            Condition_IsSubstitutedOff(p->side, pos))
            continue;
        const int rank = PreferenceRank(kind, EditTables_GetPlayerCategory(id));
        if (rank < 21 && rank < bestRank) bestRank = rank, best = pos;
    }
    if (best < 0) return 0;
    if (outBench) *outBench = best;
    return 1;
}

// Answers which bench man would come on, without queuing anything. It is limited to reasons 0 and
// 1, the two that name a man to replace.
int SquadPick_PlanSubstitution(SquadPick *p, int reason, int *inOutMan, int *outBench)
{
    if (!p || !inOutMan || (reason != 0 && reason != 1)) return 0;
    const int f = p->formation >= 0 && p->formation < 12 ? p->formation : SquadPick_MapFormation(TeamSheet_GetFormation(p->side));
    return SquadPick_ChooseReplacement(p, f, *inOutMan, outBench);
}

// One decision of the computer manager: find the reason, perhaps change formation, and for an
// injured or exhausted man queue a replacement. The formation is chosen first because the
// replacement must suit the new one.
void SquadPick_DoAutoSubstitution(SquadPick *p)
{
    if (!p || (p->side != 0 && p->side != 1)) return;
    const int side = p->side;
    int man = -1;
    const int reason = SquadPick_GetSubstitutionReason(p, &man);
    const int state = SquadPick_GetScoreState(p);
    int current = p->formation;
    if (current < 0 || current >= 12) current = SquadPick_MapFormation(TeamSheet_GetFormation(side));
    // Drawn before the early returns, so a call that changes nothing still uses up a number.
    // Moving it would shift later draws from the same sequence.
    const int roll = GameRandom_SequenceRange(0, 100);
    const int next = (current >= 0 && current < 12) ? SquadPick_ChooseFormation(current, reason, state, roll) : current;
    // With no substitutions left the formation is not changed either.
    if (SquadPick_SubstitutionsLeft(p) == 0) return;
    if (reason != 0 && reason != 1) {
        if (next != current) {
            p->formation = next;
            CpuSubs_NoteTacticsChange(side, SquadPick_MapToSheet(next));
        }
        return;
    }
    int bench = -1;
    // The chosen formation decides the slot's kind, so the new man is judged for the place he will
    // fill.
    if (man >= 0 && man <= 10 && SquadPick_ChooseReplacement(p, next >= 0 && next < 12 ? next : current, man, &bench)) {
        p->eleven[man] = TeamSheet_GetPlayer(side, bench);
        // The pending substitution takes a formation slot, while man is an index of a man. If the
        // hooks find no match, his own index is used.
        int slot = man; // the formation slot the man stands in
        for (int k = 0; k < 11; k++)
            if (ManInSlot(side, k) == man) slot = k;
        Substitution_AddPendingEx(side, slot, bench, next);
        // Cleared only once a replacement is queued; without one, the injury stays noted for a
        // later call.
        CpuSubs_ClearInjury(side);
    }
    if (next != current) {
        p->formation = next;
        CpuSubs_NoteTacticsChange(side, SquadPick_MapToSheet(next));
    }
}

// Makes one decision for side 0 with a temporary pick, so the side's own pick is not altered.
// Anything it queues or notes, and the side's last reason, is still the shared state of the match.
// The new pick has no formation, so the current one comes from the team sheet.
void SquadPick_RunFormationTest(int32_t on)
{
    if (!on) return;
    CpuSubs_NoteSentOff(0, 0);
    SquadPick temp;
    SquadPick_Init(&temp);
    SquadPick_Reset(&temp, 0);
    SquadPick_DoAutoSubstitution(&temp);
}
