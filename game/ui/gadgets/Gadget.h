// The root of the front end's widgets: every button, box, text, setting
// selector, star row, progress bar and footer piece of a panel is a gadget.
// It holds a box in the 640 x 512 layout, five state sprites, a drop shadow,
// a colour with an optional flash, a frame animation, and the layout
// keywords its panel script gives it; it draws as a state sprite (possibly
// edge-stretched), or a plain rectangle when no sprite applies.
#pragma once
#include <cstdint>

struct FeSpriteRecord;

// States (the low five bits of the flags, signed).
enum GadgetState : int32_t {
    GADGET_STATE_NORMAL = 0,
    GADGET_STATE_SELECTED = 1,
    GADGET_STATE_PRESSED = 2,
    GADGET_STATE_DISABLED = 3,
    GADGET_STATE_FOCUSED = 4,
};
constexpr int GADGET_STATES = 5;

// Flag bits.
constexpr uint32_t GADGET_FLAG_STATE_MASK = 0x1F;
constexpr uint32_t GADGET_FLAG_EDGED_STRETCH = 0x20;
constexpr uint32_t GADGET_FLAG_HIDDEN = 0x40;
constexpr uint32_t GADGET_FLAG_SHADOW = 0x80;
constexpr uint32_t GADGET_FLAG_COLOUR_SET = 0x100;
constexpr uint32_t GADGET_FLAG_FRAMES = 0x200;
constexpr uint32_t GADGET_FLAG_AUTORESIZE = 0x400;

// Justification bytes: horizontal left, centre, right; vertical top, centre,
// bottom (centre is 1 on both axes).
enum GadgetJustify : uint8_t {
    GADGET_JUSTIFY_LEFT = 0,
    GADGET_JUSTIFY_CENTRE = 1,
    GADGET_JUSTIFY_RIGHT = 2,
    GADGET_JUSTIFY_TOP = 3,
    GADGET_JUSTIFY_BOTTOM = 4,
};

// Depth steps: a panel layer above this counts as this; the depth divisor.
constexpr uint32_t GADGET_PANEL_LAYER_LIMIT = 6;
constexpr int64_t GADGET_DEPTH_STEPS = 49;

struct Gadget {
    float x = 0.0f, y = 0.0f;
    float width = 0.0f, height = 0.0f;
    float shadowAmount = 15.0f;
    float shadowAlpha = 0.6f;
    uint32_t id = 0; // FeString_Hash of the name
    uint32_t flags = GADGET_FLAG_EDGED_STRETCH;
    int32_t layer = 1;
    uint32_t colour = 0;
    FeSpriteRecord *sprites[GADGET_STATES] = {};
    FeSpriteRecord *shadowSprite = nullptr;
    int16_t currentFrame = 0, firstFrame = 0, lastFrame = 0;
    int16_t repeatCount = 0; // 0 cycles for ever
    float frameRate = 50.0f;
    float frameTimer = 0.0f;
    uint32_t resizeFromId = 0;
    float scriptWidth = 0.0f, scriptHeight = 0.0f;
    uint32_t anchorToId = 0;
    float anchorOffsetX = 0.0f, anchorOffsetY = 0.0f;
    uint8_t anchorJustifyH = GADGET_JUSTIFY_LEFT, anchorJustifyV = GADGET_JUSTIFY_TOP;
    uint8_t justifyH = GADGET_JUSTIFY_LEFT, justifyV = GADGET_JUSTIFY_TOP;
    uint8_t flashOn = 0;
    float flashPeriod = 0.0f; // seconds per phase
    uint8_t flashRepeat = 0;
    float flashTimer = 0.0f;
    uint32_t flashColour = 0;
    uint32_t normalColour = 0;

    // ---- virtual operations, in slot order
    // Frees what the class owns (a text buffer, a share of a timer); the
    // owner calls it before destroying the gadget.
    virtual void Release();
    // Draws at the panel origin (ox, oy); state -1 means the gadget's own.
    virtual void Draw(int32_t state, float ox, float oy, int32_t panelLayer, float scale, float alpha,
                      float colourScale, uint32_t defaultColour);
    virtual bool IsSelectable();
    // True when the gadget takes a screen input code itself.
    virtual bool ClaimsInput(int32_t code);
    // Lays out sub-parts; the panel calls it when it is entered.
    virtual void Prepare();
    // Answers 0 in every family.
    virtual int32_t Reserved();
    // Hit boxes of the value arrows for the pointer (layout units); 0 when
    // the gadget has none (outputs untouched).
    virtual int32_t GetLeftArrowRect(float *x, float *y, float *w, float *h);
    virtual int32_t GetRightArrowRect(float *x, float *y, float *w, float *h);
    // Copies the look, not the identity (see the source).
    virtual void CopyFrom(const Gadget *other);
    // One key of the gadget's script table, its value on top of the script
    // host's stack. Unknown keys are ignored; wrong value types change nothing.
    virtual void ReadKeyword(const char *key);
    virtual ~Gadget() = default;

