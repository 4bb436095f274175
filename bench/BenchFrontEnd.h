// The front end over the default data and the recording device, with the
// scene and footballer modules its previews draw, started as the game starts
// them; shared by the benchmark programs of the preview screens. Header only.
#pragma once
#include "BenchEngine.h"

#include "Core/graphics/DDS_Parser.h"
#include "Core/graphics/Palette.h"
#include "Core/scene/Camera.h"
#include "Core/scene/Light.h"
#include "Core/scene/Material.h"
#include "Core/scene/NodeModel.h"
#include "Core/scene/PreProc.h"
#include "Core/scene/Smodel.h"
#include "Core/scene/TSshape.h"
#include "game/characters/BodyLoad.h"
#include "game/characters/HeadLoad.h"
#include "game/characters/Kit.h"
#include "game/characters/Man.h"
#include "game/shell/GameHooks.h"
#include "game/ui/frontend/FrontEnd.h"
#include "tests/support/MatchRun.h"

#include <string>

// False (the state skipped with the reason) when the default data set is not
// built or the engine does not start.
inline bool BenchFrontEnd_Start(benchmark::State &state)
{
    const std::string folder = MatchRun_BuiltData();
    if (folder.empty()) {
        state.SkipWithError("the default data set has not been built");
        return false;
    }
    BenchEngineParams b;
    b.dataFolder = folder.c_str();
    b.arenaSize = 64u << 20;
    if (!BenchEngine_Open(state, b, "no recording device")) return false;
    GpuNull_SetLogging(Graphics_GetDevice(), 0);
    GameHooks_Install();
    if (!Camera_IsInitialised()) Camera_Init(nullptr);
    if (!Light_IsInitialised()) Light_Init(nullptr);
    if (!Palette_IsInitialised()) Palette_Init(nullptr);
    if (!DDS_Parser_IsInitialised()) DDS_Parser_Init(nullptr);
    if (!PreProc_IsInitialised()) PreProc_Init(nullptr);
    if (!Material_IsInitialised()) Material_Init(nullptr);
    if (!TSshape_IsInitialised()) TSshape_Init(nullptr);
    if (!Smodel_IsInitialised()) Smodel_Init(nullptr);
    if (!NodeModel_IsInitialised()) NodeModel_Init(nullptr);
    Man_Init();
    Kit_Init();
    HeadLoad_Init(0);
    BodyLoad_Init(0);
    FrontEnd_Init();
    return true;
}

inline void BenchFrontEnd_Stop()
{
    FrontEnd_Shutdown();
    BodyLoad_DeInit();
    HeadLoad_DeInit();
    Kit_Shutdown();
    Man_ShutDown();
    BenchEngine_Stop();
}
