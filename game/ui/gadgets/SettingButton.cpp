/*
 * Shows a title beside or above a value that left and right change. The value is either a bound
 * float, int or toggle, changed in place through its pointer, or an index into the button's own
 * item texts. Prepare lays out the item box and arrows, the step methods change the value and
 * light an arrow, and Draw formats the current value afresh each time. One arrow timer serves all
 * setting buttons, and it is the drawing of a lit button that notices when the time is up. The
 * image variants split the width between two sprites and reuse the same stepping and drawing.
 */
#include "game/ui/gadgets/SettingButton.h"

#include "Core/system/Timer.h"
#include "Core/text/Language.h"
#include "game/presentation/Audio.h"
#include "game/ui/frontend/FeSprite.h"
#include "game/ui/frontend/ScriptHost.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {
TimerRecord *s_arrowTimer;

int32_t Part8(float v)
{
    if (!(v > 0.0f)) return 0;
    if (v >= 255.0f) return 255;
    return (int32_t)v;
}

uint32_t Argb(int32_t r, int32_t g, int32_t b, int32_t a)
{
    return ((uint32_t)a & 0xFF) << 24 | ((uint32_t)r & 0xFF) << 16 | ((uint32_t)g & 0xFF) << 8 | ((uint32_t)b & 0xFF);
}

// value + delta held to the int32 range.
int32_t AddSaturated(int32_t value, int64_t delta)
{
    // The sum is made in 64 bits, where it cannot overflow: 2147483640 + 10 comes back as
    // 2147483647. The delta is 64 bits wide too, so a caller can negate INT32_MIN.
    const int64_t r = (int64_t)value + delta;
    return r > INT32_MAX ? INT32_MAX : r < INT32_MIN ? INT32_MIN : (int32_t)r;
}

uint32_t WithAlpha(uint32_t argb, float f)
{
    return (argb & 0xFFFFFFu) | (uint32_t)Part8((float)(argb >> 24) * f) << 24;
}
} // namespace

// A timer already running is left alone, so further steps while an arrow is lit do not lengthen
// the time.
void SettingButton_StartArrowTimer()
{
    if (!s_arrowTimer && Timer_IsInitialised()) s_arrowTimer = Timer_Create();
}

// Asking has a side effect: once the time is up the timer is destroyed, so that the next start
// counts from zero. Other lit buttons then find no timer, get false as well and put their own
// arrows back.
bool SettingButton_IsArrowTimerRunning(int32_t milliseconds)
{
    if (!s_arrowTimer) return false;
    if ((int64_t)Timer_GetElapsed(s_arrowTimer, TIMER_MILLISECONDS) < (int64_t)milliseconds) return true;
    Timer_Destroy(&s_arrowTimer);
    s_arrowTimer = nullptr;
    return false;
}

SettingButton::SettingButton()
{
    textJustifyH = GADGET_JUSTIFY_LEFT;
    leftArrow = FeSprite_Find("LeftArrow");
    rightArrow = FeSprite_Find("RightArrow");
}

void SettingButton::AddItem(const char *value)
{
    // The count stops at the slots held, so every shown index has its text.
    if (itemCount >= SETTING_MAX_ITEMS) return;
    items[itemCount++] = value;
}

void SettingButton::AddItemByKey(const char *key)
{
    AddItem(!key || !key[0] ? "" : Language_GetString(key, LANGUAGE_FRONTEND));
}

void SettingButton::SetItem(int32_t index, const char *value)
{
    // itemCount does not change here. A slot at or past the count is not shown, and AddItem
    // overwrites it when the count gets there.
    if (index >= 0 && index < SETTING_MAX_ITEMS) items[index] = value;
}

// The pointers are kept and written through by later steps, so the values must outlive the
// binding. Pass just one of them: stepping looks at the float first, while FormatValue looks at
// the int first. The values are saved at once, so RestoreBoundValues has something to go back to
// from the start.
void SettingButton::BindValue(float min, float max, float stepValue, int32_t *toggle, float *value, int32_t *integer,
                              SettingChangeCallback callback)
{
    minimum = min, maximum = max, step = stepValue;
    boundToggle = toggle, boundFloat = value, boundInt = integer;
    changeCallback = callback;
    SaveBoundValues();
}

