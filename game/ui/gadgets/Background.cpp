#include "game/ui/gadgets/Background.h"

#include <cstdio>

namespace {
int s_initialised;
char s_archive[64];
char s_textureArchive[64];
} // namespace

void Background_Init() { s_initialised = 1; }
void Background_MarkUninitialised() { s_initialised = 0; }
int Background_IsInitialised() { return s_initialised; }

void Background_SetArchive(const char *archive) { std::snprintf(s_archive, sizeof s_archive, "%s", archive ? archive : ""); }

void Background_SetTextureArchive(const char *archive)
{
    std::snprintf(s_textureArchive, sizeof s_textureArchive, "%s", archive ? archive : "");
}

const char *Background_GetArchive() { return s_archive; }
const char *Background_GetTextureArchive() { return s_textureArchive; }
