// compscheck: reads the default competition table back through the game's
// edit tables loader and checks what the end-of-competition and editor
// screens rely on.
//
//   compscheck <data folder> <stamp file>
//
// The tables must load; every international and club competition carries
// a key of its own from 1 to 51 ("Turfwise Cup" 10, "Turfwise League" 11) and
// unlocks what the editors' lock lists expect of its key. The stamp file is
// written when all holds. Whether each competition's clubs exist is the
// world's question, asked by the world's tests with the world loaded.
#include "game/data/EditTables.h"
#include "tools/datagen/world/WorldGen.h"

#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

bool ReadFile(const std::string &path, std::vector<uint8_t> *out)
{
    FILE *f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    uint8_t buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out->insert(out->end(), buffer, buffer + n);
    std::fclose(f);
    return true;
}

int32_t Read32(const uint8_t *p)
{
    return (int32_t)((uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24);
}

int s_faults = 0;

void Fault(const char *what, int32_t key)
{
    std::fprintf(stderr, "compscheck: competition key %d: %s\n", (int)key, what);
    s_faults++;
}

void CheckEntry(const uint8_t *keyAt, const uint8_t *nameAt, const uint8_t *unlockAt, std::set<int32_t> *keys)
{
    const int32_t key = Read32(keyAt), kind = Read32(unlockAt), number = Read32(unlockAt + 4);
    char name[17] = {};
    std::memcpy(name, nameAt, 16);
    if (key < 1 || key > WORLDGEN_KEY_LAST) Fault("outside 1..51", key);
    if (!keys->insert(key).second) Fault("used twice", key);
    if (!std::strcmp(name, "Turfwise Cup") && key != WORLDGEN_KEY_TURFWISE_CUP) Fault("not the cup prize's", key);
    if (!std::strcmp(name, "Turfwise League") && key != WORLDGEN_KEY_TURFWISE_LEAGUE) Fault("not the league prize's", key);
    for (const WorldGenLockList &list : WorldGen_LockLists)
        for (int i = 0; i < list.count; i++) {
            if (list.keys[i] != key) continue;
            if (kind != list.kind || number < list.first || number > list.last) Fault("not the lock list's unlock", key);
            return;
        }
    if (kind != WORLDGEN_UNLOCK_PITCH && kind != WORLDGEN_UNLOCK_BALL) Fault("neither a pitch nor a ball", key);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: compscheck <data folder> <stamp file>\n");
        return 2;
    }
    std::printf("compscheck: the competition table through the game's loader\n");
    const std::string dir = std::string(argv[1]) + "/worlddat/";
    std::vector<uint8_t> psc, spu, comps;
    if (!ReadFile(dir + "PSCTBL.DAT", &psc) || !ReadFile(dir + "SPUTBL.DAT", &spu) || !ReadFile(dir + "COMPS.DAT", &comps)) {
        std::fprintf(stderr, "compscheck: cannot read the edit tables in %s\n", dir.c_str());
        return 1;
    }
    EditTables *tables = EditTables_Get();
    EditTables_Construct(tables);
    if (EditTables_SetImages(tables, psc.data(), psc.size(), spu.data(), spu.size(), comps.data(), comps.size()) != 1 ||
        !EditTables_GetCompsTable(tables)) {
        std::fprintf(stderr, "compscheck: the edit tables do not load\n");
        return 1;
    }
    const uint8_t *image = EditTables_GetCompsTable(tables);
    std::set<int32_t> keys;
    for (int h = 0; h < 6; h++) {
        const uint8_t *e = image + h * 196;
        CheckEntry(e + 16, e + 20, e + 40, &keys);
    }
    for (int c = 0; c < 9; c++) {
        const uint8_t *country = image + 1176 + c * 1844;
        const int32_t n = Read32(country + 16);
        for (int i = 0; i < n && i < 5; i++) {
            const uint8_t *e = country + 944 + i * 180;
            CheckEntry(e, e + 4, e + 24, &keys);
        }
    }
    if ((int)keys.size() != WORLDGEN_KEY_LAST) {
        std::fprintf(stderr, "compscheck: %d keys, not %d\n", (int)keys.size(), (int)WORLDGEN_KEY_LAST);
        s_faults++;
    }
    EditTables_Free(tables);
    if (s_faults) return 1;
    FILE *stamp = std::fopen(argv[2], "wb");
    if (!stamp || std::fputs("ok\n", stamp) < 0 || std::fclose(stamp) != 0) return 1;
    return 0;
}
