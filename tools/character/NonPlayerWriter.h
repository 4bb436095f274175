// Writer of the non-player character archive "environ\nonplay.big" (83
// entries by index): the model and vertex parts of three levels, their
// vertex maps, 8 x 3 point shapes, four textures per set and the two groups
// of nine dress textures. The fixture body is boxes on the footballer
// skeleton: torso "5a", thighs "5b", upper arms "5c", boots "5d" and
// forearms "arm_skin". Stands alone: no engine, no game.
#pragma once
#include "tools/character/CharacterWriter.h"

#include <cstdint>
#include <string>
#include <vector>

// The non-player body of level 0..2.
CharSkinnedMesh NonPlayerWriter_Mesh(int level);
// The shape of set 0..7 at a level: the mesh's points raised by the set's
// lift (in cm, also per level).
std::vector<CharPoint> NonPlayerWriter_Shape(int set, int level);
float NonPlayerWriter_Lift(int set, int level);
// Texture j (0..3) of a set: named "5a_set<s>" .. "5d_set<s>", one colour.
std::string NonPlayerWriter_SetTextureName(int set, int j);
uint32_t NonPlayerWriter_SetColour(int set, int j);
// Dress texture 0..8 of the usual group or the black-kit group. The first
// matches the footballer's "shirt" slot, the third his "boots", the ninth
// the shirt again (in capitals, so it replaces the first); the others
// match no footballer slot.
std::string NonPlayerWriter_DressName(int i, bool black);
uint32_t NonPlayerWriter_DressColour(int i, bool black);
// The archive's 83 entries in index order.
std::vector<BigWriterEntry> NonPlayerWriter_Archive();
