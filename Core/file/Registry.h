// Registry: keys of the maker's branch of the local-machine registry
// (HKLM\SOFTWARE\Wendmoor\<sub-key>) opened in 8 slots, with 32-bit and text
// values read and written through them. The store itself is the platform's
// (platform/os/OsRegistry.h).
#pragma once
#include <cstdint>

enum RegistryResult {
    REGISTRY_OK = 0,
    REGISTRY_NO_SLOT = 1,      // all 8 slots in use
    REGISTRY_OPEN_FAILED = 2,  // the key could not be opened or created
    REGISTRY_CLOSE_FAILED = 3,
    REGISTRY_NOT_FOUND = 4,    // value missing or unreadable
    REGISTRY_WRITE_FAILED = 5,
    REGISTRY_TOO_SMALL = 6,    // the text did not fit the buffer
};

// Access flags of Registry_Open.
constexpr uint32_t REGISTRY_READ = 1u;
constexpr uint32_t REGISTRY_WRITE = 2u;

constexpr int REGISTRY_SLOT_COUNT = 8;

int32_t Registry_GetDefaults(int32_t *outTag);
// Clears the slots, pushes Registry_DeInit.
void Registry_Init(int32_t *tag);
// Only clears the flag.
void Registry_DeInit();
int Registry_IsInitialised();

// Opens "SOFTWARE\Wendmoor\<subKey>" under the local-machine root; with
// write access a missing key is created. 0 with the slot; 1 with slot -1
// when all 8 are in use; 2 when the key cannot be opened or created (the
// slot is released).
int Registry_Open(int32_t *outSlot, const char *subKey, uint32_t flags);
// 0, or 3 for a slot that is not open; the slot is released either way.
int Registry_Close(int32_t slot);
// 0, or 5 (also without write access).
int Registry_WriteInt(int32_t slot, const char *name, uint32_t value);
// 0, or 5: a text value with its terminator.
int Registry_WriteString(int32_t slot, const char *name, const char *text);
// 0; 4 with out = 0 when the value is missing or not a 32-bit value.
int Registry_ReadInt(int32_t slot, const char *name, uint32_t *out);
// *size is the buffer's size in bytes. 0 with the text (*size = its length
// + 1); 6 when the buffer is too small (*size becomes what is needed); 4 with
// an empty buffer otherwise.
int Registry_ReadString(int32_t slot, const char *name, char *buffer, uint32_t *size);
