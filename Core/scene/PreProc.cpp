/*
 * Checks a preprocessed blob and rebuilds the objects listed in it through callbacks registered
 * per type. PreProc_Relocate comes first: it validates the trailer and tables, then fills a
 * PreProcImage whose pointers stay offsets into the blob, with a bitmap marking which words are
 * pointers. PreProc_CreateObjects then runs the restore callbacks, and the read helpers give
 * bounded or raw access to the data. Restored objects belong to the image until PreProc_TakeObject
 * hands them out; PreProc_Release destroys the rest. The callbacks live in one file-wide state and
 * must be registered before objects are created.
 */
#include "Core/scene/PreProc.h"

#include "Core/system/Destruct.h"
#include "Core/system/Heap.h"
#include "Core/system/System.h"
#include "platform/os/LittleEndian.h"

#include <cstring>

namespace {

struct PreProcState {
    PreProcParams params;
    PreProcRestoreFn restore[PREPROC_TYPE_COUNT];
    PreProcDestroyFn destroy[PREPROC_TYPE_COUNT];
    PreProcBatchBeginFn batchBegin;
    PreProcBatchEndFn batchEnd;
    // Guards only the destruct registration; the image functions work without looking at it.
    int initialised;
};

PreProcState s;

} // namespace

int32_t PreProc_GetDefaults(PreProcParams *params)
{
    int32_t tag = System_GetModuleTag("PreProc.cpp");
    if (params) params->tag = tag;
    return tag;
}

void PreProc_Init(PreProcParams *params)
{
    // Owners may have registered their callbacks already: keep them.
    if (params) s.params = *params;
    else PreProc_GetDefaults(&s.params);
    // Pushed once per initialised period, so a repeated init replaces the parameters without
    // queuing a second PreProc_DeInit.
    if (!s.initialised) Destruct_Push(Destruct_GetMainStack(), PreProc_DeInit);
    s.initialised = 1;
}

// Callbacks and parameters survive, so a later init finds the owners still registered.
void PreProc_DeInit() { s.initialised = 0; }
int PreProc_IsInitialised() { return s.initialised; }

// An out-of-range type is ignored. Passing null removes the callback, after which a blob listing
// that type fails with PREPROC_NO_CALLBACK.
void PreProc_SetRestoreCallback(int type, PreProcRestoreFn fn)
{
    if (type >= 0 && type < PREPROC_TYPE_COUNT) s.restore[type] = fn;
}

void PreProc_SetDestroyCallback(int type, PreProcDestroyFn fn)
{
    if (type >= 0 && type < PREPROC_TYPE_COUNT) s.destroy[type] = fn;
}

void PreProc_SetBatchBegin(PreProcBatchBeginFn fn) { s.batchBegin = fn; }
void PreProc_SetBatchEnd(PreProcBatchEndFn fn) { s.batchEnd = fn; }

