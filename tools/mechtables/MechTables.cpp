// mechtables <data folder>
//
// Writes <data folder>/mech/distance.bin and <data folder>/mech/Dribble.bin:
// the kick table, each entry fitted with the game's own ball physics at the
// standard frame time so that a kick read from it lands (or, for passes,
// arrives) at its row's distance, and the dribble rows. The dribble rows
// that the game measures from its animations are authored here until the
// animation bank can be measured; rows 84 to 143 are the game's built-in
// values (the game replaces them at load anyway).
#include "Core/math/MathFunctions.h"
#include "Core/system/Destruct.h"
#include "Core/system/Heap.h"
#include "Core/system/System.h"
#include "game/match/Ball.h"
#include "game/match/BallParams.h"
#include "game/match/FrameTiming.h"
#include "game/match/Mechanics.h"
#include "game/shell/MatchHooks.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

constexpr float kPi = 3.14159265f;

void PutLe32(std::vector<uint8_t> &out, uint32_t w)
{
    out.push_back((uint8_t)w);
    out.push_back((uint8_t)(w >> 8));
    out.push_back((uint8_t)(w >> 16));
    out.push_back((uint8_t)(w >> 24));
}

uint32_t Bits(float f)
{
    uint32_t w;
    std::memcpy(&w, &f, sizeof w);
    return w;
}

bool WriteFile(const std::string &path, const std::vector<uint8_t> &bytes)
{
    std::string tmp = path + ".tmp";
    FILE *f = std::fopen(tmp.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = (std::fclose(f) == 0) && ok;
    if (ok) ok = std::rename(tmp.c_str(), path.c_str()) == 0;
    if (!ok) std::remove(tmp.c_str());
    return ok;
}

// Turn angle of a measured row by the direction its moves turn through.
float RowTurn(int row)
{
    static const int q1[] = {4, 9, 16, 20, 24, 28, 32, 36, 40, 76, 77, 78, 80};
    static const int q2[] = {5, 10, 17, 21, 25, 29, 33, 37, 41, 81};
    static const int q3[] = {6, 11, 18, 22, 26, 30, 34, 38, 42, 82};
    static const int q4[] = {7, 12, 19, 23, 27, 31, 35, 39, 43, 83};
    for (int r : q1)
        if (r == row) return kPi / 4;
    for (int r : q2)
        if (r == row) return kPi / 2;
    for (int r : q3)
        if (r == row) return 3 * kPi / 4;
    for (int r : q4)
        if (r == row) return kPi;
    return 0.0f;
}

// Authored dribble rows: the touch power falls as the turn grows; the second
// half (the other foot) is a touch softer.
void DribbleRow(int row, float out[MECHANICS_DRIBBLE_ROW_FLOATS])
{
    for (int i = 0; i < MECHANICS_DRIBBLE_ROW_FLOATS; ++i) out[i] = 0.0f;
    float turn = RowTurn(row);
    float power = row < 4 ? 3.0f + 0.2f * (float)row : 3.4f - 0.5f * (turn / (kPi / 4));
    float elevation = row < 4 ? 0.0f : 0.05f;
    out[0] = power;
    out[1] = elevation;
    out[2] = turn;
    out[6] = power * 0.9f;
    out[7] = elevation;
}

void ReportMiss(int section, int kind, int level, int variant, int distance)
{
    std::fprintf(stderr, "mechtables: not fitted: section %d kind %d level %d variant %d distance %d\n", section,
                 kind, level, variant, distance);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: mechtables <data folder>\n");
        return 2;
    }
    std::string mech = std::string(argv[1]) + "/mech";
    mkdir(argv[1], 0755);
    mkdir(mech.c_str(), 0755);

    Destruct_Init(nullptr);
    SystemParams sp;
    System_GetDefaults(&sp);
    System_Init(&sp);
    HeapParams hp;
    Heap_GetDefaults(&hp);
    hp.arenaSize = 1u << 20;
    Heap_Init(&hp);
    MathFunctionsParams mp;
    MathFunctions_GetDefaults(&mp);
    std::snprintf(mp.dllFolder, sizeof mp.dllFolder, ".");
    MathFunctions_Init(&mp);

    // The match's calls up, as the game installs them; then its standard
    // timing and surface.
    MatchHooks_Install();
    FrameTiming_Init();
    Ball_ComputePhysicsConstants();
    BallParams_Reset();

    std::vector<uint32_t> words(MECHANICS_DISTANCE_WORDS);
    int misses = Mechanics_BuildDistanceTable(words.data(), ReportMiss);
    std::vector<uint8_t> distance;
    distance.reserve(MECHANICS_DISTANCE_BYTES);
    for (uint32_t w : words) PutLe32(distance, w);

    std::vector<uint8_t> dribble;
    dribble.reserve(MECHANICS_DRIBBLE_BYTES);
    for (int row = 0; row < MECHANICS_DRIBBLE_ROWS; ++row) {
        float f[MECHANICS_DRIBBLE_ROW_FLOATS];
        if (row < 84)
            DribbleRow(row, f);
        else
            Mechanics_GetBuiltInRow(row, f);
        for (float v : f) PutLe32(dribble, Bits(v));
    }

    bool ok = WriteFile(mech + "/distance.bin", distance) && WriteFile(mech + "/Dribble.bin", dribble);
    Destruct_Run(Destruct_GetMainStack());
    if (!ok) {
        std::fprintf(stderr, "mechtables: cannot write into %s\n", mech.c_str());
        return 1;
    }
    if (misses) {
        std::fprintf(stderr, "mechtables: %d kick entries could not be fitted within tolerance\n", misses);
        return 1;
    }
    return 0;
}
