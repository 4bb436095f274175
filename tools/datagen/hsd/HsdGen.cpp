// hsdgen <HSDExpNw.bin> [<HSDPal.bin> <pack folder> <edition prefix>]:
// writes the default HSD layout file and, when asked, the 23 colour sets and
// the UI texture packs. Scene 10 holds the DEBUG MENU page (its frame in
// group 0, bank 1's rows in group 1); scene 14 is a sample page with a list,
// a counter and a slider, and group 2 a panel placed as record instances.
// Scene 3 holds the save and load flow's two pages: the storage-device page
// on panel layer 3 and the slot page (list, details, decorations) on layer 2.
// Every output is read back through the game's own readers before it is
// written.
#include "Core/file/BigFile.h"
#include "game/ui/hsd/HsdUi.h"
#include "game/ui/layout/LayoutData.h"
#include "game/ui/layout/LayoutMenu.h"
#include "tools/common/BigWriter.h"
#include "tools/common/DdsWriter.h"
#include "tools/common/HsdWriter.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kDebugMenuScene = 10;
constexpr int kSampleScene = 14;
constexpr int kSaveScene = 3;
// Panel layers of the save pages, and the one that holds the popup texts
// (they are only ever emptied: the popups themselves are script-drawn).
constexpr int kSlotLayer = 2, kDeviceLayer = 3, kPopupTextLayer = 4;
constexpr int kSaveListRows = 8, kSaveDetailRows = 7, kSaveRowPitch = 24;
constexpr uint32_t kDecorationSprites = 5;
// Element kinds a menu item names: its text, the list's row highlight, and
// a plain sprite of a static item.
constexpr uint32_t kElemRowHighlight = 4, kElemText = 6, kElemSprite = 11;
constexpr int kItemList = 4, kItemStatic = 6;
constexpr int kCentre = 18, kLeft = 17;

HsdWriterElement Box(uint32_t key, int x, int y, int w, int h, int layer, int bucket, uint16_t colourEntry)
{
    HsdWriterElement e;
    e.key = key;
    e.x = x;
    e.y = y;
    e.width = (int16_t)w;
    e.height = (int16_t)h;
    e.layer = layer;
    e.bucket = bucket;
    e.colourEntry = colourEntry;
    e.texture = 185;
    e.texWidth = 8;
    e.texHeight = 8;
    return e;
}

HsdWriterText Label(uint32_t key, int x, int y, int flags, int layer, int bucket)
{
    HsdWriterText t;
    t.key = key;
    t.x = x;
    t.y = y;
    t.printFlags = flags;
    t.layer = layer;
    t.bucket = bucket;
    t.colour = 1;
    t.alpha = 255;
    return t;
}

HsdWriterMenuItem Button(uint32_t key, uint32_t textKey, int layer)
{
    HsdWriterMenuItem m;
    m.type = 0;
    m.key = key;
    m.panelLayer = layer;
    m.pairs = {{6, textKey}};
    return m;
}

HsdWriterText Rows(uint32_t key, int x, int y, int flags, int layer, int count)
{
    HsdWriterText t = Label(key, x, y, flags, layer, 3);
    t.repeat = count;
    t.stepY = kSaveRowPitch;
    return t;
}

