#include "game/screens/StartScrn.h"

void StartScrn_LoadSplashPicture(int) {}
void StartScrn_DrawSplashPicture(int) {}
void StartScrn_FreeSplashPictures() {}
