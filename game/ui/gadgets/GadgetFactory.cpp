/*
 * Builds a gadget from its family name on the engine heap, trying the built-in names before the
 * single registered hook, so a hook never gets to replace a built-in family.
 */
#include "game/ui/gadgets/GadgetFactory.h"

#include "game/ui/gadgets/SettingButton.h"

#include <cstring>

namespace {
GadgetFactoryHook s_hook;
} // namespace

Gadget *Gadget_Create(const char *family)
{
    if (!family) return nullptr;
    if (!std::strcmp(family, "SelectableButton")) return Gadget_New<SelectableButton>();
    if (!std::strcmp(family, "ListButton")) return Gadget_New<ListButton>();
    if (!std::strcmp(family, "TextBox")) return Gadget_New<TextBox>();
    if (!std::strcmp(family, "PlainBox")) return Gadget_New<PlainBox>();
    if (!std::strcmp(family, "SettingButton")) {
        SettingButton *b = Gadget_New<SettingButton>();
        // On the empty list this lights both arrows and starts their timer.
        if (b) b->StepLeft(), b->StepRight();
        return b;
    }
    return s_hook ? s_hook(family) : nullptr;
}

void Gadget_SetFactoryHook(GadgetFactoryHook hook) { s_hook = hook; }
GadgetFactoryHook Gadget_GetFactoryHook() { return s_hook; }

void ListButton::CopyFrom(const Gadget *other) { Gadget::CopyFrom(other); }
void ListButton::ReadKeyword(const char *key) { TextBox::ReadKeyword(key); }

uint32_t ListButton::Previous()
{
    // With a count of 3, index 0 goes to 2, then 1, then 0 again; the screen has to set count
    // before the first step.
    index = index == 0 ? count - 1 : index - 1;
    return 0;
}

uint32_t ListButton::Next()
{
    index = index < count - 1 ? index + 1 : 0;
    return 0;
}
