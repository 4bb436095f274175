// The tweak script through the script host: arbitrary text run as a chunk
// with the instruction budget, then every entry of its "TSTweaks" table
// handed over. A script may fail, loop or recurse: it is stopped and
// reported, never a crash, and a second script on the same state is
// refused or run.
#include "Core/system/Heap.h"
#include "game/ui/frontend/ScriptHost.h"
#include "tests/support/TestEngine.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

void Sink(const char *) {}
void Apply(const char *key, int, double value)
{
    if (!key) abort();
    volatile double v = value;
    (void)v;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static bool started = false;
    if (!started) {
        started = true;
        TestEngine_Start(32u << 20);
    }
    if (size > 1 << 14) return 0;
    // A fresh state per input: what one script leaves behind never meets
    // the next.
    ScriptHost_Construct();
    ScriptHost_SetMessageSink(Sink);
    ScriptHost_Open();
    if (!ScriptHost_IsOpen()) abort();
    ScriptHost_RunTweakScript(reinterpret_cast<const char *>(data), (uint32_t)size, "ini\\tweaks.lua", Apply);
    // The same state again (the arena may be full): refused or run, never a
    // crash.
    const char after[] = "TSTweaks = { x = 1 }";
    ScriptHost_RunTweakScript(after, sizeof after - 1, "after", Apply);
    ScriptHost_Close();
    ScriptHost_FreeStrings();
    ScriptHost_SetMessageSink(nullptr);
    return 0;
}
