// Stands in for the footballers' body-model loader until it is built: no
// archive is opened and no body is loaded; it only keeps whether the menus'
// start-up initialised it.
#pragma once

void BodyLoad_Init(int flag);
void BodyLoad_DeInit();
int BodyLoad_IsInitialised();
