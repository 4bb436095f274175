// The cutscene archive against arbitrary input. The first byte picks the
// reader: even sizes a member directory (each entry a name length, the name
// and a 32-bit size), odd binds a ".cut" member (the next three bytes are
// the loaded clip, morph and free-track counts) and plays it for a while.
// Sizing either refuses or gives every member a slot at least its size;
// binding keeps only nodes that pass the checks, and playback ends or keeps
// within its records.
#include "game/presentation/cutscene/CutsceneArchive.h"
#include "game/presentation/cutscene/CutsceneScript.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

void Directory(const uint8_t *data, size_t size)
{
    std::vector<std::string> names;
    std::vector<uint32_t> sizes;
    size_t at = 0;
    while (at < size && names.size() < 512) {
        const size_t len = data[at++] % 16;
        if (at + len + 4 > size) break;
        names.emplace_back((const char *)data + at, len);
        at += len;
        sizes.push_back((uint32_t)data[at] | (uint32_t)data[at + 1] << 8 | (uint32_t)data[at + 2] << 16 |
                        (uint32_t)data[at + 3] << 24);
        at += 4;
    }
    std::vector<const char *> p;
    for (const std::string &n : names) p.push_back(n.c_str());
    static CutsceneSizing sizing;
    const int r = CutsceneArchive_Size(p.data(), sizes.data(), (int)p.size(), &sizing);
    if (r != CUTSIZE_OK) {
        if (sizing.cutscenes != 0) std::abort();
        return;
    }
    int slot[CUTSCENE_MEMBER_TYPES] = {};
    for (size_t i = 0; i < p.size(); i++) {
        const int type = CutsceneArchive_TypeOf(p[i]);
        if (type == CUTMEMBER_SCRIPT) {
            for (int &s : slot) s = 0;
            if (sizes[i] > sizing.largestScript) std::abort();
        }
        const int k = slot[type]++;
        if (k >= sizing.slots[type] || k >= CUTSCENE_MAX_SLOTS || sizes[i] > sizing.slotSize[type][k]) std::abort();
    }
}

void Script(const uint8_t *data, size_t size)
{
    if (size < 3) return;
    const CutsceneBindLimits limits = {data[0] % 8, data[1] % 8, data[2] % 8};
    data += 3, size -= 3;
    static auto script = std::make_unique<CutsceneScript>();
    static auto play = std::make_unique<CutscenePlayback>();
    if (CutsceneScript_Bind(data, (uint32_t)size, limits, script.get()) != CUTBIND_OK) return;
    if (script->count + script->skipped != (int)(size / CUTSCRIPT_NODE_BYTES)) std::abort();
    for (int i = 0; i < script->count; i++)
        if (!CutsceneScript_NodeIsValid(script->nodes[i], limits)) std::abort();
    CutsceneStaging staging{};
    CutsceneScript_ChooseMirror(*script, &staging);
    CutsceneScript_Begin(script.get(), play.get(), staging, 0, limits.freeTracks);
    for (int32_t ms = 0; ms < 20000; ms += 97) {
        if (CutsceneScript_Update(script.get(), play.get(), ms, nullptr) != 1) break;
        if (play->camera.focusElement >= 0 && CutsceneScript_ActorOf(play->camera.focusElement) < 0) std::abort();
        for (const CutsceneActor &a : play->actors)
            if (a.clip >= limits.clips || a.morph >= limits.morphs) std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1 || size > (1u << 20)) return 0;
    if (data[0] & 1) Script(data + 1, size - 1);
    else Directory(data + 1, size - 1);
    return 0;
}
