/*
 * Answers settings lookups from two parsed INI documents and sends changes to the upper one.
 * Ini_Init loads both, and the getters try the local document before the data one. The setters
 * pass through PrepareWrite, which makes the local document ready, and FinishWrite, which raises
 * the dirty flag that Ini_Save needs and clears after a successful write. Callers give key then
 * section, while the INIFile calls take section then key, so keep that swap in mind when adding a
 * function.
 */
#include "game/common/Ini.h"

#include "game/common/DataReport.h"
#include "Core/file/INIFile.h"
#include "Core/math/MathFunctions.h"
#include "Core/system/Heap.h"
#include "game/common/FileTable.h"
#include "game/common/FileWrapper.h"

#include <cstring>

namespace {

struct Layer {
    IniDocument doc;
    int32_t loaded;
};

struct IniState {
    Layer data;  // ini\tw.ini, shipped with the data
    Layer local; // tw.ini beside the program
    int32_t dirty;
    int32_t saveEnabled;
    int32_t initialised;
};

IniState s = {{}, {}, 0, 1, 0};

void StartIniModule()
{
    if (INIFile_IsInitialised())
        return;
    INIFileParams params;
    INIFile_GetDefaults(&params);
    INIFile_Init(&params);
}

// Reads a file id whole and parses it into the layer; the file block is
// freed either way.
void LoadLayer(Layer *layer, FileId id)
{
    uint32_t size = 0;
    void *block = FileTable_LoadFileHigh(id, &size);
    // Sets the flag only when a block arrived, so the layer must be unloaded on entry; Ini_Load
    // makes sure of that.
    if (block)
        layer->loaded = INIFile_Load(&layer->doc, (const char *)block, size, INI_LAYER_ARENA) ? 1 : 0;
    if (!layer->loaded)
        DataReport_File("Settings", FileTable_GetName(id), "refused: empty or not settings text; its settings are left out");
    if (block)
        Heap_Free(block);
}

void FreeLayer(Layer *layer)
{
    if (layer->loaded)
        INIFile_Free(&layer->doc);
    layer->loaded = 0;
}

// 1 when the layer is loaded and holds the key, whatever its type.
int LayerHasKey(Layer *layer, const char *key, const char *section)
{
    const char *text = nullptr;
    return layer->loaded && key && section && INIFile_GetString(&layer->doc, &text, section, key);
}

int LocalHasKey(const char *key, const char *section) { return LayerHasKey(&s.local, key, section); }

// Prepares the local layer for a write: an empty document when no "tw.ini"
// was loaded, so a developer's first change is kept and can be saved; the
// key is removed first so the new value replaces it whatever its old type.
int PrepareWrite(const char *key, const char *section)
{
    if (!s.data.loaded || !key || !section)
        return 0;
    if (!s.local.loaded) {
        if (!INIFile_Create(&s.local.doc, INI_LAYER_ARENA))
            return 0;
        s.local.loaded = 1;
    }
    if (LocalHasKey(key, section))
        INIFile_DeleteKey(&s.local.doc, section, key);
    return 1;
}

int FinishWrite(int stored)
{
    // A store that failed must leave an earlier dirty mark alone, so the flag is only raised here,
    // not cleared.
    if (stored)
        s.dirty = 1;
    return stored ? 1 : 0;
}

} // namespace

void Ini_Init()
{
    StartIniModule();
    // A second start must not leak the layers of the first.
    Ini_FreeLayers();
    s.saveEnabled = 1;
    s.dirty = 0;
    s.initialised = 1;
    // Depends on the layers having been freed above: with either still loaded, Ini_Load returns at
    // once and the old settings would stay. The section is read afterwards because it needs the
    // loaded layers.
    Ini_Load();
    Ini_ReadIniSection();
}

void Ini_Load()
{
    if (s.data.loaded || s.local.loaded)
        return;
    StartIniModule();
    LoadLayer(&s.data, FILEID_TW_INI);
    // LoadLayer reports a layer that ends up unloaded, so the absence of this optional file is
    // tested first.
    if (FileTable_Exists(FILEID_TW_INI_LOCAL))
        LoadLayer(&s.local, FILEID_TW_INI_LOCAL);
}

void Ini_ReadIniSection()
{
    int32_t value = 0;
    // Storing this key with Ini_SetInt does not move the switch by itself; it takes effect when
    // this function runs again.
    if (Ini_GetInt(&value, "save", "ini"))
        s.saveEnabled = value;
}

int Ini_SetSaveEnabled(int flag)
{
    int previous = s.saveEnabled;
    s.saveEnabled = flag;
    return previous;
}

int Ini_IsSaveEnabled() { return s.saveEnabled; }
int Ini_IsDirty() { return s.dirty; }
int Ini_IsInitialised() { return s.initialised; }
int Ini_IsDataLayerLoaded() { return s.data.loaded; }
int Ini_IsLocalLayerLoaded() { return s.local.loaded; }

int Ini_GetInt(int32_t *out, const char *key, const char *section)
{
    if (!key || !section)
        return 0;
    // If the local layer holds the key as the text "high" and the data layer holds it as 3, the
    // first lookup fails on the type and the caller gets 3.
    if (s.local.loaded && INIFile_GetInt(&s.local.doc, out, section, key))
        return 1;
    return s.data.loaded && INIFile_GetInt(&s.data.doc, out, section, key) ? 1 : 0;
}

