// The HUD's 2D element layer over the HSD layout file: one live scene built
// from the file's definitions into draw buckets of nodes (elements, group
// nodes, text elements), 32 layers that are shown, shifted, clipped and
// faded, layer transitions, and the elements addressed by key or index. All
// nodes of a scene are carved from one 256 KB block that the next scene load
// throws away whole.
#pragma once
#include "game/ui/hsd/HsdFile.h"

#include <cstdint>

struct Blitter2DShadedSprite;
struct TextureRecord;
struct ViewportRecord;

constexpr int HSD_LAYERS = 32;
constexpr int HSD_BUCKETS = 16;
constexpr int HSD_BUCKET_NODES = 600;
constexpr int HSD_ELEMENTS = 1024;
constexpr int HSD_TRANSITIONS = 32;
constexpr uint32_t HSD_BLOCK_SIZE = 256 * 1024;
constexpr uint32_t HSD_BLOCK_ALIGN = 64;
constexpr int HSD_NO_SCENE = 15;
constexpr int HSD_DEFINITION_TEXTURE = -3; // the definition's own texture number
constexpr int HSD_PALETTE_COLOURS = 63;     // colour numbers below this come from the colour set
constexpr uint32_t HSD_NO_PALETTE_COLOUR = 0xFFF0F0F0u;
constexpr float HSD_SPACE_WIDTH = 640.0f;
constexpr float HSD_SPACE_HEIGHT = 512.0f;
constexpr float HSD_CLIP_NOT_ANIMATED = -1.0f;

// Node kinds.
enum HsdNodeKind { HSD_NODE_ELEMENT = 1, HSD_NODE_GROUP = 7, HSD_NODE_TEXT = 9 };

// Modes of HsdUi_SetElementScale.
enum HsdScaleMode { HSD_SCALE_CENTRED = 0, HSD_SCALE_DOWN_FROM_TOP = 1 };

// Everything drawn in a scene.
class HsdNode {
public:
    virtual ~HsdNode() = default;
    virtual void Draw() = 0;
    virtual void Update() {}
    // The design position (the definition's x and y).
    virtual void GetPosition(float *x, float *y) const = 0;

    int layer = 0;
    uint32_t key = 0;
    float x = 0.0f, y = 0.0f;
    int visible = 1;
    int kind = 0;
};

struct HsdBucket {
    HsdNode *nodes[HSD_BUCKET_NODES];
    int number;
    int count;
};

// The live scene object and the container inside every group node: 16 draw
// buckets, each carved when first used.
struct HsdScene {
    HsdBucket *buckets[HSD_BUCKETS];
    int bucketCount;
    int number;
};

// A fixed table of node pointers handed out by a ring: slots are only
// emptied all together, when the scene is reset.
struct HsdRing {
    int next;
    int count;
};

struct HsdLayer {
    int visible;
    float offsetX, offsetY;
    ViewportRecord *viewport; // the clip viewport while clipping is on
    int clip;                 // clipping on: the rectangle below holds
    int clipX, clipY, clipWidth, clipHeight;
    float clipOriginX, clipOriginY;
    int alpha;
};

struct HsdTransitionDesc {
    int layer;
    float targetOffsetX, targetOffsetY;
    float targetClipLeft, targetClipRight, targetClipTop, targetClipBottom; // left below 0: clip not animated
    float duration;                                                        // milliseconds
    int targetAlpha;
    void (*perFrame)();
    void (*onEnd)(void *user);
    void *user;
};

// Registers the groups (at most 11) and, when the file has exactly 15, the
// scenes, stopping at the first scene whose references name a group of 11 or
// more. A file without the magic, or one that does not hold together (checked
// whole against `size` first), registers nothing and is reported. Returns
// the HsdFile result code.
int HsdUi_ParseLayout(const void *buffer, uint32_t size);
// The registered counts and payloads ({null, 0} when not registered).
int HsdUi_GetGroupCount();
int HsdUi_GetSceneCount();
HsdPayload HsdUi_GetGroupPayload(int group);
HsdPayload HsdUi_GetScenePayload(int scene);
// The buffer last given to HsdUi_ParseLayout.
const void *HsdUi_GetLayoutBuffer();
// Finds a definition of one list (elements, texts, menu items) by key in a
// registered scene: group references first, then the scene's own records.
int HsdUi_FindDefinition(int scene, int list, uint32_t key, HsdFound *found);

// ---- lifecycle --------------------------------------------------------------------

// Once: takes the 256 KB node block from the heap and starts the tweens; a
// second call does nothing. Without the block no scene can be loaded.
void HsdUi_Init();
// Shuts the tweens down and gives the block back.
void HsdUi_DeInit();
int HsdUi_IsInitialised();
// Builds registered scene s (0..14) from the file, dropping everything of the
// previous scene; other numbers are ignored. Layer 0 alone is shown.
void HsdUi_LoadScene(int scene);
// Drops the live scene, its elements and texts, and resets every layer and
// transition.
void HsdUi_Reset();
// The scene being shown (HSD_NO_SCENE when none).
int HsdUi_GetCurrentScene();
// Per frame: node updates, layer transitions, then the tweens.
void HsdUi_Update();
// Draws the live scene: buckets in order, nodes in insertion order.
void HsdUi_Render();
// f x f.
float HsdUi_Ease(float f);
// Bytes of the block used by the live scene, and the most ever used.
uint32_t HsdUi_GetBlockUsed();
uint32_t HsdUi_GetBlockPeak();

