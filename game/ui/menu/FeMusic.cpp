#include "game/ui/menu/FeMusic.h"

#include "Core/sound/Sound.h"
#include "Core/sound/Stream.h"
#include "game/common/DebugMenu.h"

#include <cstring>

namespace {
int s_track = -1;
int s_initialised;
int32_t s_debugItem = -1;

void DebugNothing() {}
} // namespace

void FeMusic_Init()
{
    s_track = -1;
    // A second start keeps the item it added before instead of filling the bank.
    if (s_debugItem >= 0 && DebugMenu_IsItemInUse(s_debugItem) &&
        std::strcmp(DebugMenu_GetItemText(s_debugItem), FEMUSIC_DEBUG_HEADING) == 0) {
        s_initialised = 1;
        return;
    }
    s_debugItem = DebugMenu_AddItem(1, FEMUSIC_DEBUG_HEADING);
    if (s_debugItem >= 0) {
        DebugMenu_BindButton(s_debugItem, 12, FeMusic_StartDebugStream);
        DebugMenu_BindButton(s_debugItem, 15, FeMusic_Stop);
        DebugMenu_BindButton(s_debugItem, 13, DebugNothing);
        DebugMenu_BindButton(s_debugItem, 7, FeMusic_PauseAll);
        DebugMenu_BindButton(s_debugItem, 5, FeMusic_ResumeAll);
    }
    s_initialised = 1;
}

void FeMusic_DeInit()
{
    s_track = -1;
    s_initialised = 0;
}

int FeMusic_IsInitialised() { return s_initialised; }
int FeMusic_GetDebugItem() { return s_debugItem; }
void FeMusic_UpdateSound() {}
void FeMusic_Play(int track) { s_track = track; }
int FeMusic_IsPlaying() { return s_track >= 0 ? 1 : 0; }
void FeMusic_Stop() { s_track = -1; }
void FeMusic_StartDebugStream() {}

void FeMusic_PauseAll()
{
    Sound_PauseAll();
    Stream_PauseAll();
}

void FeMusic_ResumeAll()
{
    Sound_ResumeAll();
    Stream_ResumeAll();
}
