// nonplaygen <data folder>: writes the non-player characters' archive
// "environ\nonplay.big" and reads it back through the game's own layout
// check and shape conversion before it counts as made.
//
// The figures at the pitch side share one low-poly body ("5a" jacket,
// "5b" trousers, "5c" sleeves, "5d" shoes) in eight texture sets, each set
// its own build. The officials wear the footballers' outfield bodies: their
// nine dress textures are named after that body's kit slots ("OFSHIR_F",
// ... matching "__SHIR_F" from the third character), black, or bright when
// a team plays in black.
#include "tools/datagen/body/BodyGen.h"

#include "Core/file/BigFile.h"
#include "game/characters/NonPlayer.h"

#include <cstdio>
#include <string>

namespace {

std::string Bytes(const std::vector<uint8_t> &v) { return std::string(v.begin(), v.end()); }

std::string Name(const char *format, int a, int b = 0)
{
    char text[32];
    snprintf(text, sizeof text, format, a, b);
    return text;
}

// Set s: jacket, trousers, sleeves, shoes. 0 steward, 1 rain coat, 2
// groundsman, 3 suit, 4 physio, 5 fourth official, 6 tracksuit, 7 photographer.
const uint32_t kSetColours[8][4] = {
    {0xffd8e820u, 0xff202840u, 0xffd8e820u, 0xff181818u}, {0xff1c4a2cu, 0xff303438u, 0xff1c4a2cu, 0xff181818u},
    {0xff4a6a2au, 0xff5a4a32u, 0xff4a6a2au, 0xff3a2a1au}, {0xff2a2c34u, 0xff2a2c34u, 0xff2a2c34u, 0xff101010u},
    {0xffc02828u, 0xffc02828u, 0xfff0f0f0u, 0xfff0f0f0u}, {0xff161616u, 0xff161616u, 0xff161616u, 0xff0c0c0cu},
    {0xff1a2a5au, 0xff1a2a5au, 0xff1a2a5au, 0xffe8e8e8u}, {0xff8a7a50u, 0xff2a4a7au, 0xff6a6a6au, 0xff4a3220u},
};

// The nine kit slots of the outfield short-sleeved body.
const char *const kDressParts[9] = {"SHIR_F", "SHIR_B", "COLLAR", "SLEV_L", "SLEV_R",
                                    "SHOR_L", "SHOR_R", "SOCK_L", "SOCK_R"};

uint32_t DressColour(int i, bool black)
{
    // Black with white trim; with a team in black, a bright shirt over black shorts.
    const bool trim = i == 2;
    if (!black) return trim ? 0xfff0f0f0u : 0xff141414u;
    return i >= 5 ? 0xff141414u : (trim ? 0xff141414u : 0xffe0f020u);
}

std::vector<BigWriterEntry> Archive()
{
    std::vector<BigWriterEntry> e(NONPLAYER_ENTRIES);
    for (int level = 0; level < 3; ++level) {
        const BodyGenBody body = BodyGen_NonPlayerBody(level);
        // Built facing -z, written in the model frame.
        const CharModelParts parts = CharWriter_ModelParts(CharWriter_TurnToModel(body.model));
        e[(size_t)level] = {Name("NPC_L%d", level), Bytes(parts.model)};
        e[(size_t)(3 + level)] = {Name("NPCV_L%d", level), Bytes(parts.vertices)};
        e[(size_t)(6 + level)] = {Name("NPCMAP_L%d", level), Bytes(CharWriter_RemapList(body.remap))};
        for (int set = 0; set < 8; ++set)
            e[(size_t)(9 + set + 8 * level)] = {Name("NPCSHP_S%dL%d", set, level),
                                                Bytes(CharWriter_PointShape(CharWriter_TurnPoints(BodyGen_NonPlayerShape(set, level))))};
    }
    static const char *const kPrefixes[4] = {"5a", "5b", "5c", "5d"};
    for (int set = 0; set < 8; ++set)
        for (int j = 0; j < 4; ++j)
            e[(size_t)(33 + 4 * set + j)] = {std::string(kPrefixes[j]) + Name("_set%d", set),
                                             Bytes(CharWriter_FlatPicture(8, 8, kSetColours[set][j]))};
    for (int black = 0; black < 2; ++black)
        for (int i = 0; i < 9; ++i)
            e[(size_t)(65 + 9 * black + i)] = {std::string(black ? "OB" : "OF") + kDressParts[i],
                                               Bytes(CharWriter_FlatPicture(8, 8, DressColour(i, black != 0)))};
    return e;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: nonplaygen <data folder>\n");
        return 2;
    }
    printf("nonplaygen: building the non-player characters\n");
    std::string error;
    const std::vector<uint8_t> image = BigWriter_Build(Archive(), 1, &error);
    if (image.empty()) {
        fprintf(stderr, "nonplaygen: %s\n", error.c_str());
        return 1;
    }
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
    // Each level's shapes have a point for every point its vertex map names.
    for (int level = 0; level < 3; ++level) {
        const BodyGenBody body = BodyGen_NonPlayerBody(level);
        for (int set = 0; set < 8; ++set)
            if (BodyGen_NonPlayerShape(set, level).size() != body.shape.size()) {
                fprintf(stderr, "nonplaygen: shape %d of level %d does not fit its mesh\n", set, level);
                return 1;
            }
    }
    if (!BigWriter_WriteFile(std::string(argv[1]) + "/environ/nonplay.big", image, &error)) {
        fprintf(stderr, "nonplaygen: environ/nonplay.big: %s\n", error.c_str());
        return 1;
    }
    printf("nonplaygen: environ/nonplay.big written (%u entries)\n", BigFile_MemGetCount(image.data(), size));
    return 0;
}
