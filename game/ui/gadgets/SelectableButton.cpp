/*
 * Gives text boxes focus links, selection, a pressed look and a pulsing highlight. Links are
 * stored as name hashes and looked up in the current screen only when asked for, so a script may
 * name a gadget that does not exist yet. All buttons share one pulse record: the first one built
 * creates its timer and the last one to give up its share destroys it. Press starts a counter that
 * Draw runs down, and DrawHighlight advances the pulse each time it draws.
 */
#include "game/ui/gadgets/SelectableButton.h"

#include "Core/system/Timer.h"
#include "game/common/FeString.h"
#include "game/presentation/Audio.h"
#include "game/ui/frontend/FeSprite.h"
#include "game/ui/frontend/Screen.h"
#include "game/ui/frontend/ScreenStack.h"
#include "game/ui/frontend/ScriptHost.h"
#include "game/ui/gadgets/Tooltip.h"

#include <cstring>

namespace {
FePulse s_pulse;

uint32_t Hash(const char *name) { return (uint32_t)FeString_Hash(name ? name : ""); }

uint8_t ScaleByte(uint32_t v, float f)
{
    const float r = (float)v * f;
    return r >= 255.0f ? 255 : r > 0.0f ? (uint8_t)r : 0;
}

// Id 0 stands for no link and is never searched for.
Gadget *FindInCurrentScreen(uint32_t id)
{
    Screen *screen = ScreenStack_GetCurrentScreen();
    return screen && id ? screen->FindGadgetById(id) : nullptr;
}
} // namespace

FePulse *FePulse_Get() { return &s_pulse; }

// With a period of 50, remainders 0 to 25 leave the value alone and each call at 26 to 49 moves it
// one step. Rising ends at 240; the next step starts from 239 and gives 223, and so on down to 15.
// The call after that restarts from 16 and gives 32. Falling never subtracts from a value below
// 16, so the unsigned value cannot wrap.
uint16_t FePulse::StepAt(uint64_t ms)
{
    const uint64_t p = period > 0 ? (uint64_t)period : 1;
    if (2 * (ms % p) <= p) return value;
    if (value >= FEPULSE_TOP) {
        value = FEPULSE_TOP - 1;
        direction = 1;
    } else if (value < FEPULSE_BOTTOM) {
        value = FEPULSE_BOTTOM;
        direction = 0;
    }
    value = direction == 0 ? (uint16_t)(value + FEPULSE_STEP) : (uint16_t)(value - FEPULSE_STEP);
    return value;
}

// Without a timer the time is 0, which lies in the first half of the period, so the value stands
// still.
uint16_t FePulse::Step() { return StepAt(timer ? Timer_GetElapsed(timer, TIMER_MILLISECONDS) : 0); }

SelectableButton *Gadget_AsSelectable(Gadget *gadget)
{
    // The cast trusts IsSelectable alone: a family that answers true has to derive from
    // SelectableButton.
    return gadget && gadget->IsSelectable() ? static_cast<SelectableButton *>(gadget) : nullptr;
}

SelectableButton::SelectableButton()
{
    if (s_pulse.users == 0) {
        s_pulse.period = 50;
        s_pulse.value = 0;
        s_pulse.direction = 0;
        s_pulse.timer = Timer_Create();
    }
    s_pulse.users++;
    pulseShare = 1;
}

SelectableButton::~SelectableButton() { DropPulseShare(); }

void SelectableButton::DropPulseShare()
{
    // Both Release and the destructor come here; the flag makes a button count only once however
    // many of them run.
    if (!pulseShare) return;
    pulseShare = 0;
    if (--s_pulse.users <= 0) {
        s_pulse.users = 0;
        if (s_pulse.timer) Timer_Destroy(&s_pulse.timer);
        s_pulse.timer = nullptr;
    }
}

void SelectableButton::Release()
{
    DropPulseShare();
    TextBox::Release();
}

bool SelectableButton::IsSelectable() { return true; }
uint32_t SelectableButton::GetDownId() { return downId; }
uint32_t SelectableButton::GetUpId() { return upId; }
uint32_t SelectableButton::GetLeftId() { return leftId; }
uint32_t SelectableButton::GetRightId() { return rightId; }
bool SelectableButton::OnLeftPressed() { return false; }
bool SelectableButton::OnRightPressed() { return false; }
bool SelectableButton::OnUpPressed() { return false; }
bool SelectableButton::OnDownPressed() { return false; }
bool SelectableButton::OnDelete() { return false; }
bool SelectableButton::OnBack() { return false; }
bool SelectableButton::IsEditBox() { return false; }
int32_t SelectableButton::GetTooltipLine() { return tooltipLine; }
void SelectableButton::OnFocus() {}
void SelectableButton::UpdateFocused() {}

void SelectableButton::OnSelect()
{
    // The handler runs first and has to leave the button alive, since branchId is read afterwards;
    // a handler may therefore change or clear the branch.
    if (selectHandler) selectHandler(this);
    if (branchId != 0) ScreenStack_PushById((int32_t)branchId);
}

void SelectableButton::Press()
{
    pressCounter = SELECTABLE_PRESS_DRAWS;
    if (IsSelectable()) Audio_PlaySound(SELECTABLE_SOUND_PRESS);
}

