/*
 * Turns panel script values into the state of a screen widget and draws that widget each frame.
 * Script keywords fill in the box, sprites, colour, shadow and layout ids; ApplyResizeAndAnchor
 * then settles size and position from other gadgets, Update advances the frame and flash, and Draw
 * reads the result. Resizing and anchoring must therefore come before Draw. Sprite records are
 * held by pointer and can be shared, so drawing writes colour, depth and corners into a record
 * immediately before using it. The low five flag bits hold the state, and the bits above them hold
 * independent switches.
 */
#include "game/ui/gadgets/Gadget.h"

#include "Core/graphics/Blitter2D.h"
#include "Core/graphics/Texture.h"
#include "game/common/FeString.h"
#include "game/common/Mem.h"
#include "game/ui/frontend/FeSprite.h"
#include "game/ui/frontend/ScriptHost.h"
#include "game/ui/gadgets/TextBox.h"

#include <lua.hpp>

#include <cmath>
#include <cstring>

namespace {

// A justification word of "justifybox"/"justifyanchor"/"justifytext"; the
// byte is left alone for any other word.
void ReadJustifyWords(uint8_t *h, uint8_t *v)
{
    const char *words[2] = {nullptr, nullptr};
    int32_t n = 0;
    if (!ScriptHost_GetStrings(nullptr, 0, words, 2, &n)) return;
    // The two axes are handled separately, so an unknown horizontal word does not stop the
    // vertical one from being applied.
    if (words[0]) {
        if (!std::strcmp(words[0], "left")) *h = GADGET_JUSTIFY_LEFT;
        else if (!std::strcmp(words[0], "center")) *h = GADGET_JUSTIFY_CENTRE;
        else if (!std::strcmp(words[0], "right")) *h = GADGET_JUSTIFY_RIGHT;
    }
    if (words[1]) {
        if (!std::strcmp(words[1], "top")) *v = GADGET_JUSTIFY_TOP;
        else if (!std::strcmp(words[1], "center")) *v = GADGET_JUSTIFY_CENTRE;
        else if (!std::strcmp(words[1], "bottom")) *v = GADGET_JUSTIFY_BOTTOM;
    }
}

// Reads a pair {a, b}; a value that is not a table of two finite numbers
// leaves both outputs as they are.
bool ReadPair(float *a, float *b)
{
    lua_State *L = ScriptHost_GetState();
    if (!L || !lua_istable(L, -1)) return false;
    float v[2];
    for (int i = 0; i < 2; i++) {
        lua_rawgeti(L, -1, i + 1);
        // lua_type is strict: a numeric string such as "12" is refused, where lua_isnumber would
        // accept it.
        const bool number = lua_type(L, -1) == LUA_TNUMBER;
        v[i] = number ? (float)lua_tonumber(L, -1) : 0.0f;
        // The pop comes before the check so that an early return also leaves the Lua stack as it
        // was found, with the pair still on top.
        lua_pop(L, 1);
        if (!number || !std::isfinite(v[i])) return false;
    }
    *a = v[0], *b = v[1];
    return true;
}

// Without a readable boolean the bit keeps its earlier value, so a bad script value neither sets
// nor clears it.
bool ReadFlag(Gadget *g, uint32_t bit)
{
    uint8_t on = 0;
    if (!ScriptHost_GetBool(nullptr, 0, &on)) return false;
    g->SetFlag(bit, on != 0);
    return true;
}

const char *ReadName()
{
    const char *name = nullptr;
    return ScriptHost_GetString(nullptr, 0, &name) ? name : nullptr;
}

// Clamps to 0..255 and drops the fraction, so 127.5 gives 127. The test is written as not greater
// than zero so that NaN, which fails every comparison, also ends up as 0.
int32_t Part8(float v)
{
    if (!(v > 0.0f)) return 0;
    if (v >= 255.0f) return 255;
    return (int32_t)v;
}

} // namespace

