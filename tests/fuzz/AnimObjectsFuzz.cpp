// The animated objects' archive against arbitrary bytes: the whole-archive
// check, then the loader itself on the recording device (textures, models,
// tables) and the unload. Every table kept lies inside its entry, and the
// unload gives back every texture and model the load made.
#include "Core/file/BigFile.h"
#include "Core/graphics/DDS_Parser.h"
#include "Core/graphics/Palette.h"
#include "Core/scene/NodeModel.h"
#include "game/characters/AnimObjects.h"
#include "tests/fuzz/support/SceneFuzzSupport.h"
#include "tools/character/AnimObjWriter.h"
#include "tools/character/CharacterWriter.h"

#include <cstring>

namespace {

void Run(const uint8_t *data, size_t size)
{
    const uint32_t n = (uint32_t)size;
    std::vector<uint8_t> copy(data, data + size);
    int entry = 0;
    const int check = AnimObjects_CheckArchive(copy.empty() ? nullptr : copy.data(), n, &entry);
    if (check == ANIMOBJECTS_ARCHIVE_OK && entry != -1) abort();
    const uint32_t textures = Texture_GetPoolStats()->usedCount, models = NodeModel_GetStats()->used;
    AnimObjects_LoadImage(copy.empty() ? nullptr : copy.data(), n);
    for (const AnimObjSlotTable &t : AnimObjWriter_SlotTables()) {
        const AnimObjectTable *table = AnimObjects_GetTable(t.slot);
        if (!table) continue;
        // The kept entries and the terminator's type word lie inside the entry.
        const uint64_t need = 4 + 16 * (uint64_t)table->count + 4;
        if (table->count < 0 || need > BigFile_MemGetSize(copy.data(), n, t.entry)) abort();
    }
    AnimObjects_DeInit();
    if (Texture_GetPoolStats()->usedCount != textures || NodeModel_GetStats()->used != models) abort();
    GpuNull_ClearLog(Graphics_GetDevice());
}

// Small entries so each one-byte change runs in a moment: one real model
// (the others a byte), one real texture, short tables.
std::vector<uint8_t> Seed()
{
    std::vector<BigWriterEntry> e(ANIMOBJWRITER_ENTRIES);
    for (int i = 0; i < ANIMOBJWRITER_ENTRIES; ++i) e[(size_t)i].name = "E" + std::to_string(i);
    e[18].name = "tr_refl";
    for (int i = 0; i < 12; ++i) e[(size_t)i].data = "m";
    const std::vector<uint8_t> model = AnimObjWriter_Model(4);
    e[4].data.assign(model.begin(), model.end());
    for (int i = 12; i < 24; ++i) e[(size_t)i].data = "t";
    const std::vector<uint8_t> picture = CharWriter_FlatPicture(2, 2, 0xFF808080u);
    e[18].data.assign(picture.begin(), picture.end());
    for (int i = 24; i < 51; ++i) {
        const std::vector<uint8_t> table =
            i == 24 ? AnimObjWriter_Table({{8, 15, 1, 2}, {1, 25, 0, 3}}) : AnimObjWriter_Table({});
        e[(size_t)i].data.assign(table.begin(), table.end());
    }
    return BigWriter_Build(e);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    SceneFuzz_Start();
    static bool seeded = false;
    if (!seeded) {
        seeded = true;
        if (NodeModel_Init(nullptr) != 0 || Palette_Init(nullptr) != 0) abort();
        DDS_Parser_Init(nullptr);
        SceneFuzz_Mutations(Seed(), Run);
    }
    Run(data, size);
    return 0;
}
