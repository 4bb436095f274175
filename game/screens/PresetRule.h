// The read-only summary of the running competition's rules with the user's
// next match: "CONTINUE" does what it does on the screen below (fixtures or
// league), "STANDING" opens the top scorers.
#pragma once
#include <cstdint>

struct Competition;
struct Panel;
struct Screen;
struct SelectableButton;

constexpr int PRESETRULE_ROWS = 5;
constexpr int PRESETRULE_POPUP_LEAVE = 1;
constexpr float PRESETRULE_BOX_WIDTH = 415.0f;
constexpr float PRESETRULE_SHADOW_WIDTH = 445.0f;
constexpr int PRESETRULE_BAR_CONTINUE = 1;
constexpr int PRESETRULE_BAR_STANDING = 2;

// What the fixtures and league screens hand over: only the competition, the
// next human fixture and the from-fixtures flag are read.
struct PresetRuleSetup {
    int32_t unused1[3];
    Competition *competition;
    const uint8_t *nextFixture; // null when none
    int32_t unused6[8];
    int32_t fromFixtures; // 1 from "Fixtures", 0 from "League"
};

void PresetRule_Setup(const PresetRuleSetup *setup);
const PresetRuleSetup *PresetRule_GetSetup();

void PresetRule_Bind(Screen *screen);
// Also the resume handler.
void PresetRule_OnEnter(Screen *screen);
// Back (5) pops the screen and is consumed.
int PresetRule_FilterInput(Screen *screen, int port, int code);
void PresetRule_OnPopupResult(Screen *screen, int id, int answer);
void PresetRule_OnFrame(Screen *screen);
void PresetRule_OnContinue(SelectableButton *button);
void PresetRule_OnStanding(SelectableButton *button);
// The next match's gadgets of a panel (names, "VERSUS", the current round's
// name in capitals into the caller's buffer), as the rules summary and the
// top scorers show them; empty names without a fixture.
void PresetRule_ShowNextMatch(Panel *panel, const uint8_t *fixture, char *roundTitle, int size);
// The rows shown: 5 for a grouped cup, else 2.
int PresetRule_GetRowCount();
