// Pre-processed model data: a memory image of engine records written by the
// content tools, every internal pointer stored as a 32-bit offset from the
// image start and listed in a fixup table after a trailer. The image is
// checked whole before anything reads it: the trailer, the object table,
// every fixup and the offset each fixup holds must lie inside the data.
// Offsets stay offsets (the records are 32-bit layouts); the owners of typed
// objects read them through explicit readers into native records.
#pragma once
#include <cstdint>

constexpr uint32_t PREPROC_TRAILER_SIZE = 56;
constexpr int PREPROC_TYPE_COUNT = 5;

enum PreProcType {
    PREPROC_MATERIAL = 0,
    PREPROC_MATERIAL_TEXTURE = 1,
    PREPROC_SKIN = 2,
    PREPROC_MESH = 3,
    PREPROC_SKIN_TEXTURE = 4,
};

enum PreProcResult {
    PREPROC_OK = 0,
    PREPROC_BAD_IMAGE = 1,     // trailer, table or a fixup does not fit the image
    PREPROC_NO_CALLBACK = 2,   // an object of a type nobody restores
    PREPROC_BAD_OBJECT = 3,    // an owner refused an object's records
    PREPROC_OUT_OF_MEMORY = 4,
};

struct PreProcParams {
    int32_t tag;
};

// A checked image. `data` is the caller's block; after PreProc_Relocate its
// first 16 bytes are the real ones.
struct PreProcImage {
    uint8_t *data;
    uint32_t blockSize;
    uint32_t dataSize;     // T: the part to keep
    uint32_t objectCount;
    uint32_t objectTable;  // offset
    uint32_t fixupCount;
    uint32_t fixupTable;   // offset in the block (after the trailer)
    uint32_t words[5];     // trailer words at 20, 24, 28, 48, 52
    uint32_t *fixupMap;    // one bit per data word: 1 when it holds an offset
    void **objects;        // native objects, one per table entry, after PreProc_CreateObjects
    uint32_t *types;
};

// Reads an object at `offset` into a native record: the record, or null when
// its bytes are inconsistent.
typedef void *(*PreProcRestoreFn)(const PreProcImage *image, uint32_t offset);
// The meshes (type 3 objects) of the image about to be restored, as the
// offsets of their records in table order.
typedef void (*PreProcBatchBeginFn)(const PreProcImage *image, const uint32_t *meshOffsets, uint32_t meshCount);
typedef void (*PreProcBatchEndFn)();
// Destroys a restored object that nobody took out of its image's table.
typedef void (*PreProcDestroyFn)(void *object);

int32_t PreProc_GetDefaults(PreProcParams *params);
void PreProc_Init(PreProcParams *params);
void PreProc_DeInit();
int PreProc_IsInitialised();
void PreProc_SetRestoreCallback(int type, PreProcRestoreFn fn);
// The owner of a type that destroys what is left of it at release (null:
// objects of the type are left alone).
void PreProc_SetDestroyCallback(int type, PreProcDestroyFn fn);
void PreProc_SetBatchBegin(PreProcBatchBeginFn fn);
void PreProc_SetBatchEnd(PreProcBatchEndFn fn);

// Checks a block of blockSize bytes and restores its first 16 bytes. On
// success `out` describes it (release with PreProc_Release). A refused
// block is left as it was.
int PreProc_Relocate(uint8_t *blob, uint32_t blockSize, PreProcImage *out);
// Calls the restore callback of every typed object in table order (after a
// batch begin for the meshes when batch is nonzero). On failure the objects
// restored so far stay in image->objects for the caller to free.
int PreProc_CreateObjects(PreProcImage *image, int batch);
// Destroys the objects still in the table whose type has a destroy callback
// (those no owner took with PreProc_TakeObject), then frees the tables.
void PreProc_Release(PreProcImage *image);
// The restored object of the table entry {offset, type}, or null.
void *PreProc_FindObject(const PreProcImage *image, uint32_t offset, uint32_t type);
// As PreProc_FindObject, and the table lets go of it: the caller owns it.
void *PreProc_TakeObject(PreProcImage *image, uint32_t offset, uint32_t type);

uint32_t PreProc_GetDataSize(const PreProcImage *image);
uint8_t *PreProc_GetDataStart(const PreProcImage *image);
uint32_t PreProc_GetWord(const PreProcImage *image, int index); // 0..4: trailer words 20, 24, 28, 48, 52

// Readers for the owners of typed objects. Each checks against the data.
// 1 with the bytes at [offset, offset + size) inside the data.
int PreProc_InData(const PreProcImage *image, uint32_t offset, uint32_t size);
// The offset held by the pointer word at `at`: 1 with *target (0 for null);
// 0 when the word is not a listed fixup yet nonzero, or lies outside.
int PreProc_ReadPointer(const PreProcImage *image, uint32_t at, uint32_t *target);
uint32_t PreProc_ReadU32(const PreProcImage *image, uint32_t at); // caller checked the range
float PreProc_ReadF32(const PreProcImage *image, uint32_t at);
// A NUL-terminated string at offset inside the data, or null.
const char *PreProc_ReadString(const PreProcImage *image, uint32_t offset);
