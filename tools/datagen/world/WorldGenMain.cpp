// worldgen: writes the default world.
//
//   worldgen <data folder> <club table source> <strings file>
//
// Into <data folder>/worlddat: AttribNw.bin, NamesNw.bin, Stadiums.bin,
// Position.bin, PSCTBL.DAT, SPUTBL.DAT and COMPS.DAT. The club table source
// holds the club-name table's entries, compiled into the game; the strings
// file the English texts of their keys, packed with the string tables.
#include "tools/datagen/world/WorldGen.h"

#include <cstdio>
#include <string>
#include <sys/stat.h>

namespace {

bool WriteFile(const std::string &path, const std::string &bytes)
{
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0) {
        std::fprintf(stderr, "worldgen: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

std::string Bytes(const std::vector<uint8_t> &v) { return std::string(v.begin(), v.end()); }

} // namespace

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: worldgen <data folder> <club table source> <strings file>\n");
        return 2;
    }
    std::printf("worldgen: clubs, players, layouts and competitions\n");
    WorldGenOutput world;
    WorldGen_Build(WORLDGEN_SEED, &world);
    if ((int)world.teams.size() != WORLDGEN_TABLE_SIZE) {
        std::fprintf(stderr, "worldgen: %d teams, the table holds %d\n", (int)world.teams.size(), WORLDGEN_TABLE_SIZE);
        return 1;
    }
    const std::string dir = std::string(argv[1]) + "/worlddat";
    mkdir(argv[1], 0777);
    mkdir(dir.c_str(), 0777);
    const struct {
        const char *name;
        const std::vector<uint8_t> *bytes;
    } files[] = {{"AttribNw.bin", &world.attrib}, {"NamesNw.bin", &world.names}, {"Stadiums.bin", &world.stadiums},
                 {"Position.bin", &world.position}, {"PSCTBL.DAT", &world.psc},  {"SPUTBL.DAT", &world.spu},
                 {"COMPS.DAT", &world.comps}};
    for (const auto &f : files)
        if (!WriteFile(dir + "/" + f.name, Bytes(*f.bytes))) return 1;
    const std::string source = "// Made by worldgen: the built-in club-name table's entries.\n" + world.tableSource;
    if (!WriteFile(argv[2], source)) return 1;
    if (!WriteFile(argv[3], "# Made by worldgen: club, country and region names.\n" + world.strings)) return 1;
    return 0;
}
