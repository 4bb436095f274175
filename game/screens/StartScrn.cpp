#include "game/screens/StartScrn.h"

void StartScrn_LoadSplashPicture(int) {}
void StartScrn_DrawSplashPicture(int) {}
int StartScrn_HasSplashPicture() { return 0; }
void StartScrn_FreeSplashPictures() {}
