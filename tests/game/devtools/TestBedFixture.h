// A headless scene for the test-bed tests: 22 men with characters, the ball,
// the developer menus closed, the referee's request cleared.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>

#include "game/devtools/DevMenu.h"
#include "game/match/Ball.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"
#include "game/rules/Restart.h"
#include "game/ui/menu/PadMap.h"
#include "tests/support/ActionScene.h"

// Owns the scene for one test. A derived fixture that overrides SetUp or TearDown has to call
// these versions itself, as its own setup works on the scene built here.
class TestBedTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        scene = new ActionScene();
        Restart_Reset();
        for (int t = 0; t < 2; t++)
            for (int s = 0; s < 11; s++) MatchEntities_SetManActive(ManRef{t, s}, 1);
    }
    void TearDown() override
    {
        // The menus are closed so that none stays open for the next test.
        DevMenu_Close();
        delete scene;
    }

    // Pressed and held are separate flags: an action listed in one is not set in the other.
    static PadActionRecord Pad(std::initializer_list<int> pressed, std::initializer_list<int> held = {})
    {
        PadActionRecord pad{};
        for (int a : pressed) pad.pressed[a] = 1;
        for (int a : held) pad.held[a] = 1;
        return pad;
    }

    static int ActiveCount()
    {
        int n = 0;
        for (int t = 0; t < 2; t++)
            for (int s = 0; s < 11; s++) n += MatchEntities_IsManActive(t, s) ? 1 : 0;
        return n;
    }

    // Returns a copy, so the result keeps the old place if the man moves later.
    static Vector4 Where(int team, int slot) { return *Footballer_GetLocation(ActionScene::Man(team, slot)); }

    ActionScene *scene = nullptr;
};
