// Writer of the animated objects' archive "actions\animobj.b64" (51
// entries by index): 0..11 object models as node-model blobs (boxes in
// centimetres; 7..11 the variant object, a cup in five colours), 12..23
// one-colour palettised DDS textures the models name (19..23 the cups'),
// 24..50 attachment tables. Stands alone: no engine, no game.
#pragma once
#include "tools/common/BigWriter.h"

#include <cstdint>
#include <string>
#include <vector>

struct AnimObjWindow {
    int32_t type;
    int32_t bone;
    float start, end; // bank time (ms)
};

constexpr int ANIMOBJWRITER_ENTRIES = 51;
constexpr int ANIMOBJWRITER_TABLES = 27;

// A table: the skipped word, the windows as 16-byte entries, the entry
// whose type is -1.
std::vector<uint8_t> AnimObjWriter_Table(const std::vector<AnimObjWindow> &windows, uint32_t skipped = 0);
// Texture of entry 12..23: its name (entry 18 is "tr_refl") and colour.
std::string AnimObjWriter_TextureName(int entry);
uint32_t AnimObjWriter_TextureColour(int entry);
// The model of entry 0..11 (a node-model blob whose meshes name the
// texture of entry + 12).
std::vector<uint8_t> AnimObjWriter_Model(int entry);
// The bank slots that have a table, and the table entry of each.
struct AnimObjSlotTable {
    int slot;
    int entry;
};
const std::vector<AnimObjSlotTable> &AnimObjWriter_SlotTables();
// The archive; tables[i] fills entry 24 + i (a missing one holds only the
// terminator).
std::vector<BigWriterEntry> AnimObjWriter_Archive(const std::vector<std::vector<AnimObjWindow>> &tables);
