/*
 * Registers the scenes and groups of an HSD layout buffer, then builds one scene at a time into a
 * live tree of nodes that is updated and drawn per frame. HsdUi_ParseLayout fills the payload
 * tables, HsdUi_LoadScene turns a payload into containers, groups, texts and elements, and
 * HsdUi_Update and HsdUi_Render walk the result. The nodes built here are carved from one fixed
 * block and are released together by HsdUi_Reset, so node pointers and element indices last no
 * longer than the scene. Elements are placed and faded through their layer, whose offset, clip and
 * alpha the transitions animate. HsdUi_Init must come before HsdUi_LoadScene, which does nothing
 * without it or with a scene number that was not registered.
 */
#include "game/ui/hsd/HsdUi.h"

#include "Core/graphics/Blitter2D.h"
#include "Core/graphics/RenderState.h"
#include "Core/graphics/Texture.h"
#include "Core/graphics/Viewport.h"
#include "Core/system/FileLog.h"
#include "Core/system/Heap.h"
#include "game/match/FrameTiming.h"
#include "game/ui/hsd/HsdText.h"
#include "game/ui/hsd/HsdTween.h"
#include "game/ui/layout/LayoutData.h"

#include <cstdio>
#include <cstring>
#include <new>

namespace {

const void *s_buffer;
HsdFile s_file; // the registered file, for its colour entries
// Guards s_file: BuildElement reads colour entries only while this is set, and otherwise falls
// back to white.
int s_fileOk;
HsdPayload s_groups[HSD_MAX_GROUPS];
HsdPayload s_scenes[HSD_SCENES];
int s_groupCount;
int s_sceneCount;

void Report(int result)
{
    char text[160];
    std::snprintf(text, sizeof text, "HSD layout file not registered: %s\n", HsdFile_ResultText(result));
    if (FileLog_IsInitialised()) FileLog_Write(text);
    std::fputs(text, stderr);
}

} // namespace

// Empties the tables before opening the buffer, so a failed open leaves no group or scene from an
// earlier layout. HSD_OK alone does not mean that scenes exist: check HsdUi_GetSceneCount, which
// may be 0 or less than HSD_SCENES.
int HsdUi_ParseLayout(const void *buffer, uint32_t size)
{
    for (HsdPayload &g : s_groups) g = HsdPayload{nullptr, 0};
    for (HsdPayload &s : s_scenes) s = HsdPayload{nullptr, 0};
    s_groupCount = s_sceneCount = 0;
    s_buffer = buffer;
    s_fileOk = 0;
    // Opened into a local, so s_file is replaced only by a file that passed HsdFile_Open.
    HsdFile file;
    const int result = HsdFile_Open(&file, buffer, size, 1);
    if (result != HSD_OK) {
        // No file at all is the missing-file case: no scenes, nothing to report.
        if (buffer) Report(result);
        return result;
    }
    s_file = file;
    s_fileOk = 1;
    s_groupCount = (int)(file.groupCount < (uint32_t)HSD_MAX_GROUPS ? file.groupCount : (uint32_t)HSD_MAX_GROUPS);
    for (int i = 0; i < s_groupCount; i++) s_groups[i] = HsdFile_GetGroup(&file, (uint32_t)i);
    // The groups stay registered here, but with any other scene count no scene does, so
    // HsdUi_LoadScene refuses every number.
    if (file.sceneCount != (uint32_t)HSD_SCENES) return HSD_OK;
    // Registration stops at the first scene whose group list cannot be read or names a group
    // number of HSD_MAX_GROUPS or more. The count therefore covers an unbroken run from 0: if
    // scene 3 fails, scenes 0 to 2 are kept and the later ones are not looked at.
    for (int i = 0; i < HSD_SCENES; i++) {
        const HsdPayload scene = HsdFile_GetScene(&file, (uint32_t)i);
        HsdListView refs;
        if (HsdFile_GetList(scene, HSD_LIST_GROUP_REFS, &refs) != 0) break;
        bool ok = true;
        for (uint32_t r = 0; r < refs.count && ok; r++)
            ok = HsdFile_ReadGroupRef(refs.first + r * HSD_GROUP_REF_SIZE).group < (uint32_t)HSD_MAX_GROUPS;
        if (!ok) break;
        s_scenes[i] = scene;
        s_sceneCount = i + 1;
    }
    return HSD_OK;
}

// ---- the live scene -------------------------------------------------------------------

