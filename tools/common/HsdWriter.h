// Writes HSD layout files ("hsd\HSDExpNw.bin"): a header, groups, scenes
// (each a payload of eight typed lists) and corner colour entries, all
// little-endian. The default-data generator and the tests' fixtures build
// their files with it.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

struct HsdWriterGroupRef {
    int bucket = 0;
    int x = 0, y = 0; // offsets, 0..2047
    int layer = 0;
    uint32_t group = 0;
};

struct HsdWriterElement {
    int bucket = 0;
    int x = 0, y = 0; // 0..1023
    int onDemand = 0;
    int layer = 0;
    uint16_t texture = 0;
    uint16_t colourEntry = 0;
    int16_t width = 0, height = 0;
    int texLeft = 0, texTop = 0, texWidth = 0, texHeight = 0;
    uint32_t key = 0; // 22 bits
};

struct HsdWriterText {
    uint16_t stringNumber = 0;
    int bucket = 0;
    int printFlags = 0;
    int font = 0;
    int x = 0, y = 0; // -1024..1023
    int letterSpacing = 0;
    int maxWidth = 0;
    int layer = 0;
    int scale = 100;
    int shadow = 0;
    int onDemand = 0;
    int outline = 0;
    int repeat = 0;
    int stepX = 0, stepY = 0;
    uint32_t key = 0;
    uint16_t colour = 0;
    uint8_t alpha = 255;
};

struct HsdWriterMenuItem {
    int type = 0;
    int rowPitch = 0;
    int panelLayer = 0;
    int visibleRows = 0;
    uint32_t key = 0;                                 // 17 bits
    std::vector<std::pair<uint32_t, uint32_t>> pairs; // {element kind, id}
};

// A page element record: its header (zeros but for the two counts) and zeroed
// sub-records.
struct HsdWriterPageElement {
    int firstKind = 0;  // 0..31
    int secondKind = 0; // 0..63
};

struct HsdWriterPayload {
    std::vector<HsdWriterGroupRef> refs;
    std::vector<HsdWriterText> texts;
    std::vector<HsdWriterElement> elements; // written sorted by key
    int eightWordRecords = 0;               // lists 4, 5 and 7: zeroed records
    int fourWordRecords = 0;
    std::vector<HsdWriterPageElement> pageElements;
    int nineWordRecords = 0;
    std::vector<HsdWriterMenuItem> menuItems;
};

struct HsdWriterColourEntry {
    uint16_t colour[4] = {0, 0, 0, 0};
    uint8_t alpha[4] = {255, 255, 255, 255};
};

struct HsdWriterFile {
    std::vector<HsdWriterPayload> groups;
    std::vector<HsdWriterPayload> scenes;
    std::vector<HsdWriterColourEntry> colours;
};

// The payload's bytes (without its record header).
std::vector<uint8_t> HsdWriter_BuildPayload(const HsdWriterPayload &payload);
// The whole file.
std::vector<uint8_t> HsdWriter_Build(const HsdWriterFile &file);
