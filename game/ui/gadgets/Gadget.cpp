#include "game/ui/gadgets/Gadget.h"

#include "game/common/FeString.h"

#include <cstdio>

bool Gadget::ClaimsInput(int) { return false; }
SelectableButton *Gadget::AsSelectable() { return nullptr; }
int Gadget::GetLeftArrowRect(float *, float *, float *, float *) { return 0; }
int Gadget::GetRightArrowRect(float *, float *, float *, float *) { return 0; }

void Gadget::SetName(const char *text)
{
    std::snprintf(name, sizeof name, "%s", text ? text : "");
    id = FeString_Hash(name);
}