namespace {

constexpr float SPRITE_DEPTH = 0.5f;
constexpr uint32_t CARVE_ALIGN = 16;

// One running animation of a layer. The start values are a snapshot taken when it begins, and each
// frame is computed from them rather than from the previous frame, so rounding does not build up.
// Duration and elapsed are in milliseconds.
struct HsdTransition {
    float startClip[4], targetClip[4]; // left, right, top, bottom
    float startX, startY, targetX, targetY;
    float startAlpha, targetAlpha;
    float duration, elapsed;
    int layer;
    void (*perFrame)();
    void (*onEnd)(void *user);
    void *user;
    int active;
};

int s_initialised;
uint8_t *s_block;
// s_used is the offset of the next free byte and goes back to 0 on a reset; s_peak is not lowered,
// so it holds the highest use over all scenes loaded.
uint32_t s_used, s_peak;
int s_current = HSD_NO_SCENE;
HsdScene *s_live;
HsdPayload s_payload;
// Filled from index 0 without gaps, since entries are cleared only all together. HsdUi_FindElement
// depends on this, as it stops at the first empty entry.
HsdNode *s_elements[HSD_ELEMENTS];
HsdRing s_elementRing;
HsdLayer s_layers[HSD_LAYERS];
HsdTransition s_transitions[HSD_TRANSITIONS];
// The last viewport selected while drawing, to skip repeated selects. It counts only while
// s_anySelected is set.
ViewportRecord *s_selected;
bool s_anySelected;

bool ValidLayer(int layer) { return layer >= 0 && layer < HSD_LAYERS; }

// Only the low 8 bits of alpha are kept, so 128 on 0x00112233 gives 0x80112233, while 256 would
// give alpha 0.
uint32_t WithAlpha(uint32_t argb, int alpha) { return (argb & 0x00FFFFFFu) | ((uint32_t)(alpha & 0xFF) << 24); }

// A container's draw: buckets 0..15, nodes in insertion order.
void DrawContainer(const HsdScene *scene)
{
    for (const HsdBucket *b : scene->buckets) {
        if (!b) continue;
        for (int i = 0; i < b->count; i++) b->nodes[i]->Draw();
    }
}

void UpdateContainer(const HsdScene *scene)
{
    for (const HsdBucket *b : scene->buckets) {
        if (!b) continue;
        for (int i = 0; i < b->count; i++) b->nodes[i]->Update();
    }
}

// Nodes are made with placement new inside the block, so their destructors must be called by hand.
// The memory itself comes back only when s_used is rewound.
void DestroyContainer(const HsdScene *scene)
{
    for (const HsdBucket *b : scene->buckets) {
        if (!b) continue;
        for (int i = 0; i < b->count; i++) b->nodes[i]->~HsdNode();
    }
}

// Must run before nodes are added or the container is destroyed, because both follow the bucket
// pointers.
void ClearContainer(HsdScene *scene, int number)
{
    for (HsdBucket *&b : scene->buckets) b = nullptr;
    scene->bucketCount = 0;
    scene->number = number;
}

// A textured sprite or, without a texture, a plain coloured rectangle. x and y are the anchor,
// while left, right, top and bottom are what is drawn; scaling and resizing can change the edges
// and leave the anchor alone.
class HsdElement : public HsdNode {
public:
    uint32_t colour[4];
    float u0, u1, v0, v1;
    float left, right, top, bottom;
    TextureRecord *texture;
    HsdElementDef def;
    // Alpha of corner 0 as built. Later colour and alpha changes do not touch it, so
    // HsdUi_GetElementAlpha keeps giving the starting value.
    int storedAlpha;

    void Draw() override
    {
        Blitter2DShadedSprite sprite;
        if (!Sprite(&sprite)) return;
        HsdUi_SelectLayerViewport(layer);
        Texture_Set(texture, 0);
        if (texture) {
            Blitter2D_DrawShadedSprites(&sprite, 1);
        } else {
            Blitter2DRect rect;
            for (int i = 0; i < 4; i++) rect.colour[i] = sprite.colour[i];
            rect.xLeft = sprite.xLeft;
            rect.xRight = sprite.xRight;
            rect.yTop = sprite.yTop;
            rect.yBottom = sprite.yBottom;
            rect.z = sprite.z;
            Blitter2D_DrawRects(&rect, 1);
        }
    }
    // Gives the position in the definition, without the offset of the group and without later
    // moves. The drawn position comes from HsdUi_GetElementRect.
    void GetPosition(float *px, float *py) const override
    {
        *px = (float)def.x;
        *py = (float)def.y;
    }
    // Combines the element with its layer into the sprite to draw. Returns 0 and leaves the output
    // untouched when the element or its layer is hidden.
    int Sprite(Blitter2DShadedSprite *out) const
    {
        const HsdLayer &l = s_layers[layer];
        if (!visible || !l.visible) return 0;
        for (int i = 0; i < 4; i++) {
            // Dividing by 256 keeps the result just under the element's own alpha even on a full
            // layer: 255 * 255 / 256 is 254, and a layer alpha of 128 gives 127.
            const int a = (int)(colour[i] >> 24) * l.alpha / 256;
            out->colour[i] = WithAlpha(colour[i], a);
        }
        // The clip origin is taken off because a clipped layer draws in coordinates that start at
        // its rectangle's corner. With a clip at left 100 and no offset, an element at 130 is sent
        // as 30.
        const float dx = l.offsetX - l.clipOriginX, dy = l.offsetY - l.clipOriginY;
        out->uLeft = u0;
        out->uRight = u1;
        out->vTop = v0;
        out->vBottom = v1;
        out->xLeft = left + dx;
        out->xRight = right + dx;
        out->yTop = top + dy;
        out->yBottom = bottom + dy;
        out->z = SPRITE_DEPTH;
        return 1;
    }
};

// A placed group, holding its own container. Destroying the node destroys its children, so
// destroying the scene's container reaches both levels.
class HsdGroupNode : public HsdNode {
public:
    HsdScene container;
    int group;