// The save and load flow's pages. Device page: title, device text and the
// item that takes the page's actions. Slot page: title, subtitle, the list's
// name and date columns with its row highlight, seven detail rows of label
// and value, and two sets of five decoration sprites (replay, competition),
// each set a static item so the flow can fade it by key.
void SavePages(HsdWriterPayload &page)
{
    page.elements.push_back(Box(22500, 120, 184, 400, 112, kDeviceLayer, 0, 0));
    page.elements.push_back(Box(22501, 120, 184, 400, 26, kDeviceLayer, 1, 1));
    page.texts.push_back(Label(10552, 320, 188, kCentre, kDeviceLayer, 2));
    page.texts.push_back(Label(10551, 320, 244, kCentre, kDeviceLayer, 3));
    page.menuItems.push_back(Button(40110, 10551, kDeviceLayer));

    page.elements.push_back(Box(22510, 32, 40, 576, 432, kSlotLayer, 0, 0));
    page.elements.push_back(Box(22511, 40, 126, 300, 20, kSlotLayer, 1, 2));
    page.texts.push_back(Label(10543, 320, 48, kCentre, kSlotLayer, 2));
    page.texts.push_back(Label(10000, 320, 84, kCentre, kSlotLayer, 2));
    page.texts.push_back(Rows(10001, 48, 128, kLeft, kSlotLayer, kSaveListRows));
    page.texts.push_back(Rows(10002, 260, 128, kLeft, kSlotLayer, kSaveListRows));
    page.texts.push_back(Rows(10003, 380, 128, kLeft, kSlotLayer, kSaveDetailRows));
    page.texts.push_back(Rows(10004, 480, 128, kLeft, kSlotLayer, kSaveDetailRows));
    HsdWriterMenuItem list;
    list.type = kItemList;
    list.key = 40000;
    list.rowPitch = kSaveRowPitch;
    list.visibleRows = kSaveListRows;
    list.panelLayer = kSlotLayer;
    list.pairs = {{kElemText, 10001}, {kElemRowHighlight, 22511}};
    page.menuItems.push_back(list);
    for (uint32_t first : {20014u, 22530u})
        for (uint32_t i = 0; i < kDecorationSprites; i++) {
            const uint32_t key = first + i;
            page.elements.push_back(Box(key, 364, 132 + kSaveRowPitch * (int)i, 8, 8, kSlotLayer, 2, 2));
            HsdWriterMenuItem sprite;
            sprite.type = kItemStatic;
            sprite.key = key;
            sprite.panelLayer = kSlotLayer;
            sprite.pairs = {{kElemSprite, key}};
            page.menuItems.push_back(sprite);
        }

    for (uint32_t key = 10009; key <= 10018; key++)
        page.texts.push_back(Label(key, 320, 200 + 12 * (int)(key - 10009), kCentre, kPopupTextLayer, 3));
}

