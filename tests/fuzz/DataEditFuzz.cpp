// A stored data-edit record against arbitrary bytes: the check refuses a
// wrong size, a count above 128 and an unterminated name; a record that
// passes is applied to an empty world without reading past any name.
#include "game/data/DataEdit.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::vector<uint8_t> record(data, data + size);
    const int result = DataEdit_CheckRecord(record.data(), record.size());
    if (result != 0 && result != 1 && result != 2) abort();
    if (result == 0 && size != DATAEDIT_BYTES) abort();
    if (size >= DATAEDIT_BYTES) {
        record.resize(DATAEDIT_BYTES);
        DataEdit_ApplyToDatabase(record.data());
        DataEdit_GetCompNameIndex(data[0] % 12, data[1] % 7);
    }
    return 0;
}