int32_t Gadget_ToInt(float value)
{
    if (!(value == value)) return 0;
    // 2147483520 is the largest float below 2 to the power 31. Converting a float outside the
    // int32 range is undefined in C++, so both ends are cut off before the cast.
    if (value >= 2147483520.0f) return INT32_MAX;
    if (value <= -2147483648.0f) return INT32_MIN;
    return (int32_t)value;
}

// Alpha has its own factor, so a fade does not darken the colour. For example, 0x80FFFFFF with
// alphaScale 0.5 and colourScale 1 becomes 0x40FFFFFF. Factors above 1 saturate at 255 and cannot
// spill into the neighbouring byte.
uint32_t Gadget_ScaleColour(uint32_t argb, float alphaScale, float colourScale)
{
    uint32_t a = (uint32_t)Part8((float)(argb >> 24) * alphaScale);
    uint32_t r = (uint32_t)Part8((float)((argb >> 16) & 0xFF) * colourScale);
    uint32_t g = (uint32_t)Part8((float)((argb >> 8) & 0xFF) * colourScale);
    uint32_t b = (uint32_t)Part8((float)(argb & 0xFF) * colourScale);
    return a << 24 | r << 16 | g << 8 | b;
}

float Gadget_SpriteWidth(const FeSpriteRecord *s)
{
    if (!s) return 0.0f;
    // The uv rectangle only counts while there is no texture. The absolute difference keeps the
    // size positive for a mirrored rectangle.
    if (s->texture) return s->frameWidth;
    // The uv rectangle is stored left, right, top, bottom.
    if (s->uvGiven) return std::fabs(s->uv[1] - s->uv[0]);
    return 0.0f;
}

float Gadget_SpriteHeight(const FeSpriteRecord *s)
{
    if (!s) return 0.0f;
    if (s->texture) return s->frameHeight;
    if (s->uvGiven) return std::fabs(s->uv[3] - s->uv[2]);
    return 0.0f;
}

void Gadget_DrawEdgedStretch(FeSpriteRecord *s, int32_t frame, float x, float y, float w, float h, bool stretchX,
                             bool stretchY)
{
    if (!s || !s->texture) return;
    const float texW = FeSprite_GetTextureWidth(s), texH = FeSprite_GetTextureHeight(s);
    // The texture size is a divisor for the coordinates below, so an empty texture draws nothing.
    if (texW <= 0.0f || texH <= 0.0f) return;
    const float W = Gadget_SpriteWidth(s), H = Gadget_SpriteHeight(s);
    // The base coordinates are fractions of the texture; they are turned into whole texels here so
    // that the pieces can be measured in texels.
    const float srcX = std::floor(texW * s->baseU), srcY = std::floor(texH * s->baseV);
    float srcCol[3], dstCol[3], srcRow[3], dstRow[3];
    int cols = 1, rows = 1;
    if (stretchX) {
        // The border is a quarter of the sprite rounded down, and the middle takes the rest, so
        // the source pieces add up to W. A 64 wide sprite drawn 200 wide uses source columns 16,
        // 32, 16 and target columns 16, 168, 16.
        const float c = std::floor(W / 4.0f);
        srcCol[0] = c, srcCol[1] = W - 2 * c, srcCol[2] = c;
        dstCol[0] = c, dstCol[1] = w - 2 * c, dstCol[2] = c;
        cols = 3;
    } else {
        // An axis that is not stretched is a single piece, with its target size cut to a whole
        // number.
        srcCol[0] = W;
        dstCol[0] = std::trunc(w);
    }
    if (stretchY) {
        const float r = std::floor(H / 4.0f);
        srcRow[0] = r, srcRow[1] = H - 2 * r, srcRow[2] = r;
        dstRow[0] = r, dstRow[1] = h - 2 * r, dstRow[2] = r;
        rows = 3;
    } else {
        srcRow[0] = H;
        dstRow[0] = std::trunc(h);
    }
    // Each piece overwrites the corners in the shared record, so they are kept here and put back
    // after the loop. Colour and depth are not touched: the caller sets them beforehand and they
    // apply to every piece.
    const Blitter2DSprite kept = s->draw;
    float sy = srcY, dy = y;
    for (int row = 0; row < rows; row++) {
        float sx = srcX, dx = x;
        for (int col = 0; col < cols; col++) {
            FeSprite_SetTextureCoords(s, sx / texW, sy / texH, (sx + srcCol[col]) / texW, (sy + srcRow[row]) / texH);
            // The corners are written directly, so the hotspot has to be subtracted here for each
            // piece.
            s->draw.xLeft = dx - s->hotspotX;
            s->draw.xRight = dx + dstCol[col] - s->hotspotX;
            s->draw.yTop = dy - s->hotspotY;
            s->draw.yBottom = dy + dstRow[row] - s->hotspotY;
            FeSprite_DrawFrame(s, frame);
            sx += srcCol[col];
            dx += dstCol[col];
        }
        sy += srcRow[row];
        dy += dstRow[row];
    }
    // Back to the base coordinates and frame size, and the base corner.
    FeSprite_SetTextureCoords(s, s->baseU, s->baseV, s->baseU + s->frameWidth / texW, s->baseV + s->frameHeight / texH);
    s->draw.xLeft = kept.xLeft, s->draw.xRight = kept.xRight;
    s->draw.yTop = kept.yTop, s->draw.yBottom = kept.yBottom;
}

