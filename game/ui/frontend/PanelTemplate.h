#pragma once
#include <cstdint>

struct PanelItem;

// Panel templates from "frontend\panels.big": name and popup result map.
int PanelTemplate_LoadAll();
void PanelTemplate_FreeAll();
int PanelTemplate_GetCount();
const PanelItem *PanelTemplate_Find(const char *name);
