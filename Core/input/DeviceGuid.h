// A device instance GUID as the settings file spells it
// ("{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}"), shared by the game's settings
// reader and the launcher's writer so that the two always agree.
#pragma once
#include <cstdint>

struct DeviceGuid {
    uint32_t data1;
    uint16_t data2;
    uint16_t data3;
    uint8_t data4[8];
};
static_assert(sizeof(DeviceGuid) == 16, "GUID layout");

// The two pseudo devices: bytes 8..15 spell "KEYB" 0 0 0 1 for no device
// (sic) and "INVA" 0 0 0 2 for the keyboard.
inline constexpr DeviceGuid DEVICEGUID_NO_DEVICE = {0, 0, 0, {'K', 'E', 'Y', 'B', 0, 0, 0, 1}};
inline constexpr DeviceGuid DEVICEGUID_KEYBOARD = {0, 0, 0, {'I', 'N', 'V', 'A', 0, 0, 0, 2}};

// 1 when `text` is a whole braced GUID; `out` is zeroed otherwise.
int DeviceGuid_Parse(const char *text, DeviceGuid *out);
// The braced upper-case text (38 characters and the terminator).
void DeviceGuid_Format(const DeviceGuid *guid, char out[40]);
int DeviceGuid_Equals(const DeviceGuid *a, const DeviceGuid *b);
