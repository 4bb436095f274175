/*
 * Builds and draws the game's own gadgets, which GameGadget_Create picks by exact name. Each
 * family follows the same path: script keywords fill its fields, CopyFrom takes some of them over
 * from a template gadget, and Draw runs the inherited drawing before adding its own parts.
 * ProgressBar and StarsBox own a second box that has no place in a panel, so they position it
 * themselves from their own anchored corner. The split-list numbers are shared by the whole file
 * and are refreshed whenever a StarsBox reads a keyword.
 */
#include "game/ui/gadgets/GameGadget.h"

#include "Core/text/Font.h"
#include "game/screens/SaveFlow.h"
#include "game/ui/frontend/FeFont.h"
#include "game/ui/frontend/FeSprite.h"
#include "game/ui/frontend/Panel.h"
#include "game/ui/frontend/ScriptHost.h"
#include "game/ui/gadgets/EditableBox.h"
#include "game/ui/gadgets/GadgetFactory.h"
#include "game/ui/gadgets/SettingButton.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {
float s_splitListStarColumn;
float s_splitListBGwidth;

// Rows longer than this many half stars are not drawn further.
constexpr int32_t kMaxHalfStars = 200;

const char *const kStarColours[STARSBOX_COLOURS] = {"Purple_", "Red_", "Orange_", "Yellow_"};

// Written as !(v > 0) so that NaN also ends as 0. The fraction is cut off, not rounded: a script
// colour of 0.5 arrives as 127.5 and gives 127.
int32_t Part8(float v)
{
    if (!(v > 0.0f)) return 0;
    if (v >= 255.0f) return 255;
    return (int32_t)v;
}

void ReadSplitListGlobals()
{
    // Each number is stored only when its lookup succeeds, so a global the script does not define
    // keeps the last value read.
    float v = 0.0f;
    if (ScriptHost_GetNumber("SplitListStarColumn", 1, &v)) s_splitListStarColumn = v;
    if (ScriptHost_GetNumber("SplitListBGwidth", 1, &v)) s_splitListBGwidth = v;
}
} // namespace

float StarsBox_GetSplitListStarColumn() { return s_splitListStarColumn; }
float StarsBox_GetSplitListBGwidth() { return s_splitListBGwidth; }

Gadget *GameGadget_Create(const char *family)
{
    if (!family) return nullptr;
    if (!std::strcmp(family, "StarsBox")) return Gadget_New<StarsBox>();
    if (!std::strcmp(family, "TeamBox")) return Gadget_New<TeamBox>();
    if (!std::strcmp(family, "EditableBox")) return Gadget_New<EditableBox>();
    if (!std::strcmp(family, "EditableSettingButton")) return Gadget_New<EditableSettingButton>();
    if (!std::strcmp(family, "SettingButtonDualImage")) return Gadget_New<SettingButtonDualImage>();
    if (!std::strcmp(family, "ColourSettingButton")) return Gadget_New<ColourSettingButton>();
    if (!std::strcmp(family, "ProgressBar")) return Gadget_New<ProgressBar>();
    return nullptr;
}

// ---- TeamBox

TeamBox::TeamBox() { SetMaxWidthFlag(true); }

void TeamBox::Draw(int32_t state, float ox, float oy, int32_t panelLayer, float scale, float alpha, float colourScale,
                   uint32_t defaultColour)
{
    SelectableButton::Draw(state, ox, oy, panelLayer, scale, alpha, colourScale, defaultColour);
    // Without a star there is nothing to place the star and number by.
    if (!starSprite || IsHidden()) return;
    const float sw = Gadget_SpriteWidth(starSprite);
    FeSprite_SetPosition(starSprite, ox + x + width - sw, oy + y);
    FeSprite_Draw(starSprite);
    if (!font) return;
    char digits[16];
    // The number is centred in the space between the name and the star. With width 200, a star 20
    // wide and gap 15, the star starts at 180 and the number is centred on 165, midway between the
    // name's limit of 150 and the star.
    std::snprintf(digits, sizeof digits, "%d", number);
    Font_PrintEx(font->font, digits, ox + x + width - (sw + (float)gap), oy + y, TEXTBOX_FONT_HCENTRE | TEXTBOX_FONT_TOP,
                 Gadget_ScaleColour(textColour, alpha, colourScale), GetDepth(panelLayer, 1));
}

