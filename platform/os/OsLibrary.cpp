/*
 * A thin layer over the dynamic loader: an OsLibrary pointer is dlopen's own handle under another
 * type, never dereferenced here.
 */
#include "platform/os/OsLibrary.h"

#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <unistd.h>

OsLibrary *OsLibrary_Open(const char *path)
{
    if (!path) return nullptr;
    return static_cast<OsLibrary *>(dlopen(path, RTLD_NOW | RTLD_LOCAL));
}

void *OsLibrary_Find(OsLibrary *library, const char *name)
{
    return library && name ? dlsym(library, name) : nullptr;
}

void OsLibrary_Close(OsLibrary *library)
{
    if (library) dlclose(library);
}

int OsLibrary_GetProgramFolder(char *out, size_t size)
{
    if (!out || size == 0) return 0;
    out[0] = 0;
    char exe[4096];
    // readlink writes no terminator, so one byte is kept free for it.
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return 0;
    exe[n] = 0;
    char *slash = std::strrchr(exe, '/');
    if (!slash) return 0;
    // Cutting after the slash keeps it: "/opt/app/run" becomes "/opt/app/", which needs size 10.
    slash[1] = 0;
    if (std::strlen(exe) + 1 > size) return 0;
    std::snprintf(out, size, "%s", exe);
    return 1;
}