// No pointer is patched. The blob is written to only after every check has passed, so a rejected
// one is left unchanged. On success the image refers to the caller's blob, which must outlive it,
// and owns only the bitmap.
int PreProc_Relocate(uint8_t *blob, uint32_t blockSize, PreProcImage *out)
{
    if (!out) return PREPROC_BAD_IMAGE;
    memset(out, 0, sizeof *out);
    if (!blob || blockSize < 16) return PREPROC_BAD_IMAGE;
    uint32_t t = LittleEndian_U32(blob + 8);
    if (t < 16 || t % 4 || t > blockSize || blockSize - t < PREPROC_TRAILER_SIZE) return PREPROC_BAD_IMAGE;
    const uint8_t *trailer = blob + t;
    uint32_t dataSize = LittleEndian_U32(trailer + 16);
    uint32_t objectCount = LittleEndian_U32(trailer + 32), objectTable = LittleEndian_U32(trailer + 36);
    uint32_t fixupCount = LittleEndian_U32(trailer + 40), fixupTable = LittleEndian_U32(trailer + 44);
    if (dataSize != t) return PREPROC_BAD_IMAGE;
    // Dividing the room left avoids the overflow that multiplying the count by 8 could cause. With
    // t = 1000 and the table at 960, 40 bytes remain, so 5 records pass and 6 fail.
    if (objectCount && (objectTable % 4 || objectTable > t || (t - objectTable) / 8 < objectCount))
        return PREPROC_BAD_IMAGE;
    // The fixup table follows the trailer, outside the data it relocates.
    if (fixupCount && (fixupTable % 4 || fixupTable < t + PREPROC_TRAILER_SIZE || fixupTable > blockSize ||
                       (blockSize - fixupTable) / 4 < fixupCount))
        return PREPROC_BAD_IMAGE;
    uint32_t words = t / 4;
    // One bit per 32-bit word of data, rounded up: t = 132 gives 33 words and so 2 map entries.
    uint32_t *map = (uint32_t *)Heap_Alloc(((words + 31) / 32) * 4);
    if (!map) return PREPROC_OUT_OF_MEMORY;
    memset(map, 0, ((words + 31) / 32) * 4);
    uint8_t first[16];
    memcpy(first, trailer, 16);
    for (uint32_t i = 0; i < fixupCount; ++i) {
        uint32_t at = LittleEndian_U32(blob + fixupTable + 4 * i);
        // t is at least 16 here, so t - 4 cannot wrap.
        if (at % 4 || at > t - 4) {
            Heap_Free(map);
            return PREPROC_BAD_IMAGE;
        }
        // The first 16 bytes are the trailer's copy until the image is accepted.
        uint32_t target = at < 16 ? LittleEndian_U32(first + at) : LittleEndian_U32(blob + at);
        if (target >= t) {
            Heap_Free(map);
            return PREPROC_BAD_IMAGE;
        }
        // Byte offset 200 is word 50, which is bit 18 of map[1].
        map[at / 128] |= 1u << (at / 4 % 32);
    }
    // The object table's offsets are pointers too; each must be one.
    for (uint32_t i = 0; i < objectCount; ++i) {
        uint32_t at = objectTable + 8 * i;
        uint32_t target = at < 16 ? LittleEndian_U32(first + at) : LittleEndian_U32(blob + at);
        if (target >= t) {
            Heap_Free(map);
            return PREPROC_BAD_IMAGE;
        }
    }
    // This overwrites the trailer offset at byte 8, which is why it is read at the start.
    memcpy(blob, first, 16);
    out->data = blob;
    out->blockSize = blockSize;
    out->dataSize = t;
    out->objectCount = objectCount;
    out->objectTable = objectTable;
    out->fixupCount = fixupCount;
    out->fixupTable = fixupTable;
    out->words[0] = LittleEndian_U32(trailer + 20);
    out->words[1] = LittleEndian_U32(trailer + 24);
    out->words[2] = LittleEndian_U32(trailer + 28);
    out->words[3] = LittleEndian_U32(trailer + 48);
    out->words[4] = LittleEndian_U32(trailer + 52);
    out->fixupMap = map;
    return PREPROC_OK;
}

// After a failure past the array allocation, the arrays and any objects already restored stay in
// the image, so the caller still has to call PreProc_Release.
int PreProc_CreateObjects(PreProcImage *image, int batch)
{
    if (!image || !image->data) return PREPROC_BAD_IMAGE;
    uint32_t n = image->objectCount;
    if (!n) return PREPROC_OK;
    image->objects = (void **)Heap_Alloc(n * (uint32_t)sizeof(void *));
    image->types = (uint32_t *)Heap_Alloc(n * 4);
    if (!image->objects || !image->types) {
        Heap_FreeIfNotNull(image->objects);
        Heap_FreeIfNotNull(image->types);
        image->objects = nullptr;
        image->types = nullptr;
        return PREPROC_OUT_OF_MEMORY;
    }
    memset(image->objects, 0, n * sizeof(void *));
    for (uint32_t i = 0; i < n; ++i) {
        image->types[i] = PreProc_ReadU32(image, image->objectTable + 8 * i + 4);
        // All types are checked before the first restore, so an unknown one fails before any
        // object has been built.
        if (image->types[i] >= PREPROC_TYPE_COUNT || !s.restore[image->types[i]]) return PREPROC_NO_CALLBACK;
    }
    uint32_t meshes = 0;
    for (uint32_t i = 0; i < n; ++i) meshes += image->types[i] == PREPROC_MESH;
    int begun = batch && meshes && s.batchBegin;
    if (begun) {
        uint32_t *offsets = (uint32_t *)Heap_Alloc(meshes * 4);
        if (!offsets) return PREPROC_OUT_OF_MEMORY;
        uint32_t k = 0;
        for (uint32_t i = 0; i < n; ++i)
            if (image->types[i] == PREPROC_MESH) offsets[k++] = PreProc_ReadU32(image, image->objectTable + 8 * i);
        s.batchBegin(image, offsets, meshes);
        // The offsets live only for the duration of the call; the batch callback must copy what it
        // wants to keep.
        Heap_Free(offsets);
    }
    int result = PREPROC_OK;
    for (uint32_t i = 0; i < n && result == PREPROC_OK; ++i) {
        void *object = s.restore[image->types[i]](image, PreProc_ReadU32(image, image->objectTable + 8 * i));
        if (!object) result = PREPROC_BAD_OBJECT;
        image->objects[i] = object;
    }
    // Runs even when a restore failed, so a begun batch is still closed.
    if (begun && s.batchEnd) s.batchEnd();
    return result;
}

