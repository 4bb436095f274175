// kitgen <data folder>: writes the default kits for every club of the
// default world (the designs and colours of its club record's home and
// away kits) and reads each file back through the game's own readers
// before it counts as made.
#include "tools/common/BigWriter.h"
#include "tools/datagen/kits/KitPatterns.h"
#include "tools/datagen/world/WorldGen.h"

#include "Core/file/BigFile.h"
#include "game/characters/Kit.h"
#include "game/data/WorldDb.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Tests in an order that matters: a missing entry gives false before its bytes are touched, and
// the size must exceed the 128-byte header, so memcmp has its four bytes and something follows the
// header.
bool IsPicture(uint8_t *image, uint32_t size, int entry)
{
    const uint8_t *p = (const uint8_t *)BigFile_MemGetData(image, size, entry);
    return p && BigFile_MemGetSize(image, size, entry) > 128 && memcmp(p, "DDS ", 4) == 0;
}

bool Write(const std::string &folder, const char *path, const std::vector<uint8_t> &data)
{
    std::string error;
    if (BigWriter_WriteFile(folder + "/" + path, data, &error)) return true;
    fprintf(stderr, "kitgen: %s: %s\n", path, error.c_str());
    return false;
}

} // namespace

// Everything is built in memory and checked before the first write, so a failed check returns 1
// and leaves the files already in the data folder as they were. A wrong argument count returns 2.
int main(int argc, char **argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: kitgen <data folder>\n");
        return 2;
    }
    printf("kitgen: building the kit table and the kit archives\n");
    WorldGenOutput world;
    WorldGen_Build(WORLDGEN_SEED, &world);
    // The club records as the game reads them.
    WorldDb db{};
    // The reader is handed a copy, so world.attrib stays as built whatever happens to this buffer.
    std::vector<uint8_t> attrib = world.attrib;
    // The KIT_RECORDS limit also protects the read-back below, where back[i] is indexed once for
    // each club in an array of that size.
    if (WorldDb_ReadAttrib(&db, attrib.data(), (uint32_t)attrib.size()) != WORLDDB_OK || db.clubCount > KIT_RECORDS) {
        fprintf(stderr, "kitgen: the world's club records do not read\n");
        return 1;
    }
    std::vector<KitWriterRecord> records;
    // Club records lie 236 bytes apart, so club 2 starts at byte 472. KitGen_Record relies on the
    // same layout.
    for (int32_t i = 0; i < db.clubCount; ++i) records.push_back(KitGen_Record(db.clubs + 236 * (size_t)i));
    std::string clubs;
    for (int32_t id : world.edition) clubs += std::to_string(id) + "\n";

    const std::vector<uint8_t> table = KitWriter_Table(records);
    std::vector<uint8_t> kits = BigWriter_Build(KitGen_KitArchive());
    std::vector<uint8_t> common = BigWriter_Build(KitGen_CommonArchive(clubs));

    static KitRecord back[KIT_RECORDS];
    if (Kit_ReadTable(table.data(), (uint32_t)table.size(), back) != 0) {
        fprintf(stderr, "kitgen: KITS.DAT does not read back\n");
        return 1;
    }
    // Compares the first and the last field that KitGen_Record fills, so a shift of the fields
    // between them tends to show without comparing each one.
    for (size_t i = 0; i < records.size(); ++i)
        if (back[i].teamId != records[i].teamId || back[i].strips[1].socks[1] != records[i].strips[1].socks[1]) {
            fprintf(stderr, "kitgen: KITS.DAT record %zu does not read back\n", i);
            return 1;
        }
    // Every design a record names is in the archive; every colour in the table.
    for (const KitWriterRecord &r : records)
        for (const KitWriterStrip &k : r.strips) {
            const int32_t colours[7] = {k.shirt[0], k.shirt[1], k.shirt[2], k.shorts[0], k.shorts[1], k.socks[0], k.socks[1]};
            // The upper bounds differ on purpose: shirt designs count from 0, so the count itself
            // is out of range, while the archive numbers shorts designs from 1, so there the count
            // is the last valid design.
            bool ok = k.shirtDesign >= 0 && k.shirtDesign < KITGEN_SHIRT_DESIGNS && k.shortsDesign >= 0 &&
                      k.shortsDesign <= KITGEN_SHORTS_DESIGNS;
            for (int32_t c : colours) ok = ok && c >= 0 && c < WORLDDB_KIT_COLOURS;
            if (!ok) {
                fprintf(stderr, "kitgen: club %d names a design or colour the kits lack\n", r.teamId);
                return 1;
            }
        }
    const uint32_t kitsSize = (uint32_t)kits.size();
    for (int style = 0; style < 5; ++style)
        for (int part = 0; part < KIT_PARTS; ++part) {
            if (!Kit_StyleLoadsPart(style, part)) continue;
            // Glove and socks, parts 0 to 2, exist only as design 1, and shirt parts, 5 and up,
            // run from 0 to one below the count.
            const int first = part >= 5 ? 0 : part >= 3 ? 0 : 1,
                      last = part >= 5 ? KITGEN_SHIRT_DESIGNS - 1 : part >= 3 ? KITGEN_SHORTS_DESIGNS : 1;
            for (int n = first; n <= last; ++n)
                if (!IsPicture(kits.data(), kitsSize, Kit_PartEntry(part, n))) {
                    fprintf(stderr, "kitgen: kits.big has no picture for part %d of design %d\n", part, n);
                    return 1;
                }
        }
    // 19 is the club list, the default boot and glove, ten boots and six gloves. Adding an entry
    // to KitGen_CommonArchive means changing this count and the loop below.
    if (BigFile_MemGetCount(common.data(), (uint32_t)common.size()) != 19) {
        fprintf(stderr, "kitgen: common.big does not read back\n");
        return 1;
    }
    // Starts at 1 because entry 0 is the club list, which is text.
    for (int i = 1; i < 19; ++i)
        if (!IsPicture(common.data(), (uint32_t)common.size(), i)) {
            fprintf(stderr, "kitgen: common.big entry %d is not a picture\n", i);
            return 1;
        }
    // Stops at the first failure, and files written before it stay in place.
    if (!Write(argv[1], "worlddat/KITS.DAT", table) || !Write(argv[1], "kits/kits.big", kits) ||
        !Write(argv[1], "kits/common.big", common))
        return 1;
    printf("kitgen: %zu kit records, %u patterns written\n", records.size(),
           BigFile_MemGetCount(kits.data(), kitsSize));
    return 0;
}
