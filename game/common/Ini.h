// Developer settings: INI text in two layers, the data copy "ini\tw.ini"
// (file id 0) under an optional local copy "tw.ini" (file id 1) that
// overrides it key by key. Every getter looks in the local layer first, then
// in the data layer; every write goes to the local layer only, so the data
// copy never changes and a saved "tw.ini" holds only the keys that were set.
#pragma once
#include <cstdint>

struct Vector4;
struct Matrix;

// Each layer's parse arena.
constexpr uint32_t INI_LAYER_ARENA = 0x10000;

// Starts the INI module when it is not running, clears the state (saving on,
// nothing dirty), loads the layers and reads section "ini".
void Ini_Init();
// Writes the local layer back when saving is on and something changed, then
// frees both layers and clears the initialised flag.
void Ini_DeInit();
int Ini_IsInitialised();

// Loads both layers unless either is loaded already: the data layer from
// file id 0, the local layer from file id 1 only when that file exists. A
// layer that does not parse stays unloaded.
void Ini_Load();
// Reads "save" of section "ini" (local layer, then data layer) into the
// saving switch; a missing key keeps the current value.
void Ini_ReadIniSection();

// The write-back switch: returns the previous value.
int Ini_SetSaveEnabled(int flag);
int Ini_IsSaveEnabled();
// 1 after a write into the local layer that has not been saved.
int Ini_IsDirty();

// Typed getters: 1 when the local or the data layer has the key with the
// right type (an integer also reads as a float; any key reads as text), else
// 0 with *out unchanged. Text stays owned by its layer.
int Ini_GetInt(int32_t *out, const char *key, const char *section);
int Ini_GetFloat(float *out, const char *key, const char *section);
int Ini_GetString(const char **out, const char *key, const char *section);
int Ini_GetVector4(Vector4 *out, const char *key, const char *section);
int Ini_GetMatrix(Matrix *out, const char *key, const char *section);

// The same, storing the default when neither layer has a usable value.
// Returns 1 when a layer had it, 0 when the default was taken.
int Ini_GetIntDefault(int32_t *out, const char *key, const char *section, int32_t defaultValue);
int Ini_GetFloatDefault(float *out, const char *key, const char *section, float defaultValue);
int Ini_GetStringDefault(const char **out, const char *key, const char *section, const char *defaultValue);
int Ini_GetVector4Default(Vector4 *out, const char *key, const char *section, const Vector4 *defaultValue);
int Ini_GetMatrixDefault(Matrix *out, const char *key, const char *section, const Matrix *defaultValue);

// 1 when either layer has the key (of any type); 0 for a null key or section.
int Ini_HasKey(const char *key, const char *section);

// Writes into the local layer (created empty when there is no "tw.ini" yet)
// and marks it dirty; ignored while the data layer is not loaded. 1 when
// the value was stored, 0 otherwise.
int Ini_SetInt(int32_t value, const char *key, const char *section);
int Ini_SetFloat(float value, const char *key, const char *section);
int Ini_SetString(const char *value, const char *key, const char *section);
int Ini_SetVector4(const Vector4 *value, const char *key, const char *section);
int Ini_SetMatrix(const Matrix *value, const char *key, const char *section);
// Removes the key from the local layer (making the data value visible
// again); marks dirty when it was there. 1 when it was there.
int Ini_DeleteKey(const char *key, const char *section);

// When saving is on, something changed and a local layer exists: renders it
// and writes it whole to "tw.ini". 1 when written; 0 when nothing was due or
// the write failed (the changes then stay marked).
int Ini_Save();

// Unused by the game: Ini_Close frees both layers like Ini_DeInit but keeps
// the initialised flag; Ini_Reload closes and loads again; Ini_ReloadAll also
// rereads section "ini"; Ini_FreeLayers frees both without saving.
void Ini_Close();
void Ini_Reload();
void Ini_ReloadAll();
void Ini_FreeLayers();

// 1 when that layer is loaded (diagnostics and checks).
int Ini_IsDataLayerLoaded();
int Ini_IsLocalLayerLoaded();
