#include "game/data/GameSettings.h"

#include "game/data/GameData.h"

namespace {
int s_dirty;
int s_optionAt8;
} // namespace

void GameSettings_SetDirty(int marker) { s_dirty = marker; }
int GameSettings_IsDirty() { return s_dirty != 0; }

int GameSettings_GetOptionAt8() { return GameData::IsLoaded() ? s_optionAt8 : 0; }

void GameSettings_SetOptionAt8(int value)
{
    if (GameData::IsLoaded()) s_optionAt8 = value;
}

int GameSettings_GetCameraOption() { return 0; }
int GameSettings_IsWidescreen() { return 0; }
