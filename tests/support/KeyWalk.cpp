/*
 * Walks the front end through a list of keyboard steps and judges the picture at its stops.
 * KeyWalk_Run hands GlFrontEndRun_Play one callback, run before and after a frame, and keeps the
 * walk's position, key hold and retry count in locals that the callback shares. A step's check can
 * call KeyWalk_LookAtFrame, which reads the back buffer once and passes it to the pixel helpers.
 */
#include "tests/support/KeyWalk.h"

#include "game/screens/StartScrn.h"
#include "game/ui/frontend/Panel.h"
#include "game/ui/frontend/Screen.h"
#include "game/ui/frontend/ScreenStack.h"
#include "platform/input/InputKeys.h"
#include "tests/support/GlFixture.h"
#include "tests/support/TestPaths.h"

#include "game/ui/gadgets/SettingButton.h"
#include "game/ui/gadgets/TextBox.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <map>

#include <cstdlib>
#include <cstring>

const char *KeyWalk_CurrentScreen()
{
    Screen *s = ScreenStack_GetCurrentScreen();
    return s ? s->name : "";
}

const char *KeyWalk_PortPanel(Screen *s)
{
    Panel *p = s ? s->GetPortPanelRecord(0) : nullptr;
    return p ? p->name : "";
}

// False when nothing has the focus, even if no gadget bears the name: g is tested first, so two
// nulls never match.
bool KeyWalk_FocusIs(Screen *s, const char *gadget)
{
    Panel *p = s ? s->GetPortPanelRecord(0) : nullptr;
    Gadget *g = p ? p->GetFocused() : nullptr;
    return g && g == p->FindGadget(gadget);
}

void KeyWalk_SaveGrab(const char *name)
{
    if (::testing::Test::HasFailure() || getenv("TW_SAVE_FE_GRABS"))
        GlFixture_SaveBitmap(TestPaths_BuildFile(std::string("test-output/") + name));
}

double KeyWalk_Lit(const std::vector<uint32_t> &pixels)
{
    size_t lit = 0;
    for (uint32_t p : pixels) lit += (p & 0xFFFFFFu) != 0;
    return pixels.empty() ? 0.0 : (double)lit / (double)pixels.size();
}

// Takes one sample per layout unit, so the count is in layout units whatever the window's size. x1
// and y1 are left out, and the ranges must lie within 640 by 512. In a 1280 x 1024 buffer, layout
// (32, 24) reads pixel (64, 48).
int KeyWalk_LinePixels(const std::vector<uint32_t> &pixels, int x0, int x1, int y0, int y1)
{
    const int w = (int)GlFixture_Width(), h = (int)GlFixture_Height();
    if (pixels.size() != (size_t)w * (size_t)h) return 0;
    std::map<uint32_t, int> counts;
    std::vector<uint32_t> line;
    for (int y = y0; y < y1; y++)
        for (int x = x0; x < x1; x++) {
            line.push_back(pixels[(size_t)(y * h / 512) * (size_t)w + (size_t)(x * w / 640)] & 0xFFFFFFu);
            counts[line.back()]++;
        }
    uint32_t back = 0;
    int most = 0;
    for (const auto &c : counts)
        if (c.second > most) back = c.first, most = c.second;
    auto channel = [](uint32_t p, int k) { return (int)((p >> (8 * k)) & 0xFF); };
    int n = 0;
    for (uint32_t p : line) {
        int d = 0;
        // The largest channel difference decides: against a background of 0x102030, 0x503060
        // differs by 64, 16 and 48, so it counts; a difference of exactly 60 does not.
        for (int k = 0; k < 3; k++) d = std::max(d, std::abs(channel(p, k) - channel(back, k)));
        n += d > 60;
    }
    return n;
}

void KeyWalk_ExpectNoMissingTexts(Screen *s)
{
    const char *missing = "!!String Not Found!!";
    for (int i = 0; s && i < s->panelRecordCount; i++) {
        Panel *p = s->panels[i];
        for (int g = 0; g < p->gadgetCount; g++) {
            if (TextBox *t = dynamic_cast<TextBox *>(p->gadgets[g]))
                if (t->GetText() && !t->IsHidden()) {
                    EXPECT_STRNE(t->GetText(), missing) << s->name << " " << p->name;
                }
            if (SettingButton *b = dynamic_cast<SettingButton *>(p->gadgets[g]))
                for (int k = 0; k < b->GetItemCount(); k++) {
                    EXPECT_STRNE(b->items[k], missing) << s->name << " " << p->name;
                }
        }
    }
}

