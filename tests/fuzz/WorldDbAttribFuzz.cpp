// The world database's Attrib file against arbitrary bytes, the other two
// world files valid: loading, the start-up check and every accessor.
#include "WorldDbFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return worlddbfuzz::Run(worlddbfuzz::ATTRIB, data, size);
}
