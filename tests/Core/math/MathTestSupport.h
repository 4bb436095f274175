// Starting the engine with the math library for a test: the libraries are
// built into <build>/bin. The build folder comes from TW_BINARY_DIR when ctest
// passes it, else from where the program's run path finds the library.
#pragma once
#include "Core/math/MathFunctions.h"
#include "tests/support/TestEngine.h"

#include <cmath>
#include <dlfcn.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// <build>, or "" when it cannot be told.
inline std::string MathTest_BuildFolder()
{
    const char *bin = std::getenv("TW_BINARY_DIR");
    if (bin && bin[0]) return bin;
    std::string found;
    if (void *h = dlopen("libVectaCPU.so", RTLD_NOW | RTLD_LOCAL)) {
        char origin[4096] = {0};
        if (dlinfo(h, RTLD_DI_ORIGIN, origin) == 0) {
            found = origin; // <build>/bin
            size_t slash = found.rfind('/');
            found = slash == std::string::npos ? std::string() : found.substr(0, slash);
        }
        dlclose(h);
    }
    return found;
}

// <build>/bin, where the three libraries are; "" when unknown.
inline std::string MathTest_LibraryFolder()
{
    std::string build = MathTest_BuildFolder();
    return build.empty() ? build : build + "/bin";
}

inline void MathTest_FillParams(MathFunctionsParams *p, int useCpuDlls, const std::string &folder)
{
    MathFunctions_GetDefaults(p);
    p->useCpuDlls = useCpuDlls;
    std::snprintf(p->dllFolder, sizeof p->dllFolder, "%s", folder.c_str());
}

// Engine bottom plus the math library chosen for this processor.
inline void MathTest_Start(int useCpuDlls = 1)
{
    TestEngine_Start();
    MathFunctionsParams p;
    MathTest_FillParams(&p, useCpuDlls, MathTest_LibraryFolder());
    MathFunctions_Init(&p);
}

inline uint32_t MathTest_Bits(float f)
{
    uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}