void KeyWalk_LookAtFrame(Screen *s, const char *screen, const char *subtitle, std::vector<uint32_t> *previous,
                         const char *grab)
{
    // A null screen, or a missing subtitle box further down, returns at once: previous keeps its
    // old frame and no grab is saved.
    ASSERT_NE(s, nullptr);
    EXPECT_STREQ(s->name, screen);
    const std::vector<uint32_t> px = GlFixture_ReadBackBuffer();
    EXPECT_GT(KeyWalk_Lit(px), 0.2) << screen;
    if (previous) {
        EXPECT_NE(px, *previous) << screen;
    }
    if (subtitle) {
        EXPECT_STREQ(s->subtitle ? s->subtitle : "", subtitle) << screen;
        TextBox *sub = dynamic_cast<TextBox *>(s->FindPanelGadget("Header", "SubtitleText"));
        ASSERT_TRUE(sub && sub->GetText()) << screen;
        EXPECT_STREQ(sub->GetText(), subtitle) << screen;
        // The subtitle is printed on the title's line.
        const int x0 = std::max(0, (int)sub->x), x1 = std::min(640, (int)(sub->x + sub->textWidth));
        EXPECT_GT(KeyWalk_LinePixels(px, x0, x1, 24, 46), 20) << screen;
    } else {
        // The screen's title on the header's line.
        EXPECT_GT(KeyWalk_LinePixels(px, 32, 320, 24, 46), 20) << screen;
    }
    KeyWalk_ExpectNoMissingTexts(s);
    if (previous) *previous = px;
    // Comes last so that a failure in the checks above makes KeyWalk_SaveGrab write the picture.
    KeyWalk_SaveGrab(grab);
}

KeyWalkResult KeyWalk_Run(const std::vector<KeyWalkStep> &steps, int maxFrames, const std::function<void()> &atStart)
{
    KeyWalkResult out{};
    size_t at = 0;
    int wait = 0, settled = 0, tries = 0;
    bool started = false;
    // A key is held for one frame and let go the next.
    auto press = [&](int key) {
        GlFrontEndRun_HoldKeys({key});
        wait = 1;
        settled = 0;
    };
    GlFrontEndRun_UseKeyboard();
    out.run = GlFrontEndRun_Play(maxFrames, [&](int, int after) {
        if (!after) {
            // A press made after frame N sets wait to 1. Before N+1 it becomes 2 and the key stays
            // held through that frame; before N+2 the key is let go. The walk next acts after N+4
            // at the earliest.
            if (wait == 1) wait = 2;
            else if (wait == 2) GlFrontEndRun_HoldKeys({}), wait = 0;
            return true;
        }
        Screen *s = ScreenStack_GetCurrentScreen();
        // settled counts frames since the last press; the order of the tests keeps busy frames and
        // the held key's frame out of it.
        if (!s || wait || ScreenStack_IsCurrentScreenBusy() || ++settled < 3) return true;
        if (!started) {
            if (std::strcmp(KeyWalk_CurrentScreen(), "StartScrn") != 0 ||
                StartScrn_GetFrameCount() <= STARTSCRN_TEXT_FRAMES)
                return true;
            started = true;
            if (atStart) atStart();
            press(KEY_RETURN);
            return true;
        }
        if (at >= steps.size()) return false;
        const KeyWalkStep &step = steps[at];
        if (!step.done(s)) {
            // A step without a key looks again on each idle frame and gives up at the hundredth
            // look. With a key and tries of 2, it gets two presses and fails on the third look.
            if (!step.key && ++tries < 100) return true;
            if (!step.key || tries >= step.tries) {
                ADD_FAILURE() << "stuck at " << step.what << " on " << KeyWalk_CurrentScreen() << " ("
                              << KeyWalk_PortPanel(s) << ")";
                return false;
            }
            tries++;
            // keyFor is reached only when key is not 0, so a step that uses it must still set key.
            press(step.keyFor ? step.keyFor(s) : step.key);
            return true;
        }
        SCOPED_TRACE(step.what);
        if (step.check) step.check(s);
        at++;
        tries = 0;
        if (step.next) press(step.next);
        return true;
    }, &out.error);
    // Below steps.size() when the walk got stuck or the frames ran out; running out adds no
    // failure here.
    out.reached = at;
    return out;
}