void Gadget_Destroy(Gadget *gadget)
{
    if (!gadget) return;
    // Release is virtual and needs the whole object, so it runs before the destructor. The
    // destructor is called explicitly, and the memory then goes back through the Mem heap.
    gadget->Release();
    gadget->~Gadget();
    Mem_Delete(gadget);
}

// ---- virtual operations

void Gadget::Release() {}
bool Gadget::IsSelectable() { return false; }
bool Gadget::ClaimsInput(int32_t) { return false; }
void Gadget::Prepare() {}
int32_t Gadget::Reserved() { return 0; }
int32_t Gadget::GetLeftArrowRect(float *, float *, float *, float *) { return 0; }
int32_t Gadget::GetRightArrowRect(float *, float *, float *, float *) { return 0; }

void Gadget::Draw(int32_t state, float ox, float oy, int32_t panelLayer, float scale, float alpha, float colourScale,
                  uint32_t defaultColour)
{
    if (IsHidden()) return;
    const float depth = GetDepth(panelLayer, 0);
    // GetAnchoredPosition leaves an output alone for an unknown justification, so these zeros are
    // what such a gadget is drawn at.
    float px = 0.0f, py = 0.0f;
    GetAnchoredPosition(ox, oy, &px, &py);
    if ((flags & GADGET_FLAG_SHADOW) && shadowSprite) {
        const float a = shadowAmount;
        // White with only the alpha varying: at alpha 1 and the default shadowAlpha 0.6 this is
        // 153, or 0x99FFFFFF. With the default amount of 15, a 100 x 40 box gets a 130 x 70 shadow
        // starting 15 units up and left. It shares the body's depth and is drawn before it.
        shadowSprite->draw.colour = (uint32_t)Part8(alpha * shadowAlpha * 255.0f) << 24 | 0xFFFFFFu;
        shadowSprite->draw.z = depth;
        Gadget_DrawEdgedStretch(shadowSprite, 0, px - a, py - a, width + 2 * a, height + 2 * a, true, true);
    }
    // A disabled gadget ignores the state the caller asks for, so a panel cannot show it as
    // selected or pressed.
    if (state == -1 || IsDisabled()) state = GetState();
    const uint32_t base = IsColourSet() ? colour : defaultColour;
    const uint32_t drawn = Gadget_ScaleColour(base, alpha, colourScale);
    FeSpriteRecord *sprite = state >= 0 && state < GADGET_STATES ? sprites[state] : nullptr;
    if (sprite && sprite->texture) {
        sprite->draw.z = depth;
        sprite->draw.colour = drawn;
        const float sw = GetStateSpriteWidth(state), sh = GetStateSpriteHeight(state);
        // A difference of up to one unit counts as a match, so rounding in the layout does not
        // trigger the piecewise draw. Each axis is judged separately.
        const bool sx = std::fabs(sw - width) > 1.0f, sy = std::fabs(sh - height) > 1.0f;
        if ((flags & GADGET_FLAG_EDGED_STRETCH) && (sx || sy)) {
            Gadget_DrawEdgedStretch(sprite, currentFrame, px, py, width, height, sx, sy);
        } else {
            // The position is set first because the right and bottom corners are derived from the
            // left and top. A scale other than 1 therefore grows the box right and down from a
            // fixed top-left corner.
            FeSprite_SetPosition(sprite, px, py);
            sprite->draw.xRight = sprite->draw.xLeft + scale * width;
            sprite->draw.yBottom = sprite->draw.yTop + scale * height;
            FeSprite_DrawFrame(sprite, currentFrame);
        }
        DrawOverlays(sprite, state, drawn, px, py);
    } else if (drawn != 0) {
        // Reached when the state has no sprite or its texture is not loaded. A fully zero colour
        // draws nothing, which is how a gadget without sprite or colour stays invisible.
        Gadget_DrawRect(px, py, width, height, depth, drawn);
    }
}