// ---- layers (numbers of 32 or more are ignored) ----------------------------------

void HsdUi_ShowLayer(int layer);
void HsdUi_HideLayer(int layer);
void HsdUi_HideAllLayers();
void HsdUi_SetLayerOffset(int layer, float x, float y);
void HsdUi_ResetLayerOffset(int layer);
// With on, clips the layer to left..right, top..bottom (whole pixels, the
// size cut back into the layout space) and draws its nodes relative to the
// clip's top-left; without, removes the clip.
void HsdUi_SetLayerClip(int layer, int on, float left, float right, float top, float bottom);
// 0..255; a larger value is ignored.
void HsdUi_SetLayerAlpha(int layer, int alpha);
// The layer's record, null outside 0..31.
const HsdLayer *HsdUi_GetLayer(int layer);

// ---- elements (indices of live elements; others are ignored) ---------------------

// Builds the element with that key of the current scene (texture: a UI pack
// texture number, or HSD_DEFINITION_TEXTURE). -1 when there is no such
// definition, its draw bucket is 16 or more, the table or the block is full;
// a failed creation takes no index.
int HsdUi_CreateElement(uint32_t key, int texture);
// The live element with that key, scanning from index 0 to the first empty
// entry; -1 when none.
int HsdUi_FindElement(uint32_t key);
int HsdUi_GetElementCount();
// The design position (the definition's x and y).
void HsdUi_GetElementPosition(int index, float *x, float *y);
// Moves keeping the size; a mirrored element keeps its mirroring with its
// smaller edge at x (y).
void HsdUi_SetElementPosition(int index, float x, float y);
void HsdUi_SetElementWidth(int index, float width);
void HsdUi_SetElementHeight(int index, float height);
// The definition's width and height.
float HsdUi_GetElementWidth(int index);
float HsdUi_GetElementHeight(int index);
// HSD_SCALE_CENTRED: both sides scaled about the definition-sized rectangle's
// centre; HSD_SCALE_DOWN_FROM_TOP: the height scaled down from the top, the
// position moved to the top-left. Other modes are ignored.
void HsdUi_SetElementScale(int index, float scale, int mode);
void HsdUi_SetElementColour(int index, uint32_t argb);
void HsdUi_SetElementPaletteColour(int index, int colour);
void HsdUi_SetElementAlpha(int index, int alpha);
// The alpha of the first corner at creation.
int HsdUi_GetElementAlpha(int index);
// The colour-set colour for numbers below 63, else 0xFFF0F0F0.
uint32_t HsdUi_GetPaletteColour(int colour);
void HsdUi_SetElementTexture(int index, TextureRecord *texture);
TextureRecord *HsdUi_GetElementTexture(int index);
int HsdUi_ShowElement(int index);
void HsdUi_HideElement(int index);
int HsdUi_IsElementVisible(int index);
// The element's rectangle now (left, right, top, bottom) and corner colours.
void HsdUi_GetElementRect(int index, float *left, float *right, float *top, float *bottom);
uint32_t HsdUi_GetElementCornerColour(int index, int corner);
// The sprite the element draws this frame (layer offset and clip origin
// applied, alpha scaled by the layer's): 1, or 0 when it would not draw.
int HsdUi_GetElementSprite(int index, Blitter2DShadedSprite *out);
// The element definition with that key in the current scene: its own x, y
// (no group offset) and width, height. 1, or 0 with zeros when none.
int HsdUi_GetDefinitionRect(uint32_t key, float *x, float *y, float *width, float *height);

// ---- transitions ---------------------------------------------------------------------

void HsdUi_InitTransitionDesc(HsdTransitionDesc *desc);
// Dropped when all 32 records are busy.
void HsdUi_StartTransition(const HsdTransitionDesc *desc);
// Stops the layer's transitions where they stand, without callbacks.
void HsdUi_StopTransitions(int layer);
// Removes the clip of every layer with an active transition, then clears all.
void HsdUi_ResetTransitions();
void HsdUi_UpdateTransitions();
int HsdUi_GetActiveTransitionCount();

// ---- for the text elements -------------------------------------------------------------

// Carves size bytes (rounded to 16) from the scene block: null when it does
// not fit.
void *HsdUi_Carve(uint32_t size);
// Adds a node to a container's bucket: 0, or 1 when the bucket number is 16
// or more, the bucket is full or its record does not fit.
int HsdUi_AddNode(HsdScene *container, int bucket, HsdNode *node);
// Where a node found by key is added: the live scene for group 11, else the
// container of the first group node of that group (null when none).
HsdScene *HsdUi_GetContainer(int group);
// Selects the layer's clip viewport, or the default, unless already selected.
void HsdUi_SelectLayerViewport(int layer);
// Ring allocation over a table of `capacity` pointers: a slot or -1.
int HsdRing_Take(HsdRing *ring, HsdNode *const *table, int capacity);
// Gives back the slot the last take returned (its creation failed).
void HsdRing_GiveBack(HsdRing *ring, int slot);
