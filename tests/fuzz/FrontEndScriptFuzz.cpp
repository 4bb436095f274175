// The front end's loaders against arbitrary chunks: the input (split at its
// first zero byte) becomes a screen script and a panel script in the two
// archives and the sprite script; the front end must start with whatever
// loaded, never crash, and leave the interpreter closed. A screen "Fuzz"
// that loaded (its panels, their templates' gadget tables and grids) is
// entered, driven with every input code, given a popup and left again.
#include "game/shell/GameHooks.h"
#include "game/ui/frontend/FrontEnd.h"
#include "game/ui/frontend/Popup.h"
#include "game/ui/frontend/Screen.h"
#include "game/ui/frontend/ScreenStack.h"
#include "game/ui/frontend/ScriptHost.h"
#include "tests/support/FrontEndFixture.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {
void Check(bool ok)
{
    if (!ok) abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static bool started = false;
    if (!started) {
        started = true;
        TestEngine_Start(32u << 20);
        GameHooks_Install();
        // Endless loops are stopped early so a run stays quick.
        ScriptHost_SetInstructionBudget(200000);
    }
    std::string text(reinterpret_cast<const char *>(data), size);
    size_t cut = text.find('\0');
    std::string first = text.substr(0, cut);
    std::string second = cut == std::string::npos ? std::string() : text.substr(cut + 1);
    {
        FrontEndFixture fixture({{"StartScrn", FrontEndFixture::ScreenScript("StartScrn")}, {"Fuzz", first}},
                                {{"Popup_OK", second}, {"Fuzz", first}}, second);
        FrontEnd_Init();
        Check(FrontEnd_IsRunning() == 1);
        Check(ScriptHost_IsOpen() == 0);
        Check(ScreenStack_IsCurrentScreenNamed("StartScrn") == 1);
        for (int code = -1; code <= 12; code++) ScreenStack_GetCurrentScreen()->Input(0, code);
        for (int i = 0; i < 20; i++) FrontEnd_Update();
        if (Screen *fuzz = ScreenStack_Push("Fuzz")) {
            for (int i = 0; i < 20; i++) FrontEnd_Update();
            for (int code = -1; code <= 12; code++) fuzz->Input(0, code);
            Popup_Request(0, 0, "Popup_OK", 1, "text", nullptr, "No", 0, 1, 0);
            for (int i = 0; i < 20; i++) FrontEnd_Update();
            for (int code = -1; code <= 12; code++) fuzz->Input(0, code);
            fuzz->MouseHitTest(320, 240);
            ScreenStack_Pop(1);
            for (int i = 0; i < 20; i++) FrontEnd_Update();
        }
        FrontEnd_Shutdown();
    }
    return 0;
}
