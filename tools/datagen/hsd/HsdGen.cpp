// hsdgen <output>: writes the default HSD layout file. Scene 10 holds the
// DEBUG MENU page (its frame in group 0, bank 1's rows in group 1); the other
// scenes are empty until their screens are laid out.
#include "game/ui/hsd/HsdUi.h"
#include "tools/common/HsdWriter.h"

#include <cstdio>
#include <vector>

namespace {

constexpr int kDebugMenuScene = 10;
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
    return f;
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

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: hsdgen <output HSDExpNw.bin>\n");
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
    FILE *out = std::fopen(argv[1], "wb");
    if (!out || std::fwrite(file.data(), 1, file.size(), out) != file.size() || std::fclose(out) != 0) {
        std::fprintf(stderr, "hsdgen: cannot write %s\n", argv[1]);
        return 1;
    }
    std::printf("hsdgen: %s: %d groups, %d scenes, %zu bytes\n", argv[1], HsdUi_GetGroupCount(), HsdUi_GetSceneCount(),
                file.size());
    return 0;
}
