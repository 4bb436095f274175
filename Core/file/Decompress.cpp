/*
 * Expands LZSS blocks: the block function checks the header, allocates the output and a bit
 * reader, then runs the decode loop over the bits after the header. Reads past the input yield
 * zeros and set an overrun flag that stays set; the loop tests it after each read. On success the
 * output belongs to the caller, while the window and reader are freed before the call returns.
 */
#include "Core/file/Decompress.h"

#include "Core/system/Destruct.h"
#include "Core/system/Heap.h"
#include "Core/system/System.h"
#include "platform/os/LittleEndian.h"

#include <cstring>

namespace {

struct DecompressState {
    int32_t tag;
    uint8_t *window; // only while decoding
    int initialised;
};

DecompressState s_dec;

// An index width of 0 would leave P = 0, the end marker, as the sole position. A length width of 0
// is valid: each match then copies B + 1 bytes.
bool WidthsOk(uint32_t indexBits, uint32_t lengthBits)
{
    return indexBits >= 1 && indexBits <= DECOMPRESS_MAX_INDEX_BITS && lengthBits <= DECOMPRESS_MAX_LENGTH_BITS;
}

// The most bytes a stream of `bits` bits can expand to: every item is a
// 9-bit literal or a (1 + I + L)-bit match of at most 2^L + B bytes.
uint64_t MaxOutput(uint64_t bits, uint32_t indexBits, uint32_t lengthBits)
{
    // With I = 12 and L = 4, b is 17 / 9 = 1, so 170 bits give 18 bytes by literals and 10 * 17 =
    // 170 by matches.
    uint64_t b = (indexBits + lengthBits + 1) / 9;
    uint64_t byLiterals = bits / 9;
    uint64_t byMatches = bits / (1 + indexBits + lengthBits) * ((1ull << lengthBits) + b);
    return byLiterals > byMatches ? byLiterals : byMatches;
}

} // namespace

int32_t Decompress_GetDefaults(int32_t *outTag)
{
    int32_t tag = System_GetModuleTag("Decompress.cpp");
    if (outTag) *outTag = tag;
    return tag;
}

void Decompress_Init(int32_t *tag)
{
    s_dec.tag = tag ? *tag : Decompress_GetDefaults(nullptr);
    s_dec.window = nullptr;
    Destruct_Push(Destruct_GetMainStack(), Decompress_DeInit);
    s_dec.initialised = 1;
}

int Decompress_IsInitialised() { return s_dec.initialised; }

void Decompress_DeInit() { s_dec.initialised = 0; }

DecompressReader *Decompress_CreateReader(const uint8_t *data, uint32_t size)
{
    DecompressReader *r = static_cast<DecompressReader *>(Heap_Alloc(sizeof(DecompressReader)));
    if (!r) return nullptr;
    r->next = data;
    r->mask = 128;
    r->current = 0;
    // Null data makes an empty reader whatever the size, so its first read sets overrun.
    r->end = data ? data + size : data;
    r->overrun = 0;
    return r;
}

void Decompress_FreeReader(DecompressReader *reader)
{
    if (reader) Heap_Free(reader);
}

int Decompress_ReadBit(DecompressReader *reader)
{
    // Mask 128 is both the top bit and the signal to load, so a byte is fetched only when its
    // first bit is wanted.
    if (reader->mask == 128) {
        if (reader->next < reader->end) {
            reader->current = *reader->next++;
        } else {
            reader->current = 0;
            reader->overrun = 1;
        }
    }
    int bit = (reader->current & reader->mask) ? 1 : 0;
    reader->mask >>= 1;
    if (reader->mask == 0) reader->mask = 128;
    return bit;
}

uint32_t Decompress_ReadBits(uint32_t count, DecompressReader *reader)
{
    uint32_t v = 0;
    for (uint32_t i = 0; i < count && i < 32; i++) v = (v << 1) | (uint32_t)Decompress_ReadBit(reader);
    return v;
}

