// Finished club kit textures streamed from the kit archives, asynchronously,
// for the home and away sides of a match: "kits/Headline.big" (or
// "kits/HeadliUK.big" for the UK editions) for the edition clubs and the
// custom teams, "kits/Generic.big" for every other club. Each texture is
// named by a two-letter prefix (side, then strip: "HH", "HA", "AH", "AA")
// and the kit part, so a model whose materials carry those names picks them
// up. Nothing in the game starts a stream.
#pragma once
#include <cstdint>

#include "Core/file/File.h"

struct SmodelRecord;
struct TextureRecord;

constexpr int KITSTREAM_PARTS = 14;
// Entries per club in an archive (two strips of 28) and per strip block.
constexpr int32_t KITSTREAM_CLUB_ENTRIES = 56;
constexpr int32_t KITSTREAM_STRIP_ENTRIES = 28;
constexpr int32_t KITSTREAM_FIRST_BLOCK = 14;
constexpr int32_t KITSTREAM_GENERIC_STRIP1_BLOCK = 42;
constexpr int KITSTREAM_SET_TABLE = 23;
// The set-table line of a custom team.
constexpr int32_t KITSTREAM_CUSTOM_SET_LINE = 21;
// The club searched for a side whose club id is -1.
constexpr int32_t KITSTREAM_NO_CLUB = -1;
constexpr int32_t KITSTREAM_NO_CLUB_SEARCH = 100;
constexpr uint32_t KITSTREAM_BLOCK_ALIGN = 2048;
// Texture flags of a streamed part.
constexpr uint32_t KITSTREAM_TEXTURE_FLAGS = 16;
constexpr int KITSTREAM_MODEL_SLOTS = 6;

enum KitStreamState : int32_t {
    KITSTREAM_LOADING = 0,   // an open or a read is pending
    KITSTREAM_BLOCK_READ = 1,
    KITSTREAM_DONE = 2,
    KITSTREAM_CANCELLED = 3,
};

enum KitStreamSide : int32_t { KITSTREAM_HOME = 0, KITSTREAM_AWAY = 1 };

// Kit styles whose entries start on the odd half of a strip.
constexpr int32_t KITSTREAM_STYLE_FINISHED_A = 3;
constexpr int32_t KITSTREAM_STYLE_FINISHED_B = 4;

// Remembers the clubs and strips, opens the first archive (headline for a
// home side with a finished set, else generic). Returns the open's result.
int KitStream_Start(int32_t homeClub, int32_t awayClub, int32_t homeStrip, int32_t awayStrip, int bothStrips);
// Advances after a block is read; returns state - 1 while not finished.
int KitStream_Poll();
int KitStream_IsDone();
int KitStream_GetState();
// 1 once the away side's second strip is being loaded.
int KitStream_GetSideSwitched();
// Unless done or cancelled: the pending request is drained and ignored, the
// archive closed, the block freed; state 3.
void KitStream_Cancel();
// Every texture slot i (at most six per mesh) takes the texture named by
// the prefix of (side, strip) and the i-th of the six model names; none when
// there is no such texture.
void KitStream_ApplyToModel(SmodelRecord *model, int side, int strip);
// Destroys the textures of that prefix that exist.
void KitStream_Release(int side, int strip);
int KitStream_OpenHeadline();
int KitStream_OpenGeneric();
// Completions of the archive open and of the block read.
void KitStream_OnOpen(void *buffer, uint32_t length, FileHandle handle, int32_t status);
void KitStream_OnRead(void *buffer, uint32_t length, FileHandle handle, int32_t status);
// Reads the current block again.
int KitStream_Reread();
// (2 x strip + 1 for styles 3 and 4, else 2 x strip) x 14 + 56 x the set
// table's line for the club index; 0, or -1 (out untouched) for a club index
// outside the table.
int KitStream_EntryIndex(int32_t clubIndex, int32_t style, int32_t strip, int32_t *out);
// The generic archive's line of a club in the club-id list (lines matched on
// their first four characters against the id in decimal); 0 when not found.
int32_t KitStream_GenericLine(const char *list, uint32_t size, int32_t clubId);
// The bytes read for a block whose last part ends `end` bytes after the
// first part's start: (end - 1) rounded down to 2048, plus 2048.
uint32_t KitStream_BlockSize(uint32_t end);
// The texture's name takes the source's two prefix characters; the texture
// is made from the image under that name (texture flag 1 with `flag`).
int KitStream_LoadNamedTexture(const char *prefixSource, const void *image, uint32_t size, char *name,
                               TextureRecord **out, int flag);
// The prefix of (side, strip): "HH", "HA", "AH" or "AA".
const char *KitStream_Prefix(int side, int strip);
// The current side and strip, and the archive entry of the current block.
int KitStream_GetSide();
int KitStream_GetStrip();
int32_t KitStream_GetBlockEntry();