// Another family as source passes on only what SelectableButton copies; gap is not taken over in
// either case.
void TeamBox::CopyFrom(const Gadget *other)
{
    if (const TeamBox *o = dynamic_cast<const TeamBox *>(other)) {
        starSprite = o->starSprite;
        number = o->number;
    }
    SelectableButton::CopyFrom(other);
}

void TeamBox::ReadKeyword(const char *key)
{
    if (!key) return;
    if (!std::strcmp(key, "starsprite")) {
        const char *name = nullptr;
        if (ScriptHost_GetString(nullptr, 0, &name)) SetStarSprite(FeSprite_Find(name));
    } else {
        SelectableButton::ReadKeyword(key);
    }
    // Worked out again after every keyword, because the star and the width can come in either
    // order and both are needed. Width 200, star 20 and gap 15 leave 200 - (20 + 30) = 150 for the
    // name.
    if (starSprite && width > 0.0f) maxTextWidth = width - (Gadget_SpriteWidth(starSprite) + 2.0f * (float)gap);
}

// ---- ProgressBar

ProgressBar::ProgressBar()
{
    justifyH = GADGET_JUSTIFY_LEFT, justifyV = GADGET_JUSTIFY_CENTRE;
    bar.justifyH = GADGET_JUSTIFY_LEFT, bar.justifyV = GADGET_JUSTIFY_CENTRE;
}

// The test also turns away NaN and keeps the division for step away from zero.
void ProgressBar::SetMaximum(float m)
{
    if (!(m > 0.0f)) return;
    maximum = m;
    step = 1.0f / m;
}

void ProgressBar::SetPosition(float px, float py)
{
    Gadget::SetPosition(px, py);
    bar.SetPosition(px, py);
}

void ProgressBar::SetColour(int32_t r, int32_t g, int32_t b, int32_t a)
{
    bar.SetColour(r, g, b, a);
    SetColourRaw(0xFF000000u);
}

void ProgressBar::SetLayer(int32_t value)
{
    layer = value;
    // The bar sits one layer above its box; at INT32_MAX the addition would overflow, so both then
    // share the layer.
    bar.layer = value == INT32_MAX ? value : value + 1;
}

void ProgressBar::Draw(int32_t state, float ox, float oy, int32_t panelLayer, float scale, float alpha,
                       float colourScale, uint32_t defaultColour)
{
    // value is a fraction of the width: 0.25 of a box 200 wide gives a bar of 50. Anything outside
    // 0 to 1, NaN included, draws the bar at full width.
    const float barWidth = value >= 0.0f && value <= 1.0f ? value * width : width;
    const int32_t own = GetState();
    bar.SetState(own);
    if (own >= 0 && own < GADGET_STATES) bar.sprites[own] = sprites[own];
    bar.justifyH = GADGET_JUSTIFY_LEFT, bar.justifyV = GADGET_JUSTIFY_TOP;
    bar.SetSize(barWidth, height);
    float l = 0.0f, t = 0.0f;
    // The box may be justified any way, so its top left corner is worked out first and the bar,
    // set to left and top, grows rightwards from there.
    GetAnchoredPosition(0.0f, 0.0f, &l, &t);
    bar.Gadget::SetPosition(l, t);
    bar.SetHidden(IsHidden());
    Gadget::Draw(state, ox, oy, panelLayer, scale, alpha, colourScale, defaultColour);
    bar.Draw(state, ox, oy, panelLayer, scale, alpha, colourScale, defaultColour);
}

void ProgressBar::CopyFrom(const Gadget *other) { Gadget::CopyFrom(other); }

