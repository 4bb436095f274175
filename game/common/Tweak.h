// The match's tuning variables. Each is a plain global read directly by the
// match code (g_tweak.ballSpeed, ...), with a compiled-in start value; all
// of them are entered into the tweak-page table at start-up and can be
// overridden by the tweak script when the front end starts.
#pragma once
#include "game/common/TweakMenu.h"

#include <cstdint>

struct TweakVars {
#define TWEAK_PAGE(title)
#define TWEAK_FLOAT(field, label, start, min, max, step, cb) float field;
#define TWEAK_FLOAT_AGAIN(field, label, start, min, max, step, cb)
#define TWEAK_INT(field, label, start, min, max, step, cb) int32_t field;
#define TWEAK_TOGGLE(field, label, start, cb) int32_t field;
#include "game/common/TweakTable.h"
#undef TWEAK_PAGE
#undef TWEAK_FLOAT
#undef TWEAK_FLOAT_AGAIN
#undef TWEAK_INT
#undef TWEAK_TOGGLE
};

extern TweakVars g_tweak;

// Puts every variable back to its start value and forgets the script run
// and its snapshot (as at program start).
void Tweak_ResetValues();

// Enters the pages and items of every variable, in order; selected page 0.
void Tweak_RegisterAll();
// Runs the tweak script ("x.dat" in "kits\kits.big") and takes the snapshot
// of the values that the changed tests compare with.
void Tweak_LoadScript(TweakPage *pages);
// Runs a tweak script held in memory and takes the snapshot (the same steps
// as Tweak_LoadScript once the script is read). False when it did not run.
bool Tweak_RunScript(TweakPage *pages, const char *script, uint32_t length);
// The first item whose label starts with `name`, underscores standing for
// blanks; null when none.
TweakItem *Tweak_FindItem(const char *name);
bool Tweak_IsItemChanged(const TweakItem *item, int page, int index);
bool Tweak_IsPageChanged(const TweakPage *pageRecord, int page);
int Tweak_IsScriptLoaded();
void Tweak_SavePages(TweakPage *pages);
// One item as a script line ("\t\tName = value,\n"); out holds 128 bytes.
void Tweak_FormatScriptLine(char *out, const TweakItem *item);
// a + t x (b - a), t from the side's rating between 20 and the maximum.
float Tweak_LerpByTeamRating(int team, float a, float b);
void Tweak_SetTeamRating(int team, float rating);
float Tweak_GetTeamRating(int team);
void Tweak_ToggleAltFanSetup();
int32_t Tweak_GetSelectedPage();

// What a tweak script's entry holds, as the script runner reports it.
enum TweakValueKind {
    TWEAK_VALUE_OTHER = 0,
    TWEAK_VALUE_NUMBER = 1,
    TWEAK_VALUE_BOOLEAN = 2, // value 1 for true, 0 for false
};
// Takes one entry of the script's table: its key and value.
typedef void (*TweakEntryFn)(const char *key, int kind, double value);

// The work of some items belongs to modules above this one (the script host,
// the match clock, the ball, the match's men, the competitions): the game
// installs it here at start-up. Without a runner no script runs; an item
// whose hook is missing only changes its variable.
struct TweakHooks {
    // Runs the script chunk under `chunkName` and hands every entry of its
    // global "TSTweaks" table to `apply` (nested tables walked to any depth,
    // "_G" skipped); false when the chunk did not run.
    bool (*runScript)(const char *script, uint32_t length, const char *chunkName, TweakEntryFn apply);
    void (*freezeTime)();                                     // "Freeze time"
    void (*endPeriod)();                                      // "End Period"
    void (*ballSurface)();                                    // the four "Surface Ball" items
    void (*playerCount)(int team, int32_t count);             // "Number Of Players Team 1/2"
    void (*competitionTest)(int32_t fixturesSetup, int32_t matches); // "Run new ... test"
    void (*offsideDelay)();                                   // "Offside Delay"
    void (*formationTest)(int32_t on);                        // "Run new formations setup test"
    void (*toggleFreeCam)();                                  // "Toggle FreeCam": the debug fly camera
    void (*shotStoppingLevel)();                              // "Shot Stopping Level": the keeper reach tables
};
// Copies the hooks; null removes them all.
void Tweak_SetHooks(const TweakHooks *hooks);

// Change callbacks of the registered items.
void Tweak_OnPlayerCountTeam1();
void Tweak_OnPlayerCountTeam2();
void Tweak_OnCompetitionTest();
void Tweak_OnFormationTest();
void Tweak_OnFreezeTime();
void Tweak_OnEndPeriod();
void Tweak_OnBallSurface();
void Tweak_OnOffsideDelay();
void Tweak_OnShotStoppingLevel();
void Tweak_OnToggleFreeCam();
void Tweak_OnNothing();
