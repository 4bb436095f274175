// Stands in for the front-end sprites until they are built: the sprite
// script runs (it also sets the menu colour globals), no sprite is kept.
#pragma once

// Runs "frontend\sprites.lua" in the open script host; 0 when it ran.
int FeSprite_LoadAll();
void FeSprite_FreeAll();
