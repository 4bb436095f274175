// The HUD's 2D element layer over the HSD layout file. Built so far: the
// registration of the file's groups and 15 scenes (HsdUi_ParseLayout) and the
// search of a registered scene by key; scenes, layers and elements follow.
#pragma once
#include "game/ui/hsd/HsdFile.h"

// Registers the groups (at most 11) and, when the file has exactly 15, the
// scenes, stopping at the first scene whose references name a group of 11 or
// more. A file without the magic, or one that does not hold together (checked
// whole against `size` first), registers nothing and is reported. Returns
// the HsdFile result code.
int HsdUi_ParseLayout(const void *buffer, uint32_t size);
// The registered counts and payloads ({null, 0} when not registered).
int HsdUi_GetGroupCount();
int HsdUi_GetSceneCount();
HsdPayload HsdUi_GetGroupPayload(int group);
HsdPayload HsdUi_GetScenePayload(int scene);
// The buffer last given to HsdUi_ParseLayout.
const void *HsdUi_GetLayoutBuffer();
// Finds a definition of one list (elements, texts, menu items) by key in a
// registered scene: group references first, then the scene's own records.
int HsdUi_FindDefinition(int scene, int list, uint32_t key, HsdFound *found);
