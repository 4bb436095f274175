#include "game/ui/hsd/HsdUi.h"

#include "Core/system/FileLog.h"

#include <cstdio>

namespace {

const void *s_buffer;
HsdPayload s_groups[HSD_MAX_GROUPS];
HsdPayload s_scenes[HSD_SCENES];
int s_groupCount;
int s_sceneCount;

void Report(int result)
{
    char text[160];
    std::snprintf(text, sizeof text, "HSD layout file not registered: %s\n", HsdFile_ResultText(result));
    if (FileLog_IsInitialised()) FileLog_Write(text);
    std::fputs(text, stderr);
}

} // namespace

int HsdUi_ParseLayout(const void *buffer, uint32_t size)
{
    for (HsdPayload &g : s_groups) g = HsdPayload{nullptr, 0};
    for (HsdPayload &s : s_scenes) s = HsdPayload{nullptr, 0};
    s_groupCount = s_sceneCount = 0;
    s_buffer = buffer;
    HsdFile file;
    const int result = HsdFile_Open(&file, buffer, size, 1);
    if (result != HSD_OK) {
        // No file at all is the missing-file case: no scenes, nothing to report.
        if (buffer) Report(result);
        return result;
    }
    s_groupCount = (int)(file.groupCount < (uint32_t)HSD_MAX_GROUPS ? file.groupCount : (uint32_t)HSD_MAX_GROUPS);
    for (int i = 0; i < s_groupCount; i++) s_groups[i] = HsdFile_GetGroup(&file, (uint32_t)i);
    if (file.sceneCount != (uint32_t)HSD_SCENES) return HSD_OK;
    for (int i = 0; i < HSD_SCENES; i++) {
        const HsdPayload scene = HsdFile_GetScene(&file, (uint32_t)i);
        HsdListView refs;
        if (HsdFile_GetList(scene, HSD_LIST_GROUP_REFS, &refs) != 0) break;
        bool ok = true;
        for (uint32_t r = 0; r < refs.count && ok; r++)
            ok = HsdFile_ReadGroupRef(refs.first + r * HSD_GROUP_REF_SIZE).group < (uint32_t)HSD_MAX_GROUPS;
        if (!ok) break;
        s_scenes[i] = scene;
        s_sceneCount = i + 1;
    }
    return HSD_OK;
}

int HsdUi_GetGroupCount() { return s_groupCount; }
int HsdUi_GetSceneCount() { return s_sceneCount; }

HsdPayload HsdUi_GetGroupPayload(int group)
{
    return group >= 0 && group < s_groupCount ? s_groups[group] : HsdPayload{nullptr, 0};
}

HsdPayload HsdUi_GetScenePayload(int scene)
{
    return scene >= 0 && scene < s_sceneCount ? s_scenes[scene] : HsdPayload{nullptr, 0};
}

const void *HsdUi_GetLayoutBuffer() { return s_buffer; }

int HsdUi_FindDefinition(int scene, int list, uint32_t key, HsdFound *found)
{
    if (scene < 0 || scene >= s_sceneCount) return 0;
    return HsdFile_FindByKey(s_scenes[scene], s_groups, s_groupCount, list, key, found);
}
