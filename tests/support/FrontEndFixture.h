// Writes a small front-end data set (screen and panel archives and a sprite
// script) into a temp data folder and points the file layer at it, so a test
// can start the front end. Needs TestEngine_Start first.
#pragma once
#include "tests/support/TestEngine.h"

#include <string>
#include <utility>
#include <vector>

struct FrontEndFixture {
    // Members as {name, script}; the default screens are "StartScrn",
    // "Second", "Third", "PauseMen", "MatchStats" and "GmeScTool" (each with
    // one panel), the panels the ten popup layouts and "Tooltip".
    FrontEndFixture();
    FrontEndFixture(const std::vector<std::pair<std::string, std::string>> &screens,
                    const std::vector<std::pair<std::string, std::string>> &panels, const std::string &sprites);
    // Puts the data folder that was set before back (also at destruction).
    ~FrontEndFixture();
    void RestoreDataFolder();
    TestTempDir dir;
    std::string previousFolder;
    bool hadFolder = false;

    static std::string ScreenScript(const std::string &name);
};
