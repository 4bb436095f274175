// The arrow marker drawn under and in front of a human-controlled man, and
// the auto-home aid: the ball point a defending human's man should head for.
// The arrow's two sprites belong to the front end; the shell installs the
// lookup. Without it no arrow is drawn.
#pragma once
#include "Core/graphics/Blitter3D.h"

#include <cstdint>

struct Vector4;

struct ActionMarkerHooks {
    // The named sprite, null when absent.
    const void *(*findSprite)(const char *name);
    // Puts the sprite's texture on stage 0.
    void (*setSprite)(const void *sprite);
};

// Installs the calls (null clears them).
void ActionMarker_SetHooks(const ActionMarkerHooks *hooks);

// The arrow's three shapes: the base square, the shaft and the head, all
// 0.01 m above the ground in the colour with alpha 255. Texture coordinates
// are in 0..1 of the sprites.
struct ActionMarkerArrow {
    Blitter3DQuad base;
    Blitter3DQuad shaft;
    Blitter3DTexturedTriangle head;
};
void ActionMarker_BuildArrow(const Vector4 *position, float angle, float length, uint32_t colour,
                             ActionMarkerArrow *out);

// Nothing during a cutscene, for a port whose arrow setting is 2, or when
// either sprite is missing.
void ActionMarker_DrawArrow(const Vector4 *position, float angle, float length, int port, uint32_t colour);
// The team's auto-home aid: a ground circle at the ball point the
// opposition-home frames ahead and a line to it from the selected man, while
// a human drives the team and the opponents hold the ball.
void ActionMarker_DrawAutoHome(int team);

// The match-module init and the match render's hook: the marker keeps
// nothing between frames, so both do nothing.
void ActionMarker_Init();
void ActionMarker_RenderHook();
