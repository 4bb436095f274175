#include "game/ui/gadgets/GameGadget.h"

#include "game/ui/gadgets/SelectableButton.h"

#include <cstring>
#include <new>

Gadget *GameGadget_Create(const char *family)
{
    if (!family) return nullptr;
    static const char *const kSelectable[] = {"TeamBox", "EditableBox", "EditableSettingButton", "SettingButtonDualImage",
                                              "ColourSettingButton"};
    if (std::strcmp(family, "StarsBox") == 0 || std::strcmp(family, "ProgressBar") == 0)
        return new (std::nothrow) Gadget;
    for (const char *name : kSelectable)
        if (std::strcmp(family, name) == 0) return new (std::nothrow) SelectableButton;
    return nullptr;
}