void SettingButton::SaveBoundValues()
{
    if (boundToggle) savedToggle = *boundToggle;
    if (boundFloat) savedFloat = *boundFloat;
    if (boundInt) savedInt = *boundInt;
}

void SettingButton::RestoreBoundValues()
{
    if (boundToggle) *boundToggle = savedToggle;
    if (boundFloat) *boundFloat = savedFloat;
    if (boundInt) *boundInt = savedInt;
}

// One bound value equal to its saved copy is enough for true; with nothing bound the answer is
// false.
bool SettingButton::IsBoundValueUnchanged() const
{
    return (boundFloat && *boundFloat == savedFloat) || (boundInt && *boundInt == savedInt) ||
           (boundToggle && *boundToggle == savedToggle);
}

void SettingButton::SetItemFont(const char *name)
{
    itemBox.SetFont(name);
    // A font that was not found does not count as given, so a later SetFont still reaches the item
    // box.
    itemFontGiven = itemBox.font ? 1 : 0;
}

void SettingButton::SetFont(const char *name)
{
    TextBox::SetFont(name);
    if (!itemFontGiven) itemBox.SetFont(name);
}

void SettingButton::SetColour(int32_t r, int32_t g, int32_t b, int32_t a)
{
    SetTextColour(r, g, b, a);
    itemBox.SetTextColour(r, g, b, a);
}

void SettingButton::SetDimAlpha(int32_t) { colour = (colour & 0xFFFFFFu) | ((uint32_t)itemAlpha & 0xFF) << 24; }

void SettingButton::SetItemBoxColour(int32_t r, int32_t g, int32_t b, int32_t a) { itemBoxColour = Argb(r, g, b, a); }

void SettingButton::HighlightArrows()
{
    // The flag makes DrawArrows check the timer; without it the highlight sprite would stay.
    arrowsLit = 1;
    SettingButton_StartArrowTimer();
}

uint32_t SettingButton::StepLeft()
{
    if (!(noWrap && selectedItem == 0)) {
        leftArrow = FeSprite_Find("LeftArrowHighlight");
        HighlightArrows();
    }
    bool changed = false;
    // The limit is tested before the step, so the value lands exactly on an end only if the range
    // is a whole number of steps. With 0 to 10 by 5, an int at 5 goes to 0, and the next press
    // wraps to 10, or stays at 0 under noWrap.
    if (boundFloat) {
        if (*boundFloat > minimum) *boundFloat -= step, changed = true;
        else if (!noWrap) *boundFloat = maximum, changed = true;
    } else if (boundInt) {
        if ((float)*boundInt > minimum) *boundInt = AddSaturated(*boundInt, -(int64_t)Gadget_ToInt(step)), changed = true;
        else if (!noWrap) *boundInt = Gadget_ToInt(maximum), changed = true;
    } else if (boundToggle) {
        if (*boundToggle == 1) *boundToggle = 0, changed = true;
        else if (!noWrap) *boundToggle = 1, changed = true;
    } else {
        // An empty list leaves here, with neither sound nor callback.
        if (itemCount <= 0) return 0;
        if (selectedItem == 0) {
            if (!noWrap) selectedItem = itemCount - 1, changed = true;
        } else {
            selectedItem--, changed = true;
        }
    }
    // The sound needs a real change, but the callback also runs when the value stayed at its end.
    if (changed && changeSound) Audio_PlaySound(SELECTABLE_SOUND_CHANGE);
    if (changeCallback) changeCallback();
    return 0;
}

