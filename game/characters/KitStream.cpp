/*
 * Streams kit textures for the two sides of a match, one strip block at a time, through a state
 * machine held in the single static `s`. KitStream_Start opens an archive; its completion finds
 * the block and starts the read, and the read's completion makes the textures and marks the block
 * read. The stream then waits for KitStream_Poll, which picks the next side and strip, changes
 * archive when the kind differs, or finishes. Both completions return at once in any state but
 * loading, which is how a cancelled stream drops them.
 */
#include "game/characters/KitStream.h"

#include "Core/file/BigFile.h"
#include "Core/graphics/Texture.h"
#include "Core/scene/Skin.h"
#include "Core/scene/Smodel.h"
#include "Core/system/Heap.h"
#include "game/characters/Kit.h"
#include "game/common/BigFileWrapper.h"
#include "game/common/FileTable.h"
#include "game/common/VersionInfo.h"
#include "game/data/CustomSquad.h"
#include "game/data/WorldDb.h"

#include <cstdio>
#include <cstring>

namespace {

// The archives' file ids.
constexpr FileId kHeadline = 44, kHeadlineUk = 45, kGeneric = 46;

// The kit table line of each edition club (a custom team takes line 21's).
const int32_t kSetTable[KITSTREAM_SET_TABLE] = {5,  1,  4,  2,  6,  7,  0,  8,  3,  12, 10, 9,
                                                13, 14, 11, 15, 19, 20, 21, 18, 22, 16, 17};
// Parts in kit order; only the glove, right sock, shorts, collar and the
// shirt's front and back are streamed.
const char *const kPartNames[KITSTREAM_PARTS] = {"__GLOVE",  "__SOCK_L", "__SOCK_R", "__SHOR_L", "__SHOR_R",
                                                 "__COLLAR", "__SHIR_F", "__SHIR_B", "__SLEV_L", "__SLEV_R",
                                                 "__SLV_LB", "__SLV_LT", "__SLV_RB", "__SLV_RT"};
// Indices into kPartNames and equally into s.offsets and s.sizes. FindBlock checks these parts
// against the block size and KitStream_OnRead makes textures from the same list, so a part added
// here gets both.
const int kLoadedParts[] = {0, 2, 3, 4, 5, 6, 7};
const char *const kModelNames[KITSTREAM_MODEL_SLOTS] = {"__SHIR_F", "__SLEV_R", "__SHOR_R",
                                                        "__SHOR_L", "__SHIR_B", "__COLLAR"};
// Indexed by side, then by strip with strip 1 in the second column: the home side's strip 1 is
// "HA".
const char *const kPrefixes[2][2] = {{"HH", "HA"}, {"AH", "AA"}};

enum Archive { ARCHIVE_NONE = -1, ARCHIVE_HEADLINE = 0, ARCHIVE_GENERIC = 1 };

// `state` starts as done and `archive` as none, so before the first start KitStream_IsDone answers
// 1 and KitStream_Cancel does nothing.
struct {
    int32_t club[2];
    int32_t firstStrip[2];
    int bothStrips;
    int finished[2];
    int side, strip;
    int32_t blockEntry;
    uint32_t offsets[KITSTREAM_PARTS];
    uint32_t sizes[KITSTREAM_PARTS];
    int state = KITSTREAM_DONE;
    int switched;
    uint8_t *block;
    uint32_t blockSize;
    int archive = ARCHIVE_NONE; // the archive open or opening
    uint32_t count;
} s;

int OtherStrip(int strip) { return strip == 1 ? 0 : 1; }

// The set index line of a club with a finished set, or -1.
int32_t SetLine(int32_t club)
{
    if (CustomSquad_IsCustomTeamId(club)) return KITSTREAM_CUSTOM_SET_LINE;
    if (!WorldDb_IsEditionClub(club)) return -1;
    const int32_t index = WorldDb_GetEditionClubIndex(club);
    return index >= 0 && index < KITSTREAM_SET_TABLE ? index : -1;
}

int ArchiveOf(int side) { return s.finished[side] ? ARCHIVE_HEADLINE : ARCHIVE_GENERIC; }

void FreeBlock()
{
    // The null pointer left behind matters as much as the release: KitStream_OnRead compares its
    // buffer with s.block and KitStream_Reread refuses without one.
    Heap_FreeIfNotNull(s.block);
    s.block = nullptr;
    s.blockSize = 0;
}

void CloseArchive()
{
    if (s.archive == ARCHIVE_NONE) return;
    BigFileWrapper_Close();
    s.archive = ARCHIVE_NONE;
}

int Open(int archive) { return archive == ARCHIVE_HEADLINE ? KitStream_OpenHeadline() : KitStream_OpenGeneric(); }

// The block of the current side and strip in the open archive: its parts'
// offsets and sizes, checked against the archive. False when it is refused.
bool FindBlock()
{
    int32_t club = s.club[s.side];
    if (club == KITSTREAM_NO_CLUB) club = KITSTREAM_NO_CLUB_SEARCH;
    int32_t entry = 0;
    if (s.finished[s.side]) {
        if (KitStream_EntryIndex(SetLine(club), KITSTREAM_STYLE_FINISHED_A, s.strip, &entry) != 0) return false;
    } else {
        uint32_t size = 0;
        const char *list = Kit_GetClubList(&size);
        entry = (s.strip == 1 ? KITSTREAM_GENERIC_STRIP1_BLOCK : KITSTREAM_FIRST_BLOCK) +
                KITSTREAM_CLUB_ENTRIES * KitStream_GenericLine(list, size, club);
    }
    s.blockEntry = entry;
    uint32_t count = 0, archiveSize = 0, first = 0;
    if (BigFile_GetCount(&count) != 0 || BigFile_GetArchiveSize(&archiveSize) != 0) return false;
    if (entry < 0 || (uint64_t)entry + KITSTREAM_PARTS > count) return false;
    if (BigFile_GetFileOffset(entry, &first) != 0) return false;
    uint64_t end = 0;
    for (int i = 0; i < KITSTREAM_PARTS; i++) {
        uint32_t offset = 0, size = 0;
        if (BigFile_GetFileOffset(entry + i, &offset) != 0 || BigFile_GetSize(entry + i, &size) != 0) return false;
        // Offsets are kept relative to the first part, so a part stored before it would wrap round
        // in the unsigned subtraction.
        if (offset < first) return false;
        s.offsets[i] = offset - first;
        s.sizes[i] = size;
        if ((uint64_t)s.offsets[i] + size > end) end = (uint64_t)s.offsets[i] + size;
    }
    // The parts must lie inside the archive, and the block is sized from
    // the last part's end.
    if ((uint64_t)first + end > archiveSize || end == 0) return false;
    // Parts need not be stored in order, so the last part's end may fall short of another's. The
    // loop below therefore checks each part that will be used against the rounded block size.
    const uint64_t last = (uint64_t)s.offsets[KITSTREAM_PARTS - 1] + s.sizes[KITSTREAM_PARTS - 1];
    if (last == 0) return false;
    s.blockSize = KitStream_BlockSize((uint32_t)last);
    for (int p : kLoadedParts)
        if ((uint64_t)s.offsets[p] + s.sizes[p] > s.blockSize) return false;
    return true;
}

// Finds the block and starts its read; a refused block counts as read
// with nothing in it, so the stream goes on.
void ReadBlock()
{
    // Loading must be set before the read starts, because KitStream_OnRead drops a completion that
    // arrives in another state.
    s.state = KITSTREAM_LOADING;
    FreeBlock();
    if (!FindBlock()) {
        s.state = KITSTREAM_BLOCK_READ;
        return;
    }
    s.block = (uint8_t *)Heap_AllocHigh(s.blockSize);
    if (!s.block || KitStream_Reread() != 0) {
        FreeBlock();
        s.state = KITSTREAM_BLOCK_READ;
    }
}

// The next block, from the open archive when it is of the side's kind.
void LoadNext()
{
    s.state = KITSTREAM_LOADING;
    const int want = ArchiveOf(s.side);
    // With the right archive already open there is no open to wait for, so the block is read
    // directly instead of from KitStream_OnOpen.
    if (want == s.archive) {
        ReadBlock();
        return;
    }
    CloseArchive();
    Open(want);
}

void Finish()
{
    CloseArchive();
    s.state = KITSTREAM_DONE;
}

} // namespace

