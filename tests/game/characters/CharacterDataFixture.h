// The scene modules on the recording device over a temporary data folder:
// the file layers, palettes and the picture reader, and on request the
// skinned and node models with the morph work area. Character tests write
// their fixture archives into `data` and start their own loaders.
#pragma once
#include "Core/file/BigFile.h"
#include "Core/file/File.h"
#include "Core/graphics/DDS_Parser.h"
#include "Core/graphics/Palette.h"
#include "Core/scene/NodeModel.h"
#include "Core/scene/Smodel.h"
#include "game/characters/Morph.h"
#include "game/common/FileWrapper.h"
#include "tests/Core/scene/SceneFixture.h"
#include "tests/support/TestEngine.h"

class CharacterDataFixture : public SceneFixture {
protected:
    TestTempDir data;

    // The data folder, files, archives, palettes and pictures.
    void StartFiles()
    {
        File_SetDataFolder(data.path.c_str());
        File_Init(nullptr);
        BigFile_Init(nullptr);
        FileWrapper_Init(nullptr);
        ASSERT_EQ(Palette_Init(nullptr), 0);
        DDS_Parser_Init(nullptr);
    }
    // The models with their default pools, and the morph work area.
    void StartModels()
    {
        ASSERT_EQ(Smodel_Init(nullptr), 0);
        ASSERT_EQ(NodeModel_Init(nullptr), 0);
        ASSERT_EQ(Morph_AllocWork(), 0);
    }
};
