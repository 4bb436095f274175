// The reflected CRC-32 table step (polynomial 0xEDB88320), with no start
// value and no final complement: file signatures carry a running value from
// run to run, one-shot sums start at 0xFFFFFFFF and complement the result.
#pragma once
#include <cstddef>
#include <cstdint>

// The running value after `length` more bytes.
uint32_t Crc_Update(uint32_t crc, const void *data, size_t length);