// Local layer first, then the data layer; a layer whose value has the wrong
// type does not hide the other.
#define INI_LOOKUP(getter)                                                   \
    if (!key || !section)                                                    \
        return 0;                                                            \
    if (s.local.loaded && getter(&s.local.doc, out, section, key))           \
        return 1;                                                            \
    return s.data.loaded && getter(&s.data.doc, out, section, key) ? 1 : 0;

int Ini_GetFloat(float *out, const char *key, const char *section) { INI_LOOKUP(INIFile_GetFloat) }
// The text belongs to the layer, so a pointer obtained here must not be kept across Ini_Reload or
// Ini_Close.
int Ini_GetString(const char **out, const char *key, const char *section) { INI_LOOKUP(INIFile_GetString) }
int Ini_GetVector4(Vector4 *out, const char *key, const char *section) { INI_LOOKUP(INIFile_GetVector4) }
int Ini_GetMatrix(Matrix *out, const char *key, const char *section) { INI_LOOKUP(INIFile_GetMatrix) }

#undef INI_LOOKUP

int Ini_GetIntDefault(int32_t *out, const char *key, const char *section, int32_t defaultValue)
{
    if (Ini_GetInt(out, key, section))
        return 1;
    if (out)
        *out = defaultValue;
    return 0;
}

int Ini_GetFloatDefault(float *out, const char *key, const char *section, float defaultValue)
{
    if (Ini_GetFloat(out, key, section))
        return 1;
    if (out)
        *out = defaultValue;
    return 0;
}

int Ini_GetStringDefault(const char **out, const char *key, const char *section, const char *defaultValue)
{
    if (Ini_GetString(out, key, section))
        return 1;
    // Stores the pointer itself, so the default text must live as long as the caller uses *out.
    if (out)
        *out = defaultValue;
    return 0;
}

int Ini_GetVector4Default(Vector4 *out, const char *key, const char *section, const Vector4 *defaultValue)
{
    if (Ini_GetVector4(out, key, section))
        return 1;
    if (out && defaultValue)
        *out = *defaultValue;
    return 0;
}

int Ini_GetMatrixDefault(Matrix *out, const char *key, const char *section, const Matrix *defaultValue)
{
    if (Ini_GetMatrix(out, key, section))
        return 1;
    if (out && defaultValue)
        std::memcpy(out, defaultValue, sizeof(Matrix));
    return 0;
}

int Ini_HasKey(const char *key, const char *section)
{
    return LayerHasKey(&s.local, key, section) || LayerHasKey(&s.data, key, section) ? 1 : 0;
}

int Ini_SetInt(int32_t value, const char *key, const char *section)
{
    if (!PrepareWrite(key, section))
        return 0;
    return FinishWrite(INIFile_SetInt(&s.local.doc, value, section, key));
}

int Ini_SetFloat(float value, const char *key, const char *section)
{
    if (!PrepareWrite(key, section))
        return 0;
    return FinishWrite(INIFile_SetFloat(&s.local.doc, value, section, key));
}

int Ini_SetString(const char *value, const char *key, const char *section)
{
    // The null test comes first because PrepareWrite already deletes the old value; the other
    // order would lose it for a value that cannot be stored.
    if (!value || !PrepareWrite(key, section))
        return 0;
    return FinishWrite(INIFile_SetString(&s.local.doc, value, section, key));
}

int Ini_SetVector4(const Vector4 *value, const char *key, const char *section)
{
    if (!value || !PrepareWrite(key, section))
        return 0;
    return FinishWrite(INIFile_SetVector4(&s.local.doc, value, section, key));
}

int Ini_SetMatrix(const Matrix *value, const char *key, const char *section)
{
    if (!value || !PrepareWrite(key, section))
        return 0;
    return FinishWrite(INIFile_SetMatrix(&s.local.doc, value, section, key));
}

int Ini_DeleteKey(const char *key, const char *section)
{
    // Works without the data layer, unlike the setters; the check also covers a null key or
    // section and an unloaded local layer.
    if (!LocalHasKey(key, section))
        return 0;
    if (!INIFile_DeleteKey(&s.local.doc, section, key))
        return 0;
    s.dirty = 1;
    return 1;
}

int Ini_Save()
{
    if (!s.saveEnabled || !s.dirty || !s.local.loaded)
        return 0;
    uint32_t length = 0;
    char *text = INIFile_Write(&s.local.doc, &length);
    if (!text)
        return 0;
    const char *name = FileTable_GetName(FILEID_TW_INI_LOCAL);
    int written = length > 0 ? FileWrapper_WriteFile(name, text, length) : 0;
    Heap_Free(text);
    // A failed write keeps the changes marked, so a later save can retry.
    if (written)
        s.dirty = 0;
    return written;
}

void Ini_FreeLayers()
{
    FreeLayer(&s.local);
    FreeLayer(&s.data);
}

void Ini_Close()
{
    // Saving must come before the layers are freed, because the text is rendered from the local
    // one.
    if (s.saveEnabled && s.dirty)
        Ini_Save();
    Ini_FreeLayers();
}

void Ini_DeInit()
{
    Ini_Close();
    // Cleared even when the save failed or was switched off, so those changes are dropped with the
    // layers.
    s.dirty = 0;
    s.initialised = 0;
}

void Ini_Reload()
{
    // Ini_Load does nothing while a layer is loaded, so both must be released first; pending
    // changes are written on the way if saving is on.
    if (s.data.loaded || s.local.loaded)
        Ini_Close();
    Ini_Load();
}

void Ini_ReloadAll()
{
    // The section is read after the load, so a switch set through Ini_SetSaveEnabled is replaced
    // if a layer holds the key.
    Ini_Reload();
    Ini_ReadIniSection();
}
