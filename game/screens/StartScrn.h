// Stands in for the start screens until they are built: there is no splash
// picture to load or draw.
#pragma once

// The language's splash picture, loaded and drawn during start-up.
void StartScrn_LoadSplashPicture(int flag);
void StartScrn_DrawSplashPicture(int present);
// 1 when a splash picture is loaded (never here).
int StartScrn_HasSplashPicture();
// Frees the splash pictures of the start-up sequence.
void StartScrn_FreeSplashPictures();
