/*
 * Runs a small state machine for cutscenes: Play needs an open archive and goes straight to
 * playing, and Stop, Reset, Init, DeInit, closing the archive, or Service with cutscenes disabled
 * return it to idle. Apart from this it works out where a man stands from his animated pose.
 */
#include "game/presentation/Cutscene.h"

#include "game/characters/Man.h"

#include <cmath>

namespace {
constexpr int kIdle = 0, kLoading = 1, kPlaying = 2;
int s_state = kIdle;
int s_archiveLoaded;
int s_enabled = 1;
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
    // The root offset is turned about the vertical axis: at a facing of a quarter turn, an offset
    // of 1 along x becomes -1 along z. The height comes from the man's position alone.
    const float c = cosf(man->rotation[1]), s = sinf(man->rotation[1]);
    // Turned as the placement turns the bodies: rows of the rotation about y.
    *out = Vector4{man->position.x + x * c + z * s, man->position.y, man->position.z - x * s + z * c, 1.0f};
}

int Cutscene_Play(int, int, CutsceneLoadedCallback loaded, int)
{
    if (!s_archiveLoaded) return 0;
    s_state = kPlaying;
    // The callback runs inside this call, with the state already playing, so whatever it reads
    // must be set before Play is called.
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
void Cutscene_SetPaused(int) {}

void Cutscene_Service()
{
    // Play does not look at the enabled switch, so a cutscene started while disabled ends here.
    if (s_state == kPlaying && !s_enabled) s_state = kIdle;
}

int Cutscene_GetRemainingMs() { return 0; }
void Cutscene_SetEnabled(int enabled) { s_enabled = enabled ? 1 : 0; }
int Cutscene_IsEnabled() { return s_enabled; }

CameraRecord *Cutscene_GetCamera() { return nullptr; }
CameraView *Cutscene_GetView() { return nullptr; }
void Cutscene_ApplyCamera() {}
