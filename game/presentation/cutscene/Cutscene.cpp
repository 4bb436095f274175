#include "game/presentation/cutscene/Cutscene.h"

#include "game/characters/Man.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {
constexpr int kIdle = 0, kLoading = 1, kPlaying = 2;
int s_state = kIdle;
int s_archiveLoaded;
int s_enabled = 1;
int s_mirrorX, s_mirrorZ;
float s_offsetX, s_offsetZ;
int8_t s_cast[CUTSCENE_CAST_ENTRIES] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                                        16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31};
} // namespace

int Cutscene_IsLoading() { return s_state == kLoading; }
int Cutscene_IsPlaying() { return s_state == kPlaying; }

int Cutscene_IsManStaged(const Man *) { return 0; }

void Cutscene_GetStagedPosition(const Man *man, Vector4 *out)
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

// The archive holds no members: no script of any name is found.
int Cutscene_HasScript(int, int) { return 0; }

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
void Cutscene_SetPaused(int) {}

void Cutscene_Service()
{
    if (s_state == kPlaying && !s_enabled) s_state = kIdle;
}

int Cutscene_GetRemainingMs() { return 0; }
void Cutscene_SetEnabled(int enabled) { s_enabled = enabled ? 1 : 0; }
int Cutscene_IsEnabled() { return s_enabled; }

CameraRecord *Cutscene_GetCamera() { return nullptr; }
CameraView *Cutscene_GetView() { return nullptr; }
void Cutscene_ApplyCamera() {}

void Cutscene_SetMirrorX(int flag) { s_mirrorX = flag ? 1 : 0; }
void Cutscene_SetMirrorZ(int flag) { s_mirrorZ = flag ? 1 : 0; }
int Cutscene_GetMirrorX() { return s_mirrorX; }
int Cutscene_GetMirrorZ() { return s_mirrorZ; }

void Cutscene_SetOffset(float x, float z)
{
    s_offsetX = std::clamp(x, -CUTSCENE_OFFSET_MAX_X, CUTSCENE_OFFSET_MAX_X);
    s_offsetZ = std::clamp(z, -CUTSCENE_OFFSET_MAX_Z, CUTSCENE_OFFSET_MAX_Z);
}

void Cutscene_GetOffset(float *x, float *z)
{
    if (x) *x = s_offsetX;
    if (z) *z = s_offsetZ;
}

void Cutscene_ResetCast()
{
    for (int i = 0; i < CUTSCENE_CAST_ENTRIES; i++) s_cast[i] = (int8_t)i;
}

void Cutscene_LoadCast(const int8_t table[CUTSCENE_CAST_ENTRIES])
{
    if (!table) return;
    for (int i = 0; i < CUTSCENE_CAST_ENTRIES; i++) s_cast[i] = table[i];
}

int Cutscene_GetCastEntry(int index) { return index >= 0 && index < CUTSCENE_CAST_ENTRIES ? s_cast[index] : -1; }

void Cutscene_SwapCast(int a, int b)
{
    if (a < 0 || b < 0 || a >= CUTSCENE_CAST_ENTRIES || b >= CUTSCENE_CAST_ENTRIES) return;
    std::swap(s_cast[a], s_cast[b]);
}
