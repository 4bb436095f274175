#include "game/data/CustomSquad.h"
#include "game/characters/ManBlend.h"

#include "game/data/GameData.h"
#include "game/data/SaveGame.h"
#include <cstring>
#include <initializer_list>
#include "game/data/WorldDb.h"
#include "Core/file/LittleEndian.h"
#include "Core/system/CRand.h"

namespace {
int32_t s_career[CUSTOMSQUAD_CAREER_KEYS];
int32_t s_points;
int s_createdActive;
int s_createdBackup;
SaveBuffer s_saved;
} // namespace

int CustomSquad_AllocSaved()
{
    if (s_saved.valid) return SAVEGAME_OK;
    return SaveGame_AllocBuffer(&s_saved, CUSTOMSQUAD_SAVED_BYTES);
}

void CustomSquad_FreeSaved()
{
    if (s_saved.valid) SaveGame_FreeBuffer(&s_saved);
    s_saved = SaveBuffer{};
}

int CustomSquad_HasSaved() { return s_saved.valid ? 1 : 0; }
SaveBuffer *CustomSquad_GetSavedSquads() { return s_saved.valid ? &s_saved : nullptr; }
void CustomSquad_RestoreTeam(int) {}
void CustomSquad_RestoreAll() {}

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
uint8_t *CustomSquad_GetTeam(int32_t) { return nullptr; }
void CustomSquad_PrepareTeamViews(int32_t, int) {}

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

namespace {

// Code A: skin tone 0..4 and shade 0..2 (tone x 3 + shade), and the eye
// colours that go with it (columns: the twelve eye textures, dark blue to
// orange). Row 5 is the default for a code outside the table.
const int16_t kLookTone[CUSTOMSQUAD_LOOK_A] = {0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4};
const int16_t kLookShade[CUSTOMSQUAD_LOOK_A] = {0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2};
const uint8_t kLookEyes[CUSTOMSQUAD_LOOK_A][12] = {
    {0, 0, 0, 0, 0, 1, 1, 0, 0, 1, 1, 0}, {0, 0, 0, 0, 0, 1, 1, 0, 0, 1, 1, 0}, {0, 0, 0, 0, 0, 1, 1, 1, 0, 1, 1, 0},
    {0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 1, 0}, {0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 1, 0}, {0, 0, 0, 0, 0, 1, 1, 0, 0, 1, 1, 0},
    {0, 0, 0, 1, 0, 1, 1, 1, 1, 0, 1, 0}, {0, 1, 0, 1, 1, 1, 1, 1, 1, 0, 1, 0}, {1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 1},
    {0, 0, 0, 1, 0, 1, 1, 1, 1, 0, 1, 0}, {0, 1, 0, 1, 1, 1, 1, 1, 1, 0, 1, 0}, {1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 1},
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0}, {1, 1, 1, 1, 1, 0, 1, 1, 1, 0, 0, 1}, {1, 1, 1, 1, 1, 0, 0, 1, 1, 0, 0, 1}};
constexpr int kLookADefault = 5;
// Code C: the 47 hair styles in their groups (0..5, 6..10, 11..19, 20..32,
// 33..46).
const int kGroupFirst[5] = {0, 6, 11, 20, 33};
// Code D: the colour set of the hair and face layers. Sets are hue,
// saturation, value, contrast in hundredths (a negative value leaves the
// property alone).
const int16_t kColourSets[8][4] = {
    {0, 40, 0, 30},    // black
    {2, 55, 25, 41},   // dark brown
    {0, 62, 57, 41},   // brown (the reference brown unchanged)
    {2, 50, 80, 41},   // light brown
    {5, 45, 100, 35},  // blond
    {97, 100, 80, 50}, // ginger
    {-100, 0, 70, 41}, // grey
    {-100, 0, 100, 30}, // white
};
const uint8_t kLookColourSet[CUSTOMSQUAD_LOOK_D] = {0, 1, 2, 3, 4, 5, 6, 7, 0, 1, 2, 4};

void PutWord(uint8_t *out, int word, int v) { LittleEndian_Put16(out + 2 * word, (uint16_t)(int16_t)v); }

int Random(int n) { return n > 0 ? (int)((unsigned)CRand_Next() % (unsigned)n) : 0; }

} // namespace

void CustomSquad_BuildHeadParams(uint8_t *out, int32_t playerId)
{
    if (!out) return;
    memset(out, 0, CUSTOMSQUAD_HEAD_PARAMS);
    int a = WorldDb_GetPlayerLookA(playerId);
    if (a < 0 || a >= CUSTOMSQUAD_LOOK_A) a = kLookADefault;
    PutWord(out, 0, kLookTone[a]);
    PutWord(out, 2, kLookShade[a]);
    // A random allowed eye colour; the draws are bounded, then the first
    // allowed one.
    int eye = -1;
    for (int tries = 0; tries < 64 && eye < 0; ++tries) {
        const int e = Random(12);
        if (kLookEyes[a][e]) eye = e;
    }
    for (int e = 0; e < 12 && eye < 0; ++e)
        if (kLookEyes[a][e]) eye = e;
    PutWord(out, 3, eye < 0 ? 1 : eye);
    int c = WorldDb_GetPlayerLookC(playerId);
    if (c < 0 || c >= CUSTOMSQUAD_LOOK_C) c = 0;
    int group = 4;
    while (group > 0 && kGroupFirst[group] > c) --group;
    PutWord(out, 4, group);
    PutWord(out, 5, c - kGroupFirst[group]);
    int d = WorldDb_GetPlayerLookD(playerId);
    if (d < 0 || d >= CUSTOMSQUAD_LOOK_D) d = 0;
    const int16_t *set = kColourSets[kLookColourSet[d]];
    for (int first : {6, 15, 20, 26, 31, 36})
        for (int k = 0; k < 4; ++k) PutWord(out, first + k, set[k]);
    PutWord(out, 25, 0);
    const int b = WorldDb_GetPlayerLookB(playerId);
    PutWord(out, 19, b == 3 ? Random(6) : 6);
    PutWord(out, 30, b == 4 ? Random(4) : 4);
    PutWord(out, 14, Random(12));
    PutWord(out, 35, b == 5 ? Random(9) : 9);
    PutWord(out, 24, 3);
    if (b == 1 || b == 2) {
        PutWord(out, 35, 4);
        PutWord(out, 30, 3);
    }
}

int CustomSquad_IsCustomTeamId(int32_t teamId)
{
    return teamId <= CUSTOMSQUAD_FIRST_TEAM_ID && teamId >= CUSTOMSQUAD_LAST_TEAM_ID;
}
