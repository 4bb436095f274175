// Table-driven CRC-32 (reflected, polynomial 0xEDB88320, start 0xFFFFFFFF,
// result complemented): the common one, check value 0xCBF43926 for "123456789".
#pragma once
#include <cstdint>

uint32_t Crc32_Compute(const void *data, uint32_t length);
