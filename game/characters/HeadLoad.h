// Stands in for the head and skin loading of the footballers until it is
// built: no archive is opened and nothing is loaded.
#pragma once

// The menus' start-up: the loader starts empty and marks itself ready.
void HeadLoad_Init(int flag);
void HeadLoad_DeInit();
int HeadLoad_IsInitialised();

// The heads' per-frame step.
void HeadLoad_Update();
// Opens and closes the head archives around a match build.
void HeadLoad_OpenArchives();
void HeadLoad_CloseArchives();
// Loads the heads every team shares, then finishes the match's head loading.
void HeadLoad_LoadShared();
void HeadLoad_Finish();

struct Man;
// A Man's head models and hair: none is made, so a Man wears no head.
void *HeadLoad_CreateHead(void *headShape, int level, int flag);
void HeadLoad_ApplyHeadTextures(void *head, void *faceTexture, void *earTexture);
void HeadLoad_ReleaseHair(void *hair, int flag);
void *HeadLoad_GetEyeball();
// Attaches head and hair to the Man's bodies and places his eyes.
void Man_AttachHeadAndHair(Man *man);
