// Screens built in code for the screen modules' tests: a table of named
// screens (so the stack can push them by name), panels added to them and
// gadgets of any family added to the panels by name. Gadgets come from the
// engine heap and are destroyed with their panels.
#pragma once
#include "game/ui/frontend/Panel.h"
#include "game/ui/frontend/PanelTemplate.h"
#include "game/ui/frontend/Popup.h"
#include "game/ui/frontend/Screen.h"
#include "game/ui/frontend/ScreenStack.h"
#include "game/ui/gadgets/GadgetFactory.h"

#include <deque>
#include <string>
#include <vector>

struct ScreenSet {
    std::deque<Panel> panels;

    // Screens named in order; the first is the stack's base, pushed.
    void Make(const std::vector<std::string> &names)
    {
        ScreenStack_Reset();
        Screen_AllocAll((int)names.size());
        for (size_t i = 0; i < names.size(); i++) {
            Screen *s = Screen_GetByIndex((int)i);
            Screen_SetItemName(s, names[i].c_str());
            s->isScreen = 1;
        }
        ScreenStack_Push(names[0].c_str());
    }
    Panel *AddPanel(const char *screen, const char *name)
    {
        panels.emplace_back();
        Panel *p = &panels.back();
        p->Clear();
        p->SetName(name);
        p->isPanel = 1;
        Screen *s = Screen_FindByName(screen);
        s->AddPanel(p);
        p->owner = s;
        return p;
    }
    template <class T> T *Add(Panel *panel, const char *name)
    {
        T *g = Gadget_New<T>();
        g->SetName(name);
        panel->AddGadget(g);
        return g;
    }
    // Empty templates for the ten popup layouts and their instances, and
    // spare popup records on every screen, so screens can open popups.
    void MakePopups()
    {
        for (int i = 0; i < Screen_GetCount(); i++) {
            Screen *s = Screen_GetByIndex(i);
            s->records = Screen_AllocTable<Panel>((uint32_t)SCREEN_MAX_POPUPS);
            s->recordCount = SCREEN_MAX_POPUPS;
            s->panelCount = 0;
        }
        PanelTemplate_AllocAll(POPUP_LAYOUTS);
        for (int i = 0; i < POPUP_LAYOUTS; i++) PanelTemplate_SetName(PanelTemplate_GetByIndex(i), Popup_GetLayoutName(i));
        Popup_BuildAll();
        popups = true;
    }
    bool popups = false;
    void Free()
    {
        if (popups) {
            Popup_FreeAll();
            PanelTemplate_FreeAll();
            popups = false;
        }
        for (Panel &p : panels) p.DestroyGadgets();
        panels.clear();
        ScreenStack_Reset();
        Screen_FreeAll();
    }
};
