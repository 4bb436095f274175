/*
 * Connects the lower layers to the modules above them by handing each one functions to call. Small
 * adapters come first, for hooks whose signature or meaning differs from the real function;
 * GameHooks_Install then fills one record per module and passes it to that module's setter. At run
 * time control goes from the lower module through the stored pointer, sometimes through an
 * adapter, into the front end, MatchFlow or the shell. WinMain installs everything before the
 * engine starts, so this code may only store pointers and must not use the modules themselves.
 */
#include "game/shell/GameHooks.h"

#include "Core/text/Font.h"
#include "Core/text/Language.h"
#include "Core/graphics/Texture.h"
#include "game/actions/ActionMarker.h"
#include "game/characters/Man.h"
#include "game/common/FeString.h"
#include "game/common/Display.h"
#include "game/common/Tweak.h"
#include "game/common/VersionInfo.h"
#include "game/data/Competition.h"
#include "game/data/Formation.h"
#include "game/data/GameSettings.h"
#include "game/data/MatchInfo.h"
#include "game/data/SquadPick.h"
#include "game/data/TeamSheet.h"
#include "game/keeper/GKReach.h"
#include "game/loop/Handler.h"
#include "game/match/BallParams.h"
#include "game/match/MatchClock.h"
#include "game/match/MatchEntities.h"
#include "game/match/TeamMgmt.h"
#include "game/presentation/replay/Replay.h"
#include "game/rules/RefSource.h"
#include "game/rules/RefereeHooks.h"
#include "game/rules/SetPieceChoice.h"
#include "game/screens/Dummy.h"
#include "game/screens/FePreview.h"
#include "game/screens/MatchOverlay.h"
#include "game/screens/ReplayMenu.h"
#include "game/shell/Core.h"
#include "game/shell/FrontEndFlow.h"
#include "game/shell/MatchFlow.h"
#include "game/ui/menu/Menu.h"
#include "game/ui/menu/PadMap.h"
#include "game/ui/frontend/FeSprite.h"
#include "game/ui/frontend/FrontEnd.h"
#include "game/ui/frontend/ScriptHost.h"
#include "game/ui/frontend/ScreenStack.h"
#include "game/ui/layout/Layout.h"
#include "game/ui/TextResource.h"
#include "game/world/camera/View.h"
#include "game/shell/StateRender.h"

namespace {
// The front end's parts of the replay: its user-replay rule and the sprites.
int ReplayScreenAllows() { return ScreenStack_IsCurrentScreenNamed("MatchStats") ? 0 : 1; }
// The replay sees the sprite as an untyped handle; DrawReplaySprite casts it back.
void *FindReplaySprite(const char *name) { return FeSprite_Find(name); }
void DrawReplaySprite(void *sprite, float x, float y, int alpha)
{
    // The cast is unchecked, so the handle has to be one that FindReplaySprite gave out. Position
    // and colour are set before every draw, with only the alpha left to the caller.
    FeSpriteRecord *s = (FeSpriteRecord *)sprite;
    FeSprite_SetPosition(s, x, y);
    FeSprite_SetColour(s, 255, 255, 255, alpha);
    FeSprite_Draw(s);
}
TextureRecord *FindSpriteTexture(const char *name)
{
    // Answers null both for an unknown name and for a sprite whose texture is not there yet;
    // unlike SetSprite it does not load one.
    const FeSpriteRecord *sprite = FeSprite_Find(name);
    return sprite ? sprite->texture : nullptr;
}
void PrintReplayDebug(float x, float y, const char *text)
{
    // Without font 3 the text is left out.
    if (FontRecord *font = TextResource_GetFont(3)) Font_Print(font, text, x, y, 0, 0xFFF0F0F0u);
}
} // namespace

namespace {
void DrawRefereeText(int font, float x, float y, uint32_t colour, const char *text)
{
    // Reorders the arguments for Font_Print and draws nothing when the font is not available.
    if (FontRecord *f = TextResource_GetFont(font)) Font_Print(f, text, x, y, 0, colour);
}
const char *FrontEndText(const char *key) { return Language_GetString(key, LANGUAGE_FRONTEND); }
int32_t StringLanguage() { return GameSettings_GetLanguage(); }
void *ReadStringTable(const char *name, uint32_t *outSize)
{
    return FrontEnd_LoadFile("frontend\\strings\\", name, outSize, 1);
}
int GameState() { return (int)MatchFlow_GetState(); }
// True in every state but the plain front end, so a paused match counts too: in
// MATCHFLOW_FRONT_END_OVER_MATCH this gives 1, while a test for MATCHFLOW_MATCH_RUNNING would give
// 0.
int MatchLoaded() { return MatchFlow_GetState() != MATCHFLOW_FRONT_END; }
const void *FindSprite(const char *name) { return FeSprite_Find(name); }
void SetSprite(const void *sprite)
{
    // The const is cast away because loading on demand works on the record itself. The texture is
    // tested only after that load; if there is still none, no texture is set here. The sprite must
    // not be null.
    FeSpriteRecord *record = (FeSpriteRecord *)sprite;
    FeSprite_LoadOnDemand(record);
    if (record->texture) Texture_Set(record->texture, 0);
}
} // namespace

