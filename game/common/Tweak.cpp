/*
 * Holds the tuning variables, registers them as menu items, and lets a script overwrite them by
 * label. Tweak_LoadScript reads the script from an archive and passes it to Tweak_RunScript, whose
 * hook hands the entries to ApplyEntry; a snapshot of the resulting values is then the baseline
 * for telling which items changed later. The items point into g_tweak, so the menu, the script and
 * the game work on the same values. The other functions rate teams, switch the fan values and pass
 * events on to hooks.
 */
#include "game/common/Tweak.h"

#include "Core/file/BigFile.h"
#include "Core/system/Heap.h"

#include <cmath>
#include <cstdio>
#include <cstring>

// The table is expanded here into a positional initialiser, so its entries must follow the order
// of the fields in TweakVars. TWEAK_FLOAT_AGAIN expands to nothing because its field already has a
// value from its first entry.
TweakVars g_tweak = {
#define TWEAK_PAGE(title)
#define TWEAK_FLOAT(field, label, start, min, max, step, cb) start,
#define TWEAK_FLOAT_AGAIN(field, label, start, min, max, step, cb)
#define TWEAK_INT(field, label, start, min, max, step, cb) start,
#define TWEAK_TOGGLE(field, label, start, cb) start,
#include "game/common/TweakTable.h"
#undef TWEAK_PAGE
#undef TWEAK_FLOAT
#undef TWEAK_FLOAT_AGAIN
#undef TWEAK_INT
#undef TWEAK_TOGGLE
};

