// A front-end panel of 150 buttons whose texts are word-wrapped, drawn on
// the recording device: the text box's wrap (each token measured once, the
// line width summed) beside the naive wrap that measures the whole line
// again for every token it adds. Budget: under 0.3 ms a frame, and faster
// than the naive one.
#include "game/ui/frontend/FeFont.h"
#include "game/ui/gadgets/SelectableButton.h"

#include "Core/graphics/Blitter2D.h"
#include "Core/text/Font.h"
#include "BenchEngine.h"
#include "../tests/Core/text/PcfBuilder.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kButtons = 150;
const char *const kTexts[] = {"Kick off the second half with both teams", "Save the game and go back to the menus",
                              "Choose the kit colours for the home side", "Play a friendly at the stadium",
                              "Edit the squad names before the season starts"};

struct Rig {
    std::vector<std::unique_ptr<SelectableButton>> buttons;
    FeFontEntry font{};
    FeFontEntry *entry = &font;
};

// A 7 x 12 glyph for every letter, 5 wide at most: measuring costs what a
// real font's does.
int Start(Rig *r)
{
    BenchEngineParams b;
    if (BenchEngine_Start(b) || Blitter2D_Init(nullptr) || Font_Init(nullptr)) return 1;
    if (GpuDevice *d = Graphics_GetDevice()) GpuNull_SetLogging(d, 0); // the frame, not the test log
    TextureRecord *glyphs = Texture_Create("glyphs", 256, 64, GPU_FMT_A8R8G8B8, 1, TEXTURE_NO_COPIES);
    if (!glyphs) return 1;
    PcfDesc d;
    d.height = 12;
    d.space = 4;
    for (int c = 0; c < 52; c++) {
        const uint8_t ch = (uint8_t)(c < 26 ? 'a' + c : 'A' + c - 26);
        d.glyphs.push_back({ch, (uint16_t)(c % 32 * 8), (uint16_t)(c / 32 * 12), (uint16_t)(4 + c % 3), 12, {}});
    }
    std::vector<uint8_t> pcf = PcfBuild(d);
    FontRecord *font = Font_Create(pcf.data(), (uint32_t)pcf.size(), glyphs);
    if (!font) return 1;
    r->font.font = font;
    for (int i = 0; i < kButtons; i++) {
        auto button = std::make_unique<SelectableButton>();
        button->SetPosition((float)(i % 5) * 128.0f, (float)(i / 5) * 17.0f);
        button->SetSize(120.0f, 16.0f);
        button->SetColourRaw(0xFF204060u);
        button->textFormat = TEXTBOX_FORMAT_WRAP;
        button->SetFontEntry(r->entry);
        button->SetText(kTexts[i % 5]);
        r->buttons.push_back(std::move(button));
    }
    return 0;
}

void Stop(Rig *r)
{
    r->buttons.clear();
    BenchEngine_Stop();
}

// The naive wrap: the line so far plus the next token is measured whole.
void NaiveWrap(const FontRecord *font, const char *text, float limit, std::string *out)
{
    out->clear();
    std::string line;
    const char *p = text;
    while (*p) {
        const char *end = p;
        while (*end && *end != ' ' && *end != '\n') end++;
        while (*end == ' ' || *end == '\n') end++;
        const std::string token(p, end);
        const std::string candidate = line + token;
        if (!line.empty() && Font_GetStringWidth(font, candidate.c_str(), nullptr) > limit) {
            *out += line + "\n";
            line = token;
        } else {
            line = candidate;
        }
        p = end;
    }
    *out += line;
}

void BM_PanelOfWrappedButtons(benchmark::State &state)
{
    Rig r;
    if (Start(&r)) {
        state.SkipWithError("the recording device or the font did not start");
        Stop(&r);
        return;
    }
    for (auto _ : state) {
        for (auto &b : r.buttons) b->Draw(0, 0.0f, 0.0f, 0, 1.0f, 1.0f, 1.0f, 0xFFFFFFFFu);
        benchmark::ClobberMemory();
    }
    state.counters["buttons"] = kButtons;
    Stop(&r);
}
BENCHMARK(BM_PanelOfWrappedButtons)->Unit(benchmark::kMicrosecond);

void BM_PanelOfNaivelyWrappedButtons(benchmark::State &state)
{
    Rig r;
    if (Start(&r)) {
        state.SkipWithError("the recording device or the font did not start");
        Stop(&r);
        return;
    }
    std::string wrapped;
    for (auto _ : state) {
        for (auto &b : r.buttons) {
            NaiveWrap(r.entry->font, b->GetText(), b->width - TEXTBOX_WRAP_MARGIN, &wrapped);
            float x = 0, y = 0;
            uint32_t flags = 0;
            b->GetTextPosition(0, 0, &x, &y, &flags);
            b->Gadget::Draw(0, 0.0f, 0.0f, 0, 1.0f, 1.0f, 1.0f, 0xFFFFFFFFu);
            Font_PrintEx(r.entry->font, wrapped.c_str(), x, y, flags, 0xFFFFFFFFu, b->GetDepth(0, 1));
        }
        benchmark::ClobberMemory();
    }
    state.counters["buttons"] = kButtons;
    Stop(&r);
}
BENCHMARK(BM_PanelOfNaivelyWrappedButtons)->Unit(benchmark::kMicrosecond);

} // namespace
