#include "game/data/CustomSquad.h"
#include "game/characters/ManBlend.h"

#include "game/data/GameData.h"
#include "game/data/SaveGame.h"

namespace {
int32_t s_career[CUSTOMSQUAD_CAREER_KEYS];
int32_t s_points;
int s_createdActive;
int s_createdBackup;
} // namespace

int CustomSquad_InitCreatedPlayer(SaveBuffer *save)
{
    s_createdActive = 0;
    s_createdBackup = 0;
    return SaveGame_AllocBuffer(save, CUSTOMSQUAD_CREATED_PLAYER_BYTES);
}

uint8_t *CustomSquad_GetCreatedPlayer()
{
    SaveBuffer *save = GameData::GetCreatedPlayerSave();
    return save->valid ? save->payload : nullptr;
}

int CustomSquad_IsCreatedPlayerActive() { return s_createdActive; }
int CustomSquad_HasCreatedBackup() { return s_createdBackup; }

int CustomSquad_IsCreatedPlayer(int32_t playerId) { return playerId == CUSTOMSQUAD_CREATED_PLAYER ? 1 : 0; }

void CustomSquad_AddCareerStat(int key, int32_t n)
{
    if (key >= 0 && key < CUSTOMSQUAD_CAREER_KEYS) s_career[key] += n;
}

void CustomSquad_AddCareerPoints(int32_t n) { s_points += n; }
int32_t CustomSquad_GetCareerStat(int key) { return (key >= 0 && key < CUSTOMSQUAD_CAREER_KEYS) ? s_career[key] : 0; }
int32_t CustomSquad_GetCareerPoints() { return s_points; }

void CustomSquad_ResetCareer()
{
    for (int32_t &c : s_career) c = 0;
    s_points = 0;
}

void CustomSquad_OpenHeadArchive() {}
void CustomSquad_CreateDefaultTeams() {}
void CustomSquad_BackupAll() {}
void CustomSquad_CloseHeadArchive() {}

const uint8_t *CustomSquad_GetPlayerRecord(int32_t) { return nullptr; }
const uint8_t *CustomSquad_GetTeam(int32_t) { return nullptr; }

void CustomSquad_SlidersToMorphs(const uint8_t *values, FaceSetting *out)
{
    if (!values || !out) return;
    static const int kChoices[FACE_CHOICES] = {0, 4, 6, 10, 15, 18};
    static const int kSliders[15] = {1, 2, 3, 5, 7, 8, 9, 11, 12, 13, 14, 16, 17, 19, 20};
    for (int i = 0; i < FACE_CHOICES; ++i) out->choices[i] = values[kChoices[i]];
    for (int i = 0; i < 15; ++i) {
        // A value past the slider's end would push a weight past 1.
        const int v = values[kSliders[i]] > 100 ? 100 : values[kSliders[i]];
        out->sliders[2 * i] = (float)(50 - (v < 50 ? v : 50)) * 0.02f;
        out->sliders[2 * i + 1] = (float)((v > 50 ? v : 50) - 50) * 0.02f;
    }
}

int CustomSquad_LoadPreset(int32_t, void *, uint8_t *) { return 0; }
int CustomSquad_PickRandomPreset(int32_t, void *, uint8_t *) { return 0; }
