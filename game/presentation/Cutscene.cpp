#include "game/presentation/Cutscene.h"

#include "game/characters/Man.h"

#include <cmath>

namespace {
constexpr int kIdle = 0, kLoading = 1, kPlaying = 2;
int s_state = kIdle;
int s_archiveLoaded;
} // namespace

int Cutscene_IsLoading() { return s_state == kLoading; }
int Cutscene_IsPlaying() { return s_state == kPlaying; }

int Cutscene_HasMan(const Man *) { return 0; }

void Cutscene_GetManPosition(const Man *man, Vector4 *out)
{
    if (!man || !out) return;
    const Matrix &root = man->pose[0];
    const float k = man->bodyScale * 0.01f;
    const float x = root.m[12] * k, z = root.m[14] * k;
    const float c = cosf(man->rotation[1]), s = sinf(man->rotation[1]);
    // Turned as the placement turns the bodies: rows of the rotation about y.
    *out = Vector4{man->position.x + x * c + z * s, man->position.y, man->position.z - x * s + z * c, 1.0f};
}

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