void ProgressBar::ReadKeyword(const char *key)
{
    if (!key) return;
    float v[4] = {0, 0, 0, 0};
    int32_t n = 0;
    // Position, colour and layer are handled here because this class's setters also update bar.
    // The current x and y are loaded first, so a number the script call leaves unwritten keeps its
    // value.
    if (!std::strcmp(key, "pos")) {
        v[0] = x, v[1] = y;
        if (ScriptHost_GetNumbers(nullptr, 0, v, 2, &n) && std::isfinite(v[0]) && std::isfinite(v[1]))
            SetPosition(v[0], v[1]);
    } else if (!std::strcmp(key, "wh")) {
        v[0] = width, v[1] = height;
        if (ScriptHost_GetNumbers(nullptr, 0, v, 2, &n) && std::isfinite(v[0]) && std::isfinite(v[1]))
            SetSize(v[0], v[1]);
    } else if (!std::strcmp(key, "colour")) {
        if (ScriptHost_GetNumbers(nullptr, 0, v, 4, &n))
            SetColour(Part8(v[0] * 255.0f), Part8(v[1] * 255.0f), Part8(v[2] * 255.0f), Part8(v[3] * 255.0f));
    } else if (!std::strcmp(key, "layer")) {
        if (ScriptHost_GetNumber(nullptr, 0, &v[0])) SetLayer(Gadget_ToInt(v[0]));
    } else {
        Gadget::ReadKeyword(key);
    }
}

// A stacked popup of a save-flow kind shows real progress: 20 of a maximum of 80 gives 0.25, held
// to 1. Any other popup only counts time, adding step on each active tick, so a maximum of 50 adds
// 0.02 and takes about 50 ticks to fill the bar.
void ProgressBar_UpdatePopup(Panel *panel, int32_t active)
{
    if (!panel) return;
    ProgressBar *bar = dynamic_cast<ProgressBar *>(panel->FindGadget("ProgressBar"));
    if (!bar) return;
    if (panel->stackedPopup) {
        if (panel->resultKind >= PROGRESS_KIND_FIRST && panel->resultKind <= PROGRESS_KIND_LAST && bar->maximum > 0.0f) {
            const float v = (float)(uint32_t)SaveFlow_GetProgress() / bar->maximum;
            bar->value = v > 1.0f ? 1.0f : v;
        }
    } else if (bar->value < bar->maximum && active) {
        bar->value += bar->step;
    }
}

// ---- StarsBox

StarsBox::StarsBox() { starBox.justifyH = GADGET_JUSTIFY_LEFT, starBox.justifyV = GADGET_JUSTIFY_CENTRE; }

// starSprite and the sprite of starBox have to change together, with the size following the
// sprite; Draw relies on this when it swaps colours.
void StarsBox::SetStarSprite(FeSpriteRecord *sprite)
{
    starSprite = sprite;
    starBox.sprites[0] = sprite;
    starBox.SetSize(Gadget_SpriteWidth(sprite), Gadget_SpriteHeight(sprite));
}

void StarsBox::SetStarSpriteByName(const char *name) { SetStarSprite(FeSprite_Find(name)); }

void StarsBox::Prepare()
{
    starBox.SetColourRaw(0xFFFFFFFFu);
    float l = 0.0f, t = 0.0f;
    GetAnchoredPosition(0.0f, 0.0f, &l, &t);
    starBox.SetPosition(l, t + height / 2);
}

