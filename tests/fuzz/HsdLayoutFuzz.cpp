// HSD layout files from arbitrary bytes: the reader refuses a file that does
// not hold together or walks every group and scene, every list and record of
// it inside the buffer, and the searches by key stay inside it too.
#include "game/ui/hsd/HsdFile.h"
#include "game/ui/hsd/HsdUi.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kLists[3] = {HSD_LIST_ELEMENTS, HSD_LIST_TEXTS, HSD_LIST_MENU_ITEMS};

uint32_t Walk(HsdPayload p, const uint8_t *begin, const uint8_t *end)
{
    uint32_t sum = 0;
    for (int list = 0; list < HSD_LISTS; list++) {
        HsdListView v;
        if (HsdFile_GetList(p, list, &v) != 0) std::abort(); // an accepted file's lists all fit
        if (v.count && (v.first < begin || v.first + v.bytes > end)) std::abort();
        uint32_t at = 0;
        for (uint32_t i = 0; i < v.count; i++) {
            const uint8_t *r = v.first + at;
            const uint32_t size = HsdFile_RecordSize(list, r, v.bytes - at);
            if (!size) std::abort();
            switch (list) {
            case HSD_LIST_GROUP_REFS: sum += HsdFile_ReadGroupRef(r).group; break;
            case HSD_LIST_TEXTS: sum += (uint32_t)HsdFile_ReadText(r).x; break;
            case HSD_LIST_ELEMENTS: sum += HsdFile_ReadElement(r).key; break;
            case HSD_LIST_PAGE_ELEMENTS: sum += HsdFile_ReadPageElement(r).size; break;
            case HSD_LIST_MENU_ITEMS: {
                const HsdMenuItemDef m = HsdFile_ReadMenuItem(r);
                for (uint32_t k = 0; k < m.pairCount; k++) sum += m.pairs[8 * k];
                break;
            }
            default: sum += r[0]; break;
            }
            at += size;
        }
        if (at != v.bytes) std::abort();
    }
    return sum;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // An exact-size copy so the sanitizers see any read past the file.
    std::vector<uint8_t> file(data, data + size);
    const uint8_t *begin = file.data(), *end = file.data() + file.size();
    volatile uint32_t sink = 0;
    for (int magic = 0; magic < 2; magic++) {
        HsdFile f;
        if (HsdFile_Open(&f, file.data(), (uint32_t)file.size(), magic) != HSD_OK) continue;
        std::vector<HsdPayload> groups;
        for (uint32_t g = 0; g < f.groupCount && g < HSD_MAX_GROUPS; g++) groups.push_back(HsdFile_GetGroup(&f, g));
        for (uint32_t g = 0; g < f.groupCount; g++) sink = sink + Walk(HsdFile_GetGroup(&f, g), begin, end);
        for (uint32_t s = 0; s < f.sceneCount; s++) {
            const HsdPayload scene = HsdFile_GetScene(&f, s);
            sink = sink + Walk(scene, begin, end);
            // Search by keys the file holds and by one it may not.
            for (int list : kLists) {
                HsdListView v;
                HsdFile_GetList(scene, list, &v);
                const uint32_t key = v.count ? HsdFile_RecordKey(list, v.first) : 0;
                for (uint32_t k : {key, key + 1, 0x3FFFFFu}) {
                    HsdFound found{};
                    if (HsdFile_FindByKey(scene, groups.data(), (int)groups.size(), list, k, &found)) {
                        if (found.record < begin || found.record >= end) std::abort();
                        if (HsdFile_RecordKey(list, found.record) != k) std::abort();
                    }
                }
            }
        }
        for (uint32_t c = 0; c < f.colourCount; c++) sink = sink + HsdFile_ReadColourEntry(&f, c).colour[0];
    }
    // The HUD layer's registration, and its search over what it registered.
    HsdUi_ParseLayout(file.data(), (uint32_t)file.size());
    for (int s = 0; s < HsdUi_GetSceneCount(); s++)
        for (int list : kLists) {
            HsdFound found{};
            if (HsdUi_FindDefinition(s, list, 10985, &found) && (found.record < begin || found.record >= end)) std::abort();
        }
    HsdUi_ParseLayout(nullptr, 0); // keep no pointer into the freed copy
    (void)sink;
    return 0;
}