void SelectableButton::SetHidden(bool on)
{
    Gadget::SetHidden(on);
    pressCounter = 0;
}

void SelectableButton::SetLink(int direction, const char *gadgetName)
{
    const uint32_t v = gadgetName ? Hash(gadgetName) : 0;
    switch (direction) {
    case SELECTLINK_UP: upId = v; break;
    case SELECTLINK_DOWN: downId = v; break;
    case SELECTLINK_LEFT: leftId = v; break;
    case SELECTLINK_RIGHT: rightId = v; break;
    default: break;
    }
}

// These four use the stored ids, not the virtual GetLeftId and its kin, which in a family such as
// ListButton would step the index as a side effect.
Gadget *SelectableButton::GetUpGadget() { return FindInCurrentScreen(upId); }
Gadget *SelectableButton::GetDownGadget() { return FindInCurrentScreen(downId); }
Gadget *SelectableButton::GetLeftGadget() { return FindInCurrentScreen(leftId); }
Gadget *SelectableButton::GetRightGadget() { return FindInCurrentScreen(rightId); }

void SelectableButton::Draw(int32_t state, float ox, float oy, int32_t panelLayer, float scale, float alpha,
                            float colourScale, uint32_t defaultColour)
{
    // The fade is written into textColour for the length of the draw and then undone; without that
    // it would build up from draw to draw. An alpha of 255 becomes 76 when disabled and 153 when
    // not focused.
    const uint32_t kept = textColour;
    uint32_t a = textColour >> 24;
    if (GetState() == GADGET_STATE_DISABLED) a = ScaleByte(a, 0.3f);
    else if (state != GADGET_STATE_FOCUSED) a = ScaleByte(a, 0.6f);
    textColour = (textColour & 0xFFFFFFu) | a << 24;
    TextBox::Draw(pressCounter > 0 ? GADGET_STATE_PRESSED : state, ox, oy, panelLayer, scale, alpha, colourScale,
                  defaultColour);
    textColour = kept;
    if (pressCounter > 0) pressCounter--;
}

bool SelectableButton::DrawHighlight(int32_t panelLayer, float alpha, float colourScale, float ox, float oy,
                                     FeSpriteRecord *panelHighlight)
{
    (void)panelLayer;
    // A dimmed button answers true although nothing is drawn, so the caller does not take it for a
    // missing sprite.
    if (dimmed) return true;
    if (!panelHighlight) return false;
    FeSpriteRecord *chosen = panelHighlight;
    bool edged = true;
    // A highlight named by the button's first sprite wins over the panel's and is drawn without
    // edged stretch; if that name is not found the panel's sprite stays.
    if (sprites[0] && sprites[0]->highlightName[0]) {
        if (FeSpriteRecord *own = FeSprite_Find(sprites[0]->highlightName)) {
            chosen = own;
            edged = false;
        }
    }
    PlainBox box;
    box.SetPosition(x, y + 1.0f);
    box.width = width + chosen->hotspotX + 1.0f;
    box.height = height + chosen->hotspotY;
    box.justifyH = justifyH, box.justifyV = justifyV;
    box.layer = layer + 1;
    box.sprites[0] = chosen;
    box.SetEdgedStretch(edged);
    // The pulse becomes the alpha, 240 giving about 0.94 of the panel's. Step also moves the
    // shared value on, so drawing two highlights in a frame makes both pulse faster.
    const float a = (float)FePulse_Get()->Step() * alpha / 255.0f;
    box.Draw(0, ox, oy, layer, 1.0f, a, colourScale, 0xFFFFFFFFu);
    return true;
}

void SelectableButton::CopyFrom(const Gadget *other)
{
    if (SelectableButton *o = Gadget_AsSelectable(const_cast<Gadget *>(other))) {
        // The branch, popup result and select handler are not taken over.
        upId = o->upId, downId = o->downId, leftId = o->leftId, rightId = o->rightId;
        tooltipLine = o->GetTooltipLine();
    }
    TextBox::CopyFrom(other);
}

void SelectableButton::ReadKeyword(const char *key)
{
    if (!key) return;
    const char *name = nullptr;
    if (!std::strcmp(key, "tooltips")) {
        tooltipLine = Tooltip_ReadLine(1);
    } else if (!std::strcmp(key, "popupresult")) {
        float v = 0.0f;
        if (ScriptHost_GetNumber(nullptr, 0, &v)) popupResult = Gadget_ToInt(v);
    } else if (!std::strcmp(key, "branch")) {
        if (ScriptHost_GetString(nullptr, 0, &name)) branchId = Hash(name);
    } else if (!std::strcmp(key, "up")) {
        if (ScriptHost_GetString(nullptr, 0, &name)) upId = Hash(name);
    } else if (!std::strcmp(key, "down")) {
        if (ScriptHost_GetString(nullptr, 0, &name)) downId = Hash(name);
    } else if (!std::strcmp(key, "left")) {
        if (ScriptHost_GetString(nullptr, 0, &name)) leftId = Hash(name);
    } else if (!std::strcmp(key, "right")) {
        if (ScriptHost_GetString(nullptr, 0, &name)) rightId = Hash(name);
    } else {
        TextBox::ReadKeyword(key);
    }
}
