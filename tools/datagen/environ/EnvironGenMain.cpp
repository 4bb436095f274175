// environgen <data folder>: writes the match world's default data and reads
// every archive back through the game's own readers before it counts as made.
#include "tools/common/BigWriter.h"
#include "tools/datagen/environ/EnvironGen.h"

#include "Core/file/BigFile.h"
#include "game/world/environment/BallModel.h"
#include "game/world/environment/Crowd.h"
#include "game/world/environment/Stadium.h"

#include <cstdio>
#include <cstring>

namespace {

// Each condition archive: twelve packs of four entries, the resident ones
// with a stadium pack the stadium's walker takes.
bool CheckConditions(std::vector<uint8_t> image)
{
    const uint32_t size = (uint32_t)image.size();
    // Twelve is six conditions with two packs each. Any other count fails before a single pack is
    // opened.
    if (BigFile_MemGetCount(image.data(), size) != 12) return false;
    for (int i = 0; i < 12; ++i) {
        uint8_t *pack = (uint8_t *)BigFile_MemGetData(image.data(), size, i);
        const uint32_t packSize = BigFile_MemGetSize(image.data(), size, i);
        if (!pack || BigFile_MemGetCount(pack, packSize) != 4) return false;
        // Even indexes are the resident packs and odd ones the set-up packs. A set-up pack has
        // passed once its four entries are counted; only packs 0, 2, 4, 6, 8 and 10 go on to the
        // stadium walk.
        if (i % 2) continue;
        void *stadium = BigFile_MemGetData(pack, packSize, 0);
        StadiumPackEntries e;
        if (Stadium_WalkPack(stadium, BigFile_MemGetSize(pack, packSize, 0), &e) != 0) return false;
        // A walk that returns 0 is not enough: the model, INI, shadow and mud must each be found,
        // with at least one further texture.
        if (!e.model || !e.ini || !e.shadow || !e.mud || e.textureCount == 0) return false;
    }
    return true;
}

// Every crowd set's header reads back and its data entry holds all frames.
bool CheckCrowd(std::vector<uint8_t> headers, std::vector<uint8_t> data)
{
    const uint32_t hs = (uint32_t)headers.size(), ds = (uint32_t)data.size();
    if (BigFile_MemGetCount(headers.data(), hs) != ENVIRONGEN_CROWD_SETS ||
        BigFile_MemGetCount(data.data(), ds) != ENVIRONGEN_CROWD_SETS)
        return false;
    for (int set = 0; set < ENVIRONGEN_CROWD_SETS; ++set) {
        CrowdTextureHeader h;
        const void *entry = BigFile_MemGetData(headers.data(), hs, set);
        if (!entry || Crowd_ReadTextureHeader(entry, BigFile_MemGetSize(headers.data(), hs, set), &h) != CROWD_OK)
            return false;
        // Header and data entries pair up by index. Only the size of the data entry is used here,
        // so this proves there is room for all 77 frames, not what their pixels hold.
        if (Crowd_CountUsableFrames(&h, BigFile_MemGetSize(data.data(), ds, set)) != ENVIRONGEN_CROWD_FRAMES)
            return false;
    }
    return true;
}

} // namespace

// Returns 2 for a wrong command line, 1 for a failed check or write and 0 when all files are out.
// Files are checked and written one by one, so a failure part way leaves the earlier ones in the
// folder.
int main(int argc, char **argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: environgen <data folder>\n");
        return 2;
    }
    printf("environgen: building the stadium, crowd, sky, ball, pitch, lines and boards\n");
    const std::vector<EnvironFile> files = EnvironGen_All();
    std::vector<uint8_t> crowdHeaders, crowdData;
    for (const EnvironFile &f : files) {
        if (f.path.find("crowdtai") != std::string::npos) crowdHeaders = f.data;
        if (f.path.find("crowdtad") != std::string::npos) crowdData = f.data;
    }
    // The crowd check needs two archives at once, so it runs ahead of the per-file loop; if it
    // fails, nothing has been written.
    if (!CheckCrowd(crowdHeaders, crowdData)) {
        fprintf(stderr, "environgen: the crowd texture archives do not read back whole\n");
        return 1;
    }
    for (const EnvironFile &f : files) {
        std::vector<uint8_t> image = f.data;
        // find gives 0 only when the path starts with "shaders/". Those files are GLSL text and
        // skip the archive test.
        const bool archive = f.path.find("shaders/") != 0;
        if (archive && BigFile_MemGetCount(image.data(), (uint32_t)image.size()) == 0) {
            fprintf(stderr, "environgen: %s does not read back as an archive\n", f.path.c_str());
            return 1;
        }
        const uint32_t count = BigFile_MemGetCount(image.data(), (uint32_t)image.size());
        // Eight skies are the dome, six conditions and stadium 10's. The ball archive ends with
        // the alternative ball's designs, so its count is the index of the first of them plus six.
        if ((f.path == "environ/skies.big" && count != 8) ||
            (f.path == "objects/football/fb_kit.big" &&
             count != (uint32_t)BALLMODEL_ENTRY_ALTERNATIVE_TEXTURE + ENVIRONGEN_BALL_DESIGNS)) {
            fprintf(stderr, "environgen: %s lacks entries\n", f.path.c_str());
            return 1;
        }
        if (f.path.find("/generic/") != std::string::npos && !CheckConditions(image)) {
            fprintf(stderr, "environgen: %s: a condition pack does not read back\n", f.path.c_str());
            return 1;
        }
        std::string error;
        // The bytes written are f.data, not the working copy that was handed to the readers.
        if (!BigWriter_WriteFile(std::string(argv[1]) + "/" + f.path, f.data, &error)) {
            fprintf(stderr, "environgen: %s: %s\n", f.path.c_str(), error.c_str());
            return 1;
        }
    }
    printf("environgen: %zu files written\n", files.size());
    return 0;
}