void StarsBox::Draw(int32_t state, float ox, float oy, int32_t panelLayer, float scale, float alpha, float colourScale,
                    uint32_t defaultColour)
{
    Gadget::Draw(state, ox, oy, panelLayer, scale, alpha, colourScale, defaultColour);
    int32_t c = Gadget_ToInt(value);
    // Without a base star there is no row to draw.
    if (c < 1 || !starSprite || IsHidden()) return;
    if (c > kMaxHalfStars) c = kMaxHalfStars;
    const int32_t n = c / 2;
    const bool half = (c & 1) != 0;
    float l = 0.0f, t = 0.0f;
    GetAnchoredPosition(0.0f, 0.0f, &l, &t);
    float px = l;
    const float py = t + height / 2;
    // Whole stars are 6 apart and a half star adds 4.5. Five half stars make n = 2 and e = 16.5,
    // so the row counts as 28.5 wide for centring or right alignment.
    const float e = 6.0f * (float)n + 4.5f * (half ? 1.0f : 0.0f);
    if (justifyStars == GADGET_JUSTIFY_CENTRE) px += width / 2 - (e + 12.0f) / 2;
    else if (justifyStars == GADGET_JUSTIFY_RIGHT) px += width - (e + 12.0f);
    // Unless reversed, the row is drawn from its right end towards the left, so the pen first
    // moves to the far end.
    if (!reverse) px += e - 3.9999998f;
    FeSpriteRecord *base = starSprite;
    char baseName[FESPRITE_NAME_SIZE];
    std::snprintf(baseName, sizeof baseName, "%s", base->name);
    // A coloured name missing from the sprite table keeps the base star.
    auto useColour = [&](int32_t index) {
        FeSpriteRecord *s = nullptr;
        if (index < STARSBOX_COLOURS) {
            char name[FESPRITE_NAME_SIZE * 2];
            std::snprintf(name, sizeof name, "%s%s", kStarColours[index], baseName);
            s = FeSprite_Find(name);
        }
        // This overwrites starSprite itself, which is why base is kept aside and put back after
        // the loop and after the half star.
        SetStarSprite(s ? s : base);
    };
    for (int32_t i = 0; i < n; i++) {
        // The index one past the last colour is let through on purpose of the fallback:
        // useColour(4) finds no colour and sets the base star again, which the fifth and later
        // stars then keep.
        if (starSet && i <= STARSBOX_COLOURS) useColour(i);
        starBox.SetPosition(px, py);
        starBox.Draw(0, ox, oy, panelLayer + 1, scale, alpha, colourScale, defaultColour);
        px += reverse ? 6.0f : -6.0f;
    }
    SetStarSprite(base);
    if (half) {
        // The loop has already moved one whole step past the last star, so this only adds the
        // remaining offset. With no whole star the half star stands at the row's start.
        if (n > 0) px += reverse ? 4.5f : -3.3750002f;
        if (starSet) useColour(n);
        starBox.SetPosition(px, py + height / 4);
        starBox.Draw(0, ox, oy, panelLayer + 1, scale * 0.75f, alpha, colourScale, defaultColour);
        SetStarSprite(base);
    }
}

void StarsBox::CopyFrom(const Gadget *other)
{
    if (const StarsBox *o = dynamic_cast<const StarsBox *>(other)) {
        SetStarSprite(o->starSprite);
        justifyStars = o->justifyStars;
        starSet = o->starSet;
        reverse = o->reverse;
    }
    Gadget::CopyFrom(other);
}

void StarsBox::ReadKeyword(const char *key)
{
    if (!key) return;
    uint8_t on = 0;
    if (!std::strcmp(key, "starsprite")) {
        const char *name = nullptr;
        if (ScriptHost_GetString(nullptr, 0, &name)) SetStarSpriteByName(name);
    } else if (!std::strcmp(key, "starset")) {
        if (ScriptHost_GetBool(nullptr, 0, &on)) starSet = on;
    } else if (!std::strcmp(key, "reverse")) {
        if (ScriptHost_GetBool(nullptr, 0, &on)) reverse = on;
    } else if (!std::strcmp(key, "justifystars") || !std::strcmp(key, "justifytext")) {
        const char *words[1] = {nullptr};
        int32_t n = 0;
        if (ScriptHost_GetStrings(nullptr, 0, words, 1, &n) && words[0]) {
            if (!std::strcmp(words[0], "left")) justifyStars = GADGET_JUSTIFY_LEFT;
            else if (!std::strcmp(words[0], "center")) justifyStars = GADGET_JUSTIFY_CENTRE;
            else if (!std::strcmp(words[0], "right")) justifyStars = GADGET_JUSTIFY_RIGHT;
        }
    } else {
        Gadget::ReadKeyword(key);
    }
    ReadSplitListGlobals();
}
