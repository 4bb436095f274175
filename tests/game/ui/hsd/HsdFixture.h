// The HSD element layer on the recording device with the 2D blitter, the
// frame timing (28 ms a frame) and the test fonts, and a small layout file
// built in code: group 0 (placed by scene 1), group 1 (placed by no scene),
// and scene 1 with elements, a mirrored element and texts of its own.
#pragma once
#include "Core/graphics/Blitter2D.h"
#include "game/match/FrameTiming.h"
#include "game/ui/hsd/HsdText.h"
#include "game/ui/hsd/HsdTween.h"
#include "game/ui/hsd/HsdUi.h"
#include "tests/Core/graphics/TextureFixture.h"
#include "tests/support/TestFonts.h"
#include "tools/common/HsdWriter.h"

#include <vector>

// Keys of the fixture's file.
enum : uint32_t {
    KEY_GROUP_BAR = 100,     // group 0, bucket 2, at (10, 20) 30 x 12
    KEY_GROUP_ON_DEMAND = 101, // group 0, made on demand
    KEY_GROUP_TEXT = 200,    // group 0 text at (5, 6)
    KEY_UNPLACED = 300,      // group 1 only
    KEY_BOX = 10,            // scene 1, at (40, 40) 20 x 10, colour entry 0
    KEY_MIRRORED = 11,       // scene 1, at (200, 60), width -30
    KEY_ON_DEMAND = 12,      // scene 1, layer 2, made on demand
    KEY_HIGH_BUCKET = 13,    // scene 1, bucket 20
    KEY_ON_DEMAND_TWO = 14,  // scene 1, made on demand
    KEY_TITLE = 500,         // scene 1 text at (300, 100)
    KEY_WRAPPED = 501,       // scene 1 text, on demand, width set by the test
};

inline HsdWriterElement FixtureElement(uint32_t key, int x, int y, int w, int h, int layer = 0, int bucket = 0)
{
    HsdWriterElement e;
    e.key = key;
    e.x = x;
    e.y = y;
    e.width = (int16_t)w;
    e.height = (int16_t)h;
    e.layer = layer;
    e.bucket = bucket;
    e.texture = 4000; // names no loaded texture: a plain rectangle
    e.colourEntry = 0;
    return e;
}

inline HsdWriterText FixtureText(uint32_t key, int x, int y, int layer = 0)
{
    HsdWriterText t;
    t.key = key;
    t.x = x;
    t.y = y;
    t.layer = layer;
    t.alpha = 180;
    t.colour = 3;
    return t;
}

inline HsdWriterFile FixtureFile(int wrapWidth = 0)
{
    HsdWriterFile f;
    f.groups.resize(2);
    HsdWriterElement onDemand = FixtureElement(KEY_GROUP_ON_DEMAND, 1, 2, 8, 8, 9);
    onDemand.onDemand = 1;
    f.groups[0].elements = {FixtureElement(KEY_GROUP_BAR, 10, 20, 30, 12, 9, 2), onDemand};
    f.groups[0].texts = {FixtureText(KEY_GROUP_TEXT, 5, 6, 9)};
    f.groups[1].elements = {FixtureElement(KEY_UNPLACED, 0, 0, 5, 5)};
    f.scenes.resize(HSD_SCENES);
    HsdWriterGroupRef ref;
    ref.group = 0;
    ref.x = 100;
    ref.y = 50;
    ref.layer = 4;
    ref.bucket = 1;
    HsdWriterPayload &s = f.scenes[1];
    s.refs = {ref};
    HsdWriterElement a = FixtureElement(KEY_ON_DEMAND, 0, 0, 10, 10, 2);
    a.onDemand = 1;
    HsdWriterElement b = FixtureElement(KEY_ON_DEMAND_TWO, 3, 3, 4, 4);
    b.onDemand = 1;
    s.elements = {FixtureElement(KEY_BOX, 40, 40, 20, 10), FixtureElement(KEY_MIRRORED, 200, 60, -30, 16), a,
                  FixtureElement(KEY_HIGH_BUCKET, 0, 0, 1, 1, 0, 20), b};
    HsdWriterText wrapped = FixtureText(KEY_WRAPPED, 10, 10);
    wrapped.onDemand = 1;
    wrapped.maxWidth = wrapWidth;
    s.texts = {FixtureText(KEY_TITLE, 300, 100), wrapped};
    HsdWriterColourEntry c;
    c.alpha[0] = 200;
    c.alpha[1] = 100;
    f.colours = {c};
    return f;
}

class HsdFixture : public TextureFixture {
protected:
    TestTempDir dir;
    std::vector<uint8_t> file;

    void SetUp() override
    {
        TextureFixture::SetUp();
        Blitter2DParams p;
        Blitter2D_GetDefaults(&p);
        ASSERT_EQ(Blitter2D_Init(&p), 0);
        ASSERT_EQ(TestFonts_Start(dir.path), 0);
        FrameTiming_Init();
        ASSERT_EQ(FrameTiming_GetMsPerFrame(), 28);
        HsdUi_Init();
        HsdText_Init();
        Use(FixtureFile());
    }
    void TearDown() override
    {
        HsdText_DeInit();
        HsdUi_DeInit();
        HsdUi_ParseLayout(nullptr, 0);
        TestFonts_Stop();
        TextureFixture::TearDown();
    }
    // Registers the file and loads scene 1.
    void Use(const HsdWriterFile &f)
    {
        file = HsdWriter_Build(f);
        ASSERT_EQ(HsdUi_ParseLayout(file.data(), (uint32_t)file.size()), HSD_OK);
        HsdUi_LoadScene(1);
        ASSERT_EQ(HsdUi_GetCurrentScene(), 1);
    }
};
