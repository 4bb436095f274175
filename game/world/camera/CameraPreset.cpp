/*
 * Keeps presets as fixed tables and runs the behaviours in their slots. Putting a kind in a slot
 * runs its register operation, which can claim named entries through CameraPreset_AddParameter and
 * CameraPreset_AddModel. Loading then fills those entries from settings keys built from slot
 * number and entry name, and saving writes the same keys back. In CameraPreset_Update the slots'
 * update operations run first and the view is applied after them. Lookups by name give an index,
 * and the index accessors accept -1, so a failed lookup can be passed straight on.
 */
#include "game/world/camera/CameraPreset.h"

#include "Core/file/INIFile.h"
#include "Core/system/Heap.h"
#include "game/common/FileTable.h"
#include "game/common/FileWrapper.h"
#include "game/world/camera/CameraBehaviour.h"
#include "game/world/camera/CameraView.h"
#include "game/world/camera/View.h"

#include <cstdio>
#include <cstring>

namespace {
// Names are kept to 31 characters and always terminated.
void CopyName(char (&dst)[CAMERA_NAME_SIZE], const char *src)
{
    // n stops at 31, so the terminator below stays inside the array; a null source counts as an
    // empty name.
    size_t n = 0;
    if (src)
        while (n < CAMERA_NAME_SIZE - 1 && src[n]) n++;
    // Skipped for an empty copy, so a null source never reaches memcpy.
    if (n) memcpy(dst, src, n);
    dst[n] = 0;
}

// Also turns away -1, the mark of a free entry, which would otherwise match the free entries and
// index before slotKinds.
bool ValidSlot(int slot) { return slot >= 0 && slot < CAMERA_PRESET_SLOTS; }

// Load and save both build their keys here, so a change of format makes existing settings
// unreadable. Slot 3 gives "Behaviour3Name", and a model called "Target" in it gives
// "Behaviour3ModelTarget".
void NameKey(char *out, size_t size, int slot) { snprintf(out, size, "Behaviour%dName", slot); }
void ModelKey(char *out, size_t size, int slot, const char *name) { snprintf(out, size, "Behaviour%dModel%s", slot, name); }
void ParameterKey(char *out, size_t size, int slot, const char *name)
{
    snprintf(out, size, "Behaviour%dParameter%s", slot, name);
}
// The longest key is "Behaviour15Parameter" (20 characters) plus a 31-character name and the
// terminator, 52 bytes in all.
constexpr size_t kKeySize = 96;
} // namespace

CameraPreset *CameraPreset_Create()
{
    CameraPreset *p = (CameraPreset *)Heap_Alloc(sizeof(CameraPreset));
    if (!p) return nullptr;
    memset(p, 0, sizeof *p);
    // 0 is a real slot, so the zero fill alone would make the free entries look as if they
    // belonged to slot 0.
    for (int i = 0; i < CAMERA_PRESET_MODELS; i++) {
        p->models[i].slot = -1;
        p->models[i].target = -1;
    }
    for (int i = 0; i < CAMERA_PRESET_PARAMETERS; i++) p->parameters[i].slot = -1;
    p->zoom = 1.0f;
    // The view may be null when memory runs out; the preset is still returned, and
    // CameraPreset_Update checks for it.
    p->view = CameraView_Create();
    return p;
}

void CameraPreset_Free(CameraPreset *preset)
{
    if (!preset) return;
    // The behaviours remember indices per (preset, slot); a later preset at
    // this address must look its entries up afresh.
    CameraBehaviour_ForgetCaches();
    CameraView_Destroy(preset->view);
    Heap_Free(preset);
}

void CameraPreset_SetName(CameraPreset *preset, const char *name) { CopyName(preset->name, name); }

// Both marks are reset: the empty name lets the Add functions reuse an entry, and slot -1 keeps it
// out of the per-slot loops. Entries are not moved, so indices held for other slots stay valid.
void CameraPreset_ClearSlot(CameraPreset *preset, int slot)
{
    if (!ValidSlot(slot)) return;
    for (CameraParameterEntry &e : preset->parameters) {
        if (e.slot != slot) continue;
        e.name[0] = 0;
        e.slot = -1;
        e.value = 0.0f;
    }
    for (CameraModelEntry &e : preset->models) {
        if (e.slot != slot) continue;
        e.name[0] = 0;
        e.slot = -1;
        e.target = -1;
    }
    preset->slotKinds[slot] = -1;
}

// Clearing comes first because the register operation adds entries; those of the old kind would
// otherwise remain under the same slot. A result of 0 can also mean an invalid slot or a kind that
// was not found.
int CameraPreset_SetSlotBehaviour(CameraPreset *preset, const char *kindName, int slot)
{
    if (!ValidSlot(slot)) return 0;
    CameraPreset_ClearSlot(preset, slot);
    const int kind = View_FindBehaviourKind(kindName);
    preset->slotKinds[slot] = kind;
    const CameraBehaviourKind *k = View_GetBehaviourKind(kind);
    return k && k->registerParameters ? k->registerParameters(preset, slot) : 0;
}

