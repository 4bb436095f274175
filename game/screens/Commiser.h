// The commiseration screen after a human side leaves a competition: the
// teams that went out at the stage just played, five rows at a time with
// the first human side in the middle, and "CONTINUE", which either follows
// the rest of the competition or ends it.
#pragma once
#include <cstdint>

struct Screen;
struct SelectableButton;

constexpr int COMMISER_ROWS = 5;
constexpr int COMMISER_TEAMS = 48;
constexpr int32_t COMMISER_ORIGIN_CAREER = 1;
constexpr uint32_t COMMISER_HUMAN_COLOUR = 0xFF255277u;
constexpr uint32_t COMMISER_PRESSED_ALPHA = 0x7F;
constexpr int COMMISER_FLASH_MS = 100;
constexpr float COMMISER_CONTINUE_X = 300.0f;
constexpr int COMMISER_BAR_CONTINUE = 1;
constexpr int COMMISER_CAREER_SECTION = 6;
constexpr float COMMISER_ROW_GAP = 4.0f;
constexpr float COMMISER_BOX_MARGIN = 8.0f;

void Commiser_SetOrigin(int32_t origin);
int32_t Commiser_GetOrigin();

void Commiser_Bind(Screen *screen);
void Commiser_OnEnter(Screen *screen);
void Commiser_OnUpdate(Screen *screen);
// Back is consumed; other codes pass.
int Commiser_FilterInput(Screen *screen, int port, int code);
void Commiser_ScrollUp(SelectableButton *button);
void Commiser_ScrollDown(SelectableButton *button);
void Commiser_Continue(SelectableButton *button);
// The out-going teams sorted by name, how many, the first row shown and
// the last first row the arrows reach.
const int32_t *Commiser_GetTeams(int32_t *count);
int32_t Commiser_GetStart();
int32_t Commiser_GetMaxStart();
