// The joystick page's mapping text reader: arbitrary text through the
// import's parser. Whatever the text, only the page's eight fields change,
// and a text that parses holds a block for the page's pad.
#include "launcher/JoystickPage.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

void Check(bool ok)
{
    if (!ok) abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > JOYSTICKPAGE_MAX_MAPPING_FILE) return 0;
    static std::unique_ptr<JoystickPage> page;
    if (!page) {
        page = std::make_unique<JoystickPage>();
        DeviceGuid_Parse("{56781234-0100-0000-0000-504944564944}", &page->instanceGuid);
        std::snprintf(page->productName, sizeof(page->productName), "Pad");
    }
    // Guards on both sides of the fields catch a write past them.
    char before[64], after[64];
    std::memcpy(before, page->productName, sizeof(before));
    std::memcpy(after, page->actionNames[0], sizeof(after));
    for (ButtonAssignField &f : page->fields)
        f.value = -7;
    int ok = JoystickPage_ParseMapping(page.get(), reinterpret_cast<const char *>(data), (uint32_t)size);
    Check(ok == 0 || ok == 1);
    Check(std::memcmp(before, page->productName, sizeof(before)) == 0);
    Check(std::memcmp(after, page->actionNames[0], sizeof(after)) == 0);
    Check(std::memchr(data, '{', size) != nullptr || !ok);
    return 0;
}
