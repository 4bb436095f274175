// Registry store reader against arbitrary file contents: the bytes become
// the store file, then keys and values are looked up and one is written
// back. Nothing may read past a line or leave a value half-read.
#include "platform/os/OsRegistry.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

std::string g_folder;
std::string g_store;

void RemoveStore()
{
    unlink(g_store.c_str());
    rmdir(g_folder.c_str());
}

void Start()
{
    if (!g_store.empty()) return;
    char folder[] = "/tmp/tw_regfuzz_XXXXXX";
    if (!mkdtemp(folder)) abort();
    setenv("TW_CONFIG_DIR", folder, 1);
    g_folder = folder;
    g_store = g_folder + "/registry.ini";
    atexit(RemoveStore);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Start();
    FILE *f = fopen(g_store.c_str(), "wb");
    if (!f) abort();
    if (size) fwrite(data, 1, size, f);
    fclose(f);
    const char *key = "HKLM\\SOFTWARE\\Wendmoor\\Turfwise Soccer 2006";
    OsRegistry_OpenKey(key, 0);
    for (const char *name : {"Language", "Count", "a", ""}) {
        char buf[16];
        uint32_t bufSize = sizeof buf;
        int r = OsRegistry_ReadString(key, name, buf, &bufSize);
        if (r == OS_REG_OK && (bufSize > sizeof buf || buf[bufSize - 1] != 0)) abort();
        uint32_t v;
        OsRegistry_ReadDword(key, name, &v);
    }
    // A write keeps what it wrote readable.
    if (OsRegistry_WriteString(key, "Language", "Dutch") == OS_REG_OK) {
        char buf[16];
        uint32_t bufSize = sizeof buf;
        if (OsRegistry_ReadString(key, "Language", buf, &bufSize) != OS_REG_OK || std::string(buf) != "Dutch") abort();
    }
    return 0;
}
