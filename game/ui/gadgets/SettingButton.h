// Setting buttons: a title and a value that left and right change, either
// one of up to 128 text items or a caller's variable (toggle, integer or
// float) stepped between a minimum and a maximum; arrows at the ends of the
// value box show which way it can still move and light up briefly after a
// step. SettingButtonDualImage shows the value in an image box beside a
// narrower title, ColourSettingButton adds a colour swatch there.
#pragma once
#include "game/ui/gadgets/SelectableButton.h"

#include <cstdint>

constexpr int32_t SETTING_MAX_ITEMS = 128;
constexpr int32_t SETTING_VALUE_TEXT = 32;
constexpr int32_t SETTING_ITEM_SPRITES = 5;
constexpr int32_t SETTING_ARROW_LIGHT_MS = 100;
constexpr int32_t SETTING_ITEM_ALPHA = 128;
// Share of the width for the value box when the script's is outside 0.1..0.9.
constexpr float SETTING_DEFAULT_PERCENT = 0.44444445f;
constexpr float SETTING_DUAL_DEFAULT_PERCENT = 0.5f;
constexpr float SETTING_DUAL_GAP = 10.0f;

typedef void (*SettingChangeCallback)();

struct SettingButton : SelectableButton {
    uint32_t itemBoxColour = 0;
    uint8_t horizontal = 1;
    int32_t itemCount = 0;
    int32_t selectedItem = 0;
    const char *items[SETTING_MAX_ITEMS] = {};
    float buttonPercent = 0.0f;
    float minimum = 0.0f, maximum = 0.0f, step = 0.0f;
    int32_t *boundToggle = nullptr;
    int32_t savedToggle = 0;
    float *boundFloat = nullptr;
    float savedFloat = 0.0f;
    int32_t *boundInt = nullptr;
    int32_t savedInt = 0;
    int32_t itemAlpha = SETTING_ITEM_ALPHA;
    TextBox itemBox;
    PlainBox arrowBox;
    FeSpriteRecord *leftArrow = nullptr, *rightArrow = nullptr;
    uint8_t arrowsLit = 0;
    uint8_t arrowsShown = 1;
    uint8_t itemFontGiven = 0;
    uint8_t changeSound = 1;
    SettingChangeCallback changeCallback = nullptr;
    int32_t arrowLightTime = SETTING_ARROW_LIGHT_MS;
    int32_t bothArrows = 0;
    uint8_t noWrap = 0;
    char valueText[SETTING_VALUE_TEXT + 1] = {};

    SettingButton();
    void Draw(int32_t state, float ox, float oy, int32_t panelLayer, float scale, float alpha, float colourScale,
              uint32_t defaultColour) override;
    void Prepare() override;
    int32_t GetLeftArrowRect(float *x, float *y, float *w, float *h) override;
    int32_t GetRightArrowRect(float *x, float *y, float *w, float *h) override;
    void CopyFrom(const Gadget *other) override;
    void ReadKeyword(const char *key) override;
    void SetFont(const char *name) override;
    uint32_t GetLeftId() override { return StepLeft(); }
    uint32_t GetRightId() override { return StepRight(); }
    // Title and value text colour.
    virtual void SetColour(int32_t r, int32_t g, int32_t b, int32_t a);

    // One step of the value; the change callback runs (also when nothing
    // changed, but not for an empty item list). Answers 0.
    virtual uint32_t StepLeft();
    virtual uint32_t StepRight();
    // Stored while fewer than 128 items are held (the count stops there).
    void AddItem(const char *text);
    void AddItemByKey(const char *key);
    void SetItem(int32_t index, const char *text);
    int32_t GetItemCount() const { return itemCount; }
    int32_t GetSelectedItem() const { return selectedItem; }
    void SetSelectedItem(int32_t index) { selectedItem = index; }
    void BindValue(float min, float max, float stepValue, int32_t *toggle, float *value, int32_t *integer,
                   SettingChangeCallback callback);
    void SaveBoundValues();
    void RestoreBoundValues();
    bool IsBoundValueUnchanged() const;
    void SetItemFont(const char *name);
    void SetItemAlpha(int32_t value) { itemAlpha = value; }
    void SetDimAlpha(int32_t value);
    void SetItemColour(uint32_t argb) { itemBoxColour = argb; }
    void SetItemBoxColour(int32_t r, int32_t g, int32_t b, int32_t a);
    void SetButtonPercent(float value) { buttonPercent = value; }
    float GetButtonPercent() const { return buttonPercent; }
    void SetChangeSound(bool on) { changeSound = on ? 1 : 0; }
    void SetChangeCallback(SettingChangeCallback callback) { changeCallback = callback; }
    void HighlightArrows();
    void UpdateArrowHighlight();
    void DrawArrows(uint32_t arrowColour, float ox, float oy, int32_t panelLayer, float scale, float alpha,
                    uint32_t defaultColour);
    // The value as shown: the bound number, "ON"/"OFF" or the item text.
    const char *FormatValue(bool literalToggle);
    // Which arrows the value allows now.
    void GetArrowsAllowed(bool *left, bool *right) const;
};

void SettingButton_StartArrowTimer();
// True while the shared arrow timer shows fewer milliseconds than given;
// once reached the timer is destroyed.
bool SettingButton_IsArrowTimerRunning(int32_t milliseconds);

struct SettingButtonDualImage : SettingButton {
    FeSpriteRecord *itemSprites[SETTING_ITEM_SPRITES] = {};
    float gap = 0.0f;
    uint32_t buttonColour = 0;

    void Draw(int32_t state, float ox, float oy, int32_t panelLayer, float scale, float alpha, float colourScale,
              uint32_t defaultColour) override;
    void Prepare() override;
    void CopyFrom(const Gadget *other) override;
    void ReadKeyword(const char *key) override;
    using SettingButton::SetColour;
    // The title part's colour (screens pass their section colour).
    void SetColour(uint32_t argb) { buttonColour = argb; }
    void SetButtonColour(int32_t r, int32_t g, int32_t b, int32_t a);
    // The state to draw and the button's colour and item sprite in place.
    int32_t PrepareDraw(int32_t state);
};

struct ColourSettingButton : SettingButtonDualImage {
    uint32_t swatchColour = 0xFFFFFFFFu;

    void Draw(int32_t state, float ox, float oy, int32_t panelLayer, float scale, float alpha, float colourScale,
              uint32_t defaultColour) override;
};