void Gadget::CopyFrom(const Gadget *o)
{
    if (!o || o == this) return;
    x = o->x, y = o->y, width = o->width, height = o->height;
    layer = o->layer;
    for (int i = 0; i < GADGET_STATES; i++) sprites[i] = o->sprites[i];
    // Only these look bits are taken over. State, hidden, running frames and autoresize stay with
    // this gadget, as do its id and its resize and anchor links.
    const uint32_t copied = GADGET_FLAG_EDGED_STRETCH | GADGET_FLAG_SHADOW | GADGET_FLAG_COLOUR_SET;
    flags = (flags & ~copied) | (o->flags & copied);
    colour = o->colour;
    justifyH = o->justifyH, justifyV = o->justifyV;
    shadowAlpha = o->shadowAlpha;
    shadowAmount = o->shadowAmount;
    shadowSprite = o->shadowSprite;
}

void Gadget::ReadKeyword(const char *key)
{
    if (!key) return;
    // This must be tested before the "spr" prefix below, which also matches "spriteset" and would
    // read the list as a single name.
    if (!std::strcmp(key, "spriteset")) {
        const char *names[GADGET_STATES] = {};
        int32_t n = 0;
        if (!ScriptHost_GetStrings(nullptr, 0, names, GADGET_STATES, &n)) return;
        // A null entry leaves that state's sprite alone. A given name is stored as looked up, so
        // unlike SetSprite an unknown one clears the slot.
        for (int i = 0; i < GADGET_STATES; i++)
            if (names[i]) sprites[i] = FeSprite_Find(names[i]);
    } else if (!std::strncmp(key, "spr", 3)) {
        if (const char *name = ReadName()) sprites[0] = FeSprite_Find(name);
    } else if (!std::strcmp(key, "pos")) {
        ReadPair(&x, &y);
    } else if (!std::strcmp(key, "wh")) {
        // The scripted size is remembered beside the live one, because ApplyResizeAndAnchor
        // measures growth against it.
        if (ReadPair(&width, &height)) scriptWidth = width, scriptHeight = height;
    } else if (!std::strcmp(key, "colour")) {
        // Script colours run from 0 to 1 in the order r, g, b, a, so 0.5 becomes 127. A component
        // the host does not write counts as 0, alpha included.
        float v[4] = {0, 0, 0, 0};
        int32_t n = 0;
        if (ScriptHost_GetNumbers(nullptr, 0, v, 4, &n))
            SetColour(Part8(v[0] * 255.0f), Part8(v[1] * 255.0f), Part8(v[2] * 255.0f), Part8(v[3] * 255.0f));
    } else if (!std::strcmp(key, "edgedstretch")) {
        ReadFlag(this, GADGET_FLAG_EDGED_STRETCH);
    } else if (!std::strcmp(key, "justifybox")) {
        ReadJustifyWords(&justifyH, &justifyV);
    } else if (!std::strcmp(key, "layer")) {
        float v = 0.0f;
        if (ScriptHost_GetNumber(nullptr, 0, &v)) layer = Gadget_ToInt(v);
    } else if (!std::strcmp(key, "hidden")) {
        ReadFlag(this, GADGET_FLAG_HIDDEN);
    } else if (!std::strcmp(key, "shadow")) {
        ReadFlag(this, GADGET_FLAG_SHADOW);
    } else if (!std::strcmp(key, "shadowamount")) {
        float v = 0.0f;
        // Infinity and NaN are refused because the amount goes straight into the shadow's corners.
        if (ScriptHost_GetNumber(nullptr, 0, &v) && std::isfinite(v)) shadowAmount = v;
    } else if (!std::strcmp(key, "shadowalpha")) {
        float v = 0.0f;
        if (ScriptHost_GetNumber(nullptr, 0, &v) && std::isfinite(v)) shadowAlpha = v;
    } else if (!std::strcmp(key, "shadowsprite")) {
        if (const char *name = ReadName()) SetShadowSprite(name);
    } else if (!std::strcmp(key, "autoresize")) {
        ReadFlag(this, GADGET_FLAG_AUTORESIZE);
    } else if (!std::strcmp(key, "resizefrombutton")) {
        if (const char *name = ReadName()) SetResizeFrom(name);
    } else if (!std::strcmp(key, "anchortobutton")) {
        if (const char *name = ReadName()) SetAnchorTo(name);
    } else if (!std::strcmp(key, "anchoroffset")) {
        ReadPair(&anchorOffsetX, &anchorOffsetY);
    } else if (!std::strcmp(key, "justifyanchor")) {
        ReadJustifyWords(&anchorJustifyH, &anchorJustifyV);
    }
}