namespace {
// Must stay below g_tweak: initialisation follows definition order within a source file, so this
// copy holds the table's start values for Tweak_ResetValues.
const TweakVars kStartValues = g_tweak;

// The kind tells which of the three values is meaningful, and Tweak_IsItemChanged compares that
// one.
struct SnapshotItem {
    int32_t kind; // 0 float, 1 int, 2 toggle
    int32_t intValue;
    float floatValue;
    int32_t toggleValue;
};

struct SnapshotPage {
    int32_t count;
    SnapshotItem items[TWEAK_ITEMS_PER_PAGE];
};

struct TweakState {
    TweakPage *pages;
    SnapshotPage snapshot[TWEAK_PAGE_RECORDS];
    uint8_t scriptLoaded;
    int32_t selectedPage;
    float rating[2] = {50.0f, 50.0f};
    float ratingMax = 110.0f;
    int altFanActive;
    float keptFan[20];
};
TweakState s;
TweakHooks s_hooks;

// The script's values are user data: keep them finite and within the
// item's range, so that no tuning value can stop the match (a zero ball
// speed would divide by zero).
bool ClampFloat(double value, float min, float max, float *out)
{
    // NaN has to be refused here, since it fails both comparisons below and would pass through
    // unclamped.
    if (!std::isfinite(value)) return false;
    float v = (float)value;
    if (v < min) v = min;
    if (v > max) v = max;
    *out = v;
    return true;
}

void ApplyEntry(const char *key, int kind, double value)
{
    TweakItem *item = Tweak_FindItem(key);
    if (!item) return;
    // The item's own pointer decides the type. A script value of another kind leaves the variable
    // alone and does not run the callback.
    if (item->floatVar) {
        if (kind != TWEAK_VALUE_NUMBER) return;
        float v;
        if (!ClampFloat(value, item->floatMin, item->floatMax, &v)) return;
        *item->floatVar = v;
    } else if (item->intVar) {
        if (kind != TWEAK_VALUE_NUMBER) return;
        double d = value;
        if (!std::isfinite(d)) return;
        // Rounds toward zero, so 3.9 becomes 3 and -3.9 becomes -3. Clamping is done on the
        // double, because converting an out-of-range double to int32_t is undefined.
        d = std::trunc(d);
        if (d < item->intMin) d = item->intMin;
        if (d > item->intMax) d = item->intMax;
        *item->intVar = (int32_t)d;
    } else if (item->toggleVar) {
        if (kind != TWEAK_VALUE_BOOLEAN) return;
        *item->toggleVar = value != 0 ? 1 : 0;
    } else {
        return;
    }
    // Runs after the store, so the callback already sees the new value.
    if (item->callback) item->callback();
}

void TakeSnapshot()
{
    if (!s.pages) s.pages = TweakMenu_GetPages();
    for (int p = 0; p < TWEAK_PAGE_RECORDS; p++) {
        const TweakPage &page = s.pages[p];
        SnapshotPage &snap = s.snapshot[p];
        snap.count = page.count;
        for (int i = 0; i < page.count && i < TWEAK_ITEMS_PER_PAGE; i++) {
            const TweakItem &item = page.items[i];
            SnapshotItem &e = snap.items[i];
            // Clears what an earlier snapshot left, including its kind; float items rely on the
            // kind being 0 again.
            e = SnapshotItem{};
            if (item.floatVar) e.floatValue = *item.floatVar;
            else if (item.intVar) e.kind = 1, e.intValue = *item.intVar;
            else if (item.toggleVar) e.kind = 2, e.toggleValue = *item.toggleVar;
        }
    }
}

constexpr const char *kFanLabels[20] = {
    "Pass Fan 1 Radius", "Pass Fan 2 Radius", "Pass Fan 3 Radius", "Pass Fan 4 Radius", "Pass Fan 5 Radius",
    "Pass Fan 1 Dist in Yards", "Pass Fan 2 Dist in Yards", "Pass Fan 3 Dist in Yards", "Pass Fan 4 Dist in Yards",
    "Pass Fan 5 Dist in Yards", "Fan 1 Radius", "Fan 2 Radius", "Fan 3 Radius", "Fan 4 Radius", "Fan 5 Radius",
    "Fan 1 Dist in Yards", "Fan 2 Dist in Yards", "Fan 3 Dist in Yards", "Fan 4 Dist in Yards", "Fan 5 Dist in Yards",
};
// Runs parallel to kFanLabels: index 0 sets "Pass Fan 1 Radius" to 170 and index 10 sets "Fan 1
// Radius" to 359.
constexpr float kAltFan[20] = {170, 30, 60, 95, 135, 5, 20, 35.5f, 15, 10.8f,
                               359, 30, 75, 135, 215, 4, 20, 30, 45, 60};

// Compares whole labels, unlike Tweak_FindItem, and returns null when no label matches or the item
// is not a float.
float *FanVar(int i)
{
    // The fan items are on pages 29 and 30: look them up by their full label.
    for (int p = 0; p < TweakMenu_GetPageCount(); p++) {
        TweakPage &page = TweakMenu_GetPages()[p];
        for (int k = 0; k < page.count; k++)
            if (std::strcmp(page.items[k].label, kFanLabels[i]) == 0) return page.items[k].floatVar;
    }
    return nullptr;
}
} // namespace

void Tweak_ResetValues()
{
    g_tweak = kStartValues;
    s.scriptLoaded = 0;
    // The fan variables are back at their start values, so the next toggle must save them afresh
    // and not restore old kept ones.
    s.altFanActive = 0;
    for (SnapshotPage &page : s.snapshot) page = SnapshotPage{};
}

void Tweak_RegisterAll()
{
#define TWEAK_PAGE(title) TweakMenu_AddPage(title);
#define TWEAK_FLOAT(field, label, start, min, max, step, cb) TweakMenu_AddFloat(label, &g_tweak.field, min, max, step, cb);
// Registers a further menu item, with its own label and range, on a field that another entry
// initialises.
#define TWEAK_FLOAT_AGAIN(field, label, start, min, max, step, cb) TWEAK_FLOAT(field, label, start, min, max, step, cb)
#define TWEAK_INT(field, label, start, min, max, step, cb) TweakMenu_AddInt(label, &g_tweak.field, min, max, step, cb);
#define TWEAK_TOGGLE(field, label, start, cb) TweakMenu_AddToggle(label, &g_tweak.field, cb);
#include "game/common/TweakTable.h"
#undef TWEAK_PAGE
#undef TWEAK_FLOAT
#undef TWEAK_FLOAT_AGAIN
#undef TWEAK_INT
#undef TWEAK_TOGGLE
    s.selectedPage = 0;
}

