// headgen <data folder>: writes the generic head archive, the face skins,
// the hair styles and the custom-head presets under "players\head\gen\"
// and reads each back
// through the game's checks before it counts as made.
#include "tools/datagen/heads/HeadGen.h"

#include "Core/file/BigFile.h"

#include <cstdio>
#include <functional>
#include <string>

namespace {

int Make(const std::string &folder, const char *file, const char *what,
         const std::function<std::vector<BigWriterEntry>()> &build,
         const std::function<std::string(const std::vector<uint8_t> &)> &check)
{
    printf("headgen: building %s\n", what);
    fflush(stdout);
    std::string error;
    const std::vector<uint8_t> image = BigWriter_Build(build(), 1, &error);
    if (image.empty()) {
        fprintf(stderr, "headgen: %s: %s\n", file, error.c_str());
        return 1;
    }
    // Built twice: the data must not depend on anything but the generator.
    if (BigWriter_Build(build(), 1, &error) != image) {
        fprintf(stderr, "headgen: %s: two builds differ\n", file);
        return 1;
    }
    const std::string wrong = check(image);
    if (!wrong.empty()) {
        fprintf(stderr, "headgen: %s: %s\n", file, wrong.c_str());
        return 1;
    }
    if (!BigWriter_WriteFile(folder + "/players/head/gen/" + file, image, &error)) {
        fprintf(stderr, "headgen: %s: %s\n", file, error.c_str());
        return 1;
    }
    printf("headgen: players/head/gen/%s written (%u entries)\n", file,
           BigFile_MemGetCount(image.data(), (uint32_t)image.size()));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: headgen <data folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    if (Make(folder, "gen.b64", "the head models, face morphs and head parts", HeadGen_HeadArchive,
             HeadGen_CheckHeadArchive) != 0)
        return 1;
    if (Make(folder, "gen_skin.b2k", "the face skins", HeadGen_FaceSkinArchive, HeadGen_CheckFaceSkinArchive) != 0)
        return 1;
    if (Make(folder, "gen_hair.b2k", "the hair styles", HeadGen_HairArchive, HeadGen_CheckHairArchive) != 0)
        return 1;
    if (Make(folder, "custom/custom.b64", "the custom-head presets", HeadGen_CustomPresetArchive,
             HeadGen_CheckCustomPresetArchive) != 0)
        return 1;
    return 0;
}
