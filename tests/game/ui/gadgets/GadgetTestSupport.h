// Gadget tests: the engine bottom, the script host (keyword values are run
// as Lua and left on its stack) and, when asked, the default data's sprite
// table (without textures: sprite sizes come from their uv rectangles).
#pragma once
#include "Core/file/BigFile.h"
#include "Core/file/File.h"
#include "Core/system/System.h"
#include "game/ui/frontend/FeSprite.h"
#include "game/ui/frontend/ScriptHost.h"
#include "game/ui/gadgets/Gadget.h"
#include "tests/support/TestEngine.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <string>

class GadgetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestEngine_Start(32u << 20);
        ScriptHost_Open();
    }
    void TearDown() override
    {
        ScriptHost_Close();
        if (spritesLoaded) FeSprite_FreeAll();
        if (filesStarted) File_SetDataFolder(nullptr);
        TestEngine_Stop();
    }
    // The default data's sprite table (textures stay unloaded).
    void LoadSprites()
    {
        const std::string data = TestPaths_BuildFile("bin/data");
        ASSERT_FALSE(TestReadFile(data + "/frontend/sprites.lua").empty()) << "the build makes the sprite script";
        File_SetDataFolder(data.c_str());
        File_Init(nullptr);
        BigFile_Init(nullptr);
        System_SetFileRoot(FILE_ROOT_DATA);
        filesStarted = true;
        ASSERT_EQ(FeSprite_LoadAll(), 0);
        spritesLoaded = true;
    }
    // Runs `value` as a Lua expression and hands it to the gadget under `key`.
    void Key(Gadget &g, const char *key, const std::string &value)
    {
        lua_State *L = ScriptHost_GetState();
        ASSERT_NE(L, nullptr);
        const int top = lua_gettop(L);
        const std::string chunk = "__value = " + value;
        ASSERT_TRUE(DoScript(chunk.c_str(), -1, "key")) << value;
        lua_getglobal(L, "__value");
        g.ReadKeyword(key);
        lua_settop(L, top);
    }
    void Global(const std::string &chunk) { ASSERT_TRUE(DoScript(chunk.c_str(), -1, "global")); }
    bool spritesLoaded = false;
    bool filesStarted = false;
};

// A measure for the text helpers: every byte 10 units wide, a newline
// starting a new line (the widest line counts).
inline float GadgetTest_Measure10(const void *, const char *text)
{
    float widest = 0.0f, line = 0.0f;
    for (const char *p = text; *p; p++) {
        if (*p == '\n') {
            line = 0.0f;
            continue;
        }
        line += 10.0f;
        if (line > widest) widest = line;
    }
    return widest;
}
