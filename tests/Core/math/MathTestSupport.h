// Starting the engine with the math library for a test: the libraries are
// built into <build>/bin.
#pragma once
#include "Core/math/MathFunctions.h"
#include "tests/support/TestEngine.h"
#include "tests/support/TestPaths.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

// <build>.
inline std::string MathTest_BuildFolder() { return TestPaths_BinaryDir(); }

// <build>/bin, where the three libraries are.
inline std::string MathTest_LibraryFolder() { return TestPaths_BuildFile("bin"); }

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
