/*
 * Hands out slots that stand for registry keys under one fixed root and passes value reads and
 * writes on to the platform store. A slot holds the full key path and the access flags, not an
 * open handle, so the read and write functions find the slot through GetSlot, check its flags and
 * give the path to the store again. Registry_Init wipes the slot table, so it has to come before
 * the first Registry_Open.
 */
#include "Core/file/Registry.h"

#include "Core/system/Destruct.h"
#include "Core/system/System.h"
#include "platform/os/OsRegistry.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr const char *kRootPath = "HKLM\\SOFTWARE\\Wendmoor";
constexpr int kPathMax = 260;

struct RegistrySlot {
    int inUse;
    char path[kPathMax]; // the key as the store names it
    uint32_t flags;
};

struct RegistryState {
    int32_t tag;
    RegistrySlot slots[REGISTRY_SLOT_COUNT];
    int initialised;
};

RegistryState s_reg;

// Null for an index outside 0..7 or a slot not in use, which covers the -1 that a failed open
// hands back.
RegistrySlot *GetSlot(int32_t slot)
{
    if (slot < 0 || slot >= REGISTRY_SLOT_COUNT || !s_reg.slots[slot].inUse) return nullptr;
    return &s_reg.slots[slot];
}

} // namespace

int32_t Registry_GetDefaults(int32_t *outTag)
{
    int32_t tag = System_GetModuleTag("Registry.cpp");
    if (outTag) *outTag = tag;
    return tag;
}

void Registry_Init(int32_t *tag)
{
    memset(&s_reg, 0, sizeof s_reg);
    s_reg.tag = tag ? *tag : Registry_GetDefaults(nullptr);
    Destruct_Push(Destruct_GetMainStack(), Registry_DeInit);
    s_reg.initialised = 1;
}

void Registry_DeInit() { s_reg.initialised = 0; }

int Registry_IsInitialised() { return s_reg.initialised; }

// Takes the lowest free slot. inUse is set last, so an early return leaves the slot free for the
// next open.
int Registry_Open(int32_t *outSlot, const char *subKey, uint32_t flags)
{
    int free = -1;
    for (int i = 0; i < REGISTRY_SLOT_COUNT; i++) {
        if (!s_reg.slots[i].inUse) {
            free = i;
            break;
        }
    }
    if (outSlot) *outSlot = -1;
    if (free < 0) return REGISTRY_NO_SLOT;
    RegistrySlot &s = s_reg.slots[free];
    int n = snprintf(s.path, sizeof s.path, "%s\\%s", kRootPath, subKey ? subKey : "");
    // snprintf returns the length without the terminator, so 260 already means a cut path. Root
    // and backslash take 23 characters, leaving 236 for the sub-key (23 + 236 = 259).
    if (n < 0 || n >= (int)sizeof s.path) return REGISTRY_OPEN_FAILED;
    // A missing key opened only for reading stays missing: its values read
    // as absent, and nothing is written to the store.
    int r = OsRegistry_OpenKey(s.path, (flags & REGISTRY_WRITE) ? 1 : 0);
    if (r != OS_REG_OK && !(r == OS_REG_NOT_FOUND && !(flags & REGISTRY_WRITE))) return REGISTRY_OPEN_FAILED;
    s.inUse = 1;
    s.flags = flags;
    if (outSlot) *outSlot = free;
    return REGISTRY_OK;
}

int Registry_Close(int32_t slot)
{
    RegistrySlot *s = GetSlot(slot);
    if (!s) return REGISTRY_CLOSE_FAILED;
    s->inUse = 0;
    return REGISTRY_OK;
}

int Registry_WriteInt(int32_t slot, const char *name, uint32_t value)
{
    RegistrySlot *s = GetSlot(slot);
    if (!s || !(s->flags & REGISTRY_WRITE) || !name) return REGISTRY_WRITE_FAILED;
    return OsRegistry_WriteDword(s->path, name, value) == OS_REG_OK ? REGISTRY_OK : REGISTRY_WRITE_FAILED;
}

int Registry_WriteString(int32_t slot, const char *name, const char *text)
{
    RegistrySlot *s = GetSlot(slot);
    if (!s || !(s->flags & REGISTRY_WRITE) || !name || !text) return REGISTRY_WRITE_FAILED;
    return OsRegistry_WriteString(s->path, name, text) == OS_REG_OK ? REGISTRY_OK : REGISTRY_WRITE_FAILED;
}

int Registry_ReadInt(int32_t slot, const char *name, uint32_t *out)
{
    RegistrySlot *s = GetSlot(slot);
    uint32_t v = 0;
    if (!s || !(s->flags & REGISTRY_READ) || !name || OsRegistry_ReadDword(s->path, name, &v) != OS_REG_OK) {
        // A stored 0 also gives out = 0; the return code tells the two apart.
        if (out) *out = 0;
        return REGISTRY_NOT_FOUND;
    }
    if (out) *out = v;
    return REGISTRY_OK;
}

int Registry_ReadString(int32_t slot, const char *name, char *buffer, uint32_t *size)
{
    RegistrySlot *s = GetSlot(slot);
    if (!size) return REGISTRY_NOT_FOUND;
    // Kept because the store may change *size; a failed read puts the caller's value back.
    uint32_t capacity = *size;
    int r = (s && (s->flags & REGISTRY_READ) && name) ? OsRegistry_ReadString(s->path, name, buffer, size)
                                                       : OS_REG_NOT_FOUND;
    if (r == OS_REG_OK) return REGISTRY_OK;
    // Returns before that restore, so *size stays as the store left it.
    if (r == OS_REG_TOO_SMALL) return REGISTRY_TOO_SMALL;
    *size = capacity;
    if (buffer && capacity > 0) buffer[0] = 0;
    return REGISTRY_NOT_FOUND;
}
