// A cutscene script's nodes: binding with every index field checked, the
// run order against the clock, the end node, the node handlers' effects,
// the mirror and offset, and the free ball tracks' time base.
#include "game/presentation/cutscene/CutsceneScript.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// Element, type and start time must be given, while the rest default to 0. Zero is a real index in
// param and param2 (clip slot 0, track 0), so a node meant to place without a clip has to say -1.
struct NodeSpec {
    int32_t element, type, startMs;
    float pos[3] = {0, 0, 0};
    float pos2[4] = {0, 0, 0, 0};
    int32_t word = 0, param = 0, param2 = 0, flag72 = 0, flag76 = 0;
};

// Writes the low byte first whatever the host's byte order, so 0x01020304 is stored as 04 03 02
// 01. The index is not checked: the caller sizes the buffer to at least at + 4 bytes.
void Put32(std::vector<uint8_t> &b, size_t at, uint32_t v)
{
    for (int k = 0; k < 4; k++) b[at + k] = (uint8_t)(v >> (8 * k));
}
// The float's bits go through memcpy because reading it through an integer pointer would break the
// aliasing rules.
void PutF(std::vector<uint8_t> &b, size_t at, float f)
{
    uint32_t v;
    memcpy(&v, &f, 4);
    Put32(b, at, v);
}

// Nodes lie back to back. Bytes 0 to 7 and 64 to 71 of each node are not written and keep the 0xCD
// fill, so a bind that came to depend on them would see garbage instead of a convenient zero.
std::vector<uint8_t> Script(const std::vector<NodeSpec> &nodes)
{
    std::vector<uint8_t> b(nodes.size() * CUTSCRIPT_NODE_BYTES, 0xCD);
    for (size_t i = 0; i < nodes.size(); i++) {
        const size_t o = i * CUTSCRIPT_NODE_BYTES;
        const NodeSpec &n = nodes[i];
        Put32(b, o + 8, 1); // a stale run flag: playback clears it
        Put32(b, o + 12, (uint32_t)n.element);
        Put32(b, o + 16, (uint32_t)n.type);
        Put32(b, o + 20, (uint32_t)n.startMs);
        for (int k = 0; k < 3; k++) PutF(b, o + 24 + 4 * k, n.pos[k]);
        // The fourth value lands at byte 48. The tests below use it as the heading of a placed
        // actor and as the field of view of a camera cut.
        for (int k = 0; k < 4; k++) PutF(b, o + 36 + 4 * k, n.pos2[k]);
        Put32(b, o + 52, (uint32_t)n.word);
        Put32(b, o + 56, (uint32_t)n.param);
        Put32(b, o + 60, (uint32_t)n.param2);
        Put32(b, o + 72, (uint32_t)n.flag72);
        Put32(b, o + 76, (uint32_t)n.flag76);
    }
    return b;
}

// Two clip slots, one morph member and one free ball track: the highest indices that fit are 1, 0
// and 0.
const CutsceneBindLimits kLimits = {2, 1, 1};

// Both objects live on the heap, so the raw pointers passed to Begin and held by the tests stay
// valid when a Played is returned by value.
struct Played {
    std::unique_ptr<CutsceneScript> script = std::make_unique<CutsceneScript>();
    std::unique_ptr<CutscenePlayback> play = std::make_unique<CutscenePlayback>();
};

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. The byte image is
// freed on return, so the bound script must not refer back to it.
Played Bind(const std::vector<NodeSpec> &nodes, CutsceneStaging staging = {}, int loop = 0)
{
    Played p;
    const std::vector<uint8_t> b = Script(nodes);
    EXPECT_EQ(CutsceneScript_Bind(b.data(), (uint32_t)b.size(), kLimits, p.script.get()), CUTBIND_OK);
    // Begin follows a bind and takes the same free track count the nodes were checked against,
    // which keeps a node's param2 within the tracks playback has.
    CutsceneScript_Begin(p.script.get(), p.play.get(), staging, loop, kLimits.freeTracks);
    return p;
}

// The crowd hook receives a row and no context, so the rows are gathered in a global that the
// crowd test clears before each pass.
std::vector<int> g_rows;
void Row(int row) { g_rows.push_back(row); }

} // namespace

