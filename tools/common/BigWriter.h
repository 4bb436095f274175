// Builds BIGF archive images in memory: a 36-byte header ('B','I','G','F',
// entry count, data base, 24 zero bytes), the 24-byte directory entries
// (16-character name, size, offset from the data base), then the entries'
// bytes in directory order. Used by the tests and by the bigpack tool.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct BigWriterEntry {
    std::string name; // at most 16 characters (16 leaves no terminator)
    std::string data;
};

// The image, or empty with a reason in *error (when not null) when a name is
// empty or longer than 16 characters, or the archive would pass 4 GB.
// Entry data starts at a multiple of `align` (1: packed).
std::vector<uint8_t> BigWriter_Build(const std::vector<BigWriterEntry> &entries, uint32_t align = 1,
                                     std::string *error = nullptr);

// Writes the image to `path` through a temporary file renamed into place,
// so a failed write never leaves a partial archive. True on success.
bool BigWriter_WriteFile(const std::string &path, const std::vector<uint8_t> &image, std::string *error = nullptr);

// Little-endian helpers for tests that hand-build broken archives.
void BigWriter_Put32(std::vector<uint8_t> &image, size_t at, uint32_t value);
uint32_t BigWriter_Get32(const std::vector<uint8_t> &image, size_t at);
