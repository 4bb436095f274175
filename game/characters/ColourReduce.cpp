/*
 * Blends palettised layers into a true-colour buffer and reduces the result to at most 256 colours
 * with a 16-way tree. In ColourReduce_Compose, AddSample grows the tree, Reduce folds it,
 * AssignPalette numbers the leaves and writes their average colours, and MapPixel finds a palette
 * index for each pixel. That order is fixed, because each step relies on what the one before left
 * in the pool. ColourReduce_Begin and ColourReduce_End hold the buffers round any number of
 * composes, and each compose restarts the tree.
 */
#include "game/characters/ColourReduce.h"

#include "Core/graphics/Palette.h"
#include "Core/graphics/Texture.h"
#include "Core/system/FileLog.h"
#include "Core/system/Heap.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int kLevels = 8;
constexpr int kPaletteSize = 256;
constexpr uint16_t kNone = 0; // node 0 is the root, never anybody's child

// Pool nodes link by index (the pool holds fewer than 65,536).
struct Node {
    // Stays 0 while the tree is built and folded; AssignPalette sets it, and MapPixel stops on it.
    int32_t leaf;
    uint32_t sum[4]; // red, green, blue, alpha
    // At most 32,768 / 8 = 4096 samples are added, so even a fully folded node fits in 16 bits.
    uint16_t count;
    uint16_t paletteIndex;
    uint16_t child[16];
    uint16_t next;   // next node created at the same bit position
};

struct LevelList {
    uint16_t head, tail;
};

struct State {
    Node *pool;
    uint8_t *composed; // {red, green, blue, alpha} per pixel
    int32_t active;
    int32_t used;
    int32_t leaves;
    LevelList lists[kLevels]; // by bit position
    int32_t nextPalette;
    char lastReport[160];
};

State s;

int Refuse(int code, const char *reason)
{
    snprintf(s.lastReport, sizeof s.lastReport, "colour reduction refused: %s", reason);
    fprintf(stderr, "%s\n", s.lastReport);
    if (FileLog_IsInitialised()) FileLog_Write(s.lastReport);
    return code;
}

uint16_t NewNode(int bit)
{
    const uint16_t n = (uint16_t)s.used++;
    // Zeroing clears what an earlier compose left and, as kNone is 0, also means no children and
    // no next node.
    memset(&s.pool[n], 0, sizeof(Node));
    if (bit >= 0) {
        LevelList &l = s.lists[bit];
        if (l.tail != kNone) s.pool[l.tail].next = n;
        else l.head = n;
        l.tail = n;
    }
    return n;
}

int ChildIndex(const uint8_t *c, int bit)
{
    // Red gives 8, green 4, blue 2 and alpha 1. For {200, 100, 50, 255} at bit 7, only red and
    // alpha have the bit set, so the index is 9.
    return ((c[0] >> bit) & 1) << 3 | ((c[1] >> bit) & 1) << 2 | ((c[2] >> bit) & 1) << 1 | ((c[3] >> bit) & 1);
}

void AddSample(const uint8_t *c)
{
    uint16_t n = 0;
    for (int bit = kLevels - 1; bit >= 0; bit--) {
        const int i = ChildIndex(c, bit);
        if (s.pool[n].child[i] == kNone) {
            const uint16_t made = NewNode(bit);
            s.pool[n].child[i] = made;
        }
        n = s.pool[n].child[i];
    }
    Node &leaf = s.pool[n];
    // A count of 0 means the path was just made, so equal colours add to one leaf and are counted
    // as a leaf once.
    if (leaf.count == 0) s.leaves++;
    for (int k = 0; k < 4; k++) leaf.sum[k] += c[k];
    leaf.count++;
}

// Folds whole sibling groups into their parents, deepest first, in the
// order the parents were made, until 256 leaves remain.
void Reduce()
{
    // Starts at 1 because nodes made at bit 0 have no children. A higher bit is reached only after
    // the whole list below it was folded, so each child already carries the totals of its subtree.
    for (int bit = 1; bit < kLevels && s.leaves > kPaletteSize; bit++) {
        for (uint16_t n = s.lists[bit].head; n != kNone && s.leaves > kPaletteSize; n = s.pool[n].next) {
            Node &node = s.pool[n];
            // The node becomes a leaf itself, then each child folded in takes one off: 260 leaves
            // and a node with 5 children give 260 + 1 - 5 = 256. A single child changes nothing in
            // the count.
            s.leaves++;
            for (uint16_t &c : node.child) {
                if (c == kNone) continue;
                const Node &child = s.pool[c];
                for (int k = 0; k < 4; k++) node.sum[k] += child.sum[k];
                node.count = (uint16_t)(node.count + child.count);
                // Dropping the link is what turns the node into a leaf, since HasChildren looks at
                // links alone. The child's pool space is not reused until the next compose.
                c = kNone;
                s.leaves--;
            }
        }
    }
}