void GameHooks_Install()
{
    // The records here are locals that start zeroed, so a member left unassigned is null. They end
    // with this function, so a setter has to take over the contents and not keep the pointer.
    TweakHooks tweak = {};
    tweak.runScript = ScriptHost_RunTweakScript;
    tweak.freezeTime = MatchClock_DebugFreeze;
    tweak.endPeriod = MatchClock_DebugEndPeriod;
    tweak.ballSurface = BallParams_Reset;
    tweak.playerCount = MatchEntities_KeepOutfieldMen;
    tweak.competitionTest = Competition_RunDevTest;
    tweak.offsideDelay = RefSource_OnOffsideDelayTweak;
    tweak.formationTest = SquadPick_RunFormationTest;
    tweak.toggleFreeCam = View_OnToggleFreeCam;
    tweak.shotStoppingLevel = GKReach_Rebuild;
    Tweak_SetHooks(&tweak);

    FeStringHooks strings = {};
    strings.language = StringLanguage;
    strings.readFile = ReadStringTable;
    FeString_SetHooks(&strings);

    VersionInfo_SetFontSource(TextResource_GetFont);
    Display_SetPointerInUseHook(PadMap_SetMouseInUse);

    StateRenderHooks render = {};
    render.beginScene = Core_BeginScene;
    render.endScene = Core_EndScene;
    // The render dispatcher may call this in any state, since MatchFlow_RenderMatch checks for
    // itself whether there is a match to draw.
    render.renderMatch = MatchFlow_RenderMatch;
    StateRender_SetHooks(&render);

    ViewHooks view = {};
    view.gameState = GameState;
    View_SetHooks(&view);

    MenuHooks menu = {};
    menu.resetFlow = FrontEndFlow_Reset;
    menu.requestLeaveMatch = FrontEndFlow_RequestLeaveMatch;
    menu.returnToFrontEnd = FrontEndFlow_ReturnToFrontEnd;
    Menu_SetHooks(&menu);

    MatchOverlayHooks overlay = {};
    overlay.prepareTeams = Handler_PrepareTeams;
    overlay.setMatchRunning = MatchFlow_SetMatchRunning;
    // The overlay's question is answered by MatchLoaded, so it stays true during a pause.
    overlay.isMatchRunning = MatchLoaded;
    overlay.setFrontEndOverMatch = MatchFlow_SetFrontEndOverMatch;
    overlay.getGameState = GameState;
    MatchOverlay_SetHooks(&overlay);

    Replay_SetStoppedHook(MatchFlow_ReplayStopped);
    Replay_SetUserReplayRule(ReplayScreenAllows);
    const ReplayOverlayHooks replayOverlay = {FindReplaySprite, DrawReplaySprite, PrintReplayDebug};
    Replay_SetOverlayHooks(&replayOverlay);
    UserReplay_SetMenuStateHook(ReplayMenu_SetReplayState);
    const OffsideLineHooks offsideLine = {FindSpriteTexture};
    OffsideLine_SetHooks(&offsideLine);

    RefereeHooks referee = {};
    referee.setIncident = Dummy_SetIncident;
    referee.setCloseMiss = ReplayDirector_SetNearMiss;
    referee.setKeeperTouch = ReplayDirector_SetKeeperMode;
    referee.drawDebugText = DrawRefereeText;
    RefereeHooks_Set(&referee);
    SetPieceChoice_SetSideTeamQuery(FrontEnd_GetSideTeam);

    // Filled by position, not by member name: the functions must stand in the order the record
    // declares, and a swap of two with the same signature would still compile.
    const ManPreviewHooks preview = {FrontEnd_PreviewRowPrepare, FrontEnd_PreviewRowHairPass};
    Man_SetPreviewHooks(&preview);

    Formation_SetTextLookup(FrontEndText);
    TeamSheetHooks sheet = {};
    sheet.activePanel = TeamMgmt_GetActivePanel;
    sheet.rowPlayer = TeamMgmt_GetRowPlayer;
    sheet.addSubstitution = TeamMgmt_AddSubstitutionEntry;
    TeamSheet_SetHooks(&sheet);
    SquadPick_SetSource(FrontEnd_GetSquadPick);
    MatchInfo_SetPrimaryPortQuery(Layout_GetPrimaryPort);
    const ActionMarkerHooks marker = {FindSprite, SetSprite};
    ActionMarker_SetHooks(&marker);
}