HsdWriterFile Layout()
{
    HsdWriterFile f;
    f.groups.resize(2);
    f.scenes.resize(15);

    // Group 0: the DEBUG MENU frame, title and counter (bank 0's keys).
    HsdWriterPayload &frame = f.groups[0];
    frame.elements = {Box(1001, 120, 96, 400, 320, 0, 0, 0), Box(1002, 120, 96, 400, 26, 0, 1, 1)};
    frame.texts = {Label(10985, 320, 100, kCentre, 0, 2), Label(10007, 320, 390, kCentre, 0, 2)};

    // Group 1: bank 1's title, counter and eleven rows.
    HsdWriterPayload &bank1 = f.groups[1];
    bank1.texts = {Label(11443, 320, 100, kCentre, 9, 2), Label(11444, 320, 390, kCentre, 9, 2)};
    const uint32_t rows1[11] = {11447, 11448, 11449, 11450, 11451, 11452, 11453, 11454, 11455, 11474, 11475};
    for (int r = 0; r < 11; r++) {
        bank1.texts.push_back(Label(rows1[r], 140, 132 + 22 * r, kLeft, 9, 3));
        bank1.menuItems.push_back(Button(40529 + (uint32_t)r, rows1[r], 9));
    }
    bank1.elements = {Box(1011, 130, 130 + 22 * 5, 380, 20, 9, 1, 2)};

    // Scene 10: both groups placed, bank 0's five rows and the cursor bar.
    HsdWriterPayload &page = f.scenes[kDebugMenuScene];
    HsdWriterGroupRef ref0, ref1;
    ref0.group = 0;
    ref0.layer = 0;
    ref1.group = 1;
    ref1.layer = 9;
    page.refs = {ref0, ref1};
    const uint32_t rows0[5] = {10984, 10980, 10979, 10978, 10977};
    for (int r = 0; r < 5; r++) {
        page.texts.push_back(Label(rows0[r], 140, 160 + 40 * r, kLeft, 7, 3));
        page.menuItems.push_back(Button(40274 + (uint32_t)r, rows0[r], 7));
    }
    page.elements = {Box(1003, 130, 158 + 40 * 2, 380, 20, 7, 1, 2)};

    // Group 2: a small panel placed as record instances.
    f.groups.resize(3);
    HsdWriterPayload &panel = f.groups[2];
    panel.elements = {Box(21201, 20, 20, 120, 40, 20, 4, 0)};
    panel.texts = {Label(10500, 80, 30, kCentre, 20, 5)};

    // Scene 14: a list of six rows (four visible) with its row highlight and
    // scroll bar, a counter and a slider.
    HsdWriterPayload &sample = f.scenes[kSampleScene];
    HsdWriterText rows = Label(10600, 140, 100, kLeft, 12, 3);
    rows.repeat = 4;
    rows.stepY = 24;
    sample.texts = {rows, Label(10610, 140, 250, kLeft, 12, 3), Label(10620, 140, 300, kLeft, 12, 3)};
    sample.elements = {Box(21301, 130, 98, 300, 20, 12, 1, 2),  Box(21302, 440, 98, 10, 96, 12, 1, 1),
                       Box(21303, 440, 98, 10, 20, 12, 2, 2),   Box(21304, 440, 110, 10, 8, 12, 2, 2),
                       Box(21305, 440, 118, 10, 8, 12, 2, 2),   Box(21306, 300, 302, 120, 6, 12, 1, 1),
                       Box(21307, 300, 298, 10, 14, 12, 2, 2)};
    HsdWriterMenuItem list;
    list.type = 4;
    list.key = 40600;
    list.rowPitch = 24;
    list.visibleRows = 4;
    list.panelLayer = 12;
    list.pairs = {{6, 10600}, {4, 21301}, {13, 21302}, {14, 21303}, {16, 21304}, {15, 21305}};
    HsdWriterMenuItem counter;
    counter.type = 1;
    counter.key = 40610;
    counter.panelLayer = 12;
    counter.pairs = {{6, 10610}};
    HsdWriterMenuItem slider;
    slider.type = 3;
    slider.key = 40620;
    slider.panelLayer = 12;
    slider.pairs = {{6, 10620}, {10, 21306}, {9, 21307}};
    sample.menuItems = {list, counter, slider};
    HsdWriterPageElement part;
    part.firstKind = 1;
    sample.pageElements = {part};

    // Colour entries: the frame, the title bar and the cursor bar.
    HsdWriterColourEntry dark, bar, cursor;
    for (int c = 0; c < 4; c++) {
        dark.colour[c] = 0;
        dark.alpha[c] = 200;
        bar.colour[c] = 1;
        cursor.colour[c] = 2;
        cursor.alpha[c] = 160;
    }
    f.colours = {dark, bar, cursor};

    SavePages(f.scenes[kSaveScene]);
    return f;
}

// The colour sets: a 20-byte header, then 23 sets of 63 big-endian A, R, G,
// B colours with 4 bytes of padding each. Entry 0 is a dark panel, 1 a title
// bar, 2 the focus highlight, 3 the plain text; the rest a ramp. Each set
// shifts the hues a little so the editions differ.
std::vector<uint8_t> Palette()
{
    std::vector<uint8_t> b(LAYOUT_COLOUR_SETS_AT + LAYOUT_COLOUR_SET_STRIDE * LAYOUT_COLOUR_SETS, 0);
    const char header[] = "HSDPAL";
    for (size_t i = 0; i < sizeof header - 1; i++) b[i] = (uint8_t)header[i];
    for (int set = 0; set < LAYOUT_COLOUR_SETS; set++)
        for (int i = 0; i < LAYOUT_FILE_COLOURS; i++) {
            uint32_t argb;
            switch (i) {
            case 0: argb = 0xFF101820u + (uint32_t)set; break;
            case 1: argb = 0xFF2050A0u + ((uint32_t)set << 16); break;
            case 2: argb = 0xFFFFD020u; break;
            case 3: argb = 0xFFF0F0F0u; break;
            default: {
                const uint32_t v = (uint32_t)(i * 4 + set) & 0xFFu;
                argb = 0xFF000000u | v << 16 | (255 - v) << 8 | (v * 3 & 0xFFu);
            }
            }
            uint8_t *p = b.data() + LAYOUT_COLOUR_SETS_AT + LAYOUT_COLOUR_SET_STRIDE * (uint32_t)set + 4u * (uint32_t)i;
            p[0] = (uint8_t)(argb >> 24);
            p[1] = (uint8_t)(argb >> 16);
            p[2] = (uint8_t)(argb >> 8);
            p[3] = (uint8_t)argb;
        }
    return b;
}