bool HasChildren(const Node &n)
{
    for (uint16_t c : n.child)
        if (c != kNone) return true;
    return false;
}

void AssignPalette(uint16_t n, PaletteRecord *palette)
{
    Node &node = s.pool[n];
    if (!HasChildren(node)) {
        if (s.nextPalette >= kPaletteSize) return;
        node.leaf = 1;
        node.paletteIndex = (uint16_t)s.nextPalette++;
        uint32_t avg[4] = {0, 0, 0, 0};
        if (node.count)
            for (int k = 0; k < 4; k++) avg[k] = node.sum[k] / node.count;
        // Packed as alpha, red, green, blue from the top byte down, the same layout the layers'
        // palettes are read in.
        Palette_SetEntry(palette, node.paletteIndex, avg[3] << 24 | avg[0] << 16 | avg[1] << 8 | avg[2]);
        return;
    }
    for (uint16_t c : node.child)
        if (c != kNone) AssignPalette(c, palette);
}

// Inside a stand-in subtree the middle children are tried first.
constexpr int kInnerOrder[16] = {8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15, 0};

uint8_t MapPixel(const uint8_t *c)
{
    uint16_t n = 0;
    for (int bit = kLevels - 1; bit >= 0; bit--) {
        const Node &node = s.pool[n];
        const int want = ChildIndex(c, bit);
        // Follow the exact path while it exists; a pixel whose colour was sampled reaches its own
        // leaf or the one it was folded into.
        if (node.child[want] != kNone) {
            n = node.child[want];
            if (s.pool[n].leaf) break;
            continue;
        }
        if (node.leaf) break;
        // The nearest child by index, the higher one first at equal distance.
        uint16_t near = kNone;
        // Only colours that were not sampled get here. With 5 wanted, child 6 is tried, then 4, 7,
        // 3 and so on.
        for (int d = 1; d < 16 && near == kNone; d++) {
            if (want + d < 16 && node.child[want + d] != kNone) near = node.child[want + d];
            else if (want - d >= 0 && node.child[want - d] != kNone) near = node.child[want - d];
        }
        if (near == kNone) return 0;
        n = near;
        while (!s.pool[n].leaf) {
            uint16_t next = kNone;
            for (int i : kInnerOrder)
                if (s.pool[n].child[i] != kNone) {
                    next = s.pool[n].child[i];
                    break;
                }
            if (next == kNone) return 0;
            n = next;
        }
        break;
    }
    return (uint8_t)s.pool[n].paletteIndex;
}

} // namespace

int ColourReduce_Begin()
{
    if (s.active) return COLOURREDUCE_OK;
    s.pool = (Node *)Heap_AllocHigh((uint32_t)(sizeof(Node) * COLOURREDUCE_POOL_NODES));
    s.composed = (uint8_t *)Heap_AllocHigh(4u * COLOURREDUCE_MAX_PIXELS);
    // Both buffers are taken or neither: if one allocation fails the other is given back, and the
    // state stays inactive.
    if (!s.pool || !s.composed) {
        Heap_FreeIfNotNull(s.pool);
        Heap_FreeIfNotNull(s.composed);
        s.pool = nullptr;
        s.composed = nullptr;
        return Refuse(COLOURREDUCE_NO_MEMORY, "no room for the node pool and the composition buffer");
    }
    s.active = 1;
    return COLOURREDUCE_OK;
}

void ColourReduce_End()
{
    Heap_FreeIfNotNull(s.pool);
    Heap_FreeIfNotNull(s.composed);
    s.pool = nullptr;
    s.composed = nullptr;
    s.active = 0;
}

int ColourReduce_IsActive() { return s.active; }

const char *ColourReduce_GetLastReport() { return s.lastReport; }

