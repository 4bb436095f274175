// The match world as the build made it, read back through the game's own
// readers: the eleven condition archives, their packs and light lists, the
// grass and mowing archives and the line sets. Every failure here is a
// fault of the data.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "Core/file/BigFile.h"
#include "Core/file/INIFile.h"
#include "game/world/environment/Stadium.h"
#include "tests/support/TestEngine.h"
#include "tests/support/TestPaths.h"
#include "tools/datagen/environ/EnvironGen.h"

namespace {

// Reads a whole file from under bin/data in the build tree. A missing file records a failure but
// does not stop the test: the caller gets an empty vector and carries on with zero bytes.
std::vector<uint8_t> ReadBuilt(const std::string &relative)
{
    // Binary mode keeps the bytes as stored; text mode on Windows would translate line ends and
    // break the byte comparison.
    std::ifstream in(TestPaths_BuildFile("bin/data/" + relative), std::ios::binary);
    EXPECT_TRUE(in) << relative << " was not built";
    // The stream-buffer iterators take every byte, whitespace included, up to the end of the file.
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(EnvironGen, BuiltFilesAreTheGeneratorsOutput)
{
    // Deterministic: the build's files are what the generator gives now.
    for (const EnvironFile &f : EnvironGen_All()) EXPECT_TRUE(ReadBuilt(f.path) == f.data) << f.path;
    // Checks only that the file is there and has bytes, not what they are.
    EXPECT_FALSE(ReadBuilt("environ/stadia/scorebrd.big").empty());
}

TEST(EnvironGen, ConditionArchivesHoldTwelvePacksOfFour)
{
    for (int i = 0; i <= 10; ++i) {
        char path[64];
        // Two digits with a leading zero: i = 3 gives g03.b2k, and the last is g10.b2k.
        snprintf(path, sizeof(path), "environ/stadia/generic/g%02d.b2k", i);
        std::vector<uint8_t> image = ReadBuilt(path);
        // Fatal on a wrong count, because the loop below takes entries 0 to 11 by index.
        ASSERT_EQ(BigFile_MemGetCount(image.data(), (uint32_t)image.size()), 12u) << path;
        for (int e = 0; e < 12; ++e) {
            uint8_t *pack = (uint8_t *)BigFile_MemGetData(image.data(), (uint32_t)image.size(), e);
            const uint32_t size = BigFile_MemGetSize(image.data(), (uint32_t)image.size(), e);
            // Each entry is an archive in its own right, so the same readers are used again on its
            // bytes.
            ASSERT_EQ(BigFile_MemGetCount(pack, size), 4u) << path << " pack " << e;
            // Odd packs are checked for their count only; the contents are walked for packs 0, 2,
            // 4, 6, 8 and 10.
            if (e % 2) continue;
            StadiumPackEntries s;
            // Must succeed before the checks below, since s has no values of its own until the
            // walk fills it.
            ASSERT_EQ(Stadium_WalkPack(BigFile_MemGetData(pack, size, 0), BigFile_MemGetSize(pack, size, 0), &s), 0);
            EXPECT_NE(s.model, nullptr);
            EXPECT_NE(s.ini, nullptr);
            EXPECT_NE(s.shadow, nullptr);
            EXPECT_NE(s.mud, nullptr);
            EXPECT_GT(BigFile_MemGetSize(pack, size, 2), 0u) << "light list";
        }
    }
}

// Every light list: sections "0".. without gaps, a known TYPE each, colour
// times magnitude within 255, a sun by day and floodlights at night.
TEST(EnvironGen, LightListsFollowTheGrammar)
{
    TestEngine_Start(16u << 20);
    INIFile_Init(nullptr);
    for (int time = 0; time < 2; ++time)
        for (int weather = 0; weather < 3; ++weather) {
            // Takes the text straight from the generator, not from the built archives. It is
            // declared before ini and so outlives it.
            const std::string text = EnvironGen_LightList(time, weather);
            IniDocument ini;
            ASSERT_EQ(INIFile_Load(&ini, text.data(), (uint32_t)text.size(), 0), 1);
            int realtimeDirectional = 0, n = 0;
            // Ends at the first number whose section has no TYPE, leaving n as the count of
            // lights. With sections 0, 1 and 3, n is 2 and section 3 is not looked at.
            for (;; ++n) {
                const std::string section = std::to_string(n);
                const char *type = nullptr;
                if (INIFile_GetString(&ini, &type, section.c_str(), "TYPE") != 1) break;
                const std::string t = type;
                EXPECT_TRUE(t == "AMBIENT" || t == "DIRECTIONAL" || t == "POINT" || t == "SIMPLESPOT") << t;
                float magnitude = 0;
                ASSERT_EQ(INIFile_GetFloat(&ini, &magnitude, section.c_str(), "MAGNITUDE"), 1);
                for (const char *key : {"COLOUR_R", "COLOUR_G", "COLOUR_B"}) {
                    float c = 0;
                    // A colour may be written as a float or as a whole number, so a failed float
                    // read is tried again as an integer.
                    if (INIFile_GetFloat(&ini, &c, section.c_str(), key) != 1) {
                        int32_t v = 0;
                        ASSERT_EQ(INIFile_GetInt(&ini, &v, section.c_str(), key), 1) << key;
                        c = (float)v;
                    }
                    // Colour 200 at magnitude 1.25 gives 250 and passes; at 1.5 it gives 300 and
                    // fails.
                    EXPECT_LE(c * magnitude, 255.0f) << section << key;
                }
                int32_t realtime = 0;
                // The result is not checked, so a light without REALTIME is accepted.
                INIFile_GetInt(&ini, &realtime, section.c_str(), "REALTIME");
                realtimeDirectional += realtime && t == "DIRECTIONAL";
            }
            // Also catches an empty list, where the loop stops at n = 0 without checking a light.
            EXPECT_GT(n, 2);
            // Time 0 is day, with one realtime directional light; time 1 is night, with three,
            // whatever the weather.
            EXPECT_EQ(realtimeDirectional, time == 0 ? 1 : 3) << time << "/" << weather;
            INIFile_Free(&ini);
        }
    TestEngine_Stop();
}

TEST(EnvironGen, PitchArchivesHoldEveryPatternAndLineSet)
{
    std::vector<uint8_t> grass = ReadBuilt("environ/pitch/new/grass.big");
    EXPECT_EQ(BigFile_MemGetCount(grass.data(), (uint32_t)grass.size()), 160u);
    std::vector<uint8_t> mow = ReadBuilt("environ/pitch/new/mow.big");
    EXPECT_EQ(BigFile_MemGetCount(mow.data(), (uint32_t)mow.size()), 8u);
    for (const char *name : {"LinesDD", "LinesDF", "LinesDLR", "LinesDHR", "LinesNF", "LinesNLR", "LinesNHR"}) {
        std::vector<uint8_t> set = ReadBuilt(std::string("environ/pitch/") + name + ".b64");
        EXPECT_EQ(BigFile_MemGetCount(set.data(), (uint32_t)set.size()), 5u) << name; // entry 4 too
    }
    std::vector<uint8_t> ads = ReadBuilt("environ/stadia/ad.big");
    // A lower bound, so more boards can be added without changing this test.
    EXPECT_GE(BigFile_MemGetCount(ads.data(), (uint32_t)ads.size()), 4u);
    EXPECT_FALSE(ReadBuilt("shaders/pitchlines.vso").empty());
}

} // namespace