    ~HsdGroupNode() override { DestroyContainer(&container); }
    void Draw() override { DrawContainer(&container); }
    void Update() override { UpdateContainer(&container); }
    void GetPosition(float *px, float *py) const override
    {
        *px = x;
        *py = y;
    }
};

HsdElement *ElementAt(int index)
{
    if (index < 0 || index >= HSD_ELEMENTS) return nullptr;
    return static_cast<HsdElement *>(s_elements[index]);
}

// An element from its definition, placed by `found` (offsets and layer of
// the group reference, or its own layer directly in the scene).
HsdElement *BuildElement(const HsdFound &found, int texture)
{
    const HsdElementDef def = HsdFile_ReadElement(found.record);
    void *at = HsdUi_Carve(sizeof(HsdElement));
    if (!at) return nullptr;
    HsdElement *e = new (at) HsdElement();
    e->kind = HSD_NODE_ELEMENT;
    e->def = def;
    // Inside a group the layer of the group reference wins over the layer in the element's own
    // definition.
    e->layer = found.group == HSD_IN_SCENE ? def.layer : found.layer;
    e->key = def.key;
    e->x = (float)(def.x + found.x);
    e->y = (float)(def.y + found.y);
    e->visible = 1;
    e->texture = Layout_GetPackTexture(texture == HSD_DEFINITION_TEXTURE ? (int)def.texture : texture);
    e->left = e->x;
    e->right = e->x + (float)def.width;
    e->top = e->y;
    e->bottom = e->y + (float)def.height;
    e->u0 = e->v0 = 0.0f;
    e->u1 = e->v1 = 1.0f;
    const uint32_t w = e->texture ? Texture_GetWidth(e->texture) : 0;
    const uint32_t h = e->texture ? Texture_GetHeight(e->texture) : 0;
    // Turns the texel rectangle into 0..1 coordinates: texLeft 64 and texWidth 32 on a 256 wide
    // texture give 0.25 and 0.375. With no texture, or a size of 0, the full 0..1 range set above
    // stays and no division by zero happens.
    if (w && h) {
        e->u0 = (float)def.texLeft / (float)w;
        e->u1 = (float)(def.texLeft + def.texWidth) / (float)w;
        e->v0 = (float)def.texTop / (float)h;
        e->v1 = (float)(def.texTop + def.texHeight) / (float)h;
    }
    // A colour entry outside the file's table, or no registered file, gives opaque white at all
    // four corners.
    const bool haveColours = s_fileOk && def.colourEntry < s_file.colourCount;
    const HsdColourEntry entry = haveColours ? HsdFile_ReadColourEntry(&s_file, def.colourEntry) : HsdColourEntry{};
    for (int i = 0; i < 4; i++) {
        const uint32_t rgb = haveColours ? Layout_GetPaletteColour(entry.colour[i]) : 0xFFFFFFFFu;
        e->colour[i] = WithAlpha(rgb, haveColours ? entry.alpha[i] : 0xFF);
    }
    e->storedAlpha = (int)(e->colour[0] >> 24);
    return e;
}

// A carved node that will not be kept: only its clean-up runs (the block is
// not given back).
void Discard(HsdNode *node) { node->~HsdNode(); }

// Returns the element's index, or -1. The bucket is checked before an index is taken, and any
// later failure gives the index back, so a failed add leaves the table without a gap. The bytes
// carved for a discarded element stay used until the next reset.
int AddElement(const HsdFound &found, HsdScene *container, int texture)
{
    const HsdElementDef def = HsdFile_ReadElement(found.record);
    if (def.bucket >= HSD_BUCKETS) return -1;
    const int slot = HsdRing_Take(&s_elementRing, s_elements, HSD_ELEMENTS);
    if (slot < 0) return -1;
    HsdElement *e = BuildElement(found, texture);
    // Without a container (its group is not placed) it is registered but drawn nowhere.
    if (!e || (container && HsdUi_AddNode(container, def.bucket, e) != 0)) {
        if (e) Discard(e);
        HsdRing_GiveBack(&s_elementRing, slot);
        return -1;
    }
    s_elements[slot] = e;
    return slot;
}

// Builds a container from a payload: the group references (not inside a
// group), then the texts and elements not made on demand.
void BuildContainer(HsdScene *container, HsdPayload payload, int offsetX, int offsetY, bool nested, int layer)
{
    HsdListView refs, texts, elements;
    if (HsdFile_GetList(payload, HSD_LIST_GROUP_REFS, &refs) != 0) return;
    if (nested && refs.count) return; // groups are one level deep
    for (uint32_t i = 0; i < refs.count; i++) {
        const HsdGroupRef ref = HsdFile_ReadGroupRef(refs.first + i * HSD_GROUP_REF_SIZE);
        if (ref.bucket >= HSD_BUCKETS) continue;
        void *at = HsdUi_Carve(sizeof(HsdGroupNode));
        if (!at) return;
        HsdGroupNode *g = new (at) HsdGroupNode();
        g->kind = HSD_NODE_GROUP;
        g->group = (int)ref.group;
        g->layer = ref.layer;
        g->x = (float)ref.x;
        g->y = (float)ref.y;
        // Has to precede HsdUi_AddNode: if the add fails, Discard runs the destructor, which walks
        // these buckets.
        ClearContainer(&g->container, s_current);
        if (HsdUi_AddNode(container, ref.bucket, g) != 0) {
            Discard(g);
            continue;
        }
        // The group's offset is added into each child's own position as it is built, so changing x
        // or y of the group node later does not move the children.
        BuildContainer(&g->container, HsdUi_GetGroupPayload((int)ref.group), ref.x, ref.y, true, ref.layer);
    }
    if (HsdFile_GetList(payload, HSD_LIST_TEXTS, &texts) == 0) {
        for (uint32_t i = 0; i < texts.count; i++) {
            const uint8_t *record = texts.first + i * HSD_TEXT_DEF_SIZE;
            const HsdTextDef def = HsdFile_ReadText(record);
            if (def.onDemand) continue;
            // The last field only tells a scene's own definition from one in a group, which is
            // what BuildElement tests; the 0 is not the number of the group.
            const HsdFound found{record, nested ? offsetX : 0, nested ? offsetY : 0, nested ? layer : def.layer,
                                 nested ? 0 : HSD_IN_SCENE};
            HsdText_AddFromDefinition(&found, container);
        }
    }
    if (HsdFile_GetList(payload, HSD_LIST_ELEMENTS, &elements) == 0) {
        for (uint32_t i = 0; i < elements.count; i++) {
            const uint8_t *record = elements.first + i * HSD_ELEMENT_DEF_SIZE;
            const HsdElementDef def = HsdFile_ReadElement(record);
            if (def.onDemand) continue;
            const HsdFound found{record, nested ? offsetX : 0, nested ? offsetY : 0, nested ? layer : def.layer,
                                 nested ? 0 : HSD_IN_SCENE};
            AddElement(found, container, HSD_DEFINITION_TEXTURE);
        }
    }
}

// Gives up the layer's viewport and returns the layer to hidden, unmoved and unclipped. Alpha has
// to be set afterwards, as a cleared layer would draw fully transparent.
void ResetLayer(int layer)
{
    HsdLayer &l = s_layers[layer];
    if (l.viewport && Viewport_IsInitialised()) Viewport_Destroy(l.viewport);
    l = HsdLayer{};
    l.alpha = 255;
}

// Records the whole-number rectangle even without a viewport, since a transition takes its start
// edges from it. The clip origin is left alone, so an animated clip does not change the shift
// applied in Sprite.
void SetViewportRect(HsdLayer &l, int x, int y, int w, int h)
{
    l.clipX = x;
    l.clipY = y;
    l.clipWidth = w;
    l.clipHeight = h;
    if (l.viewport) Viewport_SetRect(l.viewport, x, y, w, h);
}

float Lerp(float start, float target, float g) { return (1.0f - g) * start + g * target; }

} // namespace

