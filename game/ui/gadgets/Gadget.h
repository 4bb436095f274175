// Stands in for the gadget family until the gadgets are built: a named item
// of a panel with its hidden flag and state, and the one question the screen
// asks of every gadget (does it take an input code itself).
#pragma once
#include <cstdint>

constexpr int GADGET_NAME_LENGTH = 20;
constexpr int32_t GADGET_STATE_DISABLED = 3;

struct SelectableButton;

struct Gadget {
    char name[GADGET_NAME_LENGTH] = {};
    int32_t id = 0; // hash of the name
    uint8_t hidden = 0;
    int32_t state = 0;
    // Rectangle in the 640 x 512 layout space (the pointer's hit area).
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;

    virtual ~Gadget() = default;
    // True when the gadget takes the screen input code itself, so the
    // screen's input filter is not asked.
    virtual bool ClaimsInput(int code);
    // Non-null for the selectable family.
    virtual SelectableButton *AsSelectable();
    // The pointer's hit box of the left (right) value arrow in layout units;
    // 0 when the gadget has no such arrow (the rectangle is left alone).
    virtual int GetLeftArrowRect(float *x, float *y, float *w, float *h);
    virtual int GetRightArrowRect(float *x, float *y, float *w, float *h);
    void SetName(const char *text);
    bool IsDisabled() const { return state == GADGET_STATE_DISABLED; }
    bool Contains(float px, float py) const { return px >= x && px < x + width && py >= y && py < y + height; }
};

// Gadgets made by family name, as panel scripts name them: the framework's
// own families here, any other name through the one hook the front end
// registers at start-up (the game's families). The families not yet built
// are made as the nearest built one: the selectable ones as selectable
// buttons, the plain boxes as plain gadgets.
typedef Gadget *(*GadgetFactoryHook)(const char *family);

// A new gadget of that family (names compared exactly, case counts), or null
// for an unknown name or when there is no memory; the caller owns it.
Gadget *Gadget_Create(const char *family);
// The hook asked for names the framework does not know (null: none).
void Gadget_SetFactoryHook(GadgetFactoryHook hook);
GadgetFactoryHook Gadget_GetFactoryHook();
