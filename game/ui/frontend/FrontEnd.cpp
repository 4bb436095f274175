/*
 * Runs the menu front end from start-up to shutdown: it loads the menu resources, steps and draws
 * the screen stack, turns pad, keyboard and mouse input into screen events, and keeps the choices
 * that a match launch later needs. FrontEnd_Init has to come first, because FrontEnd_Update and
 * FrontEnd_Render do nothing until it has set the running flag. Setters fill one shared block of
 * match choices, which FrontEnd_LaunchMatch copies into the competition, match and pad modules.
 * The reward functions work on a selection stored in the settings' unlock block, which picks an
 * entry of the competition table and its word in the progress block.
 */
#include "game/ui/frontend/FrontEnd.h"

#include "Core/file/BigFile.h"
#include "Core/file/File.h"
#include "Core/graphics/RenderState.h"
#include "Core/graphics/Viewport.h"
#include "Core/input/Keyboard.h"
#include "Core/system/FileLog.h"
#include "Core/system/Heap.h"
#include "game/common/Tweak.h"
#include "game/common/TweakMenu.h"
#include "game/data/Competition.h"
#include "game/data/GameData.h"
#include "game/data/CustomSquad.h"
#include "game/data/DataEdit.h"
#include "game/data/GameSettings.h"
#include "game/data/SaveGame.h"
#include "game/data/WorldDb.h"
#include "game/data/MatchInfo.h"
#include "game/data/SquadPick.h"
#include "game/presentation/Audio.h"
#include "game/screens/FePreview.h"
#include "game/screens/GmeScTool.h"
#include "game/screens/MatchOverlay.h"
#include "game/screens/Options.h"
#include "game/screens/StartScrn.h"
#include "game/ui/frontend/PanelTemplate.h"
#include "game/ui/frontend/Popup.h"
#include "game/ui/menu/MenuNav.h"
#include "game/ui/menu/PadMap.h"
#include "game/ui/TextResource.h"
#include "game/ui/frontend/FeFont.h"
#include "game/ui/frontend/FeSprite.h"
#include "game/common/FeString.h"
#include "game/ui/gadgets/Background.h"
#include "game/ui/gadgets/GadgetFactory.h"
#include "game/ui/gadgets/GameGadget.h"
#include "game/ui/gadgets/Tooltip.h"
#include "game/ui/frontend/Screen.h"
#include "game/ui/frontend/ScreenStack.h"
#include "game/ui/frontend/ScriptHost.h"
#include "game/ui/menu/FeMusic.h"
#include "game/ui/menu/Menu.h"
#include "game/ui/menu/MenuInput.h"
#include "game/world/environment/BallModel.h"
#include "game/world/environment/Pitch2.h"
#include "game/common/RenderState.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <strings.h>

namespace {
// The one instance has static storage, so apart from the section everything starts at zero: not
// running, no text editing and an empty character ring.
struct State {
    int32_t running;
    int32_t textEditing;
    int32_t keyboardNav;
    uint8_t ring[FRONTEND_CHAR_RING];
    int32_t ringStart; // oldest character kept
    int32_t ringCount;
    int32_t section = FRONTEND_NO_SECTION;
    uint32_t colours[FRONTEND_SECTIONS][4];
};
State s;
FrontEndMatchChoices s_choices;
// Set by the squad screen (Shift held with the score-entry switch on), done
// once the entered result is shown.
int s_scoreEntryArmed;
// Read just before the script host closes, so the figure stays available through
// FrontEnd_GetScriptBytes afterwards.
uint32_t s_scriptBytes; // interpreter memory the last start needed
SaveBuffer s_dataEdit;

struct Section {
    const char *colourName; // null: no colour globals
    const char *archive;
};
// Indexed by menu section number, so the order of the rows matters. Rows 8 to 10 use the archive
// of row 2 and, through FrontEnd_GetSectionColour, its colours too; row 11 has neither colours nor
// an archive.
const Section kSections[FRONTEND_SECTIONS] = {
    {"FRIENDLY", "frontend\\friendly.big"}, {"PRESETCOMP", "frontend\\preset.big"},
    {"DIYCOMP", "frontend\\diy.big"},        {"OPTIONS", ""},
    {"NAMEEDITOR", ""},                      {"LOADSAVE", ""},
    {"CUSTOMCAREER", "frontend\\custom.big"}, {"EXTRAS", ""},
    {nullptr, "frontend\\diy.big"},          {nullptr, "frontend\\diy.big"},
    {nullptr, "frontend\\diy.big"},          {nullptr, ""},
};
constexpr int kDiySection = 2;

// One of these keys being held or newly pressed switches the menus to keyboard navigation. The
// fifth entry is the same code as kEscape, which also ends text editing.
const int32_t kNavigationKeys[6] = {0xCB, 0xCD, 0xC8, 0xD0, 0x01, 0x1C};
constexpr int32_t kEscape = 0x01;

void Report(const char *text)
{
    if (FileLog_IsInitialised()) FileLog_Write(text);
}

// The script host's texts (load and run errors, prints) go to the log.
void ScriptSink(const char *text) { Report(text); }

bool ValidSide(int side) { return side == 0 || side == 1; }
bool ValidSlot(int slot) { return slot == 0 || slot == 1; }


// A fixture's club id: 15 bits, sign-extended.
int32_t ClubField(uint32_t word, int shift)
{
    // Bit 14 is the sign, which gives a range of -16384 to 16383. A field of 0x7FFF becomes 0x7FFF
    // - 0x8000 = -1, while 0x1800 has bit 14 clear and stays 6144.
    int32_t v = (int32_t)((word >> shift) & 0x7FFF);
    return v & 0x4000 ? v - 0x8000 : v;
}

// Building the value byte by byte makes it independent of alignment and of the host's byte order:
// the bytes 00 18 00 00 give 0x1800.
uint32_t ReadLE32(const uint8_t *p) { return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24; }
} // namespace

void FrontEnd_SetScriptGlobals()
{
    char line[64];
    std::snprintf(line, sizeof line, "SCREENWIDTH = %d", 640);
    DoScript(line, -1, "Unknown");
    std::snprintf(line, sizeof line, "SCREENHEIGHT = %d", 512);
    DoScript(line, -1, "Unknown");
    // The quotes are passed as characters so that the script receives PLATFORM = "xbox", a string
    // and not a variable name.
    std::snprintf(line, sizeof line, "PLATFORM = %cxbox%c", '"', '"');
    DoScript(line, -1, "Unknown");
}

