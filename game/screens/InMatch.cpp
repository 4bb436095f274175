#include "game/screens/InMatch.h"

#include "Core/text/Font.h"
#include "game/ui/frontend/FrontEnd.h"
#include "game/ui/frontend/Panel.h"
#include "game/ui/gadgets/TextBox.h"

namespace {
float LetterHeight(TextBox *box, const char *letter)
{
    float h = 0.0f;
    if (const FontRecord *font = box->GetFontRecord()) Font_GetStringWidth(font, letter, &h);
    return h;
}
} // namespace

void InMatch_SetHeaderTitles(Screen *screen)
{
    Panel *header = screen ? screen->FindPanel("Header") : nullptr;
    if (!header) return;
    TextBox *title = dynamic_cast<TextBox *>(header->FindGadget("TitleText"));
    TextBox *subtitle = dynamic_cast<TextBox *>(header->FindGadget("SubtitleText"));
    TextBox *hyphen = dynamic_cast<TextBox *>(header->FindGadget("HyphenText"));
    // Before any menu section is chosen the section colour is empty: the
    // scripted colours stay.
    const uint32_t colour = FrontEnd_GetMenuColour();
    const bool coloured = (colour >> 24) != 0;
    if (title) {
        if (coloured) title->SetTextColourRaw(colour);
        title->SetText(screen->title);
    }
    if (!subtitle || !hyphen) return;
    if (coloured) subtitle->SetTextColourRaw(colour);
    subtitle->SetText(screen->subtitle);
    const bool both = screen->title && screen->subtitle;
    hyphen->SetHidden(!both);
    if (!both || !title) return;
    hyphen->x = title->x + title->textWidth + 0.5f * hyphen->width;
    hyphen->y = title->y;
    subtitle->x = hyphen->x + 1.5f * hyphen->width;
    subtitle->y = title->y + (LetterHeight(title, "E") - LetterHeight(subtitle, "e")) * 0.5f;
}

void InMatch_HeaderEnter(PanelItem *item)
{
    if (!item || !item->isPanel) return;
    Panel *panel = static_cast<Panel *>(item);
    if (!panel->owner) return;
    InMatch_SetHeaderTitles(panel->owner);
    const uint32_t colour = FrontEnd_GetMenuColour();
    if (Gadget *box = (colour >> 24) != 0 ? panel->FindGadget("TitleBox") : nullptr) {
        box->SetColourRaw(colour);
        box->SetColourSet(true);
    }
    if (Gadget *logo = panel->FindGadget("LogoBox")) logo->SetHidden(panel->noLogo == 1);
}
