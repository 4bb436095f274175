// Stands in for the preset competition team selection until it is built:
// it keeps the set-up its caller hands over.
#pragma once
#include <cstdint>

struct TeamSelectSetup {
    const char *title;     // plain text
    const char *headerKey; // string key of the header's title
    int32_t mode;
    int32_t word4;
    int32_t custom;        // 1 in custom-career mode
};

void TeamSelect_Setup(const TeamSelectSetup *setup);
const TeamSelectSetup *TeamSelect_GetSetup();