// Each case is judged twice, alone by NodeIsValid and then as part of one script, so the bind has
// to agree with the single check. Six of the 21 nodes fit and 15 are counted as skipped.
TEST(CutsceneScriptTest, NodesWhoseIndicesDoNotFitAreLeftOutAndTheRestLinked)
{
    struct Case {
        NodeSpec node;
        bool kept;
    } cases[] = {
        {{CUTELEM_SCRIPT, CUTNODE_END, 100}, true},
        {{CUTELEM_SCRIPT, CUTNODE_PLACE, 100}, false},
        {{4, CUTNODE_PLACE, 0}, false},                              // no element 4
        {{27, CUTNODE_PLACE, 0}, false},                             // between the cast and the props
        {{77, CUTNODE_PLACE, 0}, false},                             // past the extra characters
        {{-1, CUTNODE_START, 0}, false},
        {{CUTELEM_CAST_FIRST, CUTNODE_PLACE, 0, {}, {}, 0, 1}, true}, // clip slot 1 of 2
        {{CUTELEM_CAST_FIRST, CUTNODE_PLACE, 0, {}, {}, 0, 2}, false},
        {{CUTELEM_CAST_FIRST, CUTNODE_PLACE, 0, {}, {}, 0, -1}, true}, // place only
        {{CUTELEM_EXTRA_LAST, CUTNODE_PLACE, 0, {}, {}, 0, -2}, false},
        {{CUTELEM_CAST_LAST, CUTNODE_FOCUS, 0, {}, {}, 0, CUTSCRIPT_MAX_BONES}, false},
        {{CUTELEM_CAST_LAST, CUTNODE_MORPH, 0, {}, {}, 0, 1}, false}, // one morph member
        {{CUTELEM_CAST_LAST, CUTNODE_LOOK_AT, 0, {}, {}, 0, 99}, false},
        {{CUTELEM_CROWD, CUTNODE_CROWD_CLIP, 0, {}, {}, 0, 45}, true},
        {{CUTELEM_CROWD, CUTNODE_CROWD_CLIP, 0, {}, {}, 0, 46}, false},
        {{CUTELEM_BALL, CUTNODE_PLACE, 0, {}, {}, 0, 0, 0}, true},
        {{CUTELEM_BALL, CUTNODE_PLACE, 0, {}, {}, 0, 0, 1}, false}, // one free track
        {{CUTELEM_CAMERA, CUTNODE_FOCUS_PROP, 0, {}, {}, 0, 3}, false},
        {{CUTELEM_CAMERA, CUTNODE_CAMERA_CUT, -5}, false},
        {{CUTELEM_PROP_FIRST, CUTNODE_PROP_MOVE, 0}, true},
        {{CUTELEM_PROP_LAST, CUTNODE_PLACE, 0}, false}, // props do not play clips
    };
    std::vector<NodeSpec> all;
    int kept = 0;
    for (const Case &c : cases) {
        all.push_back(c.node);
        kept += c.kept;
        EXPECT_EQ(CutsceneScript_NodeIsValid(CutsceneNode{-1, -1, 0, c.node.element, c.node.type, c.node.startMs, {},
                                                          {}, c.node.word, c.node.param, c.node.param2, 0, 0},
                                             kLimits),
                  c.kept ? 1 : 0)
            << "element " << c.node.element << " type " << c.node.type << " param " << c.node.param;
    }
    auto script = std::make_unique<CutsceneScript>();
    const std::vector<uint8_t> b = Script(all);
    ASSERT_EQ(CutsceneScript_Bind(b.data(), (uint32_t)b.size(), kLimits, script.get()), CUTBIND_OK);
    EXPECT_EQ(script->count, kept);
    EXPECT_EQ(script->skipped, (int)all.size() - kept);
    // Links run over the kept nodes, not over the places in the input. The crowd node with row 45
    // is 14th in the table but fourth kept, so it has index 3, prev 2 and next 4.
    for (int i = 0; i < script->count; i++) {
        EXPECT_EQ(script->nodes[i].prev, i - 1);
        EXPECT_EQ(script->nodes[i].next, i + 1 < script->count ? i + 1 : -1);
    }
    EXPECT_EQ(script->endMs, 100);
}