int32_t Decompress_Decode(DecompressReader *reader, uint8_t *destination, uint32_t capacity,
                          uint32_t indexBits, uint32_t lengthBits)
{
    if (!reader || !WidthsOk(indexBits, lengthBits)) return -1;
    // Keeps the count within int32_t, where -1 means failure.
    if (capacity > 0x7FFFFFFFu) capacity = 0x7FFFFFFFu;
    const uint32_t size = 1u << indexBits;
    const uint32_t wrap = size - 1;
    // Makes the shortest match cheaper than literals: with I = 12 and L = 4 it is 2 bytes in 17
    // bits, against 18.
    const uint32_t extra = (indexBits + lengthBits + 1) / 9;
    uint8_t *window = static_cast<uint8_t *>(Heap_Alloc(size));
    if (!window) return -1;
    memset(window, 0, size);
    s_dec.window = window;

    uint32_t pos = 1;
    uint32_t count = 0;
    int32_t result = -1;
    for (;;) {
        // Tested before the next flag is read, so a stream that fills the capacity needs no end
        // marker.
        if (count >= capacity) {
            result = (int32_t)count;
            break;
        }
        int flag = Decompress_ReadBit(reader);
        if (reader->overrun) break;
        if (flag) {
            uint8_t byte = (uint8_t)Decompress_ReadBits(8, reader);
            if (reader->overrun) break;
            destination[count++] = byte;
            window[pos] = byte;
            pos = (pos + 1) & wrap;
            continue;
        }
        uint32_t p = Decompress_ReadBits(indexBits, reader);
        // Must come before the test for 0: zeros read past the input would pass for an end marker.
        if (reader->overrun) break;
        if (p == 0) {
            result = (int32_t)count;
            break;
        }
        uint32_t n = Decompress_ReadBits(lengthBits, reader);
        if (reader->overrun) break;
        // Byte by byte through the window, so a copy may run into the bytes
        // it is writing (a run).
        for (uint32_t i = 0; i <= n + extra && count < capacity; i++) {
            uint8_t byte = window[(p + i) & wrap];
            destination[count++] = byte;
            window[pos] = byte;
            pos = (pos + 1) & wrap;
        }
    }
    Heap_Free(window);
    s_dec.window = nullptr;
    return result;
}

uint8_t *Decompress_Block(const uint8_t *block, uint32_t blockSize, uint32_t *outLength)
{
    if (outLength) *outLength = 0;
    if (!block || blockSize < DECOMPRESS_HEADER_SIZE || memcmp(block, "ZQPK", 4) != 0) return nullptr;
    uint32_t declared = LittleEndian_U32(block + 8);
    uint32_t indexBits = LittleEndian_U32(block + 12);
    uint32_t lengthBits = LittleEndian_U32(block + 16);
    if (!WidthsOk(indexBits, lengthBits)) return nullptr;
    uint64_t streamBits = (uint64_t)(blockSize - DECOMPRESS_HEADER_SIZE) * 8;
    if (declared > MaxOutput(streamBits, indexBits, lengthBits) || declared > 0x7FFFFFFFu) return nullptr;

    // A declared size of 0 still gets a byte, so an empty result differs from the null of a
    // failure.
    uint8_t *out = static_cast<uint8_t *>(Heap_AllocHigh(declared ? declared : 1));
    if (!out) return nullptr;
    DecompressReader *reader = Decompress_CreateReader(block + DECOMPRESS_HEADER_SIZE, blockSize - DECOMPRESS_HEADER_SIZE);
    if (!reader) {
        Heap_Free(out);
        return nullptr;
    }
    int32_t produced = Decompress_Decode(reader, out, declared, indexBits, lengthBits);
    Decompress_FreeReader(reader);
    if (produced < 0) {
        Heap_Free(out);
        return nullptr;
    }
    // An early end marker can make this less than the declared size.
    if (outLength) *outLength = (uint32_t)produced;
    return out;
}
