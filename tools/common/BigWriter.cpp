/*
 * Lays out an archive image in memory and puts it on disk. The build checks the names, works out
 * every offset in 64 bits, and only then allocates and fills the image, so a refused archive costs
 * no large buffer. Failure comes back as an empty image or false, with a reason if the caller
 * passed a string for it.
 */
#include "tools/common/BigWriter.h"

#include "platform/os/LittleEndian.h"

#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {
constexpr uint32_t kHeader = 36;
constexpr uint32_t kEntry = 24;
constexpr uint32_t kName = 16;

void SetError(std::string *error, const std::string &text)
{
    if (error) *error = text;
}
} // namespace

void BigWriter_Put32(std::vector<uint8_t> &image, size_t at, uint32_t value)
{
    if (image.size() < at + 4) image.resize(at + 4, 0);
    LittleEndian_Put32(image.data() + at, value);
}

uint32_t BigWriter_Get32(const std::vector<uint8_t> &image, size_t at)
{
    return LittleEndian_U32In(image.data(), image.size(), at);
}

std::vector<uint8_t> BigWriter_Build(const std::vector<BigWriterEntry> &entries, uint32_t align, std::string *error)
{
    if (align == 0) align = 1;
    for (const auto &e : entries) {
        if (e.name.empty() || e.name.size() > kName) {
            SetError(error, "entry name \"" + e.name + "\" must have 1 to 16 characters");
            return {};
        }
    }
    uint64_t dataBase = kHeader + (uint64_t)entries.size() * kEntry;
    // The base and the offsets from it are both rounded up, so each absolute position is a
    // multiple of align. Two entries end the directory at 84; align 16 moves the base to 96.
    dataBase = (dataBase + align - 1) / align * align;
    std::vector<uint64_t> offsets;
    uint64_t at = 0;
    for (const auto &e : entries) {
        at = (at + align - 1) / align * align;
        offsets.push_back(at);
        at += e.data.size();
    }
    if (dataBase + at > 0xFFFFFFFFull) {
        SetError(error, "archive would be larger than 4 GB");
        return {};
    }
    // The zero fill supplies the header's spare words, the padding after short names and the
    // alignment gaps.
    std::vector<uint8_t> image((size_t)(dataBase + at), 0);
    image[0] = 'B';
    image[1] = 'I';
    image[2] = 'G';
    image[3] = 'F';
    BigWriter_Put32(image, 4, (uint32_t)entries.size());
    BigWriter_Put32(image, 8, (uint32_t)dataBase);
    for (size_t i = 0; i < entries.size(); i++) {
        size_t d = kHeader + i * kEntry;
        std::memcpy(&image[d], entries[i].name.data(), entries[i].name.size());
        BigWriter_Put32(image, d + 16, (uint32_t)entries[i].data.size());
        BigWriter_Put32(image, d + 20, (uint32_t)offsets[i]);
        // An empty last entry can have its offset at the very end of the image, where indexing
        // would be out of range.
        if (!entries[i].data.empty())
            std::memcpy(&image[(size_t)(dataBase + offsets[i])], entries[i].data.data(), entries[i].data.size());
    }
    return image;
}

bool BigWriter_WriteFile(const std::string &path, const std::vector<uint8_t> &image, std::string *error)
{
    std::string temp = path + ".tmp" + std::to_string((long)getpid());
    FILE *f = std::fopen(temp.c_str(), "wb");
    if (!f) {
        SetError(error, "cannot create " + temp);
        return false;
    }
    bool ok = image.empty() || std::fwrite(image.data(), 1, image.size(), f) == image.size();
    // Each call stands left of && so that it runs even after an earlier failure; the file is
    // closed either way.
    ok = (std::fflush(f) == 0) && ok;
    ok = (fsync(fileno(f)) == 0) && ok;
    ok = (std::fclose(f) == 0) && ok;
    if (ok) ok = std::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        std::remove(temp.c_str());
        SetError(error, "cannot write " + path);
    }
    return ok;
}