int CameraPreset_GetSlotKind(const CameraPreset *preset, int slot)
{
    return ValidSlot(slot) ? preset->slotKinds[slot] : -1;
}

const char *CameraPreset_GetSlotKindName(const CameraPreset *preset, int slot)
{
    const char *name = View_GetBehaviourKindName(CameraPreset_GetSlotKind(preset, slot));
    return name && name[0] ? name : "None";
}

// Every slot is cleared whether or not its key exists, so nothing of the earlier setup survives,
// and without a document the preset ends up empty. The preset's name is left alone.
void CameraPreset_LoadFromIni(CameraPreset *preset, const char *section)
{
    IniDocument *doc = View_GetIniDocument();
    char key[kKeySize];
    for (int d = 0; d < CAMERA_PRESET_SLOTS; d++) {
        const char *name = nullptr;
        NameKey(key, sizeof key, d);
        const int found = doc ? INIFile_GetString(doc, &name, section, key) : 0;
        CameraPreset_ClearSlot(preset, d);
        if (!found) continue;
        const int kind = View_FindBehaviourKind(name);
        preset->slotKinds[d] = kind;
        const CameraBehaviourKind *k = View_GetBehaviourKind(kind);
        // Must run before the two loops below: it creates the entries whose names complete the
        // keys to look up.
        if (k && k->registerParameters) k->registerParameters(preset, d);
        for (CameraModelEntry &m : preset->models) {
            if (m.slot != d || !m.name[0]) continue;
            const char *target = nullptr;
            ModelKey(key, sizeof key, d, m.name);
            // With no key, the model keeps the target it got at registration, which is 0 from
            // CameraPreset_AddModel.
            if (INIFile_GetString(doc, &target, section, key)) m.target = View_FindTarget(target);
        }
        for (CameraParameterEntry &e : preset->parameters) {
            if (e.slot != d) continue;
            float value = 0.0f;
            ParameterKey(key, sizeof key, d, e.name);
            // A missing key writes 0 over any value the register operation may have set.
            e.value = INIFile_GetFloat(doc, &value, section, key) ? value : 0.0f;
        }
    }
}

int CameraPreset_SaveToIni(CameraPreset *preset)
{
    IniDocument *doc = View_GetIniDocument();
    if (!doc) return 1;
    // The section comes from the preset's own name, not from the one last loaded, so
    // CameraPreset_SetName decides where a save lands.
    const char *section = preset->name;
    char key[kKeySize];
    for (int d = 0; d < CAMERA_PRESET_SLOTS; d++) {
        NameKey(key, sizeof key, d);
        INIFile_DeleteKey(doc, section, key);
        // Failing here leaves the keys set so far in the document in memory, but the file has not
        // been touched yet.
        if (!INIFile_SetString(doc, CameraPreset_GetSlotKindName(preset, d), section, key)) return 1;
        for (const CameraModelEntry &m : preset->models) {
            if (m.slot != d) continue;
            ModelKey(key, sizeof key, d, m.name);
            INIFile_DeleteKey(doc, section, key);
            const char *target = View_GetTargetName(m.target);
            if (!INIFile_SetString(doc, target && target[0] ? target : "None", section, key)) return 1;
        }
        for (const CameraParameterEntry &e : preset->parameters) {
            if (e.slot != d) continue;
            ParameterKey(key, sizeof key, d, e.name);
            INIFile_DeleteKey(doc, section, key);
            if (!INIFile_SetFloat(doc, e.value, section, key)) return 1;
        }
    }
    uint32_t length = 0;
    char *text = INIFile_Write(doc, &length);
    if (!text) return 1;
    const int written = FileWrapper_WriteFile(FileTable_GetName(FILEID_VIEW_INI), text, length);
    // The text belongs to this function and is freed whether or not the write succeeded.
    Heap_Free(text);
    return written ? 0 : 1;
}

// Lower slots run first, so a later slot works on what earlier ones left in the preset and its
// view. Applying once at the end sends only the final result to the camera.
void CameraPreset_Update(CameraPreset *preset)
{
    if (!preset) return;
    for (int slot = 0; slot < CAMERA_PRESET_SLOTS; slot++) {
        const CameraBehaviourKind *k = View_GetBehaviourKind(preset->slotKinds[slot]);
        if (k && k->update) k->update(preset, slot);
    }
    if (preset->view) CameraView_Apply(preset->view);
}

void CameraPreset_Select(CameraPreset *preset)
{
    if (preset) CameraView_Select(preset->view);
}