// Finds an empty entry, starting at the ring's next index and wrapping once round. With capacity
// 4, next 3 and entry 3 taken, it looks at 0, returns it if empty and sets next to 1. The table is
// not written here: the caller must store its node in the slot or call HsdRing_GiveBack, or the
// count no longer matches the table.
int HsdRing_Take(HsdRing *ring, HsdNode *const *table, int capacity)
{
    if (ring->count >= capacity) return -1;
    int slot = ring->next < 0 || ring->next >= capacity ? 0 : ring->next;
    const int start = slot;
    while (table[slot]) {
        slot = slot + 1 >= capacity ? 0 : slot + 1;
        if (slot == start) {
            ring->next = slot;
            return -1;
        }
    }
    ring->count++;
    ring->next = slot + 1 >= capacity ? 0 : slot + 1;
    return slot;
}

// Points next back at the slot so that the following take tries it first. Without this a failed
// add would leave an empty entry below later ones, and HsdUi_FindElement would stop there.
void HsdRing_GiveBack(HsdRing *ring, int slot)
{
    if (ring->count > 0) ring->count--;
    ring->next = slot;
}

// Hands out the next piece of the block, or null when it does not fit or there is no block. Pieces
// cannot be freed one by one.
void *HsdUi_Carve(uint32_t size)
{
    // Rounds up to a multiple of 16, so 20 bytes take 32 and the next piece starts on a 16-byte
    // offset again.
    const uint32_t rounded = (size + CARVE_ALIGN - 1) & ~(CARVE_ALIGN - 1);
    // Compares with the space left instead of adding to s_used; s_used never exceeds the block
    // size, so the subtraction cannot wrap.
    if (!s_block || rounded > HSD_BLOCK_SIZE - s_used) return nullptr;
    void *at = s_block + s_used;
    s_used += rounded;
    if (s_used > s_peak) s_peak = s_used;
    return at;
}

// Appends the node and returns 0, or returns 1 when the bucket number is bad, the bucket is full
// or the block has no room. On failure the caller still owns the node and must clean it up.
int HsdUi_AddNode(HsdScene *container, int bucket, HsdNode *node)
{
    if (!container || bucket < 0 || bucket >= HSD_BUCKETS) return 1;
    HsdBucket *&b = container->buckets[bucket];
    // Buckets are carved on first use, so unused ones cost only a null pointer. No constructor
    // runs, hence the fields are set by hand, and only the first count entries of nodes are
    // meaningful.
    if (!b) {
        void *at = HsdUi_Carve(sizeof(HsdBucket));
        if (!at) return 1;
        b = static_cast<HsdBucket *>(at);
        b->number = bucket;
        b->count = 0;
        container->bucketCount++;
    }
    if (b->count >= HSD_BUCKET_NODES) return 1;
    b->nodes[b->count++] = node;
    return 0;
}

