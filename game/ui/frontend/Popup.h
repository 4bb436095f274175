// Popups: the 20 instances built from the popup layouts' templates, and the
// one pending request the front end opens at its next input pass.
#pragma once
#include <cstdint>

struct PanelItem;
struct Panel;
struct Screen;

constexpr int POPUP_LAYOUTS = 10;
constexpr int POPUP_INSTANCES = 20;
constexpr int POPUP_TEXT_LENGTH = 256;
constexpr int POPUP_DEFAULT_RESULT_KIND = 42;

// The 20 popup instances, two per layout whose template loaded.
void Popup_BuildAll();
void Popup_FreeAll();
Panel *Popup_FindInstance(const char *layout, const Screen *owner);
// Popups live in their owners' panel records; nothing to step here.
// Steps the transition of every popup that has an owner.
void Popup_UpdateAll(float dt);
const char *Popup_GetLayoutName(int index);

// One pending popup request, opened at the front end's next input pass.
void Popup_Request(float x, float y, const char *layout, int resultKind, const char *text, const char *text2,
                   const char *focusGadget, int port, int textIsLiteral, int progressTotal);
int Popup_IsPending();
// Opens the pending popup on the current screen; the request is cleared either way.
void Popup_OpenPending();
// The request as recorded (position, layout, kind, port).
float Popup_GetRequestX();
float Popup_GetRequestY();
const char *Popup_GetRequestLayout();
int Popup_GetRequestKind();
bool Popup_IsAnyPortOnPopup();
void Popup_CloseCurrent();
// A save-device popup (result kind 41) on port 0 whose device failed
// closes with result -3.
void Popup_CheckDeviceLost();