bool Tweak_RunScript(TweakPage *pages, const char *script, uint32_t length)
{
    // Set before the script runs, because ApplyEntry finds its items through s.pages.
    s.pages = pages;
    // The runner hands each entry of the script's table to ApplyEntry.
    bool ran = script && s_hooks.runScript && s_hooks.runScript(script, length, "MasterTweaks", ApplyEntry);
    if (ran) s.scriptLoaded = 1;
    // Taken after the script, so values the script set do not count as changed; only later edits
    // do. It is taken even when no script ran.
    TakeSnapshot();
    return ran;
}

void Tweak_LoadScript(TweakPage *pages)
{
    s.pages = pages;
    char *buffer = nullptr;
    uint32_t size = 0;
    if (BigFile_Open("kits\\kits.big", nullptr, 0) == 0) {
        int32_t index = BigFile_Find("x.dat");
        // One byte more than the entry, for the terminator: the script's own
        // last character is kept.
        if (index >= 0 && BigFile_GetSize(index, &size) == 0 &&
            (buffer = static_cast<char *>(Heap_AllocHigh(size + 1))) != nullptr) {
            if (BigFile_Read(index, buffer, 0, size) != 0) {
                // A failed read drops the buffer, so the code below takes the snapshot without
                // running a script.
                Heap_Free(buffer);
                buffer = nullptr;
            } else {
                buffer[size] = 0;
            }
        }
        // The entry has been copied into the buffer, so the archive can be closed before the
        // script runs.
        BigFile_Close();
    }
    if (buffer) {
        Tweak_RunScript(pages, buffer, size);
        Heap_Free(buffer);
    } else {
        TakeSnapshot();
    }
}

TweakItem *Tweak_FindItem(const char *name)
{
    if (!name) return nullptr;
    TweakPage *pages = s.pages ? s.pages : TweakMenu_GetPages();
    size_t n = std::strlen(name);
    for (int p = 0; p < TWEAK_PAGE_RECORDS; p++) {
        for (int i = 0; i < pages[p].count; i++) {
            const char *label = pages[p].items[i].label;
            size_t k = 0;
            // Matches as many characters as the name has, reading '_' as a space, and returns the
            // first item that fits: "Fan_1_R" finds "Fan 1 Radius". A label shorter than the name
            // stops at its terminator, so it is not read past its end.
            for (; k < n; k++) {
                char want = name[k] == '_' ? ' ' : name[k];
                if (label[k] != want) break;
            }
            if (k == n) return &pages[p].items[i];
        }
    }
    return nullptr;
}

bool Tweak_IsItemChanged(const TweakItem *item, int page, int index)
{
    if (!s.scriptLoaded || !item || page < 0 || page >= TWEAK_PAGE_RECORDS || index < 0 ||
        index >= TWEAK_ITEMS_PER_PAGE)
        return false;
    const SnapshotItem &e = s.snapshot[page].items[index];
    switch (e.kind) {
    case 0: return item->floatVar && *item->floatVar != e.floatValue;
    case 1: return item->intVar && *item->intVar != e.intValue;
    default: return item->toggleVar && *item->toggleVar != e.toggleValue;
    }
}

bool Tweak_IsPageChanged(const TweakPage *pageRecord, int page)
{
    if (!s.scriptLoaded || !pageRecord || page < 0 || page >= TWEAK_PAGE_RECORDS) return false;
    // Goes by the item count at the time of the snapshot, not by the page's present count.
    for (int i = 0; i < s.snapshot[page].count; i++)
        if (Tweak_IsItemChanged(&pageRecord->items[i], page, i)) return true;
    return false;
}

int Tweak_IsScriptLoaded() { return s.scriptLoaded; }
void Tweak_SavePages(TweakPage *) {}

