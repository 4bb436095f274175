// Stands in for the saved settings and progress record until the game data
// builds it: only the overlay switch (the option word at byte 8) and the
// dirty marker are kept; the camera option and the display aspect answer
// their defaults (0: camera style 0, 4:3).
#pragma once

// Dirty marker asking the front end for an automatic save; 0 clears it.
void GameSettings_SetDirty(int marker);
// 1 while a dirty marker is set.
int GameSettings_IsDirty();
// The overlay switch at byte 8 of the record, toggled by a controller
// action during a match; 0, and not stored, while the game data is not
// loaded.
int GameSettings_GetOptionAt8();
void GameSettings_SetOptionAt8(int value);

// The camera option (0 or 1) given to the match cameras at match build.
int GameSettings_GetCameraOption();
// 1 for 16:9, 0 for 4:3.
int GameSettings_IsWidescreen();