int ColourReduce_Compose(TextureRecord *target, TextureRecord *const *layers, int count)
{
    if (!s.active) return Refuse(COLOURREDUCE_NOT_ACTIVE, "outside Begin and End");
    if (!layers || count < 1 || count > COLOURREDUCE_MAX_LAYERS)
        return Refuse(COLOURREDUCE_BAD_LAYERS, "between 1 and 10 layers are composed");
    if (!target) return Refuse(COLOURREDUCE_NO_DATA, "no target");
    const uint32_t width = Texture_GetWidth(target), height = Texture_GetHeight(target);
    // Widened to 64 bits before multiplying, so a huge size cannot wrap round to a small count and
    // pass the limit.
    const uint64_t pixels = (uint64_t)width * height;
    if (pixels == 0 || pixels > COLOURREDUCE_MAX_PIXELS)
        return Refuse(COLOURREDUCE_TOO_LARGE, "more than 32,768 pixels");
    const uint8_t *index[COLOURREDUCE_MAX_LAYERS];
    const uint32_t *palette[COLOURREDUCE_MAX_LAYERS];
    for (int l = 0; l < count; l++) {
        TextureRecord *t = layers[l];
        if (!t || Texture_GetWidth(t) != width || Texture_GetHeight(t) != height)
            return Refuse(COLOURREDUCE_SIZE_MISMATCH, "a layer is not the target's size");
        index[l] = (const uint8_t *)Texture_GetIndexData(t, 0);
        palette[l] = Palette_GetColours(Texture_GetPalette(t));
        if (!index[l] || !palette[l]) return Refuse(COLOURREDUCE_NO_DATA, "a layer without indices or palette");
    }
    uint8_t *out = (uint8_t *)Texture_GetIndexData(target, 0);
    PaletteRecord *targetPalette = Texture_GetPalette(target);
    if (!out || !targetPalette) return Refuse(COLOURREDUCE_NO_DATA, "a target without indices or palette");
    const int P = (int)pixels;

    // Compose: the base layer's colour and alpha (at least 6), then each
    // further layer over it by its own alpha.
    for (int i = 0; i < P; i++) {
        // All layers are read into the composition buffer before the target's palette or indices
        // are written.
        const uint32_t base = palette[0][index[0][i]];
        int r = (int)(base >> 16 & 0xff), g = (int)(base >> 8 & 0xff), b = (int)(base & 0xff);
        int a = (int)(base >> 24);
        if (a < 6) a = 6;
        for (int l = 1; l < count; l++) {
            const uint32_t c = palette[l][index[l][i]];
            const int la = (int)(c >> 24);
            if (la == 0) continue;
            const int lr = (int)(c >> 16 & 0xff), lg = (int)(c >> 8 & 0xff), lb = (int)(c & 0xff);
            if (la == 255) {
                r = lr;
                g = lg;
                b = lb;
                continue;
            }
            // Each product is cut to a whole number on its own. Layer alpha 128 with red 200 over
            // 100 gives 100 + 49 = 149. The pixel's alpha remains that of the base layer.
            const float e = (float)la / 255.0f, rest = 1.0f - e;
            r = (int)(e * (float)lr) + (int)(rest * (float)r);
            g = (int)(e * (float)lg) + (int)(rest * (float)g);
            b = (int)(e * (float)lb) + (int)(rest * (float)b);
        }
        uint8_t *p = &s.composed[4 * i];
        p[0] = (uint8_t)r;
        p[1] = (uint8_t)g;
        p[2] = (uint8_t)b;
        p[3] = (uint8_t)a;
    }

    // The tree from every eighth pixel.
    s.used = 0;
    s.leaves = 0;
    s.nextPalette = 0;
    for (LevelList &l : s.lists) l = LevelList{kNone, kNone};
    // Has to be the first node made, so that the root gets index 0. With bit -1 it joins no level
    // list, so Reduce never folds it.
    NewNode(-1);
    for (int i = 0; i < P; i += 8) AddSample(&s.composed[4 * i]);
    Reduce();
    AssignPalette(0, targetPalette);

    // Runs of one colour map once.
    uint32_t previous = 0;
    for (int i = 0; i < P; i++) {
        uint32_t colour;
        memcpy(&colour, &s.composed[4 * i], sizeof colour);
        // The index of the pixel before is reused, which spares a walk down the tree; the first
        // pixel has none before it and is always mapped.
        if (i > 0 && colour == previous) {
            out[i] = out[i - 1];
            continue;
        }
        out[i] = MapPixel(&s.composed[4 * i]);
        previous = colour;
    }
    Palette_SetDirty(targetPalette);
    Texture_RefreshFromPalette(target);
    return COLOURREDUCE_OK;
}