// ---- root operations

void Gadget::SetName(const char *name) { id = FeString_Hash(name ? name : ""); }

// Masking keeps a negative state inside the five bits: -1 is stored as 31, and GetState turns it
// back into -1. The other flags are preserved.
void Gadget::SetState(int32_t state) { flags = (flags & ~GADGET_FLAG_STATE_MASK) | ((uint32_t)state & GADGET_FLAG_STATE_MASK); }

int32_t Gadget::GetState() const
{
    // Sign extension of a five bit number: 0 to 15 stay as they are, 16 to 31 become -16 to -1.
    // Callers must check the range before indexing the sprites.
    const int32_t s = (int32_t)(flags & GADGET_FLAG_STATE_MASK);
    return s >= 16 ? s - 32 : s;
}

// The return value is the lookup result, so it can be non-null even when the state was out of
// range and nothing was stored.
FeSpriteRecord *Gadget::SetSprite(int32_t state, const char *name)
{
    FeSpriteRecord *s = FeSprite_Find(name);
    if (s && state >= 0 && state < GADGET_STATES) sprites[state] = s;
    return s;
}

void Gadget::SetShadowSprite(const char *name) { shadowSprite = FeSprite_Find(name); }
void Gadget::SetResizeFrom(const char *name) { resizeFromId = FeString_Hash(name ? name : ""); }
void Gadget::SetAnchorTo(const char *name) { anchorToId = FeString_Hash(name ? name : ""); }

void Gadget::SetColour(int32_t r, int32_t g, int32_t b, int32_t a)
{
    // Values are masked, not clamped, so 256 becomes 0. The normal colour is set as well because
    // it is what Update restores when a flash phase ends.
    colour = normalColour = ((uint32_t)a & 0xFF) << 24 | ((uint32_t)r & 0xFF) << 16 | ((uint32_t)g & 0xFF) << 8 |
                            ((uint32_t)b & 0xFF);
    SetColourSet(true);
}

void Gadget::SetColourRaw(uint32_t argb)
{
    // normalColour is left alone, so a flash that runs afterwards ends on the colour last given to
    // SetColour, not on this one.
    colour = argb;
    SetColourSet(true);
}

void Gadget::SetAlpha(int32_t a)
{
    colour = (colour & 0xFFFFFFu) | ((uint32_t)a & 0xFF) << 24;
    SetColourSet(true);
}

void Gadget::Flash(bool on, float periodTenths, bool repeat, uint32_t colourValue)
{
    flashOn = on ? 1 : 0;
    // Tenths of a second become seconds here: 5 gives phases of 0.5 s.
    flashPeriod = periodTenths * 0.1f;
    flashRepeat = repeat ? 1 : 0;
    flashColour = colourValue;
}

