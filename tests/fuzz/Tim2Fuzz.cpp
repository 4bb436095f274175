// TIM2 reader against arbitrary bytes: picture header, mip levels and the
// colour table, each checked against the file.
#include "ImageFuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return ImageFuzz_Run(Tim2_Parser_Load, data, size);
}
