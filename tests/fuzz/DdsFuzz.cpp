// DDS reader against arbitrary bytes: header, pixel-format decision, level
// sizes against the file, palettes and the DXT decoders.
#include "ImageFuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return ImageFuzz_Run(DDS_Parser_Load, data, size);
}
