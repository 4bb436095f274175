// Panel templates: one per member of "frontend\panels.big", with its size,
// tooltip line, popup result map and the handlers its panels copy.
#pragma once
#include <cstdint>

struct PanelTemplate;

int PanelTemplate_LoadAll();
// Frees any previous table and makes `count` closed templates (result map
// all -1, no tooltip line, not sized).
int PanelTemplate_AllocAll(int count);
void PanelTemplate_FreeAll();
int PanelTemplate_GetCount();
PanelTemplate *PanelTemplate_GetByIndex(int index);
// The template whose name equals it exactly, or null.
PanelTemplate *PanelTemplate_Find(const char *name);
PanelTemplate *PanelTemplate_GetCurrent();
void PanelTemplate_SetCurrent(PanelTemplate *panelTemplate);
void PanelTemplate_SetName(PanelTemplate *panelTemplate, const char *name);
