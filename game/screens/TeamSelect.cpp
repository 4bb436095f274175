#include "game/screens/TeamSelect.h"

namespace {
TeamSelectSetup s_setup;
}

void TeamSelect_Setup(const TeamSelectSetup *setup)
{
    if (setup) s_setup = *setup;
}

const TeamSelectSetup *TeamSelect_GetSetup() { return &s_setup; }