bool WriteFile(const std::string &path, const std::vector<uint8_t> &data)
{
    FILE *out = std::fopen(path.c_str(), "wb");
    const bool ok = out && std::fwrite(data.data(), 1, data.size(), out) == data.size();
    if (out && std::fclose(out) != 0) return false;
    return ok;
}

// Image counts of the generic packs (fe, gen, load, osd, tr): "gen" holds
// slot 185, the layout menus' fallback; the edition's packs follow.
const int kGenericImages[LAYOUT_PACK_PARTS] = {40, 150, 8, 8, 8};
constexpr int kEditionImages = 4;
const char *const kPartNames[LAYOUT_PACK_PARTS] = {"fe", "gen", "load", "osd", "tr"};

// A pack of 8 x 8 white images with a soft edge: the sprites take their
// colours from the corner colours.
std::vector<uint8_t> Pack(const std::string &stem, int images)
{
    std::vector<BigWriterEntry> entries;
    uint32_t pixels[64];
    for (int y = 0; y < 8; y++)
        for (int x = 0; x < 8; x++) pixels[y * 8 + x] = (x == 0 || y == 0 || x == 7 || y == 7) ? 0xC0FFFFFFu : 0xFFFFFFFFu;
    const std::vector<uint8_t> dds = DdsWriter_Write(21, 8, 8, pixels, 1, 1);
    for (int i = 0; i < images; i++) {
        char name[17];
        std::snprintf(name, sizeof name, "%s%03d.dds", stem.c_str(), i);
        entries.push_back(BigWriterEntry{name, std::string(dds.begin(), dds.end())});
    }
    return BigWriter_Build(entries);
}

int WritePacks(const std::string &folder, const std::string &edition)
{
    int slots = 0;
    for (int pass = 0; pass < 2; pass++)
        for (int part = 0; part < LAYOUT_PACK_PARTS; part++) {
            const std::string prefix = pass == 0 ? "g" : edition;
            const int images = pass == 0 ? kGenericImages[part] : kEditionImages;
            std::vector<uint8_t> pack = Pack(prefix.substr(0, 2) + kPartNames[part], images);
            if (BigFile_MemGetCount(pack.data(), (uint32_t)pack.size()) != (uint32_t)images) {
                std::fprintf(stderr, "hsdgen: pack %s_%s does not read back\n", prefix.c_str(), kPartNames[part]);
                return 1;
            }
            const std::string path = folder + "/" + prefix + "_" + kPartNames[part] + ".b64";
            std::string error;
            if (!BigWriter_WriteFile(path, pack, &error)) {
                std::fprintf(stderr, "hsdgen: cannot write %s: %s\n", path.c_str(), error.c_str());
                return 1;
            }
            slots += images;
        }
    if (slots > LAYOUT_PACK_SLOTS || kGenericImages[0] + kGenericImages[1] <= LAYOUT_FALLBACK_SLOT) {
        std::fprintf(stderr, "hsdgen: the packs' slots do not fit the table\n");
        return 1;
    }
    std::printf("hsdgen: %s: ten UI packs, %d texture slots\n", folder.c_str(), slots);
    return 0;
}

// The keys the DEBUG MENU screen looks up, each of them in its scene.
bool CheckDebugMenuKeys()
{
    std::vector<uint32_t> texts = {10984, 10980, 10979, 10978, 10977, 10007, 10985, 11443, 11444,
                                   11447, 11448, 11449, 11450, 11451, 11452, 11453, 11454, 11455, 11474, 11475};
    bool ok = true;
    for (uint32_t key : texts)
        if (!HsdUi_FindDefinition(kDebugMenuScene, HSD_LIST_TEXTS, key, nullptr)) {
            std::fprintf(stderr, "hsdgen: text %u missing from the DEBUG MENU scene\n", key);
            ok = false;
        }
    for (uint32_t key = 40274; key <= 40278; key++) ok = ok && HsdUi_FindDefinition(kDebugMenuScene, HSD_LIST_MENU_ITEMS, key, nullptr);
    for (uint32_t key = 40529; key <= 40539; key++) ok = ok && HsdUi_FindDefinition(kDebugMenuScene, HSD_LIST_MENU_ITEMS, key, nullptr);
    return ok;
}