uint32_t SettingButton::StepRight()
{
    if (!(noWrap && selectedItem == itemCount - 1)) {
        rightArrow = FeSprite_Find("RightArrowHighlight");
        HighlightArrows();
    }
    bool changed = false;
    if (boundFloat) {
        if (*boundFloat < maximum) *boundFloat += step, changed = true;
        else if (!noWrap) *boundFloat = minimum, changed = true;
    } else if (boundInt) {
        if ((float)*boundInt < maximum) *boundInt = AddSaturated(*boundInt, Gadget_ToInt(step)), changed = true;
        else if (!noWrap) *boundInt = Gadget_ToInt(minimum), changed = true;
    } else if (boundToggle) {
        *boundToggle = *boundToggle == 1 ? 0 : 1;
        changed = true;
    } else {
        if (itemCount <= 0) return 0;
        // An index beyond the last item is treated like the last one and wraps to 0.
        if (selectedItem >= itemCount - 1) {
            if (!noWrap) selectedItem = 0, changed = true;
        } else {
            selectedItem++, changed = true;
        }
    }
    if (changed && changeSound) Audio_PlaySound(SELECTABLE_SOUND_CHANGE);
    if (changeCallback) changeCallback();
    return 0;
}

void SettingButton::UpdateArrowHighlight()
{
    // Until the shared time is up nothing changes; afterwards both arrows get their plain sprites,
    // whichever was lit, and the cleared flag ends the checks.
    if (SettingButton_IsArrowTimerRunning(arrowLightTime)) return;
    leftArrow = FeSprite_Find("LeftArrow");
    rightArrow = FeSprite_Find("RightArrow");
    arrowsLit = 0;
}

void SettingButton::Prepare()
{
    if (horizontal) {
        itemBoxColour = ((uint32_t)itemAlpha & 0xFF) << 24;
        itemBox.justifyH = GADGET_JUSTIFY_RIGHT;
        itemBox.textJustifyH = GADGET_JUSTIFY_CENTRE;
        // The item box takes this share of the width at the right side: 0.4 of 200 makes it 80
        // wide. A share outside 0.1 to 0.9 is replaced by the default, though buttonPercent itself
        // keeps what the script gave.
        const float pct = buttonPercent >= 0.1f && buttonPercent <= 0.9f ? buttonPercent : SETTING_DEFAULT_PERCENT;
        itemBox.width = pct * width;
        itemBox.SetPosition(x + width - 2.0f, y + 4.0f);
        itemBox.height = height - 6.0f;
    } else {
        if (IsColourSet()) itemBoxColour = colour;
        itemBox.SetPosition(x, y + textHeight + 1.0f);
        itemBox.justifyH = justifyH;
        itemBox.textJustifyH = GADGET_JUSTIFY_CENTRE;
        itemBox.width = width;
        itemBox.height = textHeight;
        // In the vertical layout the button's own box shrinks to the title line, with the item box
        // on a line of its own below. This has to happen before the arrow position, which uses
        // height.
        height = textHeight;
    }
    itemBox.layer = layer;
    itemBox.SetEdgedStretch((flags & GADGET_FLAG_EDGED_STRETCH) != 0);
    itemBox.sprites[0] = nullptr;
    arrowBox.SetSize(4.0f, 8.0f);
    arrowBox.justifyH = GADGET_JUSTIFY_CENTRE, arrowBox.justifyV = GADGET_JUSTIFY_CENTRE;
    arrowBox.SetPosition(x + width - 7.0f, y + height / 2);
    arrowBox.layer = layer + 2;
    arrowBox.SetEdgedStretch(true);
    leftArrow = FeSprite_Find("LeftArrow");
    rightArrow = FeSprite_Find("RightArrow");
}

// Numbers are written into valueText, so the returned pointer shows the new text after the next
// numeric call. A float always gets six decimals, 0.5 giving "0.500000". Only a toggle of exactly
// 1 counts as on; literalToggle skips the language lookup. An index outside the list gives an
// empty text.
const char *SettingButton::FormatValue(bool literalToggle)
{
    if (boundInt) {
        std::snprintf(valueText, sizeof valueText, "%i", *boundInt);
        return valueText;
    }
    if (boundFloat) {
        std::snprintf(valueText, sizeof valueText, "%f", (double)*boundFloat);
        return valueText;
    }
    if (boundToggle) {
        if (literalToggle) return *boundToggle == 1 ? "On" : "Off";
        return Language_GetString(*boundToggle == 1 ? "ON" : "OFF", LANGUAGE_FRONTEND);
    }
    if (selectedItem >= 0 && selectedItem < itemCount && items[selectedItem]) return items[selectedItem];
    return "";
}

