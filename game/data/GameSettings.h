// The saved settings and progress record. Until the record exists every
// getter answers its default and every setter does nothing.
#pragma once

// Dirty marker asking the front end for an automatic save; 0 clears it.
void GameSettings_SetDirty(int marker);
// The overlay switch at byte 8 of the record, toggled by a controller
// action during a match; 0 without a record.
int GameSettings_GetOptionAt8();
void GameSettings_SetOptionAt8(int value);

// Per-match entries and steps called by the match handler (least form:
// each records its call).
int GameSettings_GetCameraOption();
int GameSettings_IsWidescreen();
