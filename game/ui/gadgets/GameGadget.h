// The game's gadget families, made by name through the factory hook that the
// front end registers: TeamBox (a name cut to leave room for a star and a
// number), ProgressBar (a bar growing with a value, driving the save
// progress popups) and StarsBox (a row of full and half stars). The edit
// gadgets and the image setting buttons are made here too.
#pragma once
#include "game/ui/gadgets/SelectableButton.h"

#include <cstdint>

struct Panel;

constexpr int32_t TEAMBOX_GAP = 15;
constexpr float STARSBOX_DEFAULT_VALUE = 5.5f;
constexpr int32_t STARSBOX_COLOURS = 4;
// Popup result kinds of the save flow's progress popups.
constexpr int32_t PROGRESS_KIND_FIRST = 30;
constexpr int32_t PROGRESS_KIND_LAST = 33;

// A new gadget of that game family, or null for any other name.
Gadget *GameGadget_Create(const char *family);

struct TeamBox : SelectableButton {
    int32_t gap = TEAMBOX_GAP;
    FeSpriteRecord *starSprite = nullptr;
    int32_t number = 0;

    TeamBox();
    void Draw(int32_t state, float ox, float oy, int32_t panelLayer, float scale, float alpha, float colourScale,
              uint32_t defaultColour) override;
    void CopyFrom(const Gadget *other) override;
    void ReadKeyword(const char *key) override;
    void SetStarSprite(FeSpriteRecord *sprite) { starSprite = sprite; }
    void SetNumber(int32_t n) { number = n; }
};

struct ProgressBar : PlainBox {
    PlainBox bar;
    float value = 0.0f;
    float maximum = 0.0f;
    float step = 0.0f;

    ProgressBar();
    void Draw(int32_t state, float ox, float oy, int32_t panelLayer, float scale, float alpha, float colourScale,
              uint32_t defaultColour) override;
    void CopyFrom(const Gadget *other) override;
    void ReadKeyword(const char *key) override;
    void SetValue(float v) { value = v; }
    float GetValue() const { return value; }
    // Only a positive m is taken.
    void SetMaximum(float m);
    float GetMaximum() const { return maximum; }
    float GetStep() const { return step; }
    void SetPosition(float px, float py);
    void SetSize(float w, float h) { Gadget::SetSize(w, h); }
    // Bar colour; the box becomes opaque black.
    void SetColour(int32_t r, int32_t g, int32_t b, int32_t a);
    void SetLayer(int32_t value);
};

// The per-frame tick of a progress popup panel.
void ProgressBar_UpdatePopup(Panel *panel, int32_t active);

struct StarsBox : PlainBox {
    FeSpriteRecord *starSprite = nullptr;
    PlainBox starBox;
    float value = STARSBOX_DEFAULT_VALUE; // half stars
    uint8_t justifyStars = GADGET_JUSTIFY_CENTRE;
    uint8_t starSet = 0;
    uint8_t reverse = 0;

    StarsBox();
    void Draw(int32_t state, float ox, float oy, int32_t panelLayer, float scale, float alpha, float colourScale,
              uint32_t defaultColour) override;
    void Prepare() override;
    void CopyFrom(const Gadget *other) override;
    void ReadKeyword(const char *key) override;
    void SetStarSprite(FeSpriteRecord *sprite);
    void SetStarSpriteByName(const char *name);
    void SetValue(float v) { value = v; }
    float GetValue() const { return value; }
    void SetStarSet(bool on) { starSet = on ? 1 : 0; }
    void SetReverse(bool on) { reverse = on ? 1 : 0; }
    void SetJustifyStars(uint8_t j) { justifyStars = j; }
};

// The split-list screens' star column and background width, from the
// script globals "SplitListStarColumn" and "SplitListBGwidth".
float StarsBox_GetSplitListStarColumn();
float StarsBox_GetSplitListBGwidth();
