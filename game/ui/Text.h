// Stands in for the front-end text items until they are built: it keeps
// whether they are initialised.
#pragma once

void Text_Init();
void Text_DeInit();
// 1 from Text_Init to Text_DeInit.
int Text_IsInitialised();