void SettingButton::GetArrowsAllowed(bool *left, bool *right) const
{
    *left = *right = false;
    if (bothArrows) {
        *left = *right = true;
    } else if (boundFloat || boundInt || boundToggle) {
        // A wrapping value can go either way from anywhere, so only equal limits hide the arrows;
        // this holds for a toggle too, which needs two different limits in BindValue to show them.
        // Without wrapping an arrow disappears at its end: item 0 of three shows only the right
        // one.
        if (!noWrap) {
            *left = *right = minimum != maximum;
        } else if (boundFloat) {
            *left = *boundFloat > minimum, *right = *boundFloat < maximum;
        } else if (boundInt) {
            *left = (float)*boundInt > minimum, *right = (float)*boundInt < maximum;
        } else {
            *left = *right = true;
        }
    } else if (!noWrap) {
        *left = *right = itemCount >= 2;
    } else {
        *left = selectedItem > 0, *right = selectedItem < itemCount - 1;
    }
}

void SettingButton::DrawArrows(uint32_t arrowColour, float ox, float oy, int32_t panelLayer, float scale, float alpha,
                               uint32_t defaultColour)
{
    if (!arrowsShown) return;
    // Done before the sprites are picked, so a highlight whose time has run out is not drawn once
    // more.
    if (arrowsLit) UpdateArrowHighlight();
    bool left = false, right = false;
    GetArrowsAllowed(&left, &right);
    arrowBox.SetColourRaw(arrowColour);
    arrowBox.SetSize(4.0f, 8.0f);
    float l = 0.0f, t = 0.0f;
    itemBox.GetAnchoredPosition(0.0f, 0.0f, &l, &t);
    // Arrows are centred 7 in from the sides of the item box. A box starting at 100 and 80 wide
    // has its centre at 140 and its arrows at 107 and 173.
    const float cx = l + itemBox.width / 2, cy = t + itemBox.height / 2;
    if (left) {
        arrowBox.sprites[0] = leftArrow;
        arrowBox.SetPosition(cx - itemBox.width / 2 + 7.0f, cy);
        arrowBox.Draw(0, ox, oy, panelLayer, scale, alpha, 1.0f, defaultColour);
    }
    if (right) {
        arrowBox.sprites[0] = rightArrow;
        arrowBox.SetPosition(cx + itemBox.width / 2 - 7.0f, cy);
        arrowBox.Draw(0, ox, oy, panelLayer, scale, alpha, 1.0f, defaultColour);
    }
}

void SettingButton::Draw(int32_t state, float ox, float oy, int32_t panelLayer, float scale, float alpha,
                         float colourScale, uint32_t defaultColour)
{
    // Only the title is darkened by this; the item box and arrows below are drawn with a colour
    // scale of 1.
    if (dimmed) colourScale = 0.5f;
    SelectableButton::Draw(state, ox, oy, panelLayer, scale, alpha, colourScale, defaultColour);
    const uint32_t keptItemText = itemBox.textColour;
    uint32_t arrowColour = textColour;
    if (state != GADGET_STATE_FOCUSED) {
        // Out of focus, the title's alpha sets how far the value and arrows fade: 255 gives 165
        // for the value text and 114 for the arrows. The item box's own text colour is put back
        // after its draw, so the fade does not stay.
        itemBox.textColour = (itemBox.textColour & 0xFFFFFFu) | (uint32_t)Part8((float)(textColour >> 24) * 0.65f) << 24;
        arrowColour = WithAlpha(textColour, 0.45f);
    }
    itemBox.SetText(FormatValue(false));
    // The box's alpha comes from itemAlpha, whatever alpha itemBoxColour carries.
    itemBox.SetColourRaw((itemBoxColour & 0xFFFFFFu) | ((uint32_t)itemAlpha & 0xFF) << 24);
    itemBox.Draw(0, ox, oy, panelLayer, scale, alpha, 1.0f, defaultColour);
    itemBox.textColour = keptItemText;
    if (state != GADGET_STATE_DISABLED) DrawArrows(arrowColour, ox, oy, panelLayer, scale, alpha, defaultColour);
}