void CameraPreset_DrawDebug(CameraPreset *preset)
{
    if (!preset) return;
    for (int slot = 0; slot < CAMERA_PRESET_SLOTS; slot++) {
        const CameraBehaviourKind *k = View_GetBehaviourKind(preset->slotKinds[slot]);
        if (k && k->debugDraw) k->debugDraw(preset, slot);
    }
}

CameraView *CameraPreset_GetView(CameraPreset *preset) { return preset ? preset->view : nullptr; }

// An entry is free when its name is empty, so names must not be empty. When the table is full the
// parameter is dropped silently; a later find gives -1 and reads as 0.
void CameraPreset_AddParameter(CameraPreset *preset, int slot, const char *name)
{
    for (CameraParameterEntry &e : preset->parameters) {
        if (e.name[0]) continue;
        CopyName(e.name, name);
        e.slot = slot;
        e.value = 0.0f;
        return;
    }
}

// Compares with the stored name, which is cut to 31 characters, so a longer name never matches.
// The index holds until the slot is cleared.
int CameraPreset_FindParameter(const CameraPreset *preset, int slot, const char *name)
{
    for (int i = 0; i < CAMERA_PRESET_PARAMETERS; i++) {
        const CameraParameterEntry &e = preset->parameters[i];
        if (e.slot == slot && e.name[0] && strcmp(e.name, name) == 0) return i;
    }
    return -1;
}

float CameraPreset_GetParameter(const CameraPreset *preset, int index)
{
    return index >= 0 && index < CAMERA_PRESET_PARAMETERS ? preset->parameters[index].value : 0.0f;
}

void CameraPreset_SetParameter(CameraPreset *preset, int index, float value)
{
    if (index >= 0 && index < CAMERA_PRESET_PARAMETERS) preset->parameters[index].value = value;
}

// Points into the preset itself, so writes take effect directly and the pointer dies with the
// preset.
CameraParameterEntry *CameraPreset_GetParameterEntry(CameraPreset *preset, int index)
{
    return index >= 0 && index < CAMERA_PRESET_PARAMETERS ? &preset->parameters[index] : nullptr;
}

const char *CameraPreset_GetParameterName(const CameraPreset *preset, int index)
{
    return index >= 0 && index < CAMERA_PRESET_PARAMETERS ? preset->parameters[index].name : nullptr;
}

// Only the slot and name are taken from the caller's entry; its target is ignored and starts at 0.
int CameraPreset_AddModel(CameraPreset *preset, const CameraModelEntry *entry)
{
    for (CameraModelEntry &m : preset->models) {
        if (m.name[0]) continue;
        CopyName(m.name, entry->name);
        m.slot = entry->slot;
        m.target = 0;
        return 1;
    }
    return 0;
}

int CameraPreset_FindModel(const CameraPreset *preset, int slot, const char *name)
{
    for (int i = 0; i < CAMERA_PRESET_MODELS; i++) {
        const CameraModelEntry &m = preset->models[i];
        if (m.slot == slot && m.name[0] && strcmp(m.name, name) == 0) return i;
    }
    return -1;
}

// Does nothing when the slot has no model of that name.
void CameraPreset_SetModelTarget(CameraPreset *preset, int slot, const char *modelName, const char *targetName)
{
    const int i = CameraPreset_FindModel(preset, slot, modelName);
    if (i >= 0) preset->models[i].target = View_FindTarget(targetName);
}

int CameraPreset_GetModelTarget(const CameraPreset *preset, int index)
{
    return index >= 0 && index < CAMERA_PRESET_MODELS ? preset->models[index].target : -1;
}

CameraModelEntry *CameraPreset_GetModelEntry(CameraPreset *preset, int index)
{
    return index >= 0 && index < CAMERA_PRESET_MODELS ? &preset->models[index] : nullptr;
}

const char *CameraPreset_GetModelName(const CameraPreset *preset, int index)
{
    return index >= 0 && index < CAMERA_PRESET_MODELS ? preset->models[index].name : nullptr;
}

// Goes from index to target to data. A bad index becomes target -1, and a target without data
// gives zeros in all components, w included, so out is always filled.
void CameraPreset_GetModelData(Vector4 out[2], const CameraPreset *preset, int index)
{
    const Vector4 *data = View_GetTargetData(CameraPreset_GetModelTarget(preset, index));
    if (data) {
        out[0] = data[0];
        out[1] = data[1];
    } else {
        out[0] = Vector4{0.0f, 0.0f, 0.0f, 0.0f};
        out[1] = Vector4{0.0f, 0.0f, 0.0f, 0.0f};
    }
}

void CameraPreset_CopyModelData(Vector4 out[2], const CameraPreset *preset, int index)
{
    CameraPreset_GetModelData(out, preset, index);
}
