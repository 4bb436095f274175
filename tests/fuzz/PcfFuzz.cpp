// Font descriptions from arbitrary bytes: a description is either refused
// or gives a font whose glyphs and kerning pairs all lie inside the file,
// and measuring any text with it stays inside the tables.
#include "Core/graphics/Texture.h"
#include "Core/text/Font.h"
#include "tests/support/TestEngine.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

void Start()
{
    static bool started = false;
    if (started) return;
    started = true;
    TestEngine_Start(8u << 20);
    Font_Init(nullptr);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Start();
    // An exact-size copy so the sanitizers see any read past the file.
    std::vector<uint8_t> file(data, data + size);
    TextureRecord texture;
    memset(&texture, 0, sizeof texture);
    texture.width = 256;
    texture.height = 128;
    FontRecord *font = Font_Create(file.data(), (uint32_t)file.size(), &texture);
    if (!font) return 0;
    if (font->table->glyphCount > (size - 536) / 16) std::abort();

    // Every character once, then the text of the file's tail, with kerning
    // on and with a default character.
    char text[300];
    for (int i = 0; i < 255; ++i) text[i] = (char)(i + 1);
    text[255] = 0;
    Font_GetStringWidth(font, text, nullptr);
    size_t tail = size < 40 ? size : 40;
    memcpy(text, data + size - tail, tail);
    text[tail] = 0;
    Font_SetDefaultChar(font, size ? data[0] : 0);
    float h = 0;
    Font_GetStringWidth(font, text, &h);
    Font_Destroy(&font);
    return 0;
}
