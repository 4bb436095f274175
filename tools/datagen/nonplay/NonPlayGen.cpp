// nonplaygen <data folder>: writes the non-player characters' archive
// "environ\nonplay.big" and reads it back through the game's own layout
// check and shape conversion before it counts as made.
#include "tools/character/NonPlayerWriter.h"

#include "Core/file/BigFile.h"
#include "game/characters/NonPlayer.h"

#include <cstdio>
#include <string>

int main(int argc, char **argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: nonplaygen <data folder>\n");
        return 2;
    }
    printf("nonplaygen: building the non-player characters\n");
    const std::vector<uint8_t> image = BigWriter_Build(NonPlayerWriter_Archive());
    std::vector<uint8_t> copy = image;
    const uint32_t size = (uint32_t)copy.size();
    if (NonPlayer_CheckLayout(copy.data(), size) != NONPLAYER_LAYOUT_OK) {
        fprintf(stderr, "nonplaygen: the archive does not pass the layout check\n");
        return 1;
    }
    if (NonPlayer_ConvertShapes(copy.data(), size) != 0) {
        fprintf(stderr, "nonplaygen: a shape does not convert\n");
        return 1;
    }
    std::string error;
    if (!BigWriter_WriteFile(std::string(argv[1]) + "/environ/nonplay.big", image, &error)) {
        fprintf(stderr, "nonplaygen: environ/nonplay.big: %s\n", error.c_str());
        return 1;
    }
    printf("nonplaygen: environ/nonplay.big written (%u entries)\n", BigFile_MemGetCount(image.data(), size));
    return 0;
}
