#include "tests/support/KeyWalk.h"

#include "game/screens/StartScrn.h"
#include "game/ui/frontend/Panel.h"
#include "game/ui/frontend/Screen.h"
#include "game/ui/frontend/ScreenStack.h"
#include "platform/input/InputKeys.h"
#include "tests/support/GlFixture.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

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
            if (wait == 1) wait = 2;
            else if (wait == 2) GlFrontEndRun_HoldKeys({}), wait = 0;
            return true;
        }
        Screen *s = ScreenStack_GetCurrentScreen();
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
            if (!step.key && ++tries < 100) return true;
            if (!step.key || tries >= step.tries) {
                ADD_FAILURE() << "stuck at " << step.what << " on " << KeyWalk_CurrentScreen() << " ("
                              << KeyWalk_PortPanel(s) << ")";
                return false;
            }
            tries++;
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
    out.reached = at;
    return out;
}
