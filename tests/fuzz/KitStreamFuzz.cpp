// Club kit streaming against arbitrary blocks: the first byte picks the
// archive, the headline one (read for a custom team's set) or the generic
// one (read for the first club of the club-id list); the rest, cut at each
// 0xFF byte, gives the kit part entries of every block the stream reads
// (an archive the file layer cannot open ends the program by design, so
// the archive around the blocks stays whole). The stream runs to its end,
// or is cancelled part way when the first byte's high bit is set; its
// textures are released and every texture and arena byte it took must be
// given back. The first input also runs the whole fixture archives, which
// must load every streamed part.
#include "Core/graphics/Texture.h"
#include "game/characters/Kit.h"
#include "game/characters/KitStream.h"
#include "game/common/BigFileWrapper.h"
#include "tests/fuzz/DataFileFuzzSupport.h"
#include "tools/character/CharacterWriter.h"
#include "tools/common/BigWriter.h"

#include <cstdlib>
#include <string>

namespace {

constexpr int32_t kCustomClub = -2;
constexpr int32_t kListedClub = 1234;
const char *const kArchives[2] = {"kits/Headline.big", "kits/Generic.big"};

constexpr int kHeadlineEntries = 910 + 28 + 14, kGenericEntries = 14 + 56;

// An archive of `entries` pictures; with `parts`, the entries from 14 on
// take them in turn.
std::vector<uint8_t> Fixture(int entries, const std::vector<std::string> *parts = nullptr)
{
    const std::vector<uint8_t> p = CharWriter_FlatPicture(4, 4, 0xFF336699u);
    std::vector<BigWriterEntry> e;
    for (int i = 0; i < entries; i++) {
        std::string data(p.begin(), p.end());
        if (parts && !parts->empty() && i >= 14) data = (*parts)[(size_t)(i - 14) % parts->size()];
        e.push_back({"e" + std::to_string(i), data});
    }
    return BigWriter_Build(e);
}

void Put(int which, const uint8_t *data, size_t size) { DataFileFuzz_Put(kArchives[which], data, size); }

// Streams both sides' first strips from the archive `which`; `cancelAfter`
// polls (-1: none) before a cancel.
void Stream(int which, int cancelAfter)
{
    const DataFileFuzzBalance before = DataFileFuzz_Take();
    const int32_t club = which == 0 ? kCustomClub : kListedClub;
    KitStream_Start(club, club, 0, 1, 1);
    for (int frame = 0; frame < 64 && !KitStream_IsDone(); frame++) {
        if (frame == cancelAfter) KitStream_Cancel();
        if (KitStream_GetState() == KITSTREAM_CANCELLED) break;
        File_PollAsync();
        KitStream_Poll();
    }
    KitStream_Cancel();
    if (BigFile_IsOpen() || File_WaitAllAsync(1) != 0) abort();
    for (int side = 0; side < 2; side++)
        for (int strip = 0; strip < 2; strip++) KitStream_Release(side, strip);
    DataFileFuzz_CheckBalance(before);
}

void Start()
{
    static bool started = false;
    if (started) return;
    started = true;
    DataFileFuzz_Start();
    BigFileWrapper_Init(nullptr);
    const std::string list = "1234\n";
    const std::vector<uint8_t> common = BigWriter_Build({{"clubs", list}});
    DataFileFuzz_Put("kits/common.big", common.data(), common.size());
    Kit_Init();
    // The whole fixtures load every streamed part.
    const std::vector<uint8_t> headline = Fixture(kHeadlineEntries), generic = Fixture(kGenericEntries);
    Put(0, headline.data(), headline.size());
    Put(1, generic.data(), generic.size());
    for (int which = 0; which < 2; which++) {
        const int32_t club = which == 0 ? kCustomClub : kListedClub;
        KitStream_Start(club, club, 0, 0, 0);
        for (int frame = 0; frame < 64 && !KitStream_IsDone(); frame++) {
            File_PollAsync();
            KitStream_Poll();
        }
        if (!KitStream_IsDone() || !Texture_Find("HHSHIR_F") || !Texture_Find("AHGLOVE")) abort();
        KitStream_Release(0, 0);
        KitStream_Release(1, 0);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Start();
    if (size == 0 || size > (1u << 20)) return 0;
    const int which = data[0] & 1;
    const int cancelAfter = data[0] & 0x80 ? (data[0] >> 1) & 7 : -1;
    const int entries = which == 0 ? kHeadlineEntries : kGenericEntries;
    std::vector<std::string> parts(1);
    for (size_t i = 1; i < size; i++) {
        if (data[i] == 0xFF) parts.emplace_back();
        else parts.back() += (char)data[i];
    }
    const std::vector<uint8_t> image = Fixture(entries, &parts), keep = Fixture(entries);
    Put(which, image.data(), image.size());
    Stream(which, cancelAfter);
    Put(which, keep.data(), keep.size());
    return 0;
}
