// Textures: named records of one pool, each wrapping a device texture and
// carrying the sampler, stage and blend settings applied whenever it is set
// on a stage. Textures made from image data keep CPU copies of their levels
// that are uploaded at the next Texture_Set; palettised data keep their
// indices and a palette, and are converted again whenever the palette's
// version changes. Image readers register under the image's first four bytes.
#pragma once
#include "platform/gpu/GpuDevice.h"

#include <cstdint>

struct PaletteRecord;

struct TextureParams {
    int32_t tag;
    int32_t count; // pool size (default 256)
};

enum TextureFlags : uint32_t {
    TEXTURE_KEEP_COPIES = 0x01,
    TEXTURE_RENDER_TARGET = 0x02,
    TEXTURE_NO_PIXELS = 0x04,
    TEXTURE_TIM2_FILTERS = 0x08, // TIM2 reader: filters from the image's TEX1 register
    TEXTURE_ALLOW_DUPLICATE = 0x20,
    TEXTURE_DEPTH_STENCIL = 0x40,
    TEXTURE_NORMAL_MAP = 0x80,
    TEXTURE_NO_COPIES = 0x100,
    TEXTURE_DYNAMIC = 0x200,
    TEXTURE_AUTO_MIPMAP = 0x400,
};

enum { TEXTURE_MAX_LEVELS = 7, TEXTURE_NAME_LENGTH = 16, TEXTURE_MAX_READERS = 8 };

// Four-character codes of the packed YUV formats (half a word per pixel).
constexpr uint32_t TEXTURE_FMT_YUY2 = 0x32595559;
constexpr uint32_t TEXTURE_FMT_UYVY = 0x59565955;

struct TextureRecord {
    TextureRecord *next;
    uint32_t width, height;
    uint32_t format;       // device format
    uint32_t sourceFormat; // 41 when indices plus a palette feed a true-colour texture
    uint32_t usage;
    uint32_t pool;
    GpuTexture *deviceTexture;
    GpuSurface *surface; // kept by the viewport module for a multisampled screen target
    PaletteRecord *currentPalette;
    PaletteRecord *palette;
    int32_t lastStage;
    uint32_t levelCount;
    void *levelData[TEXTURE_MAX_LEVELS];
    void *indexData[TEXTURE_MAX_LEVELS];
    uint32_t flags;
    int32_t dirty;
    int32_t dirtyAux;
    uint32_t paletteVersion;
    char name[TEXTURE_NAME_LENGTH + 1];
    float lodBias;
    uint32_t mipFilter, minFilter, magFilter;
    uint32_t srcBlend, destBlend, blendOp;
    uint32_t colorArg1, colorArg2, colorOp;
    uint32_t alphaArg1, alphaArg2;
    uint32_t colorArg0, alphaOp;
    uint32_t addressU, addressV;
    uint32_t borderColor;
};

struct TexturePoolStats {
    uint32_t nodeCount;
    uint32_t usedCount;
    uint32_t highWater;
};

// An image reader: image and size are the whole file in memory; format 0
// lets the reader choose; extra is reader-specific. Null when the image is
// not of its kind, is damaged, or the texture cannot be made.
typedef TextureRecord *(*TextureReader)(const void *image, uint32_t size, const char *name, uint32_t format,
                                        uint32_t flags, int32_t extra);
// Called for each live texture until it returns 0.
typedef int (*TextureForEachCallback)(TextureRecord *texture, const char *name);

int32_t Texture_GetDefaults(TextureParams *params);
// Result 0, 1 when the pool cannot be allocated.
int Texture_Init(TextureParams *params);
void Texture_DeInit();
int Texture_IsInitialised();
// Null before init.
const TexturePoolStats *Texture_GetPoolStats();

// ---- creation
// Null on refusal: a name over 16 characters, a name in use (unless flag
// 0x20), a full pool or arena, a size or level count the device cannot take,
// or a device that refuses the texture. Levels above 7 are cut to 7.
TextureRecord *Texture_Create(const char *name, uint32_t width, uint32_t height, uint32_t format, uint32_t levels,
                              uint32_t flags);
// A texture from raw pixels at data + offset (a 1024-byte RGBA palette first
// for format 41, then every level in the data's own format). Null when the
// data hold fewer than `size` bytes need, or on any refusal of Texture_Create.
TextureRecord *Texture_CreateFromImage(const char *name, uint32_t width, uint32_t height, uint32_t format,
                                       uint32_t levels, uint32_t flags, const void *data, uint32_t size,
                                       uint32_t offset);
// A texture from an image file in memory through the reader registered for
// its first four bytes; unless flag 0x20 a live texture of that name is
// returned without reading the image. Null when no reader takes it.
TextureRecord *Texture_Load(const void *image, uint32_t size, const char *name, uint32_t format, uint32_t flags,
                            int32_t extra);
// Adds a reader for a little-endian magic word; more than 8 are ignored.
void Texture_RegisterReader(TextureReader reader, uint32_t magic);
// A dynamic texture holding a copy of a rectangle of a back buffer (null rect: all).
TextureRecord *Texture_CreateFromBackBuffer(const char *name, GpuSurface *backBuffer, uint32_t width,
                                            uint32_t height, const GpuRect *rect);
void Texture_Destroy(TextureRecord *texture);
// The front buffer as a 24-bit bitmap file in a new arena block; 0 on success.
int Texture_MakeScreenshotBmp(uint8_t **outBuffer, uint32_t *outSize);
// The two headers of a 24-bit bottom-up bitmap file (file and information
// header, TEXTURE_BMP_HEADER_BYTES in all) for `pixelBytes` of padded rows.
constexpr uint32_t TEXTURE_BMP_HEADER_BYTES = 54;
void Texture_PutBmpHeader(uint8_t *header, uint32_t width, uint32_t height, uint32_t pixelBytes);