int32_t SettingButton::GetLeftArrowRect(float *px, float *py, float *w, float *h)
{
    // The outputs are not written when the arrows are off, so a caller has to check for 0 first.
    // The rectangle is in the gadget's own coordinates, without the ox and oy that Draw receives.
    if (!arrowsShown) return 0;
    float l = 0.0f, t = 0.0f;
    itemBox.GetAnchoredPosition(0.0f, 0.0f, &l, &t);
    *px = l + 8.0f, *py = t + itemBox.height / 2 - 4.0f, *w = 8.0f, *h = 16.0f;
    return 1;
}

int32_t SettingButton::GetRightArrowRect(float *px, float *py, float *w, float *h)
{
    if (!arrowsShown) return 0;
    float l = 0.0f, t = 0.0f;
    itemBox.GetAnchoredPosition(0.0f, 0.0f, &l, &t);
    *px = l + itemBox.width - 8.0f, *py = t + itemBox.height / 2 - 4.0f, *w = 8.0f, *h = 16.0f;
    return 1;
}

void SettingButton::CopyFrom(const Gadget *other)
{
    const SettingButton *o = dynamic_cast<const SettingButton *>(other);
    if (o) buttonPercent = o->buttonPercent;
    SelectableButton::CopyFrom(other);
    // The item box is copied separately because the base copy knows nothing of it. Items,
    // selection and bound pointers remain this button's own.
    if (o && o != this) itemBox.CopyFrom(&o->itemBox);
}

void SettingButton::ReadKeyword(const char *key)
{
    if (!key) return;
    if (!std::strcmp(key, "items")) {
        const char *keys[SETTING_MAX_ITEMS] = {};
        int32_t n = 0;
        if (!ScriptHost_GetStrings(nullptr, 0, keys, SETTING_MAX_ITEMS, &n)) return;
        // Items are appended, so a second "items" line continues the list; empty keys are skipped
        // and take no slot.
        for (int i = 0; i < SETTING_MAX_ITEMS && i < n; i++)
            if (keys[i] && keys[i][0]) AddItem(Language_GetString(keys[i], LANGUAGE_FRONTEND));
    } else if (!std::strcmp(key, "titlepos")) {
        const char *word = nullptr;
        if (!ScriptHost_GetString(nullptr, 0, &word)) return;
        if (!std::strcmp(word, "horizontal")) horizontal = 1;
        else if (!std::strcmp(word, "vertical")) horizontal = 0;
    } else if (!std::strcmp(key, "buttonperc")) {
        float v = 0.0f;
        if (ScriptHost_GetNumber(nullptr, 0, &v)) buttonPercent = v;
    } else if (!std::strcmp(key, "itemfont")) {
        const char *name = nullptr;
        if (ScriptHost_GetString(nullptr, 0, &name)) SetItemFont(name);
    } else {
        SelectableButton::ReadKeyword(key);
    }
}

// ---- image variants

void SettingButtonDualImage::SetButtonColour(int32_t r, int32_t g, int32_t b, int32_t a)
{
    buttonColour = Argb(r, g, b, a);
}

// Replaces the base layout instead of extending it. It narrows width itself, so it must run once
// per layout: a share of 0.6 turns 200 into 120 with 80 for the item box, and a second run would
// divide the 120 again.
void SettingButtonDualImage::Prepare()
{
    gap = SETTING_DUAL_GAP;
    if (!(buttonPercent >= 0.1f && buttonPercent <= 0.9f)) buttonPercent = SETTING_DUAL_DEFAULT_PERCENT;
    const float W = width;
    itemBox.width = (1.0f - buttonPercent) * W;
    itemBox.height = height;
    itemBox.layer = layer;
    width = buttonPercent * W;
    textJustifyH = GADGET_JUSTIFY_CENTRE, textJustifyV = GADGET_JUSTIFY_CENTRE;
    arrowBox.SetSize(5.0f, 8.0f);
    arrowBox.justifyH = GADGET_JUSTIFY_CENTRE, arrowBox.justifyV = GADGET_JUSTIFY_CENTRE;
    arrowBox.SetPosition(x + width - 7.0f, y + height / 2);
    arrowBox.layer = layer;
    arrowBox.SetEdgedStretch(true);
    leftArrow = FeSprite_Find("LeftArrow");
    rightArrow = FeSprite_Find("RightArrow");
    SetState(GADGET_STATE_NORMAL);
}