// Finds the container that a definition's group is placed in, or null when the live scene does not
// place it. If a group is placed more than once, the first in draw order is returned.
HsdScene *HsdUi_GetContainer(int group)
{
    if (!s_live) return nullptr;
    if (group == HSD_IN_SCENE) return s_live;
    for (const HsdBucket *b : s_live->buckets) {
        if (!b) continue;
        for (int i = 0; i < b->count; i++) {
            if (b->nodes[i]->kind != HSD_NODE_GROUP) continue;
            HsdGroupNode *g = static_cast<HsdGroupNode *>(b->nodes[i]);
            if (g->group == group) return &g->container;
        }
    }
    return nullptr;
}

// A layer without a clip, or an invalid number such as -1, selects the default viewport.
void HsdUi_SelectLayerViewport(int layer)
{
    ViewportRecord *wanted = ValidLayer(layer) && s_layers[layer].viewport ? s_layers[layer].viewport : nullptr;
    if (!Viewport_IsInitialised()) return;
    if (!wanted) wanted = Viewport_GetDefault();
    if (s_anySelected && wanted == s_selected) return;
    Viewport_Select(wanted);
    s_selected = wanted;
    s_anySelected = true;
}

// ---- lifecycle --------------------------------------------------------------------

void HsdUi_Init()
{
    if (s_initialised) return;
    s_block = static_cast<uint8_t *>(Heap_AllocAligned(HSD_BLOCK_SIZE, HSD_BLOCK_ALIGN));
    HsdTween_Init();
    s_live = nullptr;
    HsdUi_Reset();
    // Cleared without going through the layers, which HsdUi_Reset has just emptied.
    for (HsdTransition &t : s_transitions) t = HsdTransition{};
    s_initialised = 1;
}

void HsdUi_DeInit()
{
    if (!s_initialised) return;
    // Tweens go first, while the scene still exists, and the block is freed last because
    // HsdUi_Reset runs destructors of nodes inside it.
    HsdTween_DeInit();
    HsdUi_Reset();
    if (s_block) Heap_Free(s_block);
    s_block = nullptr;
    s_initialised = 0;
}

int HsdUi_IsInitialised() { return s_initialised; }

void HsdUi_Reset()
{
    // Destructors must run before s_used is rewound, as the next scene is carved over the same
    // bytes.
    if (s_live) DestroyContainer(s_live);
    s_live = nullptr;
    s_payload = HsdPayload{nullptr, 0};
    for (HsdNode *&e : s_elements) e = nullptr;
    s_elementRing = HsdRing{0, 0};
    s_current = HSD_NO_SCENE;
    s_used = 0;
    HsdText_Reset();
    // Layers are reset before transitions. HsdUi_ResetTransitions then finds no viewport left on
    // them, so none is destroyed twice.
    for (int i = 0; i < HSD_LAYERS; i++) ResetLayer(i);
    HsdUi_ResetTransitions();
}

void HsdUi_LoadScene(int scene)
{
    if (scene < 0 || scene >= s_sceneCount || !s_initialised) return;
    // Ending a tween runs its finishing step and callback, which may still use the old scene, so
    // this has to come before the reset.
    HsdTween_KillAll();
    HsdUi_Reset();
    void *at = HsdUi_Carve(sizeof(HsdScene));
    // The old scene is already gone by now, so a failed carve leaves no scene loaded.
    if (!at) return;
    s_live = new (at) HsdScene();
    ClearContainer(s_live, scene);
    // Set before building, because group containers take their scene number from it.
    s_current = scene;
    s_payload = s_scenes[scene];
    BuildContainer(s_live, s_payload, 0, 0, false, 0);
    // The scene starts with layer 0 as its single visible layer; the others wait for
    // HsdUi_ShowLayer.
    HsdUi_HideAllLayers();
    HsdUi_ShowLayer(0);
    // Ends any tween started since the first call, for instance by an end callback, so the new
    // scene begins with the tween arena reset.
    HsdTween_KillAll();
}

int HsdUi_GetCurrentScene() { return s_current; }

// Transitions run after the nodes and tweens after the transitions, so a tween callback sees this
// frame's layer values.
void HsdUi_Update()
{
    if (s_live) UpdateContainer(s_live);
    HsdUi_UpdateTransitions();
    HsdTween_Update();
}

void HsdUi_Render()
{
    if (!s_live) return;
    // Depth testing and writing are off, so overlap is settled by draw order alone: a later bucket
    // covers an earlier one. The depth states are set again at the end, while dither and fog stay
    // off.
    RenderState_SetZFunc(GPU_CMP_ALWAYS);
    RenderState_SetZWriteEnable(0);
    RenderState_SetZEnable(0);
    RenderState_SetDitherEnable(0);
    RenderState_SetFogEnable(0);
    // Drops last frame's remembered viewport. Other code may have selected another since, and a
    // pointer kept here may belong to a clip that has been destroyed.
    s_anySelected = false;
    s_selected = nullptr;
    HsdUi_SelectLayerViewport(-1);
    DrawContainer(s_live);
    // What draws next is not clipped to a layer's rectangle.
    HsdUi_SelectLayerViewport(-1);
    RenderState_SetZWriteEnable(1);
    RenderState_SetZEnable(1);
    RenderState_SetZFunc(GPU_CMP_LESSEQUAL);
}

