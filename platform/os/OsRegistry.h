// The registry store: keys and their 32-bit and text values kept in a small
// INI-style file, one section per key path, e.g.
//
//   [HKLM\SOFTWARE\Wendmoor\Turfwise Soccer 2006]
//   Language=English
//   Count=dword:0000002a
//
// Text values are written as they are (with "sz:" in front when they would
// otherwise read as a prefixed value); 32-bit values as "dword:" and eight
// hex digits. Key paths and value names match ignoring ASCII case.
//
// The file is "registry.ini" in the program's configuration folder
// (OsPath_GetConfigFolder: $TW_CONFIG_DIR for tests, else
// "$XDG_CONFIG_HOME/turfwise-soccer-2006", else
// "$HOME/.config/turfwise-soccer-2006"). It is read on every call and rewritten through a temporary file
// on every change. Main thread only.
#pragma once
#include <cstddef>
#include <cstdint>

enum OsRegistryResult {
    OS_REG_OK = 0,
    OS_REG_NOT_FOUND = 1,  // key or value missing
    OS_REG_WRONG_TYPE = 2, // the value is of the other kind
    OS_REG_TOO_SMALL = 3,  // the text does not fit the buffer
    OS_REG_FAILED = 4,     // the store could not be read or written
};

// The store file's path: 1, or 0 when no folder can be found or it does not fit.
int OsRegistry_GetStorePath(char *out, size_t size);
// 0 when the key exists; with create set, a missing key is added to the
// store (0, or 4 when the store cannot be written); else 1 when missing.
int OsRegistry_OpenKey(const char *keyPath, int create);
// 0 with the value; 1 missing; 2 a text value.
int OsRegistry_ReadDword(const char *keyPath, const char *name, uint32_t *out);
// 0 with the text and *size = its length + 1; 1 missing; 2 a 32-bit value;
// 3 when *size (bytes, terminator included) is too small: *size becomes
// what is needed.
int OsRegistry_ReadString(const char *keyPath, const char *name, char *buffer, uint32_t *size);
// 0, or 4 (also for names or texts with line ends, which the store cannot hold).
int OsRegistry_WriteDword(const char *keyPath, const char *name, uint32_t value);
int OsRegistry_WriteString(const char *keyPath, const char *name, const char *text);
