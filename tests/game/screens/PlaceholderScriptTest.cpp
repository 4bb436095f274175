// Scripts are data: each screen bound to a script with none of its panels
// or gadgets runs its entry, frames, every input and its drawing unharmed.
#include "game/data/Competition.h"
#include "game/data/GameData.h"
#include "game/screens/ContConfig.h"
#include "game/screens/ContSelect.h"
#include "game/screens/Debug.h"
#include "game/screens/GmeScTool.h"
#include "game/screens/CntConfig2.h"
#include "game/screens/CupIntro.h"
#include "game/screens/CupScore.h"
#include "game/screens/CustomSel.h"
#include "game/screens/CustomTeam.h"
#include "game/screens/Fixtures.h"
#include "game/screens/League.h"
#include "game/screens/LoadCust.h"
#include "game/screens/ManageCust.h"
#include "game/screens/NwCstGame.h"
#include "game/screens/PresetRule.h"
#include "game/screens/TopScorers.h"
#include "game/screens/Friendly.h"
#include "game/screens/InMatch.h"
#include "game/screens/KitEditor.h"
#include "game/screens/MatchCond.h"
#include "game/screens/Options.h"
#include "game/screens/PauseMen.h"
#include "game/screens/PreMatchV.h"
#include "game/screens/SquadSelect.h"
#include "game/screens/TestScreen.h"
#include "game/screens/TeamSelect.h"
#include "game/screens/DIY.h"
#include "game/screens/DIYComp.h"
#include "game/screens/DIYCup.h"
#include "game/screens/DIYLeague.h"
#include "game/screens/DIYSel.h"
#include "game/screens/DIYTour.h"
#include "game/screens/DataEditor.h"
#include "game/screens/NameEdMenu.h"
#include "game/ui/frontend/FrontEnd.h"
#include "tests/game/screens/ScreenTestSupport.h"
#include "tests/support/ScriptedPads.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Every screen in the table gets a fresh ScreenSet, is bound, is driven through its handlers and
// is freed before the next one starts. The world and the pads are set up once and shared by all
// the passes. The body holds no expectations of its own, so the test passes by getting through
// every call without a crash.
TEST(PlaceholderScripts, EveryScreenRunsWithoutItsGadgets)
{
    WorldAttribSpec attrib;
    WorldNamesSpec names;
    // The specs are filled before world.Start, which takes both of them.
    TestWorld_MakePlayers(&attrib, &names, 2, {0});
    TestWorld world;
    world.Start(&attrib, &names);
    ScriptedPads_Install();
    // Pads 0 to 3 are connected, while the input loop below runs its ports from -1 to 4, so one
    // port on either side has no pad behind it.
    for (int p = 0; p < 4; p++) ScriptedPads_Connect(p, 1);
    // The name does three jobs: it is the script's name, the key for Screen_FindByName, and the
    // string the blocks below compare to pick their extra calls. A new screen needs a row here,
    // and a block of its own only for functions that are not reached through the handler pointers
    // of Screen.
    const struct {
        const char *name;
        void (*bind)(Screen *);
    } screensToTry[] = {{"TestScreen", TestScreen_Bind}, {"Friendly", Friendly_Bind}, {"ContSelect", ContSelect_Bind},
                        {"MatchCond", MatchCond_Bind},   {"SquadSelect", SquadSelect_Bind}, {"PreMatchV", PreMatchV_Bind},
                        {"CntConfig2", CntConfig2_Bind},
                        {"PauseMen", PauseMen_Bind},
                        {"InMatch", InMatch_Bind},
                        {"Options", Options_Bind},
                        {"Fixtures", Fixtures_Bind},
                        {"League", League_Bind},
                        {"CupIntro", CupIntro_Bind},
                        {"CupScore", CupScore_Bind},
                        {"PresetRule", PresetRule_Bind},
                        {"TopScorers", TopScorers_Bind},
                        {"TeamSelect", TeamSelect_Bind},
                        {"DIYSel", DIYSel_Bind},
                        {"DIYComp", DIYComp_Bind},
                        {"DIYLeague", DIYLeague_Bind},
                        {"DIYCup", DIYCup_Bind},
                        {"DIYTour", DIYTour_Bind},
                        {"NameEdMenu", NameEdMenu_Bind},
                        {"DataEditor", DataEditor_Bind},
                        {"LoadCust", LoadCust_Bind},
                        {"NwCstGame", NwCstGame_Bind},
                        {"ManageCust", ManageCust_Bind},
                        {"CustomSel", CustomSel_Bind},
                        {"KitEditor", KitEditor_Bind},
                        {"GmeScTool", GmeScTool_Bind},
                        {"ContConfig", ContConfig_Bind},
                        {"Debug", Debug_Bind}};
    for (const auto &c : screensToTry) {
        // All the screens share one test name, so the trace adds the screen's name to any gtest
        // failure reported inside this pass.
        SCOPED_TRACE(c.name);
        ScreenSet screens;
        // Base and the tested screen come first, then the other screens, leaving out the tested
        // one so that no name is listed twice. TestScreen gives nine names; MatchCond gives eight,
        // because its own entry in the second list is skipped.
        std::vector<std::string> names = {"Base", c.name};
        for (const char *other : {"ContSelect", "MatchCond", "SquadSelect", "PreMatchV", "Dummy", "MatchScore", "GmeScTool"})
            if (std::strcmp(other, c.name) != 0) names.push_back(other);
        screens.Make(names);
        Panel *body = screens.AddPanel(c.name, "Body");
        // One panel with one button, both called Body, is all the tested screen receives. Anything
        // else its code looks up by name is missing, which is the condition under test.
        screens.Add<SelectableButton>(body, "Body");
        Screen *screen = Screen_FindByName(c.name);
        // The screen must exist in the set before it can be found and bound. Binding also comes
        // before the first push, so the entry code runs with the handlers in place.
        c.bind(screen);
        // The setup is zeroed, so no field reaches Friendly_Setup with a leftover value. It is
        // applied anew for each screen, along with control value 1 for both sides.
        FriendlySetup setup{};
        Friendly_Setup(&setup);
        FrontEnd_SetSideControl(0, 1);
        FrontEnd_SetSideControl(1, 1);
        // Each input code is tried with six port values, -1 to 4. The screen is ticked and drawn
        // around every single input, so a state left by one input is also run through a frame.
        for (int code = SCREENINPUT_LEFT; code <= SCREENINPUT_DELETE; code++)
            for (int port = -1; port <= 4; port++) {
                // An earlier input or tick may have closed the screen or opened another. Pushing
                // it again only when it is not current keeps the stack from growing on each pass
                // and lets the next input meet an open screen.
                if (!ScreenStack_IsCurrentScreenNamed(c.name)) ScreenStack_Push(c.name);
                // The handler pointers are tested one by one because a screen may leave some of
                // them unset. The time step is one frame at 60 per second.
                if (screen->tickHandler) screen->tickHandler(screen, 0, 1.0f / 60.0f);
                // The filter's answer is dropped, as either result is acceptable here.
                if (screen->inputFilter) screen->inputFilter(screen, port, code);
                if (screen->midDraw) screen->midDraw(screen);
                // Resume is called directly, without another screen having covered this one, so it
                // must cope with having nothing to return from.
                if (screen->resumeHandler) screen->resumeHandler(screen);
            }
        if (screen->popupClosedHandler) {
            // Eleven ids times three answers make 33 calls. The loop opens no popup beforehand, so
            // the handler has to accept an id that does not match anything it asked.
            for (int id : {1, 2, 3, 4, 8, 16, 18, 19, 20, 36, 9999999})
                for (int answer : {1, 2, 9999999}) screen->popupClosedHandler(screen, id, answer);
        }
        // With no real buttons in the script, nothing can route a press to these functions, so
        // they are called by hand. The null argument stands for a press without a gadget.
        if (!std::strcmp(c.name, "Friendly")) {
            Friendly_OnRandom(nullptr);
            Friendly_OnDone(nullptr);
        }
        if (!std::strcmp(c.name, "PauseMen")) {
            // A braced list in a range-for needs one common type, so only handlers with the same
            // signature can share it. The popup handler takes a screen, an id and an answer, and
            // therefore gets its own loop.
            for (auto press : {PauseMen_OnReplay, PauseMen_OnConcede, PauseMen_OnOptions, PauseMen_OnContinue}) press(nullptr);
            for (int id : {PAUSEMEN_POPUP_REPLAY, PAUSEMEN_POPUP_CONCEDE}) PauseMen_OnPopupResult(screen, id, 1);
        }
        if (!std::strcmp(c.name, "InMatch")) {
            InMatch_OnContinue(nullptr);
            // The question is asked before its answer is given, so the popup handler runs in the
            // order that play would produce.
            InMatch_AskCancel();
            InMatch_OnPopupResult(screen, INMATCH_POPUP_CANCEL, 1);
        }
        if (!std::strcmp(c.name, "Options")) {
            // The change handlers run before the settings are stored, so the store follows a
            // change made with no gadget to read from.
            Options_OnMusicChanged();
            Options_OnVibrationChanged();
            Options_StoreSettings();
            Options_OnPopupResult(screen, OPTIONS_POPUP_CANCEL, 1);
        }
        // The competition hubs' buttons and arrows, with no competition running.
        if (!std::strcmp(c.name, "Fixtures")) {
            for (auto press : {Fixtures_ScrollDown, Fixtures_ScrollUp, Fixtures_OnRules, Fixtures_OnContinue}) press(nullptr);
            // Answer 1 to the quit popup comes last, after the scrolls and buttons have run on the
            // screen.
            Fixtures_OnPopupResult(screen, FIXTURES_POPUP_QUIT, 1);
        }
        if (!std::strcmp(c.name, "League")) {
            // The group arrows are pressed in both directions, so stepping has to hold at either
            // end when there are no groups.
            for (auto press : {League_ScrollDown, League_ScrollUp, League_GroupLeft, League_GroupRight, League_OnRules,
                               League_OnContinue})
                press(nullptr);
            League_OnPopupResult(screen, LEAGUE_POPUP_QUIT, 1);
        }
        if (!std::strcmp(c.name, "CupIntro")) CupIntro_OnContinue(nullptr);
        // The editor's footer, settings and handlers in every mode, without
        // its lists.
        if (!std::strcmp(c.name, "DataEditor"))
            for (int mode = 0; mode < DATAEDITOR_MODES; mode++) {
                // The mode is set before OnEnter, so the entry code runs in that mode. OnEnter is
                // called directly instead of through a push, which repeats the entry for each mode
                // whatever the stack holds.
                DataEditor_SetMode(mode);
                DataEditor_OnEnter(screen);
                for (auto changed : {DataEditor_OnTypeChanged, DataEditor_OnRegionChanged, DataEditor_OnCompetitionChanged,
                                     DataEditor_OnTeamChanged})
                    changed();
                DataEditor_CycleSetting(nullptr);
                DataEditor_UpdateTooltip(nullptr);
                DataEditor_Continue(nullptr);
                // Back comes last in each mode because Continue and Back are the calls that may
                // move away from the current step.
                DataEditor_Back();
            }
        if (!std::strcmp(c.name, "NameEdMenu")) NameEdMenu_OnButton(nullptr);
        if (!std::strcmp(c.name, "ContConfig")) {
            ContConfig_OnRow(nullptr);
            ContConfig_ReloadConfig();
            ContConfig_RefreshRows();
        }
        if (!std::strcmp(c.name, "Debug")) {
            Debug_ChoosePage(nullptr);
            // Both directions are tried, so neither end of an empty list may be overrun.
            for (int d : {-1, 1}) {
                Debug_ScrollTitles(d);
                Debug_ScrollItems(d);
            }
            Debug_FillItems();
        }
        if (!std::strcmp(c.name, "CupScore"))
            for (auto press : {CupScore_ScrollDown, CupScore_ScrollUp, CupScore_OnContinue}) press(nullptr);
        if (!std::strcmp(c.name, "PresetRule"))
            for (auto press : {PresetRule_OnStanding, PresetRule_OnContinue}) press(nullptr);
        if (!std::strcmp(c.name, "TopScorers"))
            for (auto press : {TopScorers_OnViewTables, TopScorers_OnContinue}) press(nullptr);
        if (!std::strcmp(c.name, "TeamSelect")) {
            for (auto press : {TeamSelect_PageUp, TeamSelect_PageDown, TeamSelect_OnClear, TeamSelect_OnTeamPressed,
                               TeamSelect_OnContinue})
                press(nullptr);
            TeamSelect_OnSettingChanged();
            TeamSelect_OnExitDone(screen);
        }
        if (!std::strcmp(c.name, "DIYLeague")) for (auto press : {DIYLeague_OnRandom, DIYLeague_OnDone}) press(nullptr);
        if (!std::strcmp(c.name, "DIYCup")) {
            // The count handler runs first, so the random and done buttons follow a change of team
            // count.
            DIYCup_OnTeamCountChanged();
            for (auto press : {DIYCup_OnRandom, DIYCup_OnDone}) press(nullptr);
        }
        if (!std::strcmp(c.name, "DIYTour")) {
            // Both count changes come before the buttons, for the same reason as in the cup block.
            DIYTour_OnGroupsChanged();
            DIYTour_OnPerGroupChanged();
            for (auto press : {DIYTour_OnRandom, DIYTour_OnDone}) press(nullptr);
        }
        if (!std::strcmp(c.name, "KitEditor")) {
            KitEditor_OnKitTypeChanged();
            KitEditor_CycleSetting(nullptr);
            for (auto press : {KitEditor_OnRandom, KitEditor_OnDone}) press(nullptr);
        }
        if (!std::strcmp(c.name, "MatchCond")) {
            MatchCond_OnRandom(nullptr);
            MatchCond_OnDone(nullptr);
        }
        if (!std::strcmp(c.name, "LoadCust")) {
            LoadCust_New(nullptr);
            // The popup result is passed in directly with answer 2, whether or not the call above
            // opened that popup.
            LoadCust_OnPopupResult(screen, LOADCUST_POPUP_CAREER, 2);
        }
        if (!std::strcmp(c.name, "NwCstGame")) {
            NwCstGame_OnSelect(0);
            NwCstGame_OnPopupResult(screen, NWCSTGAME_POPUP_CAREER, 2);
        }
        if (!std::strcmp(c.name, "ManageCust")) {
            // The view is toggled before paging, and the pages go forward and then back, so both
            // directions run in the toggled view.
            ManageCust_ToggleView();
            ManageCust_NextPage();
            ManageCust_PreviousPage();
            ManageCust_OnPlayer(nullptr);
        }
        if (!std::strcmp(c.name, "CustomSel"))
            for (auto press : {CustomSel_OnFriendly, CustomSel_OnPreset, CustomSel_OnDiy}) press(nullptr);
        // These two resets run for every screen, not just for the custom ones. They keep a choice
        // made by one screen from reaching the next, and the squad block below also runs with no
        // custom team selected.
        CustomTeam_SetSelectedIndex(CUSTOMTEAM_NONE_SELECTED);
        DIYSel_SetCustom(0);
        if (!std::strcmp(c.name, "SquadSelect")) {
            // Both sides go through the same steps. The side is opened before it is confirmed, and
            // rows are activated in both lists without any row gadgets present.
            for (int side = 0; side < 2; side++) {
                SquadSelect_ChangeFormation(side);
                SquadSelect_ActivateRow(side, 0, 0);
                SquadSelect_ActivateRow(side, 1, 4);
                SquadSelect_OpenSide(side);
                SquadSelect_ConfirmSide(side);
            }
        }
        // The set is freed inside the loop because the next pass makes screens with the same names
        // again.
        screens.Free();
    }
    // The shared parts are taken down after the last screen is gone, with the world stopped last
    // because it was started first.
    ScriptedPads_Remove();
    Competition_Reset();
    world.Stop();
}

} // namespace