const char *KitStream_Prefix(int side, int strip)
{
    return kPrefixes[side == KITSTREAM_AWAY ? 1 : 0][strip == 1 ? 1 : 0];
}

int KitStream_EntryIndex(int32_t clubIndex, int32_t style, int32_t strip, int32_t *out)
{
    if (clubIndex < 0 || clubIndex >= KITSTREAM_SET_TABLE || !out) return -1;
    const bool odd = style == KITSTREAM_STYLE_FINISHED_A || style == KITSTREAM_STYLE_FINISHED_B;
    *out = (2 * strip + (odd ? 1 : 0)) * KITSTREAM_PARTS + KITSTREAM_CLUB_ENTRIES * kSetTable[clubIndex];
    return 0;
}

int32_t KitStream_GenericLine(const char *list, uint32_t size, int32_t clubId)
{
    if (!list) return 0;
    char id[16];
    snprintf(id, sizeof id, "%d", (int)clubId);
    const size_t idLength = strlen(id);
    int32_t line = 0;
    uint32_t at = 0;
    // Both sides of the comparison are padded with zeros to four characters: id 12 matches a line
    // holding just "12", not "123". A longer id is compared by its first four digits. A zero byte
    // ends the list early, and an answer of 0 can mean either the first line or no match.
    while (at < size) {
        uint32_t end = at;
        while (end < size && list[end] != '\n' && list[end] != 0) end++;
        // The first four characters of the line against the id's.
        char head[5] = {};
        for (uint32_t i = 0; i < 4 && at + i < end; i++) head[i] = list[at + i];
        char want[5] = {};
        memcpy(want, id, idLength < 4 ? idLength : 4);
        if (strncmp(head, want, 4) == 0) return line;
        if (end >= size || list[end] == 0) break;
        at = end + 1;
        line++;
    }
    return 0;
}

