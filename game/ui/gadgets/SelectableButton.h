// The front end's ordinary menu button: a text box that a pad, the keyboard
// or the mouse can focus and select. It holds the ids of its four neighbours,
// a select handler, a "branch" screen, a popup result, a tooltip line, the
// three-draw pressed look and the pulsing focus highlight shared by all
// buttons (FePulse).
#pragma once
#include "game/ui/gadgets/TextBox.h"

#include <cstdint>

struct SelectableButton;
struct TimerRecord;

typedef void (*SelectableHandler)(SelectableButton *button);

// Draws a button stays pressed after a press; the press and change sounds.
constexpr int32_t SELECTABLE_PRESS_DRAWS = 3;
constexpr int SELECTABLE_SOUND_CHANGE = 1;
constexpr int SELECTABLE_SOUND_PRESS = 4;

// The shared focus pulse: a value that climbs and falls in steps of 16
// between 16 and 240, one step in the second half of each period.
struct FePulse {
    int32_t period = 50; // milliseconds
    uint16_t value = 0;
    uint8_t direction = 0; // 0 rising, 1 falling
    TimerRecord *timer = nullptr;
    int32_t users = 0;

    // The value after this call at `milliseconds` on the shared timer.
    uint16_t StepAt(uint64_t milliseconds);
    uint16_t Step();
};
constexpr uint16_t FEPULSE_STEP = 16;
constexpr uint16_t FEPULSE_TOP = 240;
constexpr uint16_t FEPULSE_BOTTOM = 16;

// The one pulse record (its users are the live buttons).
FePulse *FePulse_Get();

struct SelectableButton : TextBox {
    uint8_t dimmed = 0;
    uint32_t upId = 0, downId = 0, leftId = 0, rightId = 0;
    int32_t tooltipLine = -1;
    int32_t popupResult = 0;
    uint32_t branchId = 0;
    SelectableHandler selectHandler = nullptr;
    int32_t pressCounter = 0;
    uint8_t pulseShare = 0; // this button holds a share of the pulse's timer

    SelectableButton();
    ~SelectableButton() override;
    void Release() override;
    void Draw(int32_t state, float ox, float oy, int32_t panelLayer, float scale, float alpha, float colourScale,
              uint32_t defaultColour) override;
    bool IsSelectable() override;
    void CopyFrom(const Gadget *other) override;
    void ReadKeyword(const char *key) override;
    virtual uint32_t GetDownId();
    virtual uint32_t GetUpId();
    // Families that use left and right themselves act here and answer 0.
    virtual uint32_t GetLeftId();
    virtual uint32_t GetRightId();
    // The select handler, then the branch screen is pushed.
    virtual void OnSelect();
    // True: the direction is used up, the panel moves no focus.
    virtual bool OnLeftPressed();
    virtual bool OnRightPressed();
    virtual bool OnUpPressed();
    virtual bool OnDownPressed();
    virtual bool OnDelete();
    // True keeps the screen instead of going back.
    virtual bool OnBack();
    virtual bool IsEditBox();
    virtual int32_t GetTooltipLine();
    virtual void OnFocus();
    // Pressed look for three draws and the press sound.
    virtual void Press();
    // Every frame while the button has its panel's focus.
    virtual void UpdateFocused();

    // Sets the hidden flag and clears the press counter.
    void SetHidden(bool on);
    void SetLink(int direction, const char *gadgetName);
    int32_t GetPopupResult() const { return popupResult; }
    // The linked gadget among the current screen's panels, or null.
    Gadget *GetUpGadget();
    Gadget *GetDownGadget();
    Gadget *GetLeftGadget();
    Gadget *GetRightGadget();
    // The focus highlight; false without a highlight sprite to draw.
    bool DrawHighlight(int32_t panelLayer, float alpha, float colourScale, float ox, float oy,
                       FeSpriteRecord *panelHighlight);

private:
    void DropPulseShare();
};

enum SelectableLink { SELECTLINK_UP = 0, SELECTLINK_DOWN, SELECTLINK_LEFT, SELECTLINK_RIGHT, SELECTLINK_COUNT };

// The gadget as a selectable button, or null when it is not one.
SelectableButton *Gadget_AsSelectable(Gadget *gadget);
