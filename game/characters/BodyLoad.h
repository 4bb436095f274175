// Stands in for the footballers' body-model loader until it is built: no
// archive is opened and no body is loaded; it only keeps whether the menus'
// start-up initialised it.
#pragma once

void BodyLoad_Init(int flag);
void BodyLoad_DeInit();
int BodyLoad_IsInitialised();

// Body types, skins and body instances: none is loaded or made.
void BodyLoad_LoadBodyType(int bodyType);
void BodyLoad_LoadSkinTextures(int skin, int training);
void *BodyLoad_CreateBody(int bodyType, int level);
// The bone of that name in a body, null (index -1) when none.
void *BodyLoad_FindBone(void *body, const char *name, int *outIndex);
