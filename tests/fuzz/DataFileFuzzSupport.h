// For the targets of loaders that read one data file by its path: the scene
// modules on the recording device, the file layer over a data folder of the
// target's own, the build's default file as the seed, and the balance check
// (every texture, mesh and arena byte a load took is given back).
#pragma once
#include "Core/file/BigFile.h"
#include "Core/file/File.h"
#include "Core/graphics/DDS_Parser.h"
#include "Core/graphics/Palette.h"
#include "Core/scene/FModel.h"
#include "Core/scene/NodeModel.h"
#include "Core/system/Heap.h"
#include "game/common/FileWrapper.h"
#include "tests/fuzz/support/SceneFuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// The target's data folder (made at the first start).
inline TestTempDir *DataFileFuzz_Folder()
{
    static TestTempDir *folder = new TestTempDir;
    return folder;
}

inline void DataFileFuzz_Start()
{
    SceneFuzz_Start();
    static bool started = false;
    if (started) return;
    started = true;
    DDS_Parser_Init(nullptr);
    Palette_Init(nullptr);
    FModel_Init(nullptr);
    NodeModel_Init(nullptr);
    File_SetDataFolder(DataFileFuzz_Folder()->path.c_str());
    File_Init(nullptr);
    BigFile_Init(nullptr);
    FileWrapper_Init(nullptr);
}

// `relative` ("environ/skies.big") in the target's data folder.
inline void DataFileFuzz_Put(const char *relative, const uint8_t *data, size_t size)
{
    if (!TestWriteFile(DataFileFuzz_Folder()->File(relative), data, size)) abort();
}

// The build's default file (`relative` under bin/data); aborts when the
// default data set has not been built, as a seed of nothing tests nothing.
inline std::vector<uint8_t> DataFileFuzz_Seed(const char *relative)
{
    const std::string text = TestReadFile(TestPaths_BuildFile(std::string("bin/data/") + relative));
    if (text.empty()) abort();
    return std::vector<uint8_t>(text.begin(), text.end());
}

struct DataFileFuzzBalance {
    uint32_t textures, meshes, heap;
};

inline DataFileFuzzBalance DataFileFuzz_Take()
{
    return {Texture_GetPoolStats()->usedCount, TSshape_GetPoolStats()->used, Heap_GetStats(0, 1)->bytesInUse};
}

// Aborts unless the pools and the arena are back where `before` had them.
inline void DataFileFuzz_CheckBalance(const DataFileFuzzBalance &before)
{
    const DataFileFuzzBalance now = DataFileFuzz_Take();
    if (now.textures != before.textures || now.meshes != before.meshes || now.heap > before.heap) {
        fprintf(stderr, "not given back: textures %u -> %u, meshes %u -> %u, arena bytes %u -> %u\n", before.textures,
                now.textures, before.meshes, now.meshes, before.heap, now.heap);
        abort();
    }
    GpuNull_ClearLog(Graphics_GetDevice());
}

// The seed, its first `head` bytes each set to a few telling values, and
// cuts every `step` bytes.
template <class Fn> void DataFileFuzz_Mutations(std::vector<uint8_t> seed, size_t head, size_t step, Fn run)
{
    run(seed.data(), seed.size());
    for (size_t i = 0; i < head && i < seed.size(); ++i) {
        const uint8_t keep = seed[i];
        for (uint8_t v : {(uint8_t)0x00, (uint8_t)0xFF, (uint8_t)(keep + 1)}) {
            seed[i] = v;
            run(seed.data(), seed.size());
        }
        seed[i] = keep;
    }
    for (size_t cut = 0; cut < seed.size(); cut += step) run(seed.data(), cut);
}

// One data file a target feeds: its path in the data folder and how its
// default is stepped through before the first input (the first `head`
// bytes each set to a few telling values, then cuts every `step` bytes).
struct DataFileFuzzFile {
    std::string path;
    size_t head, step;
};

// A target's whole entry. At the first input: the data folder holds every
// file's default, `wholeLoad()` starts what the target needs and aborts
// unless the defaults load whole (mutations of a seed that does not load
// test nothing), then each file's seed mutations run. Then the input: with
// one file it is that file; with more, its first byte picks the file that
// takes the rest. Inputs over `maxSize` are passed over. Each run puts the
// bytes in place, calls `run(which)` (load, check, unload, balance) and puts
// the default back. `files()` is asked once, after the modules are started.
template <class Files, class WholeLoad, class Run>
int DataFileFuzz_Entry(const uint8_t *data, size_t size, size_t maxSize, Files files, WholeLoad wholeLoad, Run run)
{
    DataFileFuzz_Start();
    static std::vector<DataFileFuzzFile> *list = nullptr;
    static std::vector<std::vector<uint8_t>> *defaults = nullptr;
    auto once = [&](size_t which, const uint8_t *bytes, size_t n) {
        DataFileFuzz_Put((*list)[which].path.c_str(), bytes, n);
        run((int)which);
        const std::vector<uint8_t> &original = (*defaults)[which];
        DataFileFuzz_Put((*list)[which].path.c_str(), original.data(), original.size());
    };
    if (!list) {
        list = new std::vector<DataFileFuzzFile>(files());
        defaults = new std::vector<std::vector<uint8_t>>;
        for (const DataFileFuzzFile &f : *list) {
            defaults->push_back(DataFileFuzz_Seed(f.path.c_str()));
            DataFileFuzz_Put(f.path.c_str(), defaults->back().data(), defaults->back().size());
        }
        wholeLoad();
        for (size_t which = 0; which < list->size(); ++which)
            DataFileFuzz_Mutations((*defaults)[which], (*list)[which].head, (*list)[which].step,
                                   [&](const uint8_t *d, size_t n) { once(which, d, n); });
    }
    if (list->size() == 1) {
        if (size <= maxSize) once(0, data, size);
    } else if (size > 0 && size - 1 <= maxSize) {
        once(data[0] % list->size(), data + 1, size - 1);
    }
    return 0;
}
