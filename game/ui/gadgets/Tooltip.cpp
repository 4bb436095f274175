#include "game/ui/gadgets/Tooltip.h"

namespace {
int s_initialised;
int s_compact;
} // namespace

void Tooltip_Init()
{
    s_initialised = 1;
    s_compact = 0;
}

int Tooltip_IsInitialised() { return s_initialised; }
void Tooltip_Refresh(int compact) { s_compact = compact ? 1 : 0; }
int Tooltip_IsCompact() { return s_compact; }