int32_t SettingButtonDualImage::PrepareDraw(int32_t state)
{
    // A state of -1 means the caller leaves the choice to the gadget; a disabled button uses its
    // own state whatever was passed.
    if (state == -1 || IsDisabled()) state = GetState();
    SetColourRaw(buttonColour);
    itemBox.sprites[0] = itemSprites[0];
    // width is already the narrowed title part here, so the item box starts one gap after it.
    itemBox.SetPosition(x + width + gap, y);
    return state;
}

void SettingButtonDualImage::Draw(int32_t state, float ox, float oy, int32_t panelLayer, float scale, float alpha,
                                  float colourScale, uint32_t defaultColour)
{
    state = PrepareDraw(state);
    SettingButton::Draw(state, ox, oy, panelLayer, scale, alpha, colourScale, defaultColour);
}

void SettingButtonDualImage::CopyFrom(const Gadget *other)
{
    if (const SettingButtonDualImage *o = dynamic_cast<const SettingButtonDualImage *>(other)) {
        itemSprites[0] = o->itemSprites[0];
        gap = o->gap;
        buttonColour = o->buttonColour;
        itemBoxColour = o->itemBoxColour;
        buttonPercent = o->buttonPercent;
    }
    SettingButton::CopyFrom(other);
}

void SettingButtonDualImage::ReadKeyword(const char *key)
{
    if (!key) return;
    // Has to be tested before the prefix check below, which takes any other key beginning with
    // "ite" as the name of the first item sprite.
    if (!std::strcmp(key, "itemspriteset")) {
        const char *names[SETTING_ITEM_SPRITES] = {};
        int32_t n = 0;
        if (!ScriptHost_GetStrings(nullptr, 0, names, SETTING_ITEM_SPRITES, &n)) return;
        for (int i = 0; i < SETTING_ITEM_SPRITES; i++)
            if (names[i]) itemSprites[i] = FeSprite_Find(names[i]);
    } else if (!std::strncmp(key, "ite", 3)) {
        const char *name = nullptr;
        if (ScriptHost_GetString(nullptr, 0, &name)) itemSprites[0] = FeSprite_Find(name);
    } else if (!std::strcmp(key, "colour")) {
        float v[4] = {0, 0, 0, 0};
        int32_t n = 0;
        if (!ScriptHost_GetNumbers(nullptr, 0, v, 4, &n)) return;
        const int32_t r = Part8(v[0] * 255.0f), g = Part8(v[1] * 255.0f), b = Part8(v[2] * 255.0f);
        buttonColour = Argb(r, g, b, Part8(v[3] * 255.0f));
        itemBoxColour = Argb(r, g, b, Part8(v[3] * 0.5f * 255.0f));
    } else {
        SettingButton::ReadKeyword(key);
    }
}

void ColourSettingButton::Draw(int32_t state, float ox, float oy, int32_t panelLayer, float scale, float alpha,
                               float colourScale, uint32_t defaultColour)
{
    SettingButtonDualImage::Draw(state, ox, oy, panelLayer, scale, alpha, colourScale, defaultColour);
    float l = 0.0f, t = 0.0f;
    itemBox.GetAnchoredPosition(0.0f, 0.0f, &l, &t);
    // Built anew for each draw, so a changed swatchColour shows at once. It is centred on the item
    // box at 70 percent of its size, 70 by 14 on a box of 100 by 20, and goes one panel layer
    // higher to stay visible over it.
    PlainBox swatch;
    swatch.justifyH = GADGET_JUSTIFY_CENTRE, swatch.justifyV = GADGET_JUSTIFY_CENTRE;
    swatch.SetPosition(l + itemBox.width / 2, t + itemBox.height / 2);
    swatch.SetSize(itemBox.width * 0.7f, itemBox.height * 0.7f);
    swatch.layer = itemBox.layer;
    swatch.SetColourRaw(swatchColour);
    swatch.Draw(state, ox, oy, panelLayer + 1, scale, alpha, colourScale, defaultColour);
}
