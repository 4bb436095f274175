// Colour reduction of composed textures: a stack of palettised layers of
// one size is composed into true colour and reduced back to a 256-colour
// palette with an octree over red, green, blue and alpha, written into the
// target texture's palette and index data. The tree is fed from every
// eighth pixel; every pixel is mapped. The node pool and the composition
// buffer are taken from the top of the heap around a batch of builds.
#pragma once

#include <cstdint>

struct TextureRecord;

constexpr int COLOURREDUCE_MAX_LAYERS = 10;
constexpr int COLOURREDUCE_MAX_PIXELS = 32768;
// Worst case for 4096 sampled colours: 1 + 16 + 256 + 6 x 4096.
constexpr int COLOURREDUCE_POOL_NODES = 24849;

enum ColourReduceResult {
    COLOURREDUCE_OK = 0,
    COLOURREDUCE_NOT_ACTIVE = 1,   // compose outside Begin/End
    COLOURREDUCE_NO_MEMORY = 2,    // the buffers could not be taken
    COLOURREDUCE_BAD_LAYERS = 3,   // no layer, or more than 10
    COLOURREDUCE_TOO_LARGE = 4,    // more than 32,768 pixels (or none)
    COLOURREDUCE_SIZE_MISMATCH = 5, // a layer unlike the target
    COLOURREDUCE_NO_DATA = 6,      // a texture without index data or palette
};

// Takes both buffers; 0, or COLOURREDUCE_NO_MEMORY with nothing held. A
// second call while they are held does nothing.
int ColourReduce_Begin();
// Frees the node pool, then the composition buffer.
void ColourReduce_End();
int ColourReduce_IsActive();
// Composes `count` layers (the first the base, its alpha kept, raised to at
// least 6) and writes the target's palette entries and index data, then
// refreshes its device texture. Refusals are reported and leave the target
// untouched.
int ColourReduce_Compose(TextureRecord *target, TextureRecord *const *layers, int count);
// The last refusal's text ("" when none yet).
const char *ColourReduce_GetLastReport();
