// A cutscene archive for tests that need the player loaded or a cutscene
// playing: one script, "01_01.cut", whose end node is ten minutes in (a
// cutscene that plays through any test).
//
// Also the cutscene members' bytes in the layouts the player's readers take,
// for tests that write archives of their own.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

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

// A ".cak" clip of `lengthMs` whose motion (its first part, a keyframe animation in
// the bank's entry format) has two keys, at 0 and `lengthMs`, moving the
// root bone's x from 0 to `rootEndXcm` centimetres.
std::string TestCutscene_Clip(uint32_t lengthMs, float rootEndXcm);
// The same with every other bone keyed, turned by boneTurn (radians) about x.
std::string TestCutscene_PosedClip(uint32_t lengthMs, float rootEndXcm, float boneTurn);
// A ".mok" member: one entry of `kind` with its (time ms, weight) keys.
struct TestCutsceneMorphKey {
    float timeMs, weight;
};
std::string TestCutscene_MorphKeys(uint32_t kind, const std::vector<TestCutsceneMorphKey> &keys);
// A ".dat" member: (time ms, first head turn, second head turn) keys.
struct TestCutsceneDataKey {
    float timeMs, first, second;
};
std::string TestCutscene_Data(const std::vector<TestCutsceneDataKey> &keys);
// A ".kfe" or ".kfc" ball track: keys at the times, at the positions
// (centimetres), unit orientation.
struct TestCutsceneBallKey {
    float timeMs, x, y, z;
};
std::string TestCutscene_BallTrack(const std::vector<TestCutsceneBallKey> &keys);
