#include "game/presentation/Cutscene.h"

namespace {
constexpr int kIdle = 0, kLoading = 1, kPlaying = 2;
int s_state = kIdle;
int s_archiveLoaded;
} // namespace

int Cutscene_IsLoading() { return s_state == kLoading; }
int Cutscene_IsPlaying() { return s_state == kPlaying; }

int Cutscene_Play(int, int, CutsceneLoadedCallback loaded, int)
{
    if (!s_archiveLoaded) return 0;
    s_state = kPlaying;
    if (loaded) loaded();
    return 1;
}

void Cutscene_LoadArchive(int load)
{
    s_archiveLoaded = load ? 1 : 0;
    if (!load) s_state = kIdle;
}

int Cutscene_IsArchiveLoaded() { return s_archiveLoaded; }

void Cutscene_Init()
{
    s_state = kIdle;
    s_archiveLoaded = 0;
}

void Cutscene_DeInit()
{
    s_state = kIdle;
    s_archiveLoaded = 0;
}

void Cutscene_Render(int) {}
void Cutscene_Stop() { s_state = kIdle; }
void Cutscene_Reset() { s_state = kIdle; }
void Cutscene_Pause() {}
void Cutscene_Resume() {}

CameraRecord *Cutscene_GetCamera() { return nullptr; }
CameraView *Cutscene_GetView() { return nullptr; }
void Cutscene_ApplyCamera() {}
