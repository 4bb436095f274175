// Stands in for the screen backgrounds until they are built: it keeps
// whether they are initialised and the archives their pictures come from;
// no picture is loaded.
#pragma once

void Background_Init();
// Marks the backgrounds as not initialised (the front end's shutdown).
void Background_MarkUninitialised();
int Background_IsInitialised();
// The archive the background pictures are read from (and the texture
// archive of the screens' sprite instances).
void Background_SetArchive(const char *archive);
void Background_SetTextureArchive(const char *archive);
// Empty until set.
const char *Background_GetArchive();
const char *Background_GetTextureArchive();
