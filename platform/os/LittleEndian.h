// Little-endian numbers at any byte address: the files the game reads and
// writes and the samples the mixer plays store their words this way. Records
// on disk are read field by field through these, never cast from the buffer.
// Header only, so the engine, the game and the data tools share it too.
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>

inline uint16_t LittleEndian_U16(const uint8_t *p) { return (uint16_t)(p[0] | p[1] << 8); }
inline int16_t LittleEndian_S16(const uint8_t *p) { return (int16_t)LittleEndian_U16(p); }

inline uint32_t LittleEndian_U32(const uint8_t *p)
{
    return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

inline int32_t LittleEndian_S32(const uint8_t *p) { return (int32_t)LittleEndian_U32(p); }

// An IEEE single stored as a little-endian word.
inline float LittleEndian_F32(const uint8_t *p) { return std::bit_cast<float>(LittleEndian_U32(p)); }

inline uint64_t LittleEndian_U64(const uint8_t *p)
{
    return (uint64_t)LittleEndian_U32(p) | (uint64_t)LittleEndian_U32(p + 4) << 32;
}

// The word at byte `at` of a buffer of `size` bytes; 0 when the word does not
// lie wholly inside the buffer (for readers that treat a short file as zeros).
inline uint32_t LittleEndian_U32In(const uint8_t *data, size_t size, size_t at)
{
    if (!data || at > size || size - at < 4) return 0;
    return LittleEndian_U32(data + at);
}

inline void LittleEndian_Put16(uint8_t *p, uint16_t v)
{
    p[0] = (uint8_t)v;
    p[1] = (uint8_t)(v >> 8);
}

inline void LittleEndian_Put32(uint8_t *p, uint32_t v)
{
    p[0] = (uint8_t)v;
    p[1] = (uint8_t)(v >> 8);
    p[2] = (uint8_t)(v >> 16);
    p[3] = (uint8_t)(v >> 24);
}

inline void LittleEndian_PutF32(uint8_t *p, float v) { LittleEndian_Put32(p, std::bit_cast<uint32_t>(v)); }