// The keys the save and load flow and its two screens use, in scene 3; the
// page stays within the runtime's 15 items.
bool CheckSavePageKeys()
{
    bool ok = true;
    std::vector<uint32_t> texts = {10552, 10551, 10543};
    for (uint32_t key = 10000; key <= 10004; key++) texts.push_back(key);
    for (uint32_t key = 10009; key <= 10018; key++) texts.push_back(key);
    for (uint32_t key : texts)
        if (!HsdUi_FindDefinition(kSaveScene, HSD_LIST_TEXTS, key, nullptr)) {
            std::fprintf(stderr, "hsdgen: text %u missing from the save pages\n", key);
            ok = false;
        }
    std::vector<uint32_t> items = {40110, 40000};
    for (uint32_t i = 0; i < kDecorationSprites; i++) {
        items.push_back(20014 + i);
        items.push_back(22530 + i);
    }
    for (uint32_t key : items)
        if (!HsdUi_FindDefinition(kSaveScene, HSD_LIST_MENU_ITEMS, key, nullptr) ||
            !(key >= 40000 || HsdUi_FindDefinition(kSaveScene, HSD_LIST_ELEMENTS, key, nullptr))) {
            std::fprintf(stderr, "hsdgen: item %u missing from the save pages\n", key);
            ok = false;
        }
    if (items.size() > (size_t)LAYOUT_ITEM_BUILD_LIMIT) {
        std::fprintf(stderr, "hsdgen: the save pages hold more items than a page takes\n");
        ok = false;
    }
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2 && argc != 5) {
        std::fprintf(stderr, "usage: hsdgen <HSDExpNw.bin> [<HSDPal.bin> <pack folder> <edition prefix>]\n");
        return 2;
    }
    const std::vector<uint8_t> file = HsdWriter_Build(Layout());
    const int result = HsdUi_ParseLayout(file.data(), (uint32_t)file.size());
    if (result != HSD_OK || HsdUi_GetSceneCount() != HSD_SCENES) {
        std::fprintf(stderr, "hsdgen: the game's reader refuses the file: %s\n", HsdFile_ResultText(result));
        return 1;
    }
    if (!CheckDebugMenuKeys()) {
        std::fprintf(stderr, "hsdgen: the DEBUG MENU scene lacks keys\n");
        return 1;
    }
    if (!CheckSavePageKeys()) return 1;
    FILE *out = std::fopen(argv[1], "wb");
    if (!out || std::fwrite(file.data(), 1, file.size(), out) != file.size() || std::fclose(out) != 0) {
        std::fprintf(stderr, "hsdgen: cannot write %s\n", argv[1]);
        return 1;
    }
    std::printf("hsdgen: %s: %d groups, %d scenes, %zu bytes\n", argv[1], HsdUi_GetGroupCount(), HsdUi_GetSceneCount(),
                file.size());
    if (argc == 2) return 0;

    const std::vector<uint8_t> palette = Palette();
    for (int set = 0; set < LAYOUT_COLOUR_SETS; set++)
        if (Layout_ReadColourSet(palette.data(), (uint32_t)palette.size(), set) != 0) {
            std::fprintf(stderr, "hsdgen: colour set %d does not read back\n", set);
            return 1;
        }
    if (!WriteFile(argv[2], palette)) {
        std::fprintf(stderr, "hsdgen: cannot write %s\n", argv[2]);
        return 1;
    }
    std::printf("hsdgen: %s: %d colour sets\n", argv[2], LAYOUT_COLOUR_SETS);
    return WritePacks(argv[3], argv[4]);
}