TEST(CutsceneScriptTest, ScriptsThatAreNotWholeNodesOrTooLargeAreRefused)
{
    auto script = std::make_unique<CutsceneScript>();
    // One byte beyond a whole node: the size is refused outright and not rounded down to one node.
    std::vector<uint8_t> b(CUTSCRIPT_NODE_BYTES + 1);
    EXPECT_EQ(CutsceneScript_Bind(b.data(), (uint32_t)b.size(), kLimits, script.get()), CUTBIND_EMPTY);
    EXPECT_EQ(CutsceneScript_Bind(b.data(), 0, kLimits, script.get()), CUTBIND_EMPTY);
    // The size is a whole number of nodes here, so the count, one over the limit, is what refuses
    // it.
    b.assign((CUTSCRIPT_MAX_NODES + 1) * CUTSCRIPT_NODE_BYTES, 0);
    EXPECT_EQ(CutsceneScript_Bind(b.data(), (uint32_t)b.size(), kLimits, script.get()), CUTBIND_TOO_LARGE);
    // Every node bad: nothing to play.
    const std::vector<uint8_t> bad = Script({{4, CUTNODE_PLACE, 0}});
    EXPECT_EQ(CutsceneScript_Bind(bad.data(), (uint32_t)bad.size(), kLimits, script.get()), CUTBIND_EMPTY);
}

// The list is deliberately out of time order (1000, 500, 200, 900), which shows that the clock and
// not the position in the list decides when a node runs.
TEST(CutsceneScriptTest, NodesRunOnceWhenTheirTimeComesAndTheEndNodeStopsOrLoops)
{
    NodeSpec late{CUTELEM_CAST_FIRST, CUTNODE_PLACE, 500};
    late.pos[0] = 3;
    NodeSpec early{CUTELEM_CAST_FIRST + 1, CUTNODE_PLACE, 200};
    const std::vector<NodeSpec> nodes = {{CUTELEM_SCRIPT, CUTNODE_END, 1000}, late, early,
                                         {CUTELEM_CAST_FIRST + 2, CUTNODE_START, 900}};
    // Both passes must behave alike until the end node. Update returns 1 while playing, then 0
    // when the cutscene ends or 2 when it starts over.
    for (int loop = 0; loop < 2; loop++) {
        Played p = Bind(nodes, {}, loop);
        CutsceneScript *s = p.script.get();
        // Script() wrote a run flag of 1 into every node. Left standing, it would mark them as
        // already run.
        for (int i = 0; i < s->count; i++) EXPECT_EQ(s->nodes[i].ran, 0);
        // The first frame runs type-0 nodes whatever their time.
        EXPECT_EQ(CutsceneScript_Update(s, p.play.get(), 0, nullptr), 1);
        // Index 3 is the start node timed at 900, which has run at clock 0, while the place node
        // at 200 is still waiting.
        EXPECT_EQ(s->nodes[3].ran, 1);
        EXPECT_EQ(p.play->actors[1].shown, 0);
        // 300 is past the node at 200 but short of the one at 500, so cast member 1 appears and
        // member 0 does not.
        EXPECT_EQ(CutsceneScript_Update(s, p.play.get(), 300, nullptr), 1);
        EXPECT_EQ(p.play->actors[1].shown, 1);
        EXPECT_EQ(p.play->actors[0].shown, 0);
        EXPECT_EQ(CutsceneScript_Update(s, p.play.get(), 999, nullptr), 1);
        EXPECT_EQ(p.play->actors[0].shown, 1);
        EXPECT_FLOAT_EQ(p.play->actors[0].pos[0], 3.0f);
        // A node is due when the clock equals its time: 999 still played on, 1000 ends it.
        EXPECT_EQ(CutsceneScript_Update(s, p.play.get(), 1000, nullptr), loop ? 2 : 0);
        if (!loop) {
            EXPECT_EQ(CutsceneScript_Update(s, p.play.get(), 1020, nullptr), 0) << "an ended cutscene stays ended";
        }
    }
}

