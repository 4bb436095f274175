/*
 * Starts Crc_Update at all ones and complements what it returns.
 */
#include "game/common/Crc32.h"

#include "Core/file/Crc.h"

uint32_t Crc32_Compute(const void *data, uint32_t length) { return ~Crc_Update(0xFFFFFFFFu, data, length); }
