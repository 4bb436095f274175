// INI reader against arbitrary text: load (engine arena and a private
// arena), every typed lookup on every key, replace and delete, and the
// writer, whose text must load again with the same keys.
#include "Core/file/INIFile.h"
#include "Core/system/Heap.h"
#include "tests/support/TestEngine.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void Start()
{
    static bool started = false;
    if (started) return;
    started = true;
    TestEngine_Start(32u << 20);
    INIFile_Init(nullptr);
}

void Check(bool ok)
{
    if (!ok) abort();
}

void Exercise(IniDocument *doc)
{
    int32_t count = INIFile_GetKeyCount(doc);
    for (int32_t i = 0; i < count; i++) {
        int32_t type = 0;
        void *value = nullptr;
        const char *section = nullptr, *key = nullptr;
        Check(INIFile_GetKeyByIndex(doc, i, &type, &value, &section, &key) == 1);
        Check(type >= INIFILE_TYPE_INT && type <= INIFILE_TYPE_STRING);
        int32_t iv;
        float fv, v4[4], m[16];
        const char *text = nullptr;
        Check(INIFile_GetString(doc, &text, section, key) == 1 && text);
        Check(INIFile_GetInt(doc, &iv, section, key) == (type == INIFILE_TYPE_INT));
        Check(INIFile_GetFloat(doc, &fv, section, key) == (type != INIFILE_TYPE_STRING));
        INIFile_GetVector4(doc, reinterpret_cast<Vector4 *>(v4), section, key);
        INIFile_GetMatrix(doc, reinterpret_cast<Matrix *>(m), section, key);
    }
    Check(INIFile_GetKeyByIndex(doc, count, nullptr, nullptr, nullptr, nullptr) == 0);
}

// True when the written text cannot load again: a key in the section with
// the empty name (written as "[]"), or a 255-character value (allowed only
// at the very end of a text, and written with a line end after it).
bool WritesUnreadable(IniDocument *doc)
{
    int32_t count = INIFile_GetKeyCount(doc);
    for (int32_t i = 0; i < count; i++) {
        const char *section = nullptr, *key = nullptr, *text = nullptr;
        INIFile_GetKeyByIndex(doc, i, nullptr, nullptr, &section, &key);
        if (section && !section[0]) return true;
        if (INIFile_GetString(doc, &text, section, key) && strlen(text) > INIFILE_MAX_NAME) return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Start();
    if (size > 1 << 16) return 0;
    uint32_t used = Heap_GetStats(0, 1)->usedBlocks;
    // The text exactly as given, with no terminator behind it.
    char *text = static_cast<char *>(malloc(size ? size : 1));
    if (size) memcpy(text, data, size);

    IniDocument doc;
    if (INIFile_Load(&doc, text, (uint32_t)size, 0)) {
        Exercise(&doc);
        int32_t count = INIFile_GetKeyCount(&doc);
        uint32_t len = 0;
        char *written = INIFile_Write(&doc, &len);
        Check(written && strlen(written) == len);
        if (!WritesUnreadable(&doc)) {
            IniDocument again;
            Check(INIFile_Load(&again, written, len, 0) == 1);
            Check(INIFile_GetKeyCount(&again) == count);
            INIFile_Free(&again);
        }
        Heap_Free(written);
        // Replacing a key keeps the count; deleting drops it by one.
        if (count > 0) {
            const char *section = nullptr, *key = nullptr;
            INIFile_GetKeyByIndex(&doc, count - 1, nullptr, nullptr, &section, &key);
            std::string s = section, k = key;
            Check(INIFile_SetString(&doc, "replaced", s.c_str(), k.c_str()) == 1);
            Check(INIFile_GetKeyCount(&doc) == count);
            Check(INIFile_DeleteKey(&doc, s.c_str(), k.c_str()) == 1);
            Check(INIFile_GetKeyCount(&doc) == count - 1);
        }
        INIFile_Free(&doc);
    }
    // The same text into a private arena that may run out.
    if (INIFile_Load(&doc, text, (uint32_t)size, (uint32_t)size + 64)) {
        Exercise(&doc);
        INIFile_Free(&doc);
    }
    free(text);
    Check(Heap_GetStats(0, 1)->usedBlocks == used);
    return 0;
}
