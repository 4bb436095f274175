// A game pad drawn as a picture with callouts: the pad's own pictures (one
// per view, an overlay per control, a callout line and box per control) or,
// for a pad without pictures, a grid of labelled boxes, one per axis, button
// and hat. Each callout carries a text (the action on that control), a state
// and colours; a point can be hit-tested to find the callout under it. The
// result is drawn into a cairo context (a window) or into level 0 of an
// A8R8G8B8 engine texture. Drawing is 2D raster work done with cairo and pango.
#pragma once
#include "platform/input/InputDevice.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct TextureRecord;
typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;
typedef struct _PangoFontDescription PangoFontDescription;

// Result codes.
enum DeviceImageResult : int32_t {
    DEVICEIMAGE_OK = 0,
    DEVICEIMAGE_NOTHING_HIT = 1,                       // hit test: no callout there
    DEVICEIMAGE_GRID_LAYOUT = 0x00070002,              // loaded without pictures
    DEVICEIMAGE_NOT_READY = (int32_t)0x80070015,       // not loaded
    DEVICEIMAGE_NOT_FOUND = (int32_t)0x80070002,       // no callout with that id
    DEVICEIMAGE_INVALID_ARG = (int32_t)0x80070057,
    DEVICEIMAGE_OUT_OF_MEMORY = (int32_t)0x8007000E,
    DEVICEIMAGE_FAIL = (int32_t)0x80004005,
};

// Callout state bits.
enum DeviceImageState : uint32_t {
    DEVICEIMAGE_HIGHLIGHTED = 0x1,
    DEVICEIMAGE_HIDDEN = 0x2,
    DEVICEIMAGE_FULL_TEXT_BOX = 0x4, // show the whole text in a box when it is cut short
};

// Output size modes.
enum DeviceImageSizeMode {
    DEVICEIMAGE_SIZE_DEFAULT = 0,
    DEVICEIMAGE_SIZE_EXACT = 1,
    DEVICEIMAGE_SIZE_WIDTH = 2,  // the stored width, the height in proportion
    DEVICEIMAGE_SIZE_HEIGHT = 4, // the stored height, the width in proportion
};

constexpr int DEVICEIMAGE_TEXT = 260;
constexpr int DEVICEIMAGE_TEXT_KEPT = 256; // characters a callout text keeps
constexpr uint32_t DEVICEIMAGE_BACKGROUND = 0xFF646464; // alpha 255, red, green, blue 100
constexpr uint32_t DEVICEIMAGE_COLOUR = 0x000000;       // COLORREF black
constexpr uint32_t DEVICEIMAGE_HIGHLIGHT = 150;         // COLORREF dark red

struct DeviceImageRect {
    int32_t left, top, right, bottom;
};

struct DeviceImageCalloutView {
    DeviceImageRect calloutRect, scaledCalloutRect;
    int32_t linePoints[INPUT_IMAGE_LINE_POINTS][2];
    int32_t scaledLinePoints[INPUT_IMAGE_LINE_POINTS][2];
    uint32_t pointCount;
    uint32_t textAlign;
    char overlayPath[DEVICEIMAGE_TEXT];
    DeviceImageRect overlayRect, scaledOverlayRect;
    cairo_surface_t *overlayBitmap;
    DeviceImageRect nameRect; // grid layout: the name's box
};

struct DeviceImageCallout {
    uint32_t id;
    char text[DEVICEIMAGE_TEXT];
    char name[DEVICEIMAGE_TEXT];
    uint32_t colour, highlightColour; // COLORREF (0x00BBGGRR)
    uint32_t state;
    std::vector<DeviceImageCalloutView> views;
};

struct DeviceImage {
    uint8_t loaded = 0;
    uint8_t customLayout = 0;
    uint8_t layoutDirty = 1;
    std::vector<DeviceImageCallout> callouts;
    size_t calloutCapacity = 0;
    std::vector<std::vector<char>> viewPicturePaths;
    std::vector<cairo_surface_t *> viewBitmaps;
    std::vector<int32_t> viewBaseSize; // per view: base width, height (pairs)
    int32_t currentView = 0, viewCount = 0;
    uint32_t backgroundColour = DEVICEIMAGE_BACKGROUND; // ARGB
    PangoFontDescription *font = nullptr;
    int32_t outputWidth = 0, outputHeight = 0, sizeMode = DEVICEIMAGE_SIZE_DEFAULT;

    DeviceImage() = default;
    DeviceImage(const DeviceImage &) = delete;
    DeviceImage &operator=(const DeviceImage &) = delete;
    ~DeviceImage(); // frees what is loaded
};

// Loads the pad's description (frees whatever was loaded first): 0 with
// pictures, DEVICEIMAGE_GRID_LAYOUT without; a failure leaves it unloaded.
int32_t DeviceImage_Load(DeviceImage *image, InputPad *device);
// Back to the initial state.
void DeviceImage_Free(DeviceImage *image);
int32_t DeviceImage_SetOutputSize(DeviceImage *image, int32_t width, int32_t height, int32_t mode);
int32_t DeviceImage_SetView(DeviceImage *image, int32_t view);
int32_t DeviceImage_GetView(const DeviceImage *image, int32_t *view, int32_t *count);
// The view in which the callout's overlay box is largest (else its callout box).
int32_t DeviceImage_GetBestView(const DeviceImage *image, uint32_t id, int32_t *view);
int32_t DeviceImage_SetCalloutState(DeviceImage *image, uint32_t id, uint32_t state);
int32_t DeviceImage_GetCalloutState(const DeviceImage *image, uint32_t id, uint32_t *state);
// Keeps up to 256 characters.
int32_t DeviceImage_SetCalloutText(DeviceImage *image, uint32_t id, const char *text);
int32_t DeviceImage_GetCalloutText(const DeviceImage *image, uint32_t id, char *out, int32_t outSize);
int32_t DeviceImage_SetCalloutColours(DeviceImage *image, uint32_t id, uint32_t colour, uint32_t highlight);
int32_t DeviceImage_GetCalloutColours(const DeviceImage *image, uint32_t id, uint32_t *colour, uint32_t *highlight);
int32_t DeviceImage_SetColours(DeviceImage *image, uint32_t background, uint32_t colour, uint32_t highlight);
// The callout's scaled box in the current view (the grid laid out first when needed).
int32_t DeviceImage_GetCalloutRect(DeviceImage *image, uint32_t id, DeviceImageRect *out);
int32_t DeviceImage_HasCallout(const DeviceImage *image, uint32_t id, int32_t *has);
// The first callout whose scaled box in the current view holds the point;
// DEVICEIMAGE_NOTHING_HIT when none.
int32_t DeviceImage_HitTest(DeviceImage *image, int32_t x, int32_t y, uint32_t *id);
// The current view's output size (after the size mode).
int32_t DeviceImage_GetOutputSize(DeviceImage *image, int32_t *width, int32_t *height);
// Draws the current view into the context at (0, 0).
int32_t DeviceImage_DrawToDC(DeviceImage *image, cairo_t *context);
// Draws the current view into level 0 of an A8R8G8B8 texture (clipped to it).
int32_t DeviceImage_DrawToTexture(DeviceImage *image, TextureRecord *texture);
// Draws the current view into a new A8R8G8B8 image surface the caller
// destroys (what both outputs copy); null when not loaded.
cairo_surface_t *DeviceImage_Render(DeviceImage *image, int32_t *result);