// A second call while running only brings the start screen back. Otherwise the script host is open
// just for the loading steps; whatever reads script globals, as FrontEnd_LoadMenuColours does, has
// to stay between ScriptHost_Open and ScriptHost_Close.
void FrontEnd_Init()
{
    if (s.running) {
        ScreenStack_GoBackOrPush("StartScrn");
        return;
    }
    Gadget_SetFactoryHook(GameGadget_Create);
    ScriptHost_SetMessageSink(ScriptSink);
    ScriptHost_Open();
    FrontEnd_SetScriptGlobals();
    ScreenStack_Reset();
    FeSprite_LoadAll();
    FrontEnd_LoadMenuColours();
    Tooltip_Init();
    PanelTemplate_LoadAll();
    Screen_LoadAll();
    Popup_BuildAll();
    Background_Init();
    Background_SetFallbackArchive("frontend\\textures.big");
    Background_SetArchive("frontend\\textures.big");
    Tweak_LoadScript(TweakMenu_GetPages());
    s.running = 1;
    s_scriptBytes = ScriptHost_ArenaUsed();
    ScriptHost_Close();
    RenderState_Set(STATERENDER_REFRESH_PALETTES, nullptr);
    StartScrn_FreeSplashPictures();
    // A failed allocation is logged and start-up carries on. Code that asks for the payload gets
    // null while the buffer is not marked valid, and then skips its work.
    if (SaveGame_AllocBuffer(&s_dataEdit, FRONTEND_DATAEDIT_BYTES) != 0)
        Report("Front end: no room for the data editor's record\n");
    // The editor, the name lists and the save flow share this one record.
    DataEdit_SetRecord(FrontEnd_GetDataEditPayload());
    // Has to follow the allocation above, because it ends by filling the data editor's record from
    // the database.
    FrontEnd_LocaliseCompetitionNames();
    FrontEnd_StartPreview();
    Audio_SetGameMode(2, -1, -1);
    ScreenStack_Replace("StartScrn");
}

void FrontEnd_Update()
{
    if (!s.running) return;
    // Fetched before the updates run, so the tick below goes to the screen that was current when
    // the frame began, even if an update changes the stack.
    Screen *p = ScreenStack_GetCurrentScreen();
    // Cleared ahead of the updates and not after them, so that a suppression set while the screens
    // run is not wiped before FrontEnd_ReadInput at the end of the frame.
    for (int port = 0; port < 4; port++) MenuNav_SetSuppress(port, 0);
    Screen_UpdateAll(FRONTEND_STEP);
    if (p) p->Tick(1, FRONTEND_STEP);
    Popup_CheckDeviceLost();
    FrontEnd_ReadInput();
}