// Quadratic ease-in: halfway through the time, 0.5 gives 0.25, so movement starts slowly and ends
// fast.
float HsdUi_Ease(float f) { return f * f; }
uint32_t HsdUi_GetBlockUsed() { return s_used; }
uint32_t HsdUi_GetBlockPeak() { return s_peak; }

// ---- layers ------------------------------------------------------------------------

void HsdUi_ShowLayer(int layer)
{
    if (ValidLayer(layer)) s_layers[layer].visible = 1;
}

void HsdUi_HideLayer(int layer)
{
    if (ValidLayer(layer)) s_layers[layer].visible = 0;
}

void HsdUi_HideAllLayers()
{
    for (HsdLayer &l : s_layers) l.visible = 0;
}

void HsdUi_SetLayerOffset(int layer, float x, float y)
{
    if (!ValidLayer(layer)) return;
    s_layers[layer].offsetX = x;
    s_layers[layer].offsetY = y;
}

void HsdUi_ResetLayerOffset(int layer) { HsdUi_SetLayerOffset(layer, 0.0f, 0.0f); }

// Drops the old viewport and builds a new one when on is set. The rectangle is kept even if the
// viewport system is not up; the layer then draws through no clip of its own.
void HsdUi_SetLayerClip(int layer, int on, float left, float right, float top, float bottom)
{
    if (!ValidLayer(layer)) return;
    HsdLayer &l = s_layers[layer];
    if (l.viewport && Viewport_IsInitialised()) Viewport_Destroy(l.viewport);
    l.viewport = nullptr;
    l.clip = 0;
    l.clipX = l.clipY = l.clipWidth = l.clipHeight = 0;
    if (!on) {
        l.clipOriginX = l.clipOriginY = 0.0f;
        return;
    }
    if (Viewport_IsInitialised()) l.viewport = Viewport_Create();
    const int x = (int)left, y = (int)top;
    int w = (int)(right - left), h = (int)(bottom - top);
    // Cuts a rectangle that runs past the right edge of the HSD space back to that edge; the next
    // line does the same for the bottom.
    if (x + w < 0 || x + w > (int)HSD_SPACE_WIDTH) w = (int)HSD_SPACE_WIDTH - x;
    if (y + h < 0 || y + h > (int)HSD_SPACE_HEIGHT) h = (int)HSD_SPACE_HEIGHT - y;
    l.clip = 1;
    SetViewportRect(l, x, y, w, h);
    l.clipOriginX = left;
    l.clipOriginY = top;
}

void HsdUi_SetLayerAlpha(int layer, int alpha)
{
    if (ValidLayer(layer) && alpha >= 0 && alpha <= 255) s_layers[layer].alpha = alpha;
}

const HsdLayer *HsdUi_GetLayer(int layer) { return ValidLayer(layer) ? &s_layers[layer] : nullptr; }

// ---- elements ----------------------------------------------------------------------

int HsdUi_CreateElement(uint32_t key, int texture)
{
    // The definition is found before an index is taken, so a key without one
    // leaves no empty entry in the table for the scan by key to stop at.
    HsdFound found;
    if (!s_live || HsdUi_FindDefinition(s_current, HSD_LIST_ELEMENTS, key, &found) == 0) return -1;
    return AddElement(found, HsdUi_GetContainer(found.group), texture);
}

// Returns the lowest index with this key, so of two elements made from the same key the first is
// found.
int HsdUi_FindElement(uint32_t key)
{
    for (int i = 0; i < HSD_ELEMENTS && s_elements[i]; i++)
        if (s_elements[i]->key == key) return i;
    return -1;
}

int HsdUi_GetElementCount() { return s_elementRing.count; }

void HsdUi_GetElementPosition(int index, float *x, float *y)
{
    float px = 0.0f, py = 0.0f;
    if (HsdElement *e = ElementAt(index)) e->GetPosition(&px, &py);
    if (x) *x = px;
    if (y) *y = py;
}

// Moves the anchor and the drawn edges while keeping the drawn size, including a scaled or resized
// one.
void HsdUi_SetElementPosition(int index, float x, float y)
{
    HsdElement *e = ElementAt(index);
    if (!e) return;
    const float w = e->right - e->left, h = e->bottom - e->top;
    e->x = x;
    e->y = y;
    // A negative width means a mirrored element with right below left. The anchor then goes to the
    // smaller edge: width -40 moved to 100 gives right 100 and left 140, still -40.
    if (w >= 0.0f) {
        e->left = x;
        e->right = x + w;
    } else {
        e->right = x;
        e->left = x - w;
    }
    if (h >= 0.0f) {
        e->top = y;
        e->bottom = y + h;
    } else {
        e->bottom = y;
        e->top = y - h;
    }
}

// Measured from the anchor x, not from left, and the definition's width is unchanged, so
// HsdUi_GetElementWidth still gives the original size.
void HsdUi_SetElementWidth(int index, float width)
{
    if (HsdElement *e = ElementAt(index)) e->right = e->x + width;
}

void HsdUi_SetElementHeight(int index, float height)
{
    if (HsdElement *e = ElementAt(index)) e->bottom = e->y + height;
}

float HsdUi_GetElementWidth(int index)
{
    const HsdElement *e = ElementAt(index);
    return e ? (float)e->def.width : 0.0f;
}

float HsdUi_GetElementHeight(int index)
{
    const HsdElement *e = ElementAt(index);
    return e ? (float)e->def.height : 0.0f;
}

