#include "game/shell/FloorHooks.h"
#include "game/shell/MatchHooks.h"

#include "game/ai/TeamShape.h"
#include "game/characters/ManBlend.h"
#include "game/characters/ManDraw.h"
#include "game/characters/ManReplay.h"
#include "game/control/PadInput.h"
#include "game/control/Selection.h"
#include "game/data/Formation.h"
#include "game/data/GameData.h"
#include "game/data/SquadPick.h"
#include "game/data/TeamSheet.h"
#include "game/data/WorldDb.h"
#include "game/match/Ball.h"
#include "game/match/Geom.h"
#include "game/match/GoalFrame.h"
#include "game/match/MatchStats.h"
#include "game/match/MenCollision.h"
#include "game/match/SetPieceState.h"
#include "game/match/StadiumCollision.h"
#include "game/match/Substitution.h"
#include "game/presentation/Cutscene.h"
#include "game/presentation/Hud.h"
#include "game/presentation/Presentation.h"
#include "game/presentation/Replay.h"
#include "game/ui/TextResource.h"
#include "game/ui/menu/PadMap.h"
#include "game/world/BallModel.h"
#include "game/world/GoalNet.h"
#include "game/world/camera/CameraBehaviour.h"
#include "game/world/camera/View.h"
#include "game/world/environment/Environment.h"
#include "game/world/environment/LightingSetup.h"
#include "game/world/environment/Stadium.h"

namespace {
void CraneStick(int port, float *outAcross, float *outAlong)
{
    PadActionRecord record;
    PadMap_GetActionRecord(&record, port);
    *outAcross = record.amount[18];
    *outAlong = record.amount[19];
}
} // namespace

void FloorHooks_Install()
{
    // The match: one installer sets each match module's whole record.
    MatchHooks_Install();

    // The characters.
    ManBlendHooks blend = {};
    blend.replayActive = Replay_IsActive;
    ManBlend_SetHooks(&blend);

    ManReplayHooks replay = {};
    replay.getBallMatrix = Replay_GetBallMatrix;
    replay.setBallPosition = Replay_SetBallPosition;
    replay.setBallMatrix = Replay_SetBallMatrix;
    ManReplay_SetHooks(&replay);

    ManDrawHooks draw = {};
    draw.cutscenePlaying = Cutscene_IsPlaying;
    draw.cutsceneHasMan = Cutscene_HasMan;
    draw.cutsceneManPosition = Cutscene_GetManPosition;
    draw.buildShadowMatrix = LightingSetup_BuildShadowMatrix;
    draw.shadowColour = LightingSetup_GetShadowColour;
    draw.floodlit = LightingSetup_IsFloodlit;
    draw.floodlightCount = LIGHTING_FLOODLIGHTS;
    draw.floodlightDir = LightingSetup_GetFloodlightDir;
    draw.sunDirection = LightingSetup_GetSunDirection;
    draw.playerLight = LightingSetup_GetPlayerLight;
    draw.applyPreviewLighting = LightingSetup_ApplyPreview;
    draw.sampleShadowMap = Environment_SampleShadowMap;
    draw.applyObjectLight = Environment_ApplyObjectLight;
    draw.shadowDetail = Environment_GetShadowDetail;
    draw.playerShadowOn = Environment_IsPlayerShadowOn;
    draw.lightingIndices = Environment_GetLightingIndices;
    ManDraw_SetHooks(&draw);

    // The game data.
    GameDataHooks data = {};
    data.allocReplaySave = Replay_AllocSaveBuffer;
    GameData::SetHooks(&data);

    WorldDbHooks world = {};
    world.stadiumIsTraining = Stadium_IsTraining;
    WorldDb_SetHooks(&world);

    Formation_SetGroupQuery(TeamShape_GetPositionGroup);

    SquadPickShapeHooks pickShape = {};
    pickShape.manInSlot = TeamShape_GetManInSlot;
    pickShape.slotOf = TeamShape_GetSlot;
    pickShape.setSlot = TeamShape_SetSlot;
    pickShape.rebuild = TeamShape_Rebuild;
    SquadPick_SetShapeHooks(&pickShape);

    TeamSheetShapeHooks sheetShape = {};
    sheetShape.manInSlot = TeamShape_GetManInSlot;
    sheetShape.lineFirstMan = TeamShape_GetLineFirstMan;
    sheetShape.lineLastMan = TeamShape_GetLineLastMan;
    sheetShape.setSlot = TeamShape_SetSlot;
    sheetShape.rebuild = TeamShape_Rebuild;
    TeamSheet_SetShapeHooks(&sheetShape);

    // The controls.
    PadInputHooks pad = {};
    pad.presentationScene = Presentation_GetScene;
    pad.presentationInput = Presentation_HandleInput;
    pad.replayActive = Replay_IsActive;
    pad.replayStartPort = Replay_GetStartPort;
    pad.replayInput = Replay_HandleInput;
    pad.cameraIndex = View_GetCameraIndex;
    PadInput_SetHooks(&pad);

    SelectionHooks selection = {};
    selection.replayActive = Replay_IsActive;
    selection.cutscenePlaying = Cutscene_IsPlaying;
    selection.presentationStepRunning = Presentation_IsStepRunning;
    selection.drawManNameLabel = Hud_DrawManNameLabel;
    Selection_SetHooks(&selection);

    // The world and the presentation.
    CameraBehaviour_SetStickHook(CraneStick);
    Hud_SetFontSource(TextResource_GetFont);
}
