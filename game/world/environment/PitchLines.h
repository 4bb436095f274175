// The pitch markings, drawn twice: a list of short line segments over the
// whole pitch coloured by the static lights, and a textured line model for
// the conditions drawn only near the camera.
#pragma once
#include <cstdint>

#include "Core/graphics/Blitter3D.h"

constexpr int PITCHLINES_MAX_SEGMENTS = 4096;
constexpr int PITCHLINES_TEXTURE_SLOTS = 8;

enum PitchLinesResult {
    PITCHLINES_OK = 0,
    PITCHLINES_NO_FILE = 1,   // the lines file is missing or not a BIGF image
    PITCHLINES_BAD_MODEL = 2, // the line model entry was refused
};

// Builds the segment list and loads the "pitchlines" vertex shader.
void PitchLines_Reset();
// Loads the line model and textures for the conditions.
int PitchLines_Load(int weather, int timeOfDay, int stadium);
// Draws the segments and the near parts of the line model. 0.
int PitchLines_Render();
// Releases the shader, the line model and the line textures.
void PitchLines_Free();

// The lines file of the conditions ("environ\pitch\Lines*.b64").
const char *PitchLines_GetFileName(int weather, int timeOfDay, int stadium);
// The line-model entry of the file: 4 for stadium 13, else 3.
int PitchLines_GetModelEntry(int stadium);
// The segment list.
int PitchLines_GetSegmentCount();
const Blitter3DLine *PitchLines_GetSegments();
// The line colour (ARGB, 0xFFC0C0C0 by default) the segments are lit from.
void PitchLines_SetColour(uint32_t colour);
// How many line textures are held (at most 8) and whether a model is loaded.
int PitchLines_GetTextureCount();
int PitchLines_HasModel();
struct MaterialRecord;
// The line model's material whose texture is named "spot", or null.
MaterialRecord *PitchLines_GetSpotMaterial();
// Whether the "pitchlines" vertex shader is loaded (from PitchLines_Reset to PitchLines_Free).
int PitchLines_HasShader();
