// Head-set fixtures written in code: a head's files (shape, model parts,
// A, B and D pictures) and packed set images.
#pragma once
#include "tools/character/CharacterWriter.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace headset_fixture {

inline std::string Bytes(const std::vector<uint8_t> &v) { return std::string(v.begin(), v.end()); }

// A head's files by extension ("hed", "p3s", "p3v", "A", "B", "D"): a
// shape of 3 + seed points, a model whose slots end in A, B, D and one other
// letter, one-colour pictures.
inline std::map<std::string, std::string> HeadFiles(const std::string &name, int seed)
{
    std::vector<CharPoint> points;
    for (int i = 0; i < 3 + seed; i++) points.push_back({(float)i, 170.0f + (float)seed, 0.0f, (uint32_t)i});
    CharBoxMesh boxes;
    for (const char *slot : {"_faceA", "_hairB", "_thirdD", "_skinX"})
        boxes.boxes.push_back({5, 0, 170, 0, 10, 10, 10, name + slot});
    const CharModelParts parts = CharWriter_ModelParts(CharWriter_BuildMesh(boxes).model);
    std::map<std::string, std::string> f;
    f["hed"] = Bytes(CharWriter_PointShape(points));
    f["p3s"] = Bytes(parts.model);
    f["p3v"] = Bytes(parts.vertices);
    f["A"] = Bytes(CharWriter_FlatPicture(4, 4, 0xFF102030u + (uint32_t)seed));
    f["B"] = Bytes(CharWriter_FlatPicture(4, 4, 0xFF405060u + (uint32_t)seed));
    f["D"] = Bytes(CharWriter_FlatPicture(4, 4, 0xFF708090u + (uint32_t)seed));
    return f;
}

// A set image: entry 0 the INI, entries 1..n the head names, then each
// head's shape and model, then its textures.
inline std::vector<uint8_t> SetImage(const std::string &ini, const std::vector<std::string> &heads,
                              const std::vector<std::string> &drop = {})
{
    std::vector<BigWriterEntry> e = {{"heads.ini", ini}};
    for (const std::string &h : heads) e.push_back({h, ""});
    std::vector<BigWriterEntry> textures;
    for (size_t i = 0; i < heads.size(); i++) {
        std::map<std::string, std::string> f = HeadFiles(heads[i], (int)i);
        for (const char *ext : {"hed", "p3s", "p3v"}) {
            const std::string n = heads[i] + "." + ext;
            if (std::find(drop.begin(), drop.end(), n) == drop.end()) e.push_back({n, f[ext]});
        }
        for (const char *l : {"A", "B", "D"}) textures.push_back({heads[i] + l + ".dds", f[l]});
    }
    e.insert(e.end(), textures.begin(), textures.end());
    return BigWriter_Build(e);
}

} // namespace headset_fixture
