// The names of the screens that have code of their own, in the binders'
// order (Screen_Dispatch binds a loaded screen by its name).
#pragma once

constexpr int SCREENDISPATCH_SCREENS = 47;

// The table's screen names in order (index 0 to 46), null outside.
const char *ScreenDispatch_GetName(int index);

struct PanelTemplate;
// Binds a template's handlers by its name; templates without code of their
// own keep none.
void ScreenDispatch_BindTemplate(PanelTemplate *panelTemplate);
// Installs the handlers of the templates with code of their own ("Header",
// ...); the template, or null when its name has none.
PanelTemplate *PanelTemplate_Dispatch(PanelTemplate *panelTemplate);
