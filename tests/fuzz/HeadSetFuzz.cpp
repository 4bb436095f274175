// Head sets against arbitrary packed set images: the first byte picks what
// the rest of the input replaces in a whole fixture set of two heads and an
// extra head (0: the set's INI, 1: a head's shape entry, 2: its model part,
// 3: its vertex part, 4: its A picture, else the whole set image). The set
// goes into the head-set archive, which is read as a team (substituting and
// with the extra head), listed and read as a group; every head the readers
// keep is given back with the match heads, as is every arena byte. The first
// input also runs the whole fixture, which must fill every record.
#include "Core/graphics/Texture.h"
#include "Core/scene/Smodel.h"
#include "game/characters/HeadLoad.h"
#include "game/characters/HeadSet.h"
#include "game/common/BigFileWrapper.h"
#include "tests/fuzz/DataFileFuzzSupport.h"
#include "tests/game/characters/HeadSetFixture.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using namespace headset_fixture;

constexpr int32_t kClub = 5800;
const char kIni[] = "[ear]\n201=WH_EAR_3\n[eye]\n201=EYE_DRK\n202=EYE_GRY\nm_9=EYE_BL\n"
                    "[homeboots]\n201=silver\n[awayboots]\n202=NORMAL\n[headscale]\n201=1.5\n"
                    "[stats]\nnumhedfiles=3\n";

// The set image's entries with entry `which` replaced by `bytes`.
std::vector<uint8_t> Image(int which, const std::string *bytes)
{
    std::vector<uint8_t> whole = SetImage(kIni, {"201", "202", "m_9"});
    if (!bytes) return whole;
    if (which > 4) return std::vector<uint8_t>(bytes->begin(), bytes->end());
    std::vector<BigWriterEntry> e = {{"heads.ini", which == 0 ? *bytes : std::string(kIni)}};
    for (const char *h : {"201", "202", "m_9"}) e.push_back({h, ""});
    std::vector<BigWriterEntry> textures;
    const char *heads[3] = {"201", "202", "m_9"};
    for (int i = 0; i < 3; i++) {
        std::map<std::string, std::string> f = HeadFiles(heads[i], i);
        if (i == 0) {
            if (which == 1) f["hed"] = *bytes;
            if (which == 2) f["p3s"] = *bytes;
            if (which == 3) f["p3v"] = *bytes;
            if (which == 4) f["A"] = *bytes;
        }
        for (const char *ext : {"hed", "p3s", "p3v"}) e.push_back({std::string(heads[i]) + "." + ext, f[ext]});
        for (const char *l : {"A", "B", "D"}) textures.push_back({std::string(heads[i]) + l + ".dds", f[l]});
    }
    e.insert(e.end(), textures.begin(), textures.end());
    return BigWriter_Build(e);
}

void PutArchive(const std::vector<uint8_t> &set)
{
    const std::vector<uint8_t> archive = BigWriter_Build({{"5800heads", std::string(set.begin(), set.end())}});
    DataFileFuzz_Put("players/head/headli44/heads.b2k", archive.data(), archive.size());
}

// Reads the set every way; returns the heads the team read kept.
int Read()
{
    const DataFileFuzzBalance before = DataFileFuzz_Take();
    HeadSetRequest req = {};
    req.setId = kClub;
    for (int32_t &h : req.heads) h = -1;
    req.heads[0] = 201;
    req.heads[1] = 202;
    req.heads[2] = 777;
    req.substitute = 1;
    req.extraHead = 1;
    static TeamHeads team;
    memset(&team, 0, sizeof team);
    HeadSet_LoadFromArchive(&team, &req);
    int kept = 0;
    for (int i = 0; i < 3; i++) kept += team.heads[i].hairModel && team.heads[i].headShape;
    kept += team.extraHead;
    if (HeadSet_BuildList() == HEADSET_OK) {
        static ManAppearance group[32];
        HeadSet_LoadGroup(group, 0, 0, 32);
    }
    HeadLoad_FreeMatchHeads();
    if (BigFile_IsOpen()) abort();
    DataFileFuzz_CheckBalance(before);
    return kept;
}

void Start()
{
    static bool started = false;
    if (started) return;
    started = true;
    DataFileFuzz_Start();
    BigFileWrapper_Init(nullptr);
    Smodel_Init(nullptr);
    HeadLoad_Init();
    PutArchive(Image(0, nullptr));
    if (Read() != 4) abort(); // the whole fixture fills every record
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Start();
    if (size == 0 || size > (1u << 18)) return 0;
    const std::string rest(data + 1, data + size);
    PutArchive(Image(data[0], &rest));
    Read();
    return 0;
}