// `out` must hold 128 bytes and is left empty for an item without a variable. Spaces become
// underscores, which Tweak_FindItem reads back as spaces: "Fan 1 Radius" at 30 gives "Fan_1_Radius
// = 30.000000," after two tabs.
void Tweak_FormatScriptLine(char *out, const TweakItem *item)
{
    out[0] = 0;
    char name[64];
    std::snprintf(name, sizeof name, "%s", item->label);
    for (char *c = name; *c; c++)
        if (*c == ' ') *c = '_';
    if (item->floatVar) std::snprintf(out, 128, "\t\t%s = %f,\n", name, *item->floatVar);
    else if (item->intVar) std::snprintf(out, 128, "\t\t%s = %i,\n", name, *item->intVar);
    else if (item->toggleVar) std::snprintf(out, 128, "\t\t%s = %s,\n", name, *item->toggleVar ? "true" : "false");
}

// Blends from a to b as the rating rises from 20 to ratingMax, holding the end values outside that
// range. Rating 50 with maximum 110 gives 30 / 90, a third, so a 0 and b 3 yield 1. A team other
// than 0 or 1 is treated as team 0.
float Tweak_LerpByTeamRating(int team, float a, float b)
{
    if (team < 0 || team > 1) team = 0;
    float e = s.rating[team] - 20.0f;
    if (e < 0) e = 0;
    float f = s.ratingMax - 20.0f;
    float t = (e < f ? e : f) / f;
    return a + t * (b - a);
}

void Tweak_SetTeamRating(int team, float rating)
{
    if (team >= 0 && team <= 1) s.rating[team] = rating;
}

float Tweak_GetTeamRating(int team) { return (team >= 0 && team <= 1) ? s.rating[team] : 0.0f; }

// The first call keeps the current values and writes the alternative ones; the next puts the kept
// ones back, discarding edits made in between. Labels that are not found are skipped.
void Tweak_ToggleAltFanSetup()
{
    for (int i = 0; i < 20; i++) {
        float *v = FanVar(i);
        if (!v) continue;
        if (!s.altFanActive) {
            s.keptFan[i] = *v;
            *v = kAltFan[i];
        } else {
            *v = s.keptFan[i];
        }
    }
    // Flipped after the loop, so all 20 values go the same way.
    s.altFanActive = !s.altFanActive;
}

int32_t Tweak_GetSelectedPage() { return s.selectedPage; }

void Tweak_SetHooks(const TweakHooks *hooks) { s_hooks = hooks ? *hooks : TweakHooks{}; }

void Tweak_OnPlayerCountTeam1()
{
    // The hook counts teams from 0, so team 1 is passed as 0 and team 2 as 1.
    if (s_hooks.playerCount) s_hooks.playerCount(0, g_tweak.numberOfPlayersTeam1);
}

void Tweak_OnPlayerCountTeam2()
{
    if (s_hooks.playerCount) s_hooks.playerCount(1, g_tweak.numberOfPlayersTeam2);
}

void Tweak_OnCompetitionTest()
{
    if (s_hooks.competitionTest) s_hooks.competitionTest(g_tweak.runNewFixturesSetupTest, g_tweak.runNewMatchesTest);
}

void Tweak_OnFormationTest()
{
    if (s_hooks.formationTest) s_hooks.formationTest(g_tweak.runNewFormationsSetupTest);
}

void Tweak_OnFreezeTime()
{
    if (s_hooks.freezeTime) s_hooks.freezeTime();
}

void Tweak_OnEndPeriod()
{
    if (s_hooks.endPeriod) s_hooks.endPeriod();
}

void Tweak_OnBallSurface()
{
    if (s_hooks.ballSurface) s_hooks.ballSurface();
}

void Tweak_OnShotStoppingLevel()
{
    if (s_hooks.shotStoppingLevel) s_hooks.shotStoppingLevel();
}

void Tweak_OnOffsideDelay()
{
    if (s_hooks.offsideDelay) s_hooks.offsideDelay();
}

void Tweak_OnToggleFreeCam()
{
    if (s_hooks.toggleFreeCam) s_hooks.toggleFreeCam();
}

void Tweak_OnNothing() {}
