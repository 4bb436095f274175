// A cutscene archive for tests that need the player loaded or a cutscene
// playing: one script, "01_01.cut", whose end node is ten minutes in (a
// cutscene that plays through any test).
#pragma once
#include <string>

// Category and variant of the script the archive holds.
constexpr int TESTCUTSCENE_CATEGORY = 1, TESTCUTSCENE_VARIANT = 1;

// Writes "cutscene/cutscene.big" under `dataFolder`. True on success.
bool TestCutscene_WriteArchive(const std::string &dataFolder);
// Loads the player's archive: from the data folder when it has one, else
// from a folder of the helper's own (the data folder points there only
// while the archive opens; it stays open by its handle). Starts the file
// layers when the test has not. True when loaded.
bool TestCutscene_Load();
// Loads the archive when it is not, plays the script and services the
// reads until it plays. True when it plays.
bool TestCutscene_Play(int loop = 0);
