// The do-it-yourself competition set-up: the record the rules screens fill
// and the team grid starts the competition from, and the operations that
// write it.
#pragma once
#include <cstdint>

struct Competition;
struct EditTables;
struct Gadget;
struct Screen;
struct SelectableButton;

// Competition kinds as the rules screens name them.
enum DiyKind : int32_t {
    DIY_KIND_CUP = 8,
    DIY_KIND_LEAGUE = 9,
    DIY_KIND_TOURNAMENT = 10,
};

// Which rules screen calls DIY_MakeRules.
enum DiyRulesScreen : int32_t {
    DIY_RULES_CUP = 0,
    DIY_RULES_LEAGUE = 1,
    DIY_RULES_TOURNAMENT = 2,
};

// The team grid's list choice.
enum DiyTeamType : int32_t {
    DIY_TEAMTYPE_NATIONAL = 0,
    DIY_TEAMTYPE_CLUB = 1,
};

constexpr int DIY_NAME_CHARS = 14;
constexpr int DIY_NAME_BYTES = 32;
// The menu sections the rules screens show.
constexpr int DIY_SECTION = 2;
constexpr int DIY_TOUR_SECTION = 10;
constexpr int DIY_CAREER_SECTION = 6;
// The popup whose answer 1 leaves a rules screen.
constexpr int DIY_POPUP_LEAVE = 1;
// Footer buttons of the rules screens.
constexpr int DIY_BAR_DONE = 1;
constexpr int DIY_BAR_RANDOM = 2;
constexpr int DIY_TOOLTIP_DONE_LINE = 1;
// The competition's display type and prize for a do-it-yourself one.
constexpr int32_t DIY_DISPLAY_TYPE = 2;
constexpr int32_t DIY_PRIZE = 0;

struct SettingButton;

struct DiySetup {
    const char *name;          // the name box's text
    const char *headerKey;     // stays null: the grid keeps its own title
    EditTables *editTables;    // set when the grid's state is reset
    Competition *competition;  // set when the competition starts
    int32_t kind;              // DiyKind
    int32_t teamCount;
    int32_t teamType, region, country, league; // the grid's list choice
    int32_t groupCount;
    int32_t teamsPerGroup;
    int32_t leagueLegs;
    int32_t qualifiers;
    int32_t otherLegs;
    int32_t unused;
    int32_t custom;            // 1 in custom-career mode
};

DiySetup *DIY_GetSetup();
// Copies the record (nothing when given the set-up itself) and gives the
// controller choice its match choice (name, custom flag as its mode, kind).
void DIY_SetSetup(const DiySetup *setup);
// Fills the set-up from a rules screen: the name box's text, the kind of the
// screen and the numbers of the first setting and those after it in the
// panel. A missing panel, setting or box leaves its words as they are.
void DIY_MakeRules(const char *panelName, const char *firstSetting, const char *nameBox, int kind, Screen *screen,
                   int custom);
// The number a setting's chosen item spells (0 for none).
int32_t DIY_SettingNumber(const SettingButton *setting);

// A chosen team for the start: club id and 1 when a human plays it.
struct DiyPick {
    int32_t clubId;
    int32_t human;
};
// Starts the game's competition from the set-up and the picks; the set-up's
// competition word is set. 0 on success.
int DIY_StartCompetition(const DiyPick *picks, int count);
// After the start: "League" for a league, else "CupIntro" with its words.
void DIY_OpenCompetition();

// ---- what the three rules screens share

struct EditableSettingButton;
struct Panel;
struct TooltipBar;

// A rules screen's name box, its panel and the name it last confirmed.
struct DiyRulesView {
    Screen *screen;
    Panel *rule;
    EditableSettingButton *nameBox;
    char name[DIY_NAME_BYTES];
};

// The enter steps every rules screen takes: footer bar, background, menu
// section, title colour, the panel's box colour and the name box reset to
// the localised "DEFAULT" with the focus.
void DIY_EnterRules(DiyRulesView *view, TooltipBar *bar, Screen *screen, int section, const char *nameTitleKey,
                    int custom, void (*onRandom)(SelectableButton *), void (*onDone)(SelectableButton *));
// The name box's activation: a confirmed edit becomes its only item and the
// name.
void DIY_ConfirmName(DiyRulesView *view);
// The screen's tooltip line 1: empty while the name is typed, else "DONE";
// then the footer's highlight.
void DIY_UpdateRules(DiyRulesView *view, TooltipBar *bar);
// True while the focus is on the name box and it is being typed in.
bool DIY_IsTypingName(const DiyRulesView *view);
// A number setting's look and stepping (next item, wrapping).
void DIY_PrepareNumberSetting(SettingButton *setting, const char *titleKey, bool stringKey);
void DIY_SetNumberItems(SettingButton *setting, const char *const *items, int count);
// The setting after the given one in its panel's gadget order (null).
SettingButton *DIY_NextSetting(Panel *panel, const Gadget *after);
// The title of a setting whose key may live in either table.
const char *DIY_LookupTitle(const char *key);
// Back (5) pops the screen with the back sound; the rest is navigation.
int DIY_FilterRulesInput(Screen *screen, int port, int code);
void DIY_OnRulesPopupResult(Screen *screen, int id, int answer);
// A rules screen's "DONE": nothing while the name is being typed, else the
// set-up is filled and the grid opened.
void DIY_FinishRules(DiyRulesView *view, const char *firstSetting, int kind, int custom);
