#include "game/ui/gadgets/Gadget.h"

#include "game/common/FeString.h"
#include "game/ui/gadgets/SelectableButton.h"

#include <cstdio>
#include <cstring>
#include <new>

bool Gadget::ClaimsInput(int) { return false; }
SelectableButton *Gadget::AsSelectable() { return nullptr; }
int Gadget::GetLeftArrowRect(float *, float *, float *, float *) { return 0; }
int Gadget::GetRightArrowRect(float *, float *, float *, float *) { return 0; }

void Gadget::SetName(const char *text)
{
    std::snprintf(name, sizeof name, "%s", text ? text : "");
    id = FeString_Hash(name);
}

namespace {
GadgetFactoryHook s_hook;
} // namespace

Gadget *Gadget_Create(const char *family)
{
    if (!family) return nullptr;
    if (std::strcmp(family, "SelectableButton") == 0) return new (std::nothrow) SelectableButton;
    if (std::strcmp(family, "ListButton") == 0) return new (std::nothrow) ListButton;
    if (std::strcmp(family, "TextBox") == 0 || std::strcmp(family, "PlainBox") == 0) return new (std::nothrow) Gadget;
    if (std::strcmp(family, "SettingButton") == 0) return new (std::nothrow) SelectableButton;
    return s_hook ? s_hook(family) : nullptr;
}

void Gadget_SetFactoryHook(GadgetFactoryHook hook) { s_hook = hook; }
GadgetFactoryHook Gadget_GetFactoryHook() { return s_hook; }