    // ---- root operations
    void SetName(const char *name);
    void SetState(int32_t state);
    int32_t GetState() const;
    bool IsDisabled() const { return GetState() == GADGET_STATE_DISABLED; }
    // Keeps the old sprite when the name is not in the sprite table.
    FeSpriteRecord *SetSprite(int32_t state, const char *name);
    void SetShadowSprite(const char *name);
    void SetPosition(float px, float py) { x = px, y = py; }
    void Move(float dx, float dy) { x += dx, y += dy; }
    void SetSize(float w, float h) { width = w, height = h; }
    void SetWidth(float w) { width = w; }
    void SetHeight(float h) { height = h; }
    void SetScriptSize(float w, float h) { scriptWidth = w, scriptHeight = h; }
    void SetAnchorOffset(float dx, float dy) { anchorOffsetX = dx, anchorOffsetY = dy; }
    void SetResizeFrom(const char *name);
    void SetAnchorTo(const char *name);
    // colour = normal colour = ARGB of the parts (each cut to 8 bits).
    void SetColour(int32_t r, int32_t g, int32_t b, int32_t a);
    void SetColourRaw(uint32_t argb);
    // The colour's alpha byte (not the normal colour's).
    void SetAlpha(int32_t a);
    void SetHidden(bool on) { SetFlag(GADGET_FLAG_HIDDEN, on); }
    void SetShadow(bool on) { SetFlag(GADGET_FLAG_SHADOW, on); }
    void SetEdgedStretch(bool on) { SetFlag(GADGET_FLAG_EDGED_STRETCH, on); }
    void SetAutoResize(bool on) { SetFlag(GADGET_FLAG_AUTORESIZE, on); }
    bool IsHidden() const { return (flags & GADGET_FLAG_HIDDEN) != 0; }
    bool IsAutoResize() const { return (flags & GADGET_FLAG_AUTORESIZE) != 0; }
    bool IsColourSet() const { return (flags & GADGET_FLAG_COLOUR_SET) != 0; }
    void SetColourSet(bool on) { SetFlag(GADGET_FLAG_COLOUR_SET, on); }
    bool IsFramesRunning() const { return (flags & GADGET_FLAG_FRAMES) != 0; }
    void SetFramesRunning(bool on) { SetFlag(GADGET_FLAG_FRAMES, on); }
    void SetFlag(uint32_t bit, bool on) { flags = on ? flags | bit : flags & ~bit; }
    // period in tenths of a second; the flash timer runs on.
    void Flash(bool on, float periodTenths, bool repeat, uint32_t colour);
    void StartFrames(int16_t first, int16_t last, int16_t repeat, float framesPerSecond);
    // The box's top-left from the origin by the justification (an unknown
    // justification leaves that output as it was).
    void GetAnchoredPosition(float ox, float oy, float *left, float *top) const;
    float GetDepth(int32_t panelLayer, int32_t extra) const;
    float GetStateSpriteWidth(int32_t state) const;
    float GetStateSpriteHeight(int32_t state) const;
    // Frame animation and colour flash; dt in seconds.
    void Update(float dt);
    void DrawOverlays(FeSpriteRecord *sprite, int32_t state, uint32_t colour, float px, float py);
    void DrawButtonOverlay(float px, float py, int32_t state, uint32_t colour);
    void DrawHeadingOverlay(float px, float py, int32_t unused, uint32_t colour);
    // Autoresize from `from` then anchoring to `anchor` (either may be null),
    // as the panel does before drawing.
    void ApplyResizeAndAnchor(const Gadget *from, const Gadget *anchor);
};

// The sprite size of a record as the gadgets use it: the frame size when
// its texture is loaded, else the size of its uv rectangle, else 0.
float Gadget_SpriteWidth(const FeSpriteRecord *sprite);
float Gadget_SpriteHeight(const FeSpriteRecord *sprite);
// Draws the sprite resized to w x h with its outer quarters kept at their
// pixel size along each stretched axis.
void Gadget_DrawEdgedStretch(FeSpriteRecord *sprite, int32_t frame, float x, float y, float w, float h,
                             bool stretchX, bool stretchY);
// ARGB with alpha x alphaScale and r, g, b x colourScale (each 0..255).
uint32_t Gadget_ScaleColour(uint32_t argb, float alphaScale, float colourScale);
// A float from outside data as an int32 (NaN 0, saturated at the ends).
int32_t Gadget_ToInt(float value);
// The owner's end of a gadget: Release, then destruction and the memory
// back to the heap. Null does nothing.
void Gadget_Destroy(Gadget *gadget);