// Scales from the size in the definition, not the current one, so repeated calls do not compound.
// A mode other than the two handled here changes nothing.
void HsdUi_SetElementScale(int index, float scale, int mode)
{
    HsdElement *e = ElementAt(index);
    if (!e) return;
    const float dw = (float)e->def.width, dh = (float)e->def.height;
    if (mode == HSD_SCALE_CENTRED) {
        const float w = scale * dw, h = scale * dh;
        // Centred on the unscaled box: x 20, width 100 and scale 0.5 give left 45 and right 95.
        // The anchor stays put, so the next call centres on the same point.
        e->left = e->x + (dw - w) * 0.5f;
        e->right = e->left + w;
        e->top = e->y + (dh - h) * 0.5f;
        e->bottom = e->top + h;
    } else if (mode == HSD_SCALE_DOWN_FROM_TOP) {
        e->bottom = e->top + scale * dh;
        // Brings the anchor back to the drawn corner, which an earlier centred scale may have
        // moved away from it.
        e->x = e->left;
        e->y = e->top;
    }
}

// Replaces all four corners, alpha included, so a gradient or an earlier fade is lost.
void HsdUi_SetElementColour(int index, uint32_t argb)
{
    if (HsdElement *e = ElementAt(index))
        for (uint32_t &c : e->colour) c = argb;
}

uint32_t HsdUi_GetPaletteColour(int colour)
{
    return colour >= 0 && colour < HSD_PALETTE_COLOURS ? Layout_GetPaletteColour(colour) : HSD_NO_PALETTE_COLOUR;
}

void HsdUi_SetElementPaletteColour(int index, int colour) { HsdUi_SetElementColour(index, HsdUi_GetPaletteColour(colour)); }

void HsdUi_SetElementAlpha(int index, int alpha)
{
    if (HsdElement *e = ElementAt(index))
        for (uint32_t &c : e->colour) c = WithAlpha(c, alpha);
}

int HsdUi_GetElementAlpha(int index)
{
    const HsdElement *e = ElementAt(index);
    return e ? e->storedAlpha : 0;
}

void HsdUi_SetElementTexture(int index, TextureRecord *texture)
{
    if (HsdElement *e = ElementAt(index)) e->texture = texture;
}

TextureRecord *HsdUi_GetElementTexture(int index)
{
    const HsdElement *e = ElementAt(index);
    return e ? e->texture : nullptr;
}

int HsdUi_ShowElement(int index)
{
    if (HsdElement *e = ElementAt(index)) e->visible = 1;
    return index;
}

void HsdUi_HideElement(int index)
{
    if (HsdElement *e = ElementAt(index)) e->visible = 0;
}

int HsdUi_IsElementVisible(int index)
{
    const HsdElement *e = ElementAt(index);
    return e ? e->visible : 0;
}

void HsdUi_GetElementRect(int index, float *left, float *right, float *top, float *bottom)
{
    const HsdElement *e = ElementAt(index);
    if (left) *left = e ? e->left : 0.0f;
    if (right) *right = e ? e->right : 0.0f;
    if (top) *top = e ? e->top : 0.0f;
    if (bottom) *bottom = e ? e->bottom : 0.0f;
}

uint32_t HsdUi_GetElementCornerColour(int index, int corner)
{
    const HsdElement *e = ElementAt(index);
    return e && corner >= 0 && corner < 4 ? e->colour[corner] : 0;
}

int HsdUi_GetElementSprite(int index, Blitter2DShadedSprite *out)
{
    const HsdElement *e = ElementAt(index);
    return e ? e->Sprite(out) : 0;
}

// Reads the definition in the current scene, so it also works for an element not yet created. The
// position leaves out the group's offset, and without a match the outputs are set to 0.
int HsdUi_GetDefinitionRect(uint32_t key, float *x, float *y, float *width, float *height)
{
    HsdFound found;
    const int ok = s_current != HSD_NO_SCENE && HsdUi_FindDefinition(s_current, HSD_LIST_ELEMENTS, key, &found);
    const HsdElementDef def = ok ? HsdFile_ReadElement(found.record) : HsdElementDef{};
    if (x) *x = (float)def.x;
    if (y) *y = (float)def.y;
    if (width) *width = (float)def.width;
    if (height) *height = (float)def.height;
    return ok;
}

// ---- transitions ---------------------------------------------------------------------

void HsdUi_InitTransitionDesc(HsdTransitionDesc *desc)
{
    *desc = HsdTransitionDesc{};
    desc->targetClipLeft = desc->targetClipRight = desc->targetClipTop = desc->targetClipBottom =
        HSD_CLIP_NOT_ANIMATED;
    desc->duration = 1000.0f;
    desc->targetAlpha = 255;
}