// The last frame is included in the cycle. A repeat of 0 runs without end, since Update only
// counts down from a positive number.
void Gadget::StartFrames(int16_t first, int16_t last, int16_t repeat, float framesPerSecond)
{
    currentFrame = first;
    firstFrame = first, lastFrame = last;
    repeatCount = repeat;
    frameRate = framesPerSecond;
    frameTimer = 0.0f;
    SetFramesRunning(true);
}

void Gadget::GetAnchoredPosition(float ox, float oy, float *left, float *top) const
{
    // x and y name the left edge, centre or right edge of the box according to the justification.
    // With x 320 and width 100, centre gives a left edge of 270 and right gives 220.
    switch (justifyH) {
    case GADGET_JUSTIFY_LEFT: *left = ox + x; break;
    case GADGET_JUSTIFY_CENTRE: *left = ox + x - width / 2; break;
    case GADGET_JUSTIFY_RIGHT: *left = ox + x - width; break;
    default: break;
    }
    switch (justifyV) {
    case GADGET_JUSTIFY_TOP: *top = oy + y; break;
    case GADGET_JUSTIFY_CENTRE: *top = oy + y - height / 2; break;
    case GADGET_JUSTIFY_BOTTOM: *top = oy + y - height; break;
    default: break;
    }
}

float Gadget::GetDepth(int32_t panelLayer, int32_t extra) const
{
    // The unsigned cast makes a negative panel layer huge, so it is limited to 6 like one that is
    // too high.
    uint32_t l = (uint32_t)panelLayer;
    if (l > GADGET_PANEL_LAYER_LIMIT) l = GADGET_PANEL_LAYER_LIMIT;
    // A panel layer is worth seven steps, and the gadget's layer and the extra are single steps
    // within it. Panel layer 2 with gadget layer 1 gives 49 - 14 - 1 = 34, a depth of 34/49. The
    // sum is 64 bit so that extreme script layers cannot overflow.
    int64_t n = GADGET_DEPTH_STEPS - 7 * (int64_t)l - (int64_t)layer - (int64_t)extra;
    // A layer beyond the front would wrap to a huge unsigned depth: it stays at the front.
    if (n < 0) n = 0;
    return (float)n / (float)GADGET_DEPTH_STEPS;
}

float Gadget::GetStateSpriteWidth(int32_t state) const
{
    return state >= 0 && state < GADGET_STATES ? Gadget_SpriteWidth(sprites[state]) : 0.0f;
}

float Gadget::GetStateSpriteHeight(int32_t state) const
{
    return state >= 0 && state < GADGET_STATES ? Gadget_SpriteHeight(sprites[state]) : 0.0f;
}

void Gadget::Update(float dt)
{
    if (IsFramesRunning()) {
        frameTimer += dt;
        const float frames = (float)((int32_t)(uint16_t)lastFrame - (int32_t)(uint16_t)firstFrame + 1);
        // Frames 4 to 7 at 50 per second give a cycle of 4 / 50 = 0.08 s. A rate of 0 gives no
        // cycle, which avoids the division and holds the first frame.
        const float cycle = frameRate != 0.0f ? frames / frameRate : 0.0f;
        if (cycle > 0.0f && frameTimer >= cycle) {
            // Subtracting the cycle instead of zeroing the timer carries the remainder over, so
            // the animation keeps its average speed at uneven frame times.
            frameTimer -= cycle;
            if (repeatCount > 0) {
                repeatCount--;
                if (repeatCount == 0) SetFramesRunning(false);
            }
        }
        // This also runs in the update that ends the last cycle, so the frame is taken from the
        // remainder and a finished animation rests near its first frame, not on its last.
        currentFrame = (int16_t)(firstFrame + Gadget_ToInt(frameTimer * frameRate));
    }
    if (flashOn == 1) {
        flashTimer += dt;
        // The flash colour holds for the first period and the normal colour for the second. With a
        // period of 0.5 s, a repeating flash restarts once the timer reaches 1.0, while a single
        // one switches itself off as soon as the first period has passed.
        if (flashTimer <= flashPeriod) {
            colour = flashColour;
        } else {
            colour = normalColour;
            if (!flashRepeat) {
                flashOn = 0;
                flashTimer = 0.0f;
            } else if (flashTimer >= 2 * flashPeriod) {
                flashTimer = 0.0f;
            }
        }
    }
}