// Mirroring x negates x and turns heading 30 into 180 - 30 = 150. Mirroring z negates z and gives
// 360 - 30 = 330. Both together make a half turn, 30 + 180 = 210.
TEST(CutsceneScriptTest, PlacesAndHeadingsGoThroughTheMirrorsAndTheLimitedOffset)
{
    const struct {
        int mx, mz;
        float ox, oz;
        float x, z, heading;
    } cases[] = {
        {0, 0, 0, 0, 10, 5, 30},   {1, 0, 0, 0, -10, 5, 150},  {0, 1, 0, 0, 10, -5, 330},
        {1, 1, 0, 0, -10, -5, 210}, {0, 0, 60, -40, 56, -24, 30}, // offset limited to 46, -29
    };
    for (const auto &c : cases) {
        NodeSpec n{CUTELEM_EXTRA_FIRST, CUTNODE_PLACE, 0};
        // Param -1 places the actor without a clip, and flag76 gives the flip that the mirrors
        // then toggle.
        n.pos[0] = 10, n.pos[1] = 1, n.pos[2] = 5, n.pos2[3] = 30, n.param = -1, n.flag76 = 1;
        Played p = Bind({n}, CutsceneStaging{c.mx, c.mz, c.ox, c.oz});
        CutsceneScript_Update(p.script.get(), p.play.get(), 0, nullptr);
        const CutsceneActor &a = p.play->actors[CutsceneScript_ActorOf(CUTELEM_EXTRA_FIRST)];
        EXPECT_FLOAT_EQ(a.pos[0], c.x);
        EXPECT_FLOAT_EQ(a.pos[1], 1.0f);
        EXPECT_FLOAT_EQ(a.pos[2], c.z);
        EXPECT_FLOAT_EQ(a.heading, c.heading);
        // Mirror x toggles bit 0 of the flip and mirror z bit 1. Starting from 1, x alone gives 0,
        // z alone gives 3 and both give 2.
        EXPECT_EQ(a.flip, 1 ^ (c.mx ? 1 : 0) ^ (c.mz ? 2 : 0));
    }
}

// The mirrors change as a pair or not at all, and only when the mirrored spot, with the offset
// added, lies on the pitch.
TEST(CutsceneScriptTest, AFocusPropOffThePitchMakesTheCutscenePlayMirrored)
{
    const struct {
        float x, z, ox;
        int mirrored;
    } cases[] = {
        {30, 0, 0, 0},   // on the pitch as it stands
        {40, 10, 20, 1}, // 60 off; mirrored -40 + 20 on
        {40, 40, 0, 0},  // off either way: left as it was
    };
    for (const auto &c : cases) {
        NodeSpec focus{CUTELEM_CAMERA, CUTNODE_FOCUS_PROP, 0};
        // The focus names its prop by element number, the same number the position node carries,
        // not by actor index.
        focus.param = CUTELEM_PROP_FIRST + 2;
        NodeSpec place{CUTELEM_PROP_FIRST + 2, CUTNODE_SET_POSITION, 0};
        place.pos[0] = c.x, place.pos[2] = c.z;
        Played p = Bind({focus, place});
        CutsceneStaging st{0, 0, c.ox, 0};
        // No update has run at this point, so the prop's position is taken from its node and not
        // from a staged actor.
        CutsceneScript_ChooseMirror(*p.script, &st);
        EXPECT_EQ(st.mirrorX, c.mirrored);
        EXPECT_EQ(st.mirrorZ, c.mirrored);
    }
}

TEST(CutsceneScriptTest, AFreeBallTrackStartsAtItsNodeAndCountsClockMilliseconds)
{
    NodeSpec ball{CUTELEM_BALL, CUTNODE_PLACE, 400};
    ball.param2 = 0;
    Played p = Bind({ball, {CUTELEM_SCRIPT, CUTNODE_END, 5000}});
    CutsceneScript_Update(p.script.get(), p.play.get(), 0, nullptr);
    EXPECT_EQ(p.play->tracks[0].playing, 0);
    CutsceneScript_Update(p.script.get(), p.play.get(), 420, nullptr);
    ASSERT_EQ(p.play->tracks[0].playing, 1);
    // The node is timed at 400 but first seen at clock 420, and the track counts from 420.
    // Counting from 400 would skip the first 20 ms of its keys.
    EXPECT_EQ(p.play->tracks[0].startMs, 420);
    EXPECT_EQ(p.play->tracks[0].elapsedMs, 0) << "a started track plays from its first key";
    CutsceneScript_Update(p.script.get(), p.play.get(), 1420, nullptr);
    // Elapsed time is brought up to date by this call, after the nodes have run: 1420 - 420 =
    // 1000.
    CutsceneScript_UpdateTracks(p.play.get(), 1420);
    EXPECT_EQ(p.play->tracks[0].elapsedMs, 1000);
}