// Leaves the blob itself to the caller. The final clearing lets a second call find nothing to
// free.
void PreProc_Release(PreProcImage *image)
{
    if (!image) return;
    // Objects nobody took over are nobody's: their owner destroys them.
    for (uint32_t i = 0; image->objects && image->types && i < image->objectCount; ++i) {
        const uint32_t type = image->types[i];
        if (image->objects[i] && type < PREPROC_TYPE_COUNT && s.destroy[type]) s.destroy[type](image->objects[i]);
        image->objects[i] = nullptr;
    }
    Heap_FreeIfNotNull(image->fixupMap);
    Heap_FreeIfNotNull(image->objects);
    Heap_FreeIfNotNull(image->types);
    memset(image, 0, sizeof *image);
}

// The image keeps ownership, so the result is valid only until it is released or taken and
// destroyed.
void *PreProc_FindObject(const PreProcImage *image, uint32_t offset, uint32_t type)
{
    for (uint32_t i = 0; image && image->objects && image->types && i < image->objectCount; ++i)
        if (image->types[i] == type && PreProc_ReadU32(image, image->objectTable + 8 * i) == offset)
            return image->objects[i];
    return nullptr;
}

// Clearing the slot stops PreProc_Release from destroying the object too. Emptied slots are
// skipped, so duplicate table entries are handed out one per call.
void *PreProc_TakeObject(PreProcImage *image, uint32_t offset, uint32_t type)
{
    for (uint32_t i = 0; image && image->objects && image->types && i < image->objectCount; ++i)
        if (image->types[i] == type && image->objects[i] && PreProc_ReadU32(image, image->objectTable + 8 * i) == offset) {
            void *object = image->objects[i];
            image->objects[i] = nullptr;
            return object;
        }
    return nullptr;
}

uint32_t PreProc_GetDataSize(const PreProcImage *image) { return image ? image->dataSize : 0; }
uint8_t *PreProc_GetDataStart(const PreProcImage *image) { return image ? image->data : nullptr; }
uint32_t PreProc_GetWord(const PreProcImage *image, int index) { return image && index >= 0 && index < 5 ? image->words[index] : 0; }

int PreProc_InData(const PreProcImage *image, uint32_t offset, uint32_t size)
{
    // Testing the offset first keeps the subtraction from wrapping, and offset + size is never
    // formed. With dataSize 100, offset 96 takes at most 4 bytes; offset 100 passes only with size
    // 0.
    return image && offset <= image->dataSize && size <= image->dataSize - offset;
}

int PreProc_ReadPointer(const PreProcImage *image, uint32_t at, uint32_t *target)
{
    if (!PreProc_InData(image, at, 4) || at % 4) return 0;
    uint32_t v = LittleEndian_U32(image->data + at);
    // A nonzero word must be marked in the bitmap, which also means its target was checked to lie
    // in the data. Zero is accepted unmarked as null.
    if (v && !(image->fixupMap[at / 128] >> (at / 4 % 32) & 1)) return 0;
    *target = v;
    return 1;
}

// Has no bounds check: the caller must already know that the 4 bytes lie in the data, for example
// from PreProc_InData.
uint32_t PreProc_ReadU32(const PreProcImage *image, uint32_t at) { return LittleEndian_U32(image->data + at); }

float PreProc_ReadF32(const PreProcImage *image, uint32_t at) { return LittleEndian_F32(image->data + at); }

const char *PreProc_ReadString(const PreProcImage *image, uint32_t offset)
{
    if (!image || offset >= image->dataSize) return nullptr;
    const char *p = (const char *)image->data + offset;
    // The terminator must come before the end of the data, or the result is null. The string is
    // not copied and lives as long as the blob.
    return memchr(p, 0, image->dataSize - offset) ? p : nullptr;
}
