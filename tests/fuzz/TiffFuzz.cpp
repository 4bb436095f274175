// TIFF reader against arbitrary bytes: the directory, strip offset and byte
// count arrays and the colour map, each checked against the file.
#include "ImageFuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return ImageFuzz_Run(Tif_Parser_Load, data, size);
}
