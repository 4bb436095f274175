#pragma once

// The version banner: "unknown version" until read; "Version %u.%u.%u.%u"
// from the program's file version, most significant part first (on this
// system executables carry no version resource: the build states it).
void VersionBanner_Read();
const char *VersionBanner_GetText();
void VersionBanner_SetVisible(int flag);
int VersionBanner_IsVisible();
// Draws the text at (20, 20) when visible.
void VersionBanner_Draw();
