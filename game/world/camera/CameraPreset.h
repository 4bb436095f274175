// Camera presets: a named list of 16 behaviour slots with the named
// parameters and target bindings ("models") the slots' kinds register, and
// the view they drive. A preset's section of the camera settings document
// describes it whole; presets are loaded from and saved to that document.
#pragma once
#include "Core/math/MathFunctions.h"

#include <cstdint>

struct CameraView;

constexpr int CAMERA_PRESET_SLOTS = 16;
constexpr int CAMERA_PRESET_MODELS = 16;
constexpr int CAMERA_PRESET_PARAMETERS = 50;
constexpr int CAMERA_NAME_SIZE = 32; // 31 characters and a terminator

struct CameraModelEntry {
    int32_t slot;   // -1 when free
    int32_t target; // camera target index; -1 when the named target is not registered
    char name[CAMERA_NAME_SIZE];
};

struct CameraParameterEntry {
    int32_t slot; // -1 when free
    float value;
    char name[CAMERA_NAME_SIZE];
};

struct CameraPreset {
    char name[CAMERA_NAME_SIZE]; // also its section name
    int32_t slotKinds[CAMERA_PRESET_SLOTS]; // behaviour kind index, -1 empty
    CameraModelEntry models[CAMERA_PRESET_MODELS];
    CameraParameterEntry parameters[CAMERA_PRESET_PARAMETERS];
    CameraView *view;
    float zoom;
    float rotation;
    int32_t rotationDecreasing;
    int32_t boundsValid;
    float bounds[6]; // x0, x1, y0, y1, z0, z1 as the bounds behaviour last stored them (signed, unsorted)
};

// Name empty, every slot "None", entries free, zoom 1, rotation 0, bounds
// invalid, a new view. Null when the arena is full.
CameraPreset *CameraPreset_Create();
void CameraPreset_Free(CameraPreset *preset);
// Copies the name (at most 31 characters).
void CameraPreset_SetName(CameraPreset *preset, const char *name);

// Fills the 16 slots from the preset's section of the camera settings
// document. A slot whose name key is missing or names no registered kind
// stays empty; a missing parameter reads 0; a model key naming an
// unregistered target binds it to -1 (it reads zero data).
void CameraPreset_LoadFromIni(CameraPreset *preset, const char *section);
// Writes the preset's keys into the settings document (reloaded from the
// file first when it was released) and writes the whole document back to
// "ini\View.ini". 0 on success, 1 when the document cannot be had or the
// file cannot be written.
int CameraPreset_SaveToIni(CameraPreset *preset);

// Runs each slot's update operation in slot order, then applies the view.
void CameraPreset_Update(CameraPreset *preset);
void CameraPreset_Select(CameraPreset *preset);
void CameraPreset_DrawDebug(CameraPreset *preset);
CameraView *CameraPreset_GetView(CameraPreset *preset);

// Frees the slot's parameter and model entries and empties it (kind -1).
void CameraPreset_ClearSlot(CameraPreset *preset, int slot);
// Clears the slot, puts the named kind in it and runs the kind's
// register-parameters operation; its result, 0 when it has none.
int CameraPreset_SetSlotBehaviour(CameraPreset *preset, const char *kindName, int slot);
int CameraPreset_GetSlotKind(const CameraPreset *preset, int slot);
// The kind's name; "None" for an empty slot.
const char *CameraPreset_GetSlotKindName(const CameraPreset *preset, int slot);

// First free parameter entry: name and slot, value 0; nothing when all 50
// are used.
void CameraPreset_AddParameter(CameraPreset *preset, int slot, const char *name);
// First entry with that exact name and slot; -1 when none.
int CameraPreset_FindParameter(const CameraPreset *preset, int slot, const char *name);
// The entry's value; 0 for index -1 or out of range.
float CameraPreset_GetParameter(const CameraPreset *preset, int index);
void CameraPreset_SetParameter(CameraPreset *preset, int index, float value);
CameraParameterEntry *CameraPreset_GetParameterEntry(CameraPreset *preset, int index);
const char *CameraPreset_GetParameterName(const CameraPreset *preset, int index);

// First free model entry takes slot and name, target 0 ("None"); 1, or 0
// when all 16 are used.
int CameraPreset_AddModel(CameraPreset *preset, const CameraModelEntry *entry);
int CameraPreset_FindModel(const CameraPreset *preset, int slot, const char *name);
// Binds the slot's model to the target found by name (-1 when none).
void CameraPreset_SetModelTarget(CameraPreset *preset, int slot, const char *modelName, const char *targetName);
int CameraPreset_GetModelTarget(const CameraPreset *preset, int index);
CameraModelEntry *CameraPreset_GetModelEntry(CameraPreset *preset, int index);
const char *CameraPreset_GetModelName(const CameraPreset *preset, int index);
// The bound target's two vectors; zeros for index -1, an unbound model or
// a target that is not registered.
void CameraPreset_GetModelData(Vector4 out[2], const CameraPreset *preset, int index);
void CameraPreset_CopyModelData(Vector4 out[2], const CameraPreset *preset, int index);