// Translates a menu action into the code that Screen::Input takes, with -1 for actions that
// screens do not get. For example action 4 becomes 7, action 9 becomes 8, and actions 8 and 14 are
// dropped, as is a number outside 0 to 22.
int FrontEnd_MapMenuAction(int a)
{
    static const int8_t kCodes[23] = {0, 1, 2, 3, 7, 5, 4, 6, -1, 8, 10, 9, -1, 11, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    return a >= 0 && a < 23 ? kCodes[a] : -1;
}

// Handles the pads first, one port after another, and then keyboard and mouse. The pad half can
// change the stack, so the current screen is looked up again for the mouse half.
void FrontEnd_ReadInput()
{
    for (int port = 0; port < 4; port++) {
        // Tested again for every port, since the input of an earlier port may have started
        // something that makes the screen busy; the remaining ports are then ignored for this
        // frame.
        if (ScreenStack_IsCurrentScreenBusy()) break;
        int code = FrontEnd_MapMenuAction(MenuNav_GetPortAction(port));
        // A waiting popup is opened in place of delivering this port's action, so the press does
        // not also reach the screen beneath.
        if (Popup_IsPending()) {
            Popup_OpenPending();
            continue;
        }
        Screen *screen = ScreenStack_GetCurrentScreen();
        if (code >= 0 && screen && !screen->IsTransitioning()) screen->Input(port, code);
    }
    Screen *p = ScreenStack_GetCurrentScreen();
    MenuInput_ReadMouse();
    // Mouse movement is looked at first, so a key or pad pressed in the same frame wins and
    // navigation stays with the keyboard. The key test also has to run before the text editing
    // check below, because Escape clears that flag inside it.
    if (MenuInput_HasMoved()) s.keyboardNav = 0;
    if (FrontEnd_IsNavigationKeyActive() || FrontEnd_IsPadActive()) s.keyboardNav = 1;
    // While text is being typed or keys and pads are in charge, the function ends here and mouse
    // clicks do not reach the screen.
    if (s.textEditing || s.keyboardNav) {
        MenuInput_SetCursor(4);
        return;
    }
    if (!p) return;
    // Screen pixels: the hit test brings them into the 640 x 512 layout space.
    float x = (float)MenuInput_GetMouseX(), y = (float)MenuInput_GetMouseY();
    // The left button takes precedence when both were clicked, and the hover cursor is refreshed
    // only in frames without a click. Mouse events are delivered as port 1.
    if (MenuInput_WasLeftClicked()) {
        p->MouseSelect(x, y);
        p->Input(1, SCREENINPUT_MOUSE_SELECT);
    } else if (MenuInput_WasRightClicked()) {
        p->Input(1, SCREENINPUT_BACK);
    } else {
        MenuInput_SetCursor(p->MouseHitTest(x, y) ? 1 : 0);
    }
}

// Despite reading like a plain query, this changes state: finding Escape active turns text editing
// off. The scan stops at the first active key, in the order of kNavigationKeys.
bool FrontEnd_IsNavigationKeyActive()
{
    if (!Keyboard_IsInitialised()) return false;
    for (int32_t key : kNavigationKeys) {
        if (!Keyboard_IsKeyDown(key) && !Keyboard_IsKeyPressed(key)) continue;
        if (key == kEscape) s.textEditing = 0;
        return true;
    }
    return false;
}

// A single pressed action slot on a connected port is enough; ports without a pad are passed over
// before their record is read.
bool FrontEnd_IsPadActive()
{
    if (!PadMap_IsInitialised()) return false;
    for (int port = 0; port < PADMAP_PORTS; port++) {
        if (!PadMap_IsPortConnected(port)) continue;
        PadActionRecord record;
        PadMap_GetActionRecord(&record, port);
        for (int slot = 0; slot < PADMAP_ACTIONS; slot++)
            if (record.pressed[slot]) return true;
    }
    return false;
}

void FrontEnd_Render()
{
    if (!s.running || !ScreenStack_GetCurrentScreen()) return;
    FrontEnd_ClearDepth();
    // The screens are flat layers blended over whatever is under them (the
    // match, when the menus run over it).
    uint32_t zWrite = RenderState_SetZWriteEnable(0);
    uint32_t srcBlend = RenderState_SetSrcBlend(5);
    uint32_t destBlend = RenderState_SetDestBlend(6);
    uint32_t blendOp = RenderState_SetBlendOp(1);
    Screen_DrawAll();
    RenderState_SetZWriteEnable(zWrite);
    RenderState_SetSrcBlend(srcBlend);
    RenderState_SetDestBlend(destBlend);
    RenderState_SetBlendOp(blendOp);
}

void FrontEnd_ClearDepth() { Viewport_Clear(2, 0xFF000000u); }

// Undoes FrontEnd_Init. Clearing the running flag is what lets the next FrontEnd_Init do a full
// start instead of just returning to the start screen.
void FrontEnd_Shutdown()
{
    // The stack holds screens about to be freed.
    ScreenStack_Reset();
    Background_MarkUninitialised();
    FeFont_FreeAll();
    Screen_FreeAll();
    PanelTemplate_FreeAll();
    FeSprite_FreeAll();
    FeString_FreeTables();
    Popup_FreeAll();
    FrontEnd_StopPreview();
    // The next start allocates the record again.
    FrontEnd_FreeDataEditBuffer();
    ScriptHost_FreeStrings();
    s.running = 0;
}

void FrontEnd_StartPreview() { FePreview_Init(); }
// Called from a match launch as well as from shutdown, so it can run twice without a start in
// between.
void FrontEnd_StopPreview() { FePreview_Shutdown(); }

SaveBuffer *FrontEnd_GetDataEditBuffer() { return &s_dataEdit; }
void FrontEnd_FreeDataEditBuffer()
{
    // The editor is detached before the memory goes, or it would keep a pointer to a freed record.
    // A record that someone else has set is left in place.
    if (DataEdit_GetRecord() == FrontEnd_GetDataEditPayload()) DataEdit_SetRecord(nullptr);
    SaveGame_FreeBuffer(&s_dataEdit);
}
// Null stands for "no record", and the load, apply and free functions rely on that instead of
// testing the buffer themselves.
uint8_t *FrontEnd_GetDataEditPayload() { return s_dataEdit.valid ? s_dataEdit.payload : nullptr; }

// Goes from the database to the record; FrontEnd_ApplyDataEdit goes the other way. Both do nothing
// without a buffer.
void FrontEnd_LoadDataEdit()
{
    if (uint8_t *payload = FrontEnd_GetDataEditPayload()) DataEdit_LoadFromDatabase(payload);
}

void FrontEnd_ApplyDataEdit()
{
    if (uint8_t *payload = FrontEnd_GetDataEditPayload()) DataEdit_ApplyToDatabase(payload);
}

int FrontEnd_IsRunning() { return s.running; }
uint32_t FrontEnd_GetScriptBytes() { return s_scriptBytes; }
int FrontEnd_IsTextEditing() { return s.textEditing; }
void FrontEnd_SetTextEditing(int on) { s.textEditing = on ? 1 : 0; }
int FrontEnd_IsKeyboardNavigation() { return s.keyboardNav; }

void FrontEnd_PushChar(int character)
{
    // On a full ring the write position falls on the oldest character, and moving the start then
    // drops it. With a ring of 4, start 1 and count 4, the write lands at (1 + 4) % 4 = 1 and the
    // start becomes 2.
    s.ring[(s.ringStart + s.ringCount) % FRONTEND_CHAR_RING] = (uint8_t)character;
    if (s.ringCount < FRONTEND_CHAR_RING) s.ringCount++;
    else s.ringStart = (s.ringStart + 1) % FRONTEND_CHAR_RING; // the oldest goes
}

// Returns characters oldest first. An empty ring gives false and leaves the output untouched; a
// null output simply discards the character.
bool FrontEnd_PopChar(char *out)
{
    if (s.ringCount == 0) return false;
    char c = (char)s.ring[s.ringStart];
    s.ringStart = (s.ringStart + 1) % FRONTEND_CHAR_RING;
    s.ringCount--;
    if (out) *out = c;
    return true;
}

void FrontEnd_ClearChars()
{
    s.ringStart = 0;
    s.ringCount = 0;
}

FrontEndMatchChoices *FrontEnd_GetSideChoices() { return &s_choices; }

void FrontEnd_SetSideTeam(int side, int32_t clubId)
{
    if (ValidSide(side)) s_choices.sides[side].team = clubId;
}
int32_t FrontEnd_GetSideTeam(int side) { return ValidSide(side) ? s_choices.sides[side].team : -1; }

void FrontEnd_SetSideControl(int side, int value)
{
    // The cast keeps the low byte only, so 257 is stored as 1.
    if (ValidSide(side)) s_choices.sides[side].control = (uint8_t)value;
}
int FrontEnd_GetSideControl(int side) { return ValidSide(side) ? s_choices.sides[side].control : -1; }

void FrontEnd_SetSidePlayerPort(int side, int slot, int port)
{
    // A port of -1 leaves the slot without a pad, and FrontEnd_ApplyPortAssignments passes over
    // it. Other values outside 0 to 3 are ignored and the old port stays.
    if (ValidSide(side) && ValidSlot(slot) && port >= -1 && port <= 3) s_choices.sides[side].slots[slot].port = port;
}
int FrontEnd_GetSidePlayerPort(int side, int slot)
{
    return ValidSide(side) && ValidSlot(slot) ? s_choices.sides[side].slots[slot].port : -1;
}

void FrontEnd_SetSideArrowMode(int side, int slot, int mode)
{
    // Takes effect at launch, and only if the same slot also has a port.
    if (ValidSide(side) && ValidSlot(slot)) s_choices.sides[side].slots[slot].arrowMode = mode;
}

void FrontEnd_SetHomeKit(int v) { s_choices.homeKit = v; }
void FrontEnd_SetAwayKit(int v) { s_choices.awayKit = v; }
void FrontEnd_SetPitch(int v) { s_choices.pitch = v; }
void FrontEnd_SetTimeOfDay(int v) { s_choices.timeOfDay = v; }
void FrontEnd_SetMatchLength(int v) { s_choices.matchLength = v; }
void FrontEnd_SetStadium(int v) { s_choices.stadium = v; }
void FrontEnd_SetExtraTime(int v) { s_choices.extraTime = v; }
void FrontEnd_SetSurface(int v) { s_choices.surface = v; }
void FrontEnd_SetBall(int v) { s_choices.ball = v; }
// Storing the word also arms score entry, which makes the next FrontEnd_LaunchMatch open the score
// tool instead of loading a match. It stays armed until FrontEnd_DisarmScoreEntry is called.
void FrontEnd_SetScoreEntryWord(int32_t value)
{
    s_choices.scoreEntryWord = value;
    s_scoreEntryArmed = 1;
}
int FrontEnd_IsScoreEntryArmed() { return s_scoreEntryArmed; }
void FrontEnd_DisarmScoreEntry() { s_scoreEntryArmed = 0; }

void FrontEnd_SetPortControllerConfig(int config, int port)
{
    // Kept here until the launch, which passes the setting of all four ports to
    // PadMap_SetPortPreset.
    if (port >= 0 && port <= 3) s_choices.portConfig[port] = config;
}

void FrontEnd_CreateSquadPicks()
{
    // A second start-up must not leave the first pair behind.
    FrontEnd_FreeSquadPicks();
    for (int side = 0; side < 2; side++) {
        SquadPick *pick = new (std::nothrow) SquadPick;
        if (!pick) {
            Report("Front end: no room for a squad picker\n");
            // The slot is already null from the free above, so FrontEnd_GetSquadPick returns null
            // for this side while the other side is still created.
            continue;
        }
        SquadPick_Init(pick);
        SquadPick_Reset(pick, side);
        s_choices.picks[side] = pick;
    }
}

SquadPick *FrontEnd_GetSquadPick(int index) { return index >= 0 && index < 3 ? s_choices.picks[index] : nullptr; }

// Index 2 is borrowed, not owned: FrontEnd_FreeSquadPicks releases indexes 0 and 1 only. Whoever
// destroys the extra pick has to set null here first, or FrontEnd_GetSquadPick hands out a
// dangling pointer.
SquadPick *FrontEnd_SetExtraSquadPick(SquadPick *pick)
{
    s_choices.picks[2] = pick;
    return pick;
}

void FrontEnd_FreeSquadPicks()
{
    for (int side = 0; side < 2; side++) {
        SquadPick *pick = s_choices.picks[side];
        // Cleared before the pick is destroyed, so that it can no longer be fetched and a repeated
        // call finds nothing to free.
        s_choices.picks[side] = nullptr;
        if (!pick) continue;
        SquadPick_Destroy(pick);
        delete pick;
    }
}

// The result reads the other way round from what one may expect: -1 means that a human plays on
// this side (or that the side is invalid), and the side number means that no port was assigned.
// Side 1 with a pad on port 2 returns -1; with both slots at -1 it returns 1.
int FrontEnd_ApplyPortAssignments(int side)
{
    if (!ValidSide(side)) return -1;
    bool human = false;
    for (const FrontEndHumanSlot &slot : s_choices.sides[side].slots) {
        if (slot.port < 0 || slot.port > 3) continue;
        human = true;
        MatchInfo_SetPort(slot.port, side, 0, slot.port);
        Options_SetPortArrows(slot.port, slot.arrowMode);
    }
    return human ? -1 : side;
}

// Returns 0 once the match or the score tool has been started, and -1 when there is no fixture to
// play. The refusal comes before ports, rules or match details are touched.
int FrontEnd_LaunchMatch()
{
    uint8_t *round = Competition_FindNextUserRound();
    uint8_t *fixture = Competition_GetNextFixture(round);
    if (!fixture) {
        Report("Match launch refused: no next user round\n");
        return -1;
    }
    // Home sits in bits 0 to 14 and away in bits 15 to 29. The word 0x0C101800 gives 0x1800 = 6144
    // for home and 0x1820 = 6176 for away.
    uint32_t word = ReadLE32(fixture);
    int32_t home = ClubField(word, 0);
    int32_t away = ClubField(word, 15);

    MatchInfo_ResetPorts();
    // Ports start on 2, which is neither side index, and the assignments below move the chosen
    // ones to 0 or 1. Done in the reverse order, this loop would wipe those assignments.
    for (int port = 0; port < 4; port++) MatchInfo_SetPort(port, 2, 0, port);
    for (int port = 0; port < 4; port++) PadMap_SetPortPreset(port, s_choices.portConfig[port]);
    FrontEnd_ApplyPortAssignments(0);
    // Only the answer for side 1 is kept; it decides the skill level below.
    int r = FrontEnd_ApplyPortAssignments(1);

    int level = 3;
    // Level 3 holds when a human plays on side 1. Without one, the rating result decides: 0.6
    // keeps 3, while exactly 0.5 gives 2.
    if (r != -1 && !(Tweak_LerpByTeamRating(1, 0.0f, 1.0f) > 0.5f)) level = 2;
    Competition_SetSkillLevel(level);
    Competition_SetMatchLength(s_choices.matchLength);
    Competition_SetExtraTimeRule(s_choices.extraTime);

    MatchInfo_SetHomeClub(home);
    MatchInfo_SetAwayClub(away);
    // Read back from the competition and not from the menu choice, so it must come after
    // Competition_SetMatchLength and both modules then use the same length.
    MatchInfo_SetMatchLength(Competition_GetMatchLength());
    MatchInfo_SetGameSpeed(100);
    // Counts the clubs that belong to a user, giving 0, 1 or 2. It looks at club ownership and not
    // at the pads assigned above.
    int humans = (Competition_GetUserOfTeam(home) != -1) + (Competition_GetUserOfTeam(away) != -1);
    MatchInfo_SetHumanTeams(humans);
    MatchInfo_SetRoundKind(0);
    MatchInfo_SetFixture(Competition_GetRoundIndex(round), fixture);
    Menu_OnMatchSetupChanged();
    Menu_OnMatchStart();
    Menu_OnSaveList();
    MatchInfo_SetHomeKit(s_choices.homeKit);
    MatchInfo_SetAwayKit(s_choices.awayKit);
    MatchInfo_SetVenue(s_choices.stadium, s_choices.pitch, s_choices.timeOfDay);
    Pitch2_SetPattern(s_choices.surface);
    BallModel_SetDesign(s_choices.ball);
    if (FeMusic_IsPlaying()) FeMusic_Stop();

    // Score entry leaves here with all match details already set, but without a match load and
    // with the preview still running.
    if (s_scoreEntryArmed) {
        // The competition's origin stays as the fixtures screen gave it.
        GmeScToolMatch match = {home, away, GmeScTool_GetMatch()->origin, s_choices.scoreEntryWord};
        GmeScTool_SetMatch(&match);
        ScreenStack_Push("GmeScTool");
        return 0;
    }
    MatchOverlay_RunMatchLoad();
    FrontEnd_StopPreview();
    return 0;
}

// Has the signature that qsort expects. An element begins with a little-endian club id, and the
// names are looked up for each comparison and compared without regard to case. A club without a
// name counts as empty and sorts ahead of named ones.
int FrontEnd_CompareClubNames(const void *a, const void *b)
{
    int32_t idA = (int32_t)ReadLE32(static_cast<const uint8_t *>(a));
    int32_t idB = (int32_t)ReadLE32(static_cast<const uint8_t *>(b));
    if (idA == -1 || idB == -1) return 0;
    const char *nameA = WorldDb_GetClubName(idA);
    const char *nameB = WorldDb_GetClubName(idB);
    return strcasecmp(nameA ? nameA : "", nameB ? nameB : "");
}

// Sets up a complete match from fixed values, without reading the menu choices. Ports 0 and 1 are
// marked in use, and ports 2 and 3 are put on 2, neither side.
void FrontEnd_PrepareDefaultFriendly()
{
    constexpr int32_t kHome = 6144, kAway = 6176;
    CustomSquad_OpenHeadArchive();
    CustomSquad_CreateDefaultTeams();
    // The head loads open the archive again when they need it.
    CustomSquad_CloseHeadArchive();
    MatchInfo_ResetPorts();
    for (int port = 0; port < 4; port++) {
        PadMap_SetPortInUse(port, port < 2 ? 1 : 0);
        if (port >= 2) MatchInfo_SetPort(port, 2, 0, port);
    }
    // A single match, the first user at home.
    CompetitionRules rules;
    Competition_InitRules(&rules);
    rules.kind = COMPETITION_SINGLE_MATCH;
    rules.teamCount = 2;
    rules.legs = 1;
    rules.groupCount = 1;
    rules.teams[0] = CompetitionRulesTeam{kHome, 1};
    rules.teams[1] = CompetitionRulesTeam{kAway, 0};
    Competition_Start(GameData::GetCompetition(), &rules);
    Competition_DestroyRules(&rules);
    Competition_SetSkillLevel(2);
    Competition_SetMatchLength(0);
    Competition_SetExtraTimeRule(0);
    MatchInfo_SetHomeClub(kHome);
    MatchInfo_SetAwayClub(kAway);
    // The round and its fixture belong to the competition started above, so this lookup cannot
    // move ahead of Competition_Start.
    uint8_t *round = Competition_GetRound(0);
    MatchInfo_SetFixture(Competition_GetRoundIndex(round), Competition_GetRoundFixture(round, 0));
    MatchInfo_SetHomeKit(0);
    MatchInfo_SetAwayKit(0);
    MatchInfo_SetVenue(10, 0, 0);
}

// An out-of-range number changes nothing and the current section comes back, so the stored section
// remains usable as an index.
int FrontEnd_SetMenuSection(int section)
{
    if (section >= 0 && section < FRONTEND_SECTIONS) s.section = section;
    return s.section;
}

int FrontEnd_GetMenuSection() { return s.section; }
const char *FrontEnd_GetSectionArchive() { return kSections[s.section].archive; }

uint32_t FrontEnd_GetSectionColour(int section, int n)
{
    if (section < 0 || section >= FRONTEND_SECTIONS || n < 0 || n > 3) return 0;
    // These sections have no colour globals of their own and their stored colours are 0, so they
    // borrow those of row 2.
    if (section >= 8 && section <= 10) section = kDiySection;
    return s.colours[section][n];
}

uint32_t FrontEnd_GetMenuColour() { return FrontEnd_GetSectionColour(s.section, 0); }
uint32_t FrontEnd_GetMenuColour1() { return FrontEnd_GetSectionColour(s.section, 1); }
uint32_t FrontEnd_GetMenuColour2() { return FrontEnd_GetSectionColour(s.section, 2); }
uint32_t FrontEnd_GetMenuColour3() { return FrontEnd_GetSectionColour(s.section, 3); }

void FrontEnd_LoadMenuColours()
{
    for (int section = 0; section < FRONTEND_SECTIONS; section++) {
        const char *name = kSections[section].colourName;
        for (int n = 0; n < 4; n++) {
            if (!name) {
                s.colours[section][n] = 0;
                continue;
            }
            char global[48];
            // The first colour has no number in its name: FRIENDLY uses MENUCOLOUR_FRIENDLY, then
            // MENUCOLOUR_FRIENDLY_1 to MENUCOLOUR_FRIENDLY_3.
            if (n == 0) std::snprintf(global, sizeof global, "MENUCOLOUR_%s", name);
            else std::snprintf(global, sizeof global, "MENUCOLOUR_%s_%d", name, n);
            s.colours[section][n] = FrontEnd_ReadColour(global);
        }
    }
}

// Packs four script numbers from 0 to 1 into one word, with the fourth in the top byte. The
// numbers 1, 0.5, 0, 1 become 255, 127, 0, 255 and so 0xFFFF7F00; fractions are cut, not rounded.
// A global that cannot be read gives 0.
uint32_t FrontEnd_ReadColour(const char *name)
{
    float c[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    if (!ScriptHost_GetNumbers(name, 1, c, 4, nullptr)) return 0;
    uint32_t v[4];
    for (int i = 0; i < 4; i++) {
        // Out-of-range (or not-a-number) components would spill into the
        // neighbouring bytes.
        float f = c[i] >= 0.0f ? std::min(c[i], 1.0f) : 0.0f;
        v[i] = (uint32_t)(f * 255.0f);
    }
    return v[3] << 24 | v[0] << 16 | v[1] << 8 | v[2];
}

// Loads from the open archives or from a loose file; the prefix applies only to the latter. The
// block comes from the heap and the caller has to release it with Heap_Free. Null covers each kind
// of failure, and the size is written only on success.
void *FrontEnd_LoadFile(const char *prefix, const char *name, uint32_t *outSize, int fromArchive)
{
    if (!name) return nullptr;
    if (fromArchive) {
        int32_t index = BigFile_Find(name);
        return index < 0 ? nullptr : FrontEnd_LoadArchiveEntry(index, outSize);
    }
    char path[FILE_MAX_PATH];
    std::snprintf(path, sizeof path, "%s%s", prefix ? prefix : "", name);
    FileHandle handle;
    uint32_t size = 0;
    if (File_Open(&handle, path, &size, 0) != 0) return nullptr;
    // An empty file ends up as null, just like a failed read. The handle is closed below in either
    // case.
    void *block = size ? Heap_AllocHighAligned(size, 32) : nullptr;
    if (block && File_Read(handle, block, size) != 0) {
        Heap_Free(block);
        block = nullptr;
    }
    File_Close(handle);
    if (block && outSize) *outSize = size;
    return block;
}

void *FrontEnd_LoadArchiveEntry(int32_t index, uint32_t *outSize)
{
    uint32_t size = 0;
    // An entry of size zero counts as a failure, so a non-null result has at least one byte.
    if (BigFile_GetSize(index, &size) != 0 || size == 0) return nullptr;
    void *block = Heap_AllocHighAligned(size, 32);
    if (!block) return nullptr;
    if (BigFile_Read(index, block, 0, size) != 0) {
        Heap_Free(block);
        return nullptr;
    }
    if (outSize) *outSize = size;
    return block;
}

void FrontEnd_FreeResourceTable() {}

namespace {
// COMPS.DAT as the names see it: six top entries, then nine groups, each
// with its two list counts and two lists of entries.
constexpr uint32_t kTopBase = 16, kTopBytes = 196, kGroupBase = 1192, kGroupBytes = 1844;
constexpr uint32_t kSecondList = 8, kSecondBytes = 184, kFirstList = 928, kFirstBytes = 180;
constexpr int kTops = 6, kGroups = 9, kListCapacity = 5, kNameBytes = 16;

// The name field holds a string key; it becomes the key's text.
void LocaliseName(uint8_t *field)
{
    // The field may use all 16 bytes without a terminator, so the key is copied and ended here.
    // The copy also keeps the key apart from the field that is overwritten below.
    char key[kNameBytes + 1];
    std::memcpy(key, field, kNameBytes);
    key[kNameBytes] = 0;
    FeStringTables *tables = FeString_GetTables();
    const char *text = tables ? FeString_Lookup(tables, key, 1) : nullptr;
    // Table 2 is tried when table 1 has no text or an empty one; the placeholder comes last.
    if (!text || !text[0]) text = tables ? FeString_Lookup(tables, key, 2) : nullptr;
    if (!text || !text[0]) text = "!!String Not Found!!";
    std::memset(field, 0, kNameBytes);
    // Text of 16 bytes or more fills the field without a terminator, so readers have to limit
    // their length. The placeholder, for instance, is stored as "!!String Not Fou".
    std::memcpy(field, text, std::min<size_t>(std::strlen(text), kNameBytes));
}

// A damaged table's count is kept within the five entries a list holds.
int ListCount(const uint8_t *word)
{
    // A count of 9 becomes 5 and -3 becomes 0, so loops over a list cannot run into the data
    // behind it.
    int32_t n = (int32_t)ReadLE32(word);
    return n < 0 ? 0 : n > kListCapacity ? kListCapacity : n;
}
} // namespace

void FrontEnd_LocaliseCompetitionNames()
{
    if (uint8_t *comps = DataEdit_GetCompsTable()) {
        // The name follows the 4-byte key at the start of an entry, hence the + 4 here and in both
        // lists.
        for (int t = 0; t < kTops; t++) LocaliseName(comps + kTopBase + t * kTopBytes + 4);
        for (int g = 0; g < kGroups; g++) {
            uint8_t *group = comps + kGroupBase + g * kGroupBytes;
            for (int i = 0; i < ListCount(group); i++) LocaliseName(group + kFirstList + i * kFirstBytes + 4);
            for (int i = 0; i < ListCount(group + 4); i++) LocaliseName(group + kSecondList + i * kSecondBytes + 4);
        }
    }
    // Done last so that the record is filled after the names have been replaced, and done even
    // when there is no competition table.
    FrontEnd_LoadDataEdit();
}

// ---- rewards

namespace {
// Indexed by the reward kind stored in the table, so the order has to match the REWARD_ values.
const char *const kRewardKinds[REWARD_NONE] = {"SHIRT", "SHORTS", "BOOTS", "PITCH", "BALL", "HAIRSTYLE", "PLAYER"};
// Offset 28 has two uses: a reward number in top and first-list entries, and the player word in
// second-list entries.
constexpr uint32_t kRewardKindAt = 24, kRewardNumberAt = 28, kPlayerWordAt = 28, kPlayerByteAt = 32;
// The progress block has 6 words for the tops, then 30 for each group: 25 for player rewards (5
// entries of 5) followed by 5 for the first list. Nine groups make 6 + 270 = 276 words.
constexpr int kProgressGroupBase = 6, kProgressGroupWords = 30, kProgressFirstWords = 25;
// Shared by the functions that return a reward name, so a returned pointer holds its text only
// until the next name is made.
char s_rewardName[48];

int32_t Word(const uint8_t *block, int index)
{
    // Copied with memcpy because the block is a plain byte pointer, which need not be aligned for
    // an int32_t.
    int32_t v;
    std::memcpy(&v, block + index * 4, 4);
    return v;
}

void SetWord(uint8_t *block, int index, int32_t v) { std::memcpy(block + index * 4, &v, 4); }

int32_t FieldAt(const uint8_t *entry, uint32_t offset)
{
    int32_t v;
    std::memcpy(&v, entry + offset, 4);
    return v;
}

uint8_t *TopEntry(uint8_t *comps, int i) { return comps + kTopBase + (uint32_t)i * kTopBytes; }
uint8_t *Group(uint8_t *comps, int g) { return comps + kGroupBase + (uint32_t)g * kGroupBytes; }
uint8_t *FirstEntry(uint8_t *comps, int g, int i) { return Group(comps, g) + kFirstList + (uint32_t)i * kFirstBytes; }
uint8_t *SecondEntry(uint8_t *comps, int g, int i) { return Group(comps, g) + kSecondList + (uint32_t)i * kSecondBytes; }

// Both lists counted by their own word, each at most the five a list holds.
int FirstCount(uint8_t *comps, int g) { return ListCount(Group(comps, g)); }
int SecondCount(uint8_t *comps, int g) { return ListCount(Group(comps, g) + 4); }

void Select(int32_t kind, int32_t a, int32_t b, int32_t c)
{
    // Words 0 to 3 hold the selection. Nothing is range-checked here; ProgressIndex and
    // SelectedEntry reject bad values when they read it back.
    uint8_t *u = FrontEnd_GetUnlockBlock();
    if (!u) return;
    SetWord(u, 0, kind), SetWord(u, 1, a), SetWord(u, 2, b), SetWord(u, 3, c);
}

// The progress word of the selection, or -1.
int ProgressIndex()
{
    uint8_t *u = FrontEnd_GetUnlockBlock();
    if (!u) return -1;
    // The sub index is stored complemented, so a stored -2 reads as 1.
    const int32_t kind = Word(u, 0), a = Word(u, 1), b = Word(u, 2), sub = ~Word(u, 3);
    if (kind == REWARDSEL_TOP && a >= 0 && a < kTops) return a;
    if (a < 0 || a >= kGroups || b < 0 || b >= kListCapacity) return -1;
    // For group 2 the base is 6 + 30 * 2 = 66. First-list entry 3 is then word 66 + 25 + 3 = 94,
    // and player entry 3 with sub 1 is word 66 + 3 * 5 + 1 = 82.
    const int base = kProgressGroupBase + kProgressGroupWords * a;
    if (kind == REWARDSEL_GROUP) return base + kProgressFirstWords + b;
    if (kind == REWARDSEL_PLAYER && sub >= 0 && sub < kListCapacity) return base + b * kListCapacity + sub;
    return -1;
}

// The selected entry (top or first-list), or null.
uint8_t *SelectedEntry(int32_t *kind)
{
    // The kind is written only once both blocks are found, so callers preset it to REWARDSEL_NONE.
    // A player selection yields a second-list entry, and its sub index plays no part here.
    uint8_t *u = FrontEnd_GetUnlockBlock();
    uint8_t *comps = FrontEnd_GetCompsTable();
    if (!u || !comps) return nullptr;
    *kind = Word(u, 0);
    const int32_t a = Word(u, 1), b = Word(u, 2);
    if (*kind == REWARDSEL_TOP) return a >= 0 && a < kTops ? TopEntry(comps, a) : nullptr;
    if (a < 0 || a >= kGroups || b < 0 || b >= kListCapacity) return nullptr;
    if (*kind == REWARDSEL_GROUP) return FirstEntry(comps, a, b);
    if (*kind == REWARDSEL_PLAYER) return SecondEntry(comps, a, b);
    return nullptr;
}

// Builds names such as SHIRT_3 from the entry's kind and number. A kind outside the table gives
// null, which also keeps the array index in range.
const char *RewardName(const uint8_t *entry)
{
    const int32_t kind = FieldAt(entry, kRewardKindAt);
    if (kind < 0 || kind >= REWARD_NONE) return nullptr;
    std::snprintf(s_rewardName, sizeof s_rewardName, "%s_%d", kRewardKinds[kind], (int)FieldAt(entry, kRewardNumberAt));
    return s_rewardName;
}
} // namespace

uint8_t *FrontEnd_GetUnlockBlock() { return GameSettings_GetUnlockBlock(); }
uint8_t *FrontEnd_GetProgressBlock() { return GameSettings_GetProgressBlock(); }
uint8_t *FrontEnd_GetCompsTable() { return DataEdit_GetCompsTable(); }

// Clears the selection and sets the progress words to 0, which counts as locked. Without an unlock
// block the progress is left alone as well.
void FrontEnd_ResetRewards()
{
    uint8_t *u = FrontEnd_GetUnlockBlock();
    if (!u) return;
    SetWord(u, 0, REWARDSEL_NONE);
    for (int i = 1; i < FRONTEND_UNLOCK_WORDS; i++) SetWord(u, i, -1);
    if (uint8_t *p = FrontEnd_GetProgressBlock()) std::memset(p, 0, FRONTEND_PROGRESS_WORDS * 4);
}

void FrontEnd_UnlockAll()
{
    uint8_t *p = FrontEnd_GetProgressBlock();
    if (!FrontEnd_GetUnlockBlock() || !p) return;
    // Sets 6 + 9 * 30 = 276 words to 1, including those of list places that the table may not
    // fill. The current selection does not change.
    for (int i = 0; i < kTops; i++) SetWord(p, i, 1);
    for (int g = 0; g < kGroups; g++)
        for (int w = 0; w < kProgressGroupWords; w++) SetWord(p, kProgressGroupBase + kProgressGroupWords * g + w, 1);
}

void FrontEnd_SelectTopReward(int index) { Select(REWARDSEL_TOP, index, -1, ~0); }
void FrontEnd_SelectGroupReward(int group, int index) { Select(REWARDSEL_GROUP, group, index, ~0); }
void FrontEnd_SelectPlayerReward(int group, int index, int sub) { Select(REWARDSEL_PLAYER, group, index, ~sub); }

// Searches the tops before the first lists and takes the first match. An unknown key leaves the
// previous selection standing, so a caller cannot tell from here that nothing was found.
void FrontEnd_SelectRewardByKey(int32_t key)
{
    uint8_t *comps = FrontEnd_GetCompsTable();
    if (!comps || !FrontEnd_GetUnlockBlock()) return;
    for (int i = 0; i < kTops; i++)
        if (FieldAt(TopEntry(comps, i), 0) == key) return FrontEnd_SelectTopReward(i);
    for (int g = 0; g < kGroups; g++)
        for (int i = 0; i < FirstCount(comps, g); i++)
            if (FieldAt(FirstEntry(comps, g, i), 0) == key) return FrontEnd_SelectGroupReward(g, i);
}

// Searches the second lists, which FrontEnd_SelectRewardByKey does not cover. The sub index is
// stored unchecked; one outside 0 to 4 makes the reward value read as 0.
void FrontEnd_SelectPlayerRewardByKey(int32_t key, int sub)
{
    uint8_t *comps = FrontEnd_GetCompsTable();
    if (!comps || !FrontEnd_GetUnlockBlock()) return;
    for (int g = 0; g < kGroups; g++)
        for (int i = 0; i < SecondCount(comps, g); i++)
            if (FieldAt(SecondEntry(comps, g, i), 0) == key) return FrontEnd_SelectPlayerReward(g, i, sub);
}

int FrontEnd_IsPlayerRewardKey(int32_t key)
{
    uint8_t *comps = FrontEnd_GetCompsTable();
    if (!comps || !FrontEnd_GetUnlockBlock()) return 0;
    for (int g = 0; g < kGroups; g++)
        for (int i = 0; i < SecondCount(comps, g); i++)
            if (FieldAt(SecondEntry(comps, g, i), 0) == key) return 1;
    return 0;
}

int32_t FrontEnd_GetRewardKind()
{
    int32_t kind = REWARDSEL_NONE;
    const uint8_t *entry = SelectedEntry(&kind);
    if (!entry) return REWARD_NONE;
    // Decided by the selection alone: a second-list entry keeps other data at the offsets used
    // below.
    if (kind == REWARDSEL_PLAYER) return REWARD_PLAYER;
    // The kind comes from the competition table on disk: one outside the
    // known kinds is no reward.
    const int32_t reward = FieldAt(entry, kRewardKindAt);
    return reward >= REWARD_SHIRT && reward <= REWARD_NONE ? reward : REWARD_NONE;
}

int32_t FrontEnd_GetRewardKey()
{
    int32_t kind = REWARDSEL_NONE;
    const uint8_t *entry = SelectedEntry(&kind);
    return entry ? FieldAt(entry, 0) : -1;
}

// A result of 0 can mean either a locked reward or no valid selection.
int32_t FrontEnd_GetRewardValue()
{
    uint8_t *p = FrontEnd_GetProgressBlock();
    const int i = ProgressIndex();
    return p && i >= 0 ? Word(p, i) : 0;
}

void FrontEnd_SetRewardValue(int32_t value)
{
    uint8_t *p = FrontEnd_GetProgressBlock();
    const int i = ProgressIndex();
    if (p && i >= 0) SetWord(p, i, value);
}

const char *FrontEnd_GetRewardNameByKey(int32_t key)
{
    uint8_t *comps = FrontEnd_GetCompsTable();
    if (!comps || !FrontEnd_GetUnlockBlock()) return nullptr;
    for (int i = 0; i < kTops; i++)
        if (FieldAt(TopEntry(comps, i), 0) == key) return RewardName(TopEntry(comps, i));
    for (int g = 0; g < kGroups; g++)
        for (int i = 0; i < FirstCount(comps, g); i++)
            if (FieldAt(FirstEntry(comps, g, i), 0) == key) return RewardName(FirstEntry(comps, g, i));
    return nullptr;
}

// Unlike the select functions, this leaves the current selection alone and works without an unlock
// block. The loops stop at the first match, tops first.
int32_t FrontEnd_GetRewardKindByKey(int32_t key)
{
    uint8_t *comps = FrontEnd_GetCompsTable();
    const uint8_t *entry = nullptr;
    for (int i = 0; comps && !entry && i < kTops; i++)
        if (FieldAt(TopEntry(comps, i), 0) == key) entry = TopEntry(comps, i);
    for (int g = 0; comps && !entry && g < kGroups; g++)
        for (int i = 0; !entry && i < FirstCount(comps, g); i++)
            if (FieldAt(FirstEntry(comps, g, i), 0) == key) entry = FirstEntry(comps, g, i);
    const int32_t kind = entry ? FieldAt(entry, kRewardKindAt) : REWARD_NONE;
    return kind >= REWARD_SHIRT && kind < REWARD_NONE ? kind : REWARD_NONE;
}

// Returns 1 when the key is found among the tops or first lists. Otherwise it returns 0 and leaves
// both outputs untouched; either output may be null.
int FrontEnd_GetRewardUnlockByKey(int32_t key, int32_t *number, int32_t *unlocked)
{
    uint8_t *comps = FrontEnd_GetCompsTable();
    uint8_t *p = FrontEnd_GetProgressBlock();
    if (!comps || !p) return 0;
    const uint8_t *entry = nullptr;
    int word = -1;
    for (int i = 0; !entry && i < kTops; i++)
        if (FieldAt(TopEntry(comps, i), 0) == key) entry = TopEntry(comps, i), word = i;
    for (int g = 0; !entry && g < kGroups; g++)
        for (int i = 0; !entry && i < FirstCount(comps, g); i++)
            if (FieldAt(FirstEntry(comps, g, i), 0) == key)
                entry = FirstEntry(comps, g, i), word = kProgressGroupBase + kProgressGroupWords * g + kProgressFirstWords + i;
    if (!entry) return 0;
    if (number) *number = FieldAt(entry, kRewardNumberAt);
    if (unlocked) *unlocked = Word(p, word) != 0 ? 1 : 0;
    return 1;
}

// With top set, index picks a top and entry is ignored; otherwise index is the group. The entry is
// checked against the five places of a list and not against the group's own count.
const char *FrontEnd_GetRewardName(int index, int entry, int top)
{
    uint8_t *comps = FrontEnd_GetCompsTable();
    if (!comps || !FrontEnd_GetUnlockBlock()) return nullptr;
    if (top) return index >= 0 && index < kTops ? RewardName(TopEntry(comps, index)) : nullptr;
    if (index < 0 || index >= kGroups || entry < 0 || entry >= kListCapacity) return nullptr;
    return RewardName(FirstEntry(comps, index, entry));
}

void FrontEnd_GetPlayerRewardInfo(uint8_t *rewardByte, int32_t *rewardWord)
{
    int32_t kind = REWARDSEL_NONE;
    const uint8_t *entry = SelectedEntry(&kind);
    const bool player = entry && kind == REWARDSEL_PLAYER;
    // 255 and -1 are the answers when the selection is not a player reward.
    if (rewardByte) *rewardByte = player ? entry[kPlayerByteAt] : 255;
    if (rewardWord) *rewardWord = player ? FieldAt(entry, kPlayerWordAt) : -1;
}

void FrontEnd_SaveRewardRecord(const int32_t words[3])
{
    uint8_t *u = FrontEnd_GetUnlockBlock();
    if (!u || !words) return;
    // Words 4 to 6 lie directly behind the selection in words 0 to 3, so saving a record does not
    // disturb the selected reward.
    for (int i = 0; i < 3; i++) SetWord(u, 4 + i, words[i]);
}

void FrontEnd_LoadRewardRecord(int32_t out[3])
{
    uint8_t *u = FrontEnd_GetUnlockBlock();
    // Without an unlock block the three words come back as -1. The output array itself must not be
    // null.
    for (int i = 0; i < 3; i++) out[i] = u ? Word(u, 4 + i) : -1;
}

void FrontEnd_PreviewRowPrepare(int row) { FePreview_PrepareRowFace(row); }
int FrontEnd_PreviewRowHairPass(int row) { return FePreview_RowHairPass(row); }
