// The special effects editor over a custom-boot match drawn through the
// match's own render path: shown through its debug-menu item it prints its
// page rows over the still stadium view, and a scripted pad on the primary
// port opens a page, a section and an item and raises the value; hidden
// again, nothing of it stays on the picture.
// One run shared by all the checks.
#include <gtest/gtest.h>

#include "game/common/DebugMenu.h"
#include "game/world/camera/View.h"
#include "game/world/fx/FxEditor.h"
#include "game/world/fx/FxManager.h"
#include "tests/support/GlFixture.h"
#include "tests/support/GlMatchRun.h"
#include "tests/support/ScriptedPads.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kPort = 0; // the primary port
constexpr int kStill = 15;
// The stadium camera eases in from the match view for a few seconds; once
// it is at rest, eight hidden frames give the places the picture keeps still
// (the crowd and the play move), the last two the noise measured over them.
constexpr int kRest = kStill + 150, kRestFrames = 8;
constexpr int kHiddenA = kRest + kRestFrames, kHiddenB = kHiddenA + 1;
constexpr int kShow = kHiddenB + 1;
// One press a frame pair: pressed before the first, idle again before the second.
constexpr int kFirstPress = kShow + 2;
struct Press {
    int slot;
    const char *what;
};
const Press kPresses[] = {
    {FXEDITOR_SLOT_SELECT, "page \"Main\" opens"},
    {FXEDITOR_SLOT_SELECT, "its section opens on the first item"},
    {FXEDITOR_SLOT_DOWN, "\"Camera flashes duration\""},
    {FXEDITOR_SLOT_SELECT, "editing it"},
    {FXEDITOR_SLOT_INCREASE, "one step up"},
};
constexpr int kPressCount = (int)(sizeof(kPresses) / sizeof(kPresses[0]));
constexpr int kOpened = kFirstPress + 2 * kPressCount;
constexpr int kHide = kOpened + 1;
constexpr int kHiddenAgain = kHide + 1;

// Pixels that are the same in every picture given.
std::vector<uint8_t> StillPlaces(const std::vector<std::vector<uint32_t>> &pictures)
{
    std::vector<uint8_t> still(pictures[0].size(), 1);
    for (const std::vector<uint32_t> &p : pictures)
        for (size_t i = 0; i < still.size(); ++i)
            if ((p[i] & 0xFFFFFF) != (pictures[0][i] & 0xFFFFFF)) still[i] = 0;
    return still;
}

// Of the still places, how many differ between a and b.
int Changed(const std::vector<uint32_t> &a, const std::vector<uint32_t> &b, const std::vector<uint8_t> &still)
{
    int n = 0;
    for (size_t i = 0; i < a.size(); ++i) n += still[i] && (a[i] & 0xFFFFFF) != (b[i] & 0xFFFFFF);
    return n;
}

// The same where the title and the first page rows are printed (upper left).
int ChangedAtThePageRows(const std::vector<uint32_t> &a, const std::vector<uint32_t> &b, const std::vector<uint8_t> &still,
                         int w, int h)
{
    int n = 0;
    for (int y = h * 3 / 20; y < h * 27 / 100; ++y)
        for (int x = 0; x < w / 4; ++x) {
            const size_t i = (size_t)(y * w + x);
            n += still[i] && (a[i] & 0xFFFFFF) != (b[i] & 0xFFFFFF);
        }
    return n;
}

int32_t EditorMenuItem()
{
    const char(*texts)[64] = DebugMenu_GetTexts(FXEDITOR_DEBUG_BANK);
    for (int i = 0; i < DEBUGMENU_ITEMS_PER_BANK; i++) {
        const int32_t id = FXEDITOR_DEBUG_BANK * DEBUGMENU_ITEMS_PER_BANK + i;
        if (strcmp(texts[i], "Toggle Special Effects Editor") == 0 && DebugMenu_IsItemInUse(id)) return id;
    }
    return -1;
}