TEST(CutsceneScriptTest, CameraCutsCycleTheEasingAndPropsMoveOverTheirTime)
{
    NodeSpec cut{CUTELEM_CAMERA, CUTNODE_CAMERA_CUT, 0};
    cut.pos2[3] = 40, cut.word = 1000;
    NodeSpec cut2 = cut, cut3 = cut;
    cut2.startMs = 100, cut3.startMs = 200;
    NodeSpec move{CUTELEM_PROP_FIRST, CUTNODE_PROP_MOVE, 0};
    // The prop goes from x 0 to 10 in 1000 ms, so at clock 200 it stands at 2.
    move.pos2[0] = 10, move.word = 1000;
    NodeSpec shake{CUTELEM_CAMERA, CUTNODE_CAMERA_SHAKE, 300};
    // A shake node with flag72 set starts the shaking, and the one at 400 with the flag clear
    // stops it.
    shake.pos[0] = 2, shake.flag72 = 1;
    NodeSpec still = shake;
    still.startMs = 400, still.flag72 = 0;
    Played p = Bind({cut, cut2, cut3, move, shake, still});
    const int prop = CutsceneScript_ActorOf(CUTELEM_PROP_FIRST);
    CutsceneScript_Update(p.script.get(), p.play.get(), 0, nullptr);
    EXPECT_EQ(p.play->camera.easing, CUTEASE_IN_OUT);
    EXPECT_FLOAT_EQ(p.play->camera.fovDegrees, 40.0f);
    // The cuts at 100 and 200 both fall due in this one update, so the easing moves on two steps.
    CutsceneScript_Update(p.script.get(), p.play.get(), 200, nullptr);
    EXPECT_EQ(p.play->camera.easing, CUTEASE_QUARTER_SINE) << "0 -> 1 -> 2 -> 0";
    EXPECT_FLOAT_EQ(p.play->actors[prop].pos[0], 2.0f);
    // Clock 700 is halfway through the third cut, which started at 200 and takes 1000 ms. The
    // easing shapes the value, so the check is just that it has moved.
    EXPECT_GT(CutsceneScript_CameraProgress(p.play->camera, 700), 0.0f);
    CutsceneScript_Update(p.script.get(), p.play.get(), 300, nullptr);
    EXPECT_EQ(p.play->camera.shaking, 1);
    CutsceneScript_Update(p.script.get(), p.play.get(), 2000, nullptr);
    EXPECT_EQ(p.play->camera.shaking, 0);
    // The clock is twice the move's length, yet the prop holds its target and does not run on to
    // 20.
    EXPECT_FLOAT_EQ(p.play->actors[prop].pos[0], 10.0f);
}

TEST(CutsceneScriptTest, CrowdRowsAreAdjustedAndPlayOnlyWhileTheCrowdListens)
{
    // Static storage lets the hook below read the variable without capturing it, which it must not
    // do to convert to a plain function pointer.
    static int active = 1;
    CutscenePlayerHooks hooks{};
    hooks.crowdClip = Row;
    hooks.crowdActive = [] { return active; };
    // The result is added to the node's row, and a negative one drops it: 2 becomes 22, 18 is not
    // played and 30 stays 30.
    hooks.crowdAdjust = [](int parameter) { return parameter == 2 ? 20 : parameter == 18 ? -1 : 0; };
    NodeSpec a{CUTELEM_CROWD, CUTNODE_CROWD_CLIP, 0};
    a.param = 2;
    NodeSpec b = a, c = a;
    b.param = 18, c.param = 30, c.startMs = 10;
    for (active = 0; active < 2; active++) {
        g_rows.clear();
        Played p = Bind({a, b, c});
        // One update at clock 10 covers the nodes at 0 and the one at 10, so the rows arrive in a
        // single pass in list order.
        CutsceneScript_Update(p.script.get(), p.play.get(), 10, &hooks);
        EXPECT_EQ(g_rows, active ? std::vector<int>({22, 30}) : std::vector<int>());
    }
}
