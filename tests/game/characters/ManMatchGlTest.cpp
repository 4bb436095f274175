// A custom-boot match with fixture characters (the body and head archives
// written into the run's data folder), drawn through the match camera on the
// headless OpenGL device: every footballer is placed where he stands, the
// level-of-detail budget holds with every man asking for level 0, eyes are
// drawn for the near men and the men's shadows are on. The last frame is
// kept as "test-output/MatchMen.bmp" in the build tree for a person to look
// at.

#include "Core/scene/Smodel.h"
#include "game/characters/Man.h"
#include "game/shell/MatchFlow.h"
#include "game/world/environment/Environment.h"
#include "tests/support/GlFixture.h"
#include "tests/support/GlMatchRun.h"
#include "tests/support/TestEngine.h"
#include "tests/support/TestPaths.h"
#include "tools/character/CharacterWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

constexpr int kUncovered = 15;

void WriteArchive(const std::string &folder, const char *path, const std::vector<BigWriterEntry> &entries)
{
    const std::vector<uint8_t> image = BigWriter_Build(entries);
    ASSERT_TRUE(TestWriteFile(folder + "/" + path, image.data(), image.size()));
}

TEST(ManMatchGl, FootballersAreDrawnWithinTheBudgetWithEyesAndShadows)
{
    int frames = 0, worstNear = 0, worstMiddle = 0, shadows = 1, misplaced = 0, withBodies = 0, nearWithEyes = 0;
    int shadowSeen = 0;
    std::string error;
    GlMatchRunOptions o;
    o.maxFrames = kUncovered + 8;
    o.settings = "[graphics]\nOPT_PLAYERSHAD=1\n";
    o.addData = [](const std::string &folder) {
        WriteArchive(folder, "players/body/body44.b64", CharWriter_BodyArchive());
        WriteArchive(folder, "players/head/gen/gen.b64", CharWriter_HeadArchive());
        WriteArchive(folder, "players/head/gen/gen_skin.b2k", CharWriter_FaceSkinArchive());
        WriteArchive(folder, "players/head/gen/gen_hair.b2k", CharWriter_HairArchive());
    };
    const GlMatchRunResult r = GlMatchRun_Play(o, [&](int frame, int after) {
        if (MatchFlow_GetState() != MATCHFLOW_MATCH_RUNNING) return;
        // Every man asks for level 0: the budget alone keeps the levels.
        if (!after) {
            while (Man_GetLodOverride() != 0) Man_LodToolNext();
            return;
        }
        if (frame < kUncovered) return;
        frames++;
        shadows &= Environment_IsPlayerShadowOn() && Man_GetDrawShadowsSwitch();
        int atLevel[3] = {};
        for (Man *m = Man_GetFirst(); m; m = m->next) {
            if (!m->visible || !m->inView) continue;
            atLevel[m->lod >= 0 && m->lod < 3 ? m->lod : 2]++;
            shadowSeen += m->shadowInView;
            SmodelRecord *body = (SmodelRecord *)m->bodies[0];
            if (!body) continue;
            withBodies++;
            const Matrix *w = Smodel_GetMatrix(body);
            misplaced += std::fabs(w->m[12] - m->position.x) > 1e-4f || std::fabs(w->m[14] - m->position.z) > 1e-4f;
            nearWithEyes += m->lod == 0 && m->bones[0] && m->eyeball;
        }
        worstNear = std::max(worstNear, atLevel[0]);
        worstMiddle = std::max(worstMiddle, atLevel[1]);
        if (frame == o.maxFrames - 1) {
            EXPECT_TRUE(GlFixture_SaveBitmap(TestPaths_BuildFile("test-output/MatchMen.bmp")));
            while (Man_GetLodOverride() != -1) Man_LodToolNext();
        }
    }, &error);
    ASSERT_EQ(r.engineStarted, 1) << error;
    ASSERT_EQ(r.started, 1);
    ASSERT_GT(frames, 0);
    EXPECT_GT(withBodies, 0) << "the footballers wear the fixture bodies";
    EXPECT_EQ(misplaced, 0) << "each body stands where its man does";
    EXPECT_LE(worstNear, MAN_LOD_BUDGET);
    EXPECT_LE(worstMiddle, MAN_LOD_BUDGET);
    EXPECT_GT(worstNear, 0);
    EXPECT_GT(nearWithEyes, 0) << "level-0 men have a head bone and an eyeball to draw";
    EXPECT_EQ(shadows, 1);
    EXPECT_GT(shadowSeen, 0);
}

} // namespace