TEST(FxEditorGlTest, ShownFromTheDebugMenuItDrawsItsRowsAndAPadRaisesAValue)
{
    std::vector<std::vector<uint32_t>> rest;
    std::vector<uint32_t> hiddenA, hiddenB, shown, opened, hiddenAgain;
    int32_t item = -1;
    int activeShown = 0, activeHidden = 1, before = 0, after = 0;
    int cursorItem = -1, itemState = -1;
    std::string error;
    GlMatchRunOptions o;
    o.maxFrames = kHiddenAgain + 1;
    const GlMatchRunResult r = GlMatchRun_Play(o, [&](int frame, int after_) {
        if (!after_) {
            if (frame == kStill) {
                View_SetCamera(28);
                View_Lock();
                ScriptedPads_Install();
                ScriptedPads_Connect(kPort, 1);
            }
            if (frame == kShow || frame == kHide) {
                item = EditorMenuItem();
                if (item >= 0) DebugMenu_RunAction(item, FXEDITOR_DEBUG_BUTTON);
            }
            const int step = frame - kFirstPress;
            if (step >= 0 && step < 2 * kPressCount) {
                const Press &p = kPresses[step / 2];
                if (step % 2 == 0) {
                    if (p.slot == FXEDITOR_SLOT_INCREASE) before = FxManager_GetTuning()->flashDurationMs;
                    ScriptedPads_Press(kPort, p.slot);
                } else {
                    ScriptedPads_ClearActions();
                }
            }
            return;
        }
        if (frame >= kRest && frame < kRest + kRestFrames) rest.push_back(GlFixture_ReadBackBuffer());
        if (frame == kHiddenA) hiddenA = GlFixture_ReadBackBuffer();
        if (frame == kHiddenB) hiddenB = GlFixture_ReadBackBuffer();
        if (frame == kShow) {
            shown = GlFixture_ReadBackBuffer();
            activeShown = FxEditor_IsActive();
        }
        if (frame == kOpened) {
            opened = GlFixture_ReadBackBuffer();
            after = FxManager_GetTuning()->flashDurationMs;
            FxEditor_GetCursor(nullptr, nullptr, &cursorItem);
            const FxEditorPage *page = FxEditor_GetPage(FxManager_GetEditorPage());
            itemState = page ? page->sections[0].items[1].state : -1;
        }
        if (frame == kHiddenAgain) {
            hiddenAgain = GlFixture_ReadBackBuffer();

            activeHidden = FxEditor_IsActive();
        }
    }, &error);
    ScriptedPads_Remove();
    ASSERT_EQ(r.engineStarted, 1) << error;
    ASSERT_EQ(r.started, 1);
    EXPECT_EQ(r.ended, 0);
    ASSERT_GE(item, 0) << "no debug-menu item shows the editor";
    EXPECT_EQ(activeShown, 1);
    EXPECT_EQ(activeHidden, 0);
    const int w = (int)r.width, h = (int)r.height;
    ASSERT_EQ(hiddenA.size(), (size_t)w * h);
    ASSERT_EQ(hiddenAgain.size(), hiddenA.size());
    ASSERT_EQ(rest.size(), (size_t)kRestFrames);
    const std::vector<uint8_t> still = StillPlaces(rest);
    int stillRows = 0;
    for (int y = h * 3 / 20; y < h * 27 / 100; ++y)
        for (int x = 0; x < w / 4; ++x) stillRows += still[(size_t)(y * w + x)];
    ASSERT_GT(stillRows, (w / 4) * (h * 27 / 100 - h * 3 / 20) / 2) << "the page rows' places keep moving";
    const int noise = Changed(hiddenA, hiddenB, still), rowsNoise = ChangedAtThePageRows(hiddenA, hiddenB, still, w, h);
    // The title and the page rows.
    EXPECT_GT(ChangedAtThePageRows(hiddenB, shown, still, w, h), rowsNoise * 2 + 300) << "noise " << rowsNoise;
    // The section, the item rows and their values came in beside them.
    EXPECT_GT(Changed(shown, opened, still), noise * 2 + 300) << "noise " << noise;
    // The pad walked to the second item of "Main" and raised it one step.
    EXPECT_EQ(cursorItem, 1);
    EXPECT_EQ(itemState, FXEDITOR_OPEN);
    EXPECT_EQ(before, 15000);
    EXPECT_EQ(after, 16000);
    // Hidden, it leaves nothing behind.
    EXPECT_LE(ChangedAtThePageRows(hiddenB, hiddenAgain, still, w, h), rowsNoise * 2 + 20) << "noise " << rowsNoise;
}

} // namespace