// ---- applying
// Applies the texture's settings on the stage, converts and uploads what is
// out of date, and binds it (null clears the stage). Nothing on a disabled stage.
void Texture_Set(TextureRecord *texture, int stage);
void Texture_EnableStages(int enable);
int Texture_AllStagesEnabled();
void Texture_EnableStage(int enable, int stage);
int Texture_IsStageEnabled(int stage);
// Forgets what the module believes is bound on the stage.
void Texture_InvalidateStage(int stage);
void Texture_Upload(TextureRecord *texture);
void Texture_SetDirty(TextureRecord *texture);
// Converts the index copies through the palette into the device levels.
void Texture_RefreshFromPalette(TextureRecord *texture);
void Texture_RefreshAllFromPalettes();
// Index copies of one byte per pixel for every level; 0 on success.
int Texture_AllocIndexData(TextureRecord *texture, uint32_t sourceFormat);
void Texture_FreeLevelData(TextureRecord *texture);
void Texture_FreeIndexData(TextureRecord *texture);
// Null detaches. With a palette attached already its colours are replaced by
// the given palette's; otherwise the palette is attached with a reference.
void Texture_SetPalette(TextureRecord *texture, PaletteRecord *palette);
PaletteRecord *Texture_GetPalette(TextureRecord *texture);
uint32_t Texture_GetPaletteEntry(PaletteRecord *palette, int index);
void Texture_SetScreenTargetOnStage(int stage);
void Texture_SetGrabTexture(TextureRecord *texture);
TextureRecord *Texture_GetGrabTexture();

// ---- settings (setters ignore null and return the texture; getters fill
// only the outputs given)
TextureRecord *Texture_SetLodBias(TextureRecord *texture, float bias);
float Texture_GetLodBias(const TextureRecord *texture);
TextureRecord *Texture_SetFilter(TextureRecord *texture, uint32_t mag, uint32_t min, uint32_t mip);
void Texture_GetFilter(const TextureRecord *texture, uint32_t *mag, uint32_t *min, uint32_t *mip);
TextureRecord *Texture_SetBlend(TextureRecord *texture, uint32_t src, uint32_t dest, uint32_t op);
void Texture_GetBlend(const TextureRecord *texture, uint32_t *src, uint32_t *dest, uint32_t *op);
TextureRecord *Texture_SetColourOp(TextureRecord *texture, uint32_t arg1, uint32_t arg2, uint32_t op, uint32_t arg0);
void Texture_GetColourOp(const TextureRecord *texture, uint32_t *arg1, uint32_t *arg2, uint32_t *op, uint32_t *arg0);
TextureRecord *Texture_SetAlphaOp(TextureRecord *texture, uint32_t arg1, uint32_t arg2, uint32_t op);
void Texture_GetAlphaOp(const TextureRecord *texture, uint32_t *arg1, uint32_t *arg2, uint32_t *op);
TextureRecord *Texture_SetAddressMode(TextureRecord *texture, uint32_t u, uint32_t v);
void Texture_GetAddressMode(const TextureRecord *texture, uint32_t *u, uint32_t *v);
TextureRecord *Texture_SetBorderColour(TextureRecord *texture, uint32_t colour);
uint32_t Texture_GetBorderColour(const TextureRecord *texture);

// ---- queries
// First 16 characters, ignoring case.
TextureRecord *Texture_Find(const char *name);
// Copies the name (17 bytes); 0 when either is null, else 1.
int Texture_GetName(const TextureRecord *texture, char *outBuffer);
void Texture_SetName(TextureRecord *texture, const char *name);
uint32_t Texture_GetWidth(const TextureRecord *texture);
uint32_t Texture_GetHeight(const TextureRecord *texture);
uint32_t Texture_GetFormat(const TextureRecord *texture);
uint32_t Texture_GetSourceFormat(const TextureRecord *texture);
uint32_t Texture_GetLevelCount(const TextureRecord *texture);
uint32_t Texture_GetFlags(const TextureRecord *texture);
GpuTexture *Texture_GetDeviceTexture(TextureRecord *texture);
void *Texture_GetLevelData(TextureRecord *texture, int level);
void *Texture_GetIndexData(TextureRecord *texture, int level);
void Texture_ForEach(TextureForEachCallback callback);
// 1 when the device takes the format (render-target usage for flag 0x02,
// depth-stencil for 0x40, plain otherwise).
int Texture_IsFormatSupported(uint32_t format, uint32_t flags);
// 0 when the format is not in the table.
uint32_t Texture_GetSubstituteFormat(uint32_t format);
void Texture_SetSubstituteFormat(uint32_t format, uint32_t substitute);
uint32_t Texture_BytesPerPixel(uint32_t format);
// Byte size of a level of a width x height image in a format (DXT blocks,
// half a word per pixel for YUY2/UYVY); 0 when it does not fit 32 bits.
uint32_t Texture_LevelSize(uint32_t format, uint32_t width, uint32_t height, uint32_t level);
// A normal as an ARGB word.
uint32_t Texture_PackNormal(const float *vector, float alpha);
// Does nothing on this platform.
void Texture_Flush(int unused);
// Packs ARGB pixels into a 16- or 32-bit device format (21, 22, 23, 25, 26).
void Texture_StoreArgb(void *dst, const uint32_t *argb, uint32_t count, uint32_t format);