uint32_t KitStream_BlockSize(uint32_t end)
{
    // An end of 2048 gives 2048, 2049 gives 4096 and 0 gives 2048. The mask works only while
    // KITSTREAM_BLOCK_ALIGN is a power of two.
    const uint32_t last = end ? end - 1 : 0;
    return (last & ~(KITSTREAM_BLOCK_ALIGN - 1)) + KITSTREAM_BLOCK_ALIGN;
}

int KitStream_Start(int32_t homeClub, int32_t awayClub, int32_t homeStrip, int32_t awayStrip, int bothStrips)
{
    if (s.state == KITSTREAM_LOADING || s.state == KITSTREAM_BLOCK_READ) KitStream_Cancel();
    s.club[0] = homeClub;
    s.club[1] = awayClub;
    s.firstStrip[0] = homeStrip;
    s.firstStrip[1] = awayStrip;
    s.bothStrips = bothStrips;
    for (int side = 0; side < 2; side++) {
        const int32_t club = s.club[side] == KITSTREAM_NO_CLUB ? KITSTREAM_NO_CLUB_SEARCH : s.club[side];
        // A club the set table has no line for takes the generic kits.
        s.finished[side] = SetLine(club) >= 0;
    }
    s.side = KITSTREAM_HOME;
    s.strip = homeStrip;
    s.switched = 0;
    // Set before the open is asked for, since KitStream_OnOpen ignores a completion unless the
    // stream is loading.
    s.state = KITSTREAM_LOADING;
    return Open(ArchiveOf(KITSTREAM_HOME));
}

int KitStream_OpenHeadline()
{
    int32_t sku = 0;
    VersionInfo_GetSku(&sku);
    // Recorded before the open so that KitStream_Cancel knows there is an archive to wait for and
    // close.
    s.archive = ARCHIVE_HEADLINE;
    return BigFileWrapper_OpenAsync(FileTable_GetName(VersionInfo_IsUkSku(sku) ? kHeadlineUk : kHeadline), &s.count,
                                    KitStream_OnOpen);
}

int KitStream_OpenGeneric()
{
    s.archive = ARCHIVE_GENERIC;
    return BigFileWrapper_OpenAsync(FileTable_GetName(kGeneric), &s.count, KitStream_OnOpen);
}

void KitStream_OnOpen(void *, uint32_t, FileHandle, int32_t)
{
    if (s.state != KITSTREAM_LOADING) return; // cancelled meanwhile
    ReadBlock();
}

int KitStream_Reread()
{
    // There is a block only from ReadBlock's allocation until KitStream_OnRead frees it, so a call
    // at other times is refused.
    if (!s.block) return -1;
    uint32_t first = 0, archiveSize = 0;
    if (BigFile_GetFileOffset(s.blockEntry, &first) != 0 || BigFile_GetArchiveSize(&archiveSize) != 0) return -1;
    // The rounding may reach past the archive's last bytes: only what is
    // there is read.
    uint32_t length = s.blockSize;
    if ((uint64_t)first + length > archiveSize) length = archiveSize - first;
    memset(s.block, 0, s.blockSize);
    return BigFile_ReadAsync(s.blockEntry, s.block, 0, length, KitStream_OnRead);
}