void Gadget::DrawOverlays(FeSpriteRecord *sprite, int32_t state, uint32_t colourValue, float px, float py)
{
    static const char *const kOption[] = {"OptionButton_Normal", "OptionButton_Selected", "OptionButton_Pressed",
                                          "OptionButton_Disabled"};
    if (!sprite) return;
    // The sprite's name decides, not the gadget's class: only the four option button sprites get
    // the overlay on top.
    for (const char *name : kOption)
        if (!std::strcmp(sprite->name, name)) {
            DrawButtonOverlay(px, py, state, colourValue);
            return;
        }
}

void Gadget::DrawButtonOverlay(float px, float py, int32_t state, uint32_t colourValue)
{
    FeSpriteRecord *o = FeSprite_Find(state == GADGET_STATE_FOCUSED ? "Button_Overlay_Bright" : "Button_Overlay");
    if (!o) return;
    if (height > 23.0f) {
        // The overlay is laid out as 191 x 23 against the right edge and grows in proportion for a
        // taller box. A height of 46 gives a factor of 2, so it is 382 x 46 and starts 382 units
        // left of the right edge.
        const float s = height / 23.0f;
        FeSprite_SetPosition(o, px + width - 191.0f * s, py + 1.0f);
        o->draw.xRight = o->draw.xLeft + 191.0f * s;
        o->draw.yBottom = o->draw.yTop + 23.0f * s;
    } else {
        FeSprite_SetPosition(o, px + width - 191.0f, py + 1.0f);
    }
    o->draw.colour = colourValue;
    // Boxes narrower than 90 units go without the overlay.
    if (width >= 90.0f) FeSprite_Draw(o);
}

void Gadget::DrawHeadingOverlay(float px, float py, int32_t, uint32_t colourValue)
{
    FeSpriteRecord *o = FeSprite_Find("HeadingBG_Overlay");
    if (!o || width < 128.0f) return;
    FeSprite_SetPosition(o, px + width - 128.0f, py);
    // The strength comes from the overlay sprite's own alpha at 40 percent, so 255 gives 102. Only
    // the red, green and blue of colourValue are used; its alpha has no effect here.
    const uint32_t a = (uint32_t)Part8((float)(o->colour >> 24) * 0.4f);
    o->draw.colour = a << 24 | (colourValue & 0xFFFFFFu);
    FeSprite_Draw(o);
}

void Gadget::ApplyResizeAndAnchor(const Gadget *from, const Gadget *anchor)
{
    if (IsAutoResize() && from) {
        // Passes on the other gadget's growth, not its size. If that one was scripted 100 wide and
        // is now 130, a gadget scripted 80 wide becomes 110. Starting from the scripted sizes
        // makes repeated calls give the same result instead of growing each time.
        width = from->width - from->scriptWidth + scriptWidth;
        height = from->height - from->scriptHeight + scriptHeight;
    }
    if (anchorToId != 0 && anchor) {
        // The anchor's x and y are treated as its centre: left and top go back half its size,
        // right and bottom go forward half. With an anchor at x 320, 200 wide, left justification
        // and an offset of 10, x becomes 320 - 100 + 10 = 230. The anchor's own position and size
        // must already be settled, since they are read as they stand.
        const float dx = anchorJustifyH == 0 ? -anchor->width / 2 : anchorJustifyH == 1 ? 0.0f : anchor->width / 2;
        const float dy = anchorJustifyV == 1   ? 0.0f
                         : anchorJustifyV == 3 ? -anchor->height / 2
                                               : anchor->height / 2;
        x = anchor->x + dx + anchorOffsetX;
        y = anchor->y + dy + anchorOffsetY;
    }
}
