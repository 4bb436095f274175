// The crowd stands' model (entry 1 of a stadium's resident condition pack)
// against arbitrary bytes: the crowd built on it with the build's default
// crowd pictures, its two sides set cheering, stepped and drawn, then torn
// down, which must give back every texture, mesh, material and arena byte
// the build took. A built crowd has its stands and pictures; a refused one
// holds nothing. Seeded from the default data's stadium 0 by day.
#include "game/characters/ArchiveImage.h"
#include "game/common/FileTable.h"
#include "game/data/MatchInfo.h"
#include "game/world/environment/Crowd.h"
#include "game/world/environment/Environment.h"
#include "tests/fuzz/DataFileFuzzSupport.h"

#include <string>

namespace {

const char *const kPictures[2] = {"environ/stadia/crowdtai.b2k", "environ/stadia/crowdtad.b2k"};

void Run(const uint8_t *data, size_t size)
{
    // An exact-size copy so the sanitizers see any read past the entry.
    std::vector<uint8_t> stands(data, data + size);
    const DataFileFuzzBalance before = DataFileFuzz_Take();
    Crowd_SetSources(stands.data(), (uint32_t)stands.size(), nullptr, 0);
    const CrowdParams params = {0, 0};
    if (Crowd_Init(&params) == CROWD_OK) {
        if (!Crowd_IsBuilt() || !Crowd_GetStands() || Crowd_GetTextureCount() <= 0 || !Crowd_GetSideMaterial(0))
            abort();
    } else if (Crowd_IsBuilt() || Crowd_GetStands() || Crowd_GetTextureCount() != 0 || Crowd_GetSideMaterial(0)) {
        abort();
    }
    for (int side = 0; side < CROWD_SIDES; ++side) Crowd_SetReaction(side, CROWD_REACTION_CHEERING);
    for (int view = 0; view < 2; ++view) {
        Crowd_Update();
        Crowd_SetStadiumView(view);
        Crowd_Render();
    }
    Crowd_DeInit();
    DataFileFuzz_CheckBalance(before);
}

// Entry 1 of the resident pack of the default stadium 0 by day.
std::vector<uint8_t> Seed()
{
    std::string archive = FileTable_GetName(Environment_GetArchiveFileId(0));
    for (char &c : archive)
        if (c == '\\') c = '/';
    std::vector<uint8_t> image = DataFileFuzz_Seed(archive.c_str());
    uint32_t packSize = 0;
    void *pack = ArchiveImage_Entry(image.data(), (uint32_t)image.size(), Environment_GetResidentEntry(0, 0), &packSize);
    EnvironmentPackEntry entries[ENVIRONMENT_PACK_ENTRIES];
    if (!pack || Environment_SplitPack(pack, packSize, entries) != 0 || !entries[1].data || !entries[1].size) abort();
    const uint8_t *stands = static_cast<const uint8_t *>(entries[1].data);
    return std::vector<uint8_t>(stands, stands + entries[1].size);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    DataFileFuzz_Start();
    static bool seeded = false;
    if (!seeded) {
        seeded = true;
        MatchInfo_Create();
        for (const char *path : kPictures) {
            const std::vector<uint8_t> seed = DataFileFuzz_Seed(path);
            DataFileFuzz_Put(path, seed.data(), seed.size());
        }
        const std::vector<uint8_t> seed = Seed();
        // The default stands must carry the crowd, or the mutations test nothing.
        Crowd_SetSources(seed.data(), (uint32_t)seed.size(), nullptr, 0);
        const CrowdParams params = {0, 0};
        if (Crowd_Init(&params) != CROWD_OK) abort();
        Crowd_DeInit();
        DataFileFuzz_Mutations(seed, 256, 263, Run);
    }
    if (size > (1u << 20)) return 0;
    Run(data, size);
    return 0;
}