void KitStream_OnRead(void *buffer, uint32_t, FileHandle, int32_t)
{
    // A completion for a cancelled stream, or for a buffer other than the current block, is
    // dropped here.
    if (s.state != KITSTREAM_LOADING || !s.block || buffer != s.block) return;
    char name[16];
    for (int p : kLoadedParts) {
        snprintf(name, sizeof name, "%s%s", KitStream_Prefix(s.side, s.strip), kPartNames[p] + 2);
        BigFileWrapper_CreateTexture(s.block + s.offsets[p], s.sizes[p], 0, nullptr, name, 0,
                                     KITSTREAM_TEXTURE_FLAGS);
    }
    FreeBlock();
    s.state = KITSTREAM_BLOCK_READ;
}

int KitStream_Poll()
{
    // The order is home first strip, away first strip, then with bothStrips the away side's other
    // strip and last the home side's. Staying on the away side for the third block keeps its
    // archive open. With home strip 0 and away strip 1 the blocks are home 0, away 1, away 0, home
    // 1. A home strip that differs from the first one marks the fourth block, so the stream ends
    // there.
    if (s.state == KITSTREAM_BLOCK_READ) {
        if (s.side == KITSTREAM_HOME) {
            if (s.strip != s.firstStrip[0]) {
                Finish();
            } else {
                s.side = KITSTREAM_AWAY;
                s.strip = s.firstStrip[1];
                LoadNext();
            }
        } else if (!s.bothStrips) {
            Finish();
        } else if (s.strip == s.firstStrip[1]) {
            s.switched = 1;
            s.strip = OtherStrip(s.strip);
            LoadNext();
        } else {
            s.side = KITSTREAM_HOME;
            s.strip = OtherStrip(s.firstStrip[0]);
            LoadNext();
        }
    }
    return s.state - 1;
}

int KitStream_IsDone() { return s.state == KITSTREAM_DONE; }
int KitStream_GetState() { return s.state; }
int KitStream_GetSideSwitched() { return s.switched; }
int KitStream_GetSide() { return s.side; }
int KitStream_GetStrip() { return s.strip; }
int32_t KitStream_GetBlockEntry() { return s.blockEntry; }

void KitStream_Cancel()
{
    if (s.state == KITSTREAM_DONE || s.state == KITSTREAM_CANCELLED) return;
    // The state changes before the wait so that completions run by it return early. The block is
    // freed after the wait, because a pending read has it as its target.
    s.state = KITSTREAM_CANCELLED;
    // Completions still queued run now and find the stream cancelled.
    if (s.archive != ARCHIVE_NONE) BigFileWrapper_WaitOpen(0);
    FreeBlock();
    CloseArchive();
}

void KitStream_ApplyToModel(SmodelRecord *model, int side, int strip)
{
    if (!model) return;
    char name[16];
    for (uint32_t k = 0; k < Smodel_GetSkinCount(model); ++k) {
        SkinRecord *mesh = Smodel_GetSkin(model, k);
        for (uint32_t t = 0; mesh && t < Skin_GetTextureCount(mesh) && t < KITSTREAM_MODEL_SLOTS; ++t) {
            snprintf(name, sizeof name, "%s%s", KitStream_Prefix(side, strip), kModelNames[t] + 2);
            Skin_SetTexture(mesh, t, Texture_Find(name));
        }
    }
}

void KitStream_Release(int side, int strip)
{
    char name[16];
    for (const char *part : kPartNames) {
        snprintf(name, sizeof name, "%s%s", KitStream_Prefix(side, strip), part + 2);
        if (TextureRecord *t = Texture_Find(name)) Texture_Destroy(t);
    }
}

int KitStream_LoadNamedTexture(const char *prefixSource, const void *image, uint32_t size, char *name,
                               TextureRecord **out, int flag)
{
    if (!prefixSource || !name || !out) return -1;
    // The prefix is written into the caller's buffer before the texture is made, so the name stays
    // changed even when -1 is returned. The buffer must already hold a terminated name of two
    // characters or more.
    name[0] = prefixSource[0];
    name[1] = prefixSource[1];
    *out = BigFileWrapper_CreateTexture(image, size, 0, nullptr, name, 0, flag ? 1u : 0u);
    return *out ? 0 : -1;
}