// Takes the first free slot and starts from the layer's present offset, alpha and clip. If every
// slot is busy the request is dropped, and its callbacks never run.
void HsdUi_StartTransition(const HsdTransitionDesc *desc)
{
    if (!desc || !ValidLayer(desc->layer)) return;
    for (HsdTransition &t : s_transitions) {
        if (t.active) continue;
        const HsdLayer &l = s_layers[desc->layer];
        t = HsdTransition{};
        t.layer = desc->layer;
        t.startX = l.offsetX;
        t.startY = l.offsetY;
        t.targetX = desc->targetOffsetX;
        t.targetY = desc->targetOffsetY;
        t.startAlpha = (float)l.alpha;
        t.targetAlpha = (float)desc->targetAlpha;
        t.duration = desc->duration;
        t.elapsed = 0.0f;
        t.perFrame = desc->perFrame;
        t.onEnd = desc->onEnd;
        t.user = desc->user;
        if (l.clip) {
            t.startClip[0] = (float)l.clipX;
            t.startClip[1] = (float)(l.clipX + l.clipWidth);
            t.startClip[2] = (float)l.clipY;
            t.startClip[3] = (float)(l.clipY + l.clipHeight);
            t.targetClip[0] = desc->targetClipLeft;
            t.targetClip[1] = desc->targetClipRight;
            t.targetClip[2] = desc->targetClipTop;
            t.targetClip[3] = desc->targetClipBottom;
        } else {
            // Without a clip there is no rectangle to start from, so the targets in the
            // description are ignored.
            for (float &c : t.targetClip) c = HSD_CLIP_NOT_ANIMATED;
        }
        t.active = 1;
        return;
    }
}

// Leaves the layer where the last frame put it and does not call onEnd.
void HsdUi_StopTransitions(int layer)
{
    for (HsdTransition &t : s_transitions)
        if (t.active && t.layer == layer) t.active = 0;
}

void HsdUi_ResetTransitions()
{
    for (HsdTransition &t : s_transitions) {
        if (t.active && ValidLayer(t.layer)) HsdUi_SetLayerClip(t.layer, 0, 0.0f, 0.0f, 0.0f, 0.0f);
        t = HsdTransition{};
    }
}

void HsdUi_UpdateTransitions()
{
    for (HsdTransition &t : s_transitions) {
        // Also keeps the division below away from 0. A transition with a duration of 0 or less
        // never moves or ends by itself; it holds its slot until stopped or reset.
        if (!t.active || !(t.duration > 0.0f)) continue;
        float step = (float)FrameTiming_GetMsPerFrame();
        // The last step is shortened to the time left: at 990 of 1000 ms, a 16 ms frame adds 10.
        if (t.elapsed + step > t.duration) step = t.duration - t.elapsed;
        t.elapsed += step;
        float f = t.elapsed / t.duration;
        f = f < 0.0f ? 0.0f : f > 1.0f ? 1.0f : f;
        const float g = HsdUi_Ease(f);
        HsdLayer &l = s_layers[t.layer];
        // With start 0, target 100 and half the time gone, g is 0.25 and the offset is 25.
        l.offsetX = Lerp(t.startX, t.targetX, g);
        l.offsetY = Lerp(t.startY, t.targetY, g);
        // A transition that does not fade leaves alpha alone, so HsdUi_SetLayerAlpha still works
        // during a slide.
        if (t.targetAlpha != t.startAlpha) l.alpha = (int)(g * t.targetAlpha + (1.0f - g) * t.startAlpha);
        // The left target decides for all four edges: if it is negative the whole rectangle stays
        // as it is.
        if (l.clip && t.targetClip[0] >= 0.0f) {
            int left = (int)Lerp(t.startClip[0], t.targetClip[0], g);
            const int right = (int)Lerp(t.startClip[1], t.targetClip[1], g);
            int top = (int)Lerp(t.startClip[2], t.targetClip[2], g);
            const int bottom = (int)Lerp(t.startClip[3], t.targetClip[3], g);
            left = left < 0 ? 0 : left > (int)HSD_SPACE_WIDTH ? (int)HSD_SPACE_WIDTH : left;
            top = top < 0 ? 0 : top > (int)HSD_SPACE_HEIGHT ? (int)HSD_SPACE_HEIGHT : top;
            // An empty or inverted result is skipped, so the viewport keeps its last rectangle.
            if (right - left > 0 && bottom - top > 0) SetViewportRect(l, left, top, right - left, bottom - top);
        }
        if (t.perFrame) t.perFrame();
        if (t.elapsed >= t.duration) {
            // The slot is still active during onEnd, so a transition started there takes another
            // one. In a later slot it already advances in this pass; in an earlier slot it waits
            // for the next frame.
            if (t.onEnd) t.onEnd(t.user);
            t.active = 0;
        }
    }
}

int HsdUi_GetActiveTransitionCount()
{
    int n = 0;
    for (const HsdTransition &t : s_transitions) n += t.active;
    return n;
}

// ---- registration ------------------------------------------------------------------

int HsdUi_GetGroupCount() { return s_groupCount; }
int HsdUi_GetSceneCount() { return s_sceneCount; }

HsdPayload HsdUi_GetGroupPayload(int group)
{
    return group >= 0 && group < s_groupCount ? s_groups[group] : HsdPayload{nullptr, 0};
}

HsdPayload HsdUi_GetScenePayload(int scene)
{
    return scene >= 0 && scene < s_sceneCount ? s_scenes[scene] : HsdPayload{nullptr, 0};
}

const void *HsdUi_GetLayoutBuffer() { return s_buffer; }

// Searches the registered payloads, not the live nodes, so the scene need not be loaded. Returns 0
// for a scene number that is not registered.
int HsdUi_FindDefinition(int scene, int list, uint32_t key, HsdFound *found)
{
    if (scene < 0 || scene >= s_sceneCount) return 0;
    return HsdFile_FindByKey(s_scenes[scene], s_groups, s_groupCount, list, key, found);
}
