// The start screens: the language's splash picture.
#pragma once

void StartScrn_LoadSplashPicture(int flag);
void StartScrn_DrawSplashPicture(int present);
