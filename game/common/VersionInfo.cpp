/*
 * Parses the "config" section of a settings text into one static record and answers questions
 * about build, edition, SKU, platform and media from it. A load starts the INI module if needed,
 * resets the record, fills in the keys it finds and then sets the loaded flag. Several getters
 * also mark their field as read, and the setters for version and demo edition do nothing once that
 * mark is set. The next load clears the marks with the rest of the record. Drawing text needs a
 * font source installed first.
 */
#include "game/common/VersionInfo.h"

#include "game/common/DataReport.h"
#include "Core/text/Font.h"

#include "Core/file/INIFile.h"
#include "Core/system/Heap.h"
#include "game/common/ConfigPc.h"
#include "game/common/FileTable.h"
#include "game/common/Display.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace {

VersionInfo s_info;

// The edition codes of the build, in SKU order; the eight "uk" editions use
// the UK kit and stadium data.
const char *const kSkuCodes[VERSIONINFO_SKU_COUNT] = {
    "intl", "ukstd", "irl", "ukmag", "eng", "ukret", "fra", "ita", "spa", "ukbud", "ger", "aus",
    "swi", "ned", "bel", "cat", "por", "ukdemo", "ukpre", "scan", "uklim", "asia", "ukpack",
};

// The edition club of each SKU.
const int32_t kSkuValues[VERSIONINFO_SKU_COUNT] = {0, 1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10,
                                                   11, 12, 12, 13, 14, 15, 16, 17, 18, 19, 20};

// Positions in kSkuCodes of the codes that begin with "uk". Inserting a code in that table shifts
// these numbers and the entries of kSkuValues.
const int32_t kUkSkus[] = {1, 3, 5, 9, 17, 18, 20, 22};

const int32_t kClubValues[VERSIONINFO_CLUB_COUNT] = {0, 0, 0, 0, 0, 4, 4, 4, 0, 2, 2, 2, 5, 3, 6, 0, 0, 1, 0, 1, 0};

// One demo edition: key is compared with the "version_demo" setting, displayName is the text for
// people. The position in the table is the edition number, so entry 0 has to stay the normal
// version.
struct DemoEdition {
    const char *key;
    const char *displayName;
};

const DemoEdition kDemoEditions[VERSIONINFO_DEMO_COUNT] = {
    {"none", "Normal Version"},    {"summershow", "Summer Show Demo"}, {"autumnshow", "Autumn Show Demo"},
    {"redbank", "Redbank Demo"},   {"harbour", "Harbour Demo"},         {"summershow_2003", "UNKNOWN"},
};

// The position of a name is the number stored as the platform.
const char *const kPlatformNames[] = {"ps2", "xbox", "pc", "gamecube"};

VersionInfoFontSource s_fontSource;

FontRecord *FrontEndFont(int index) { return s_fontSource ? s_fontSource(index) : nullptr; }

// Sets fields to -1 where 0 is a real value, such as SKU 0 for "intl" or edition 0 for the normal
// version, so that "not given" can be told apart. Build number, date and languages start at 0. The
// read marks and the loaded flag are cleared as well.
void ClearRecord()
{
    std::memset(&s_info, 0, sizeof(s_info));
    s_info.buildKind = -1;
    s_info.versionMajor = -1;
    s_info.versionMinor = -1;
    s_info.saveVersionMajor = -1;
    s_info.saveVersionMinor = -1;
    s_info.demoEdition = -1;
    s_info.sku = -1;
    s_info.platform = -1;
    s_info.media = -1;
}

int IsDigits(const char *text, int count)
{
    // The terminator is not a digit, so a text shorter than count ends the loop with 0 and is not
    // read past its end.
    for (int i = 0; i < count; i++) {
        if (text[i] < '0' || text[i] > '9')
            return 0;
    }
    return 1;
}

// Each key is read on its own, and a missing one leaves its field as ClearRecord set it. The
// record must therefore be cleared before this runs; languages in particular only gains bits here.
void ReadConfig(IniDocument *doc)
{
    const char *text = nullptr;
    int32_t value = 0;

    if (INIFile_GetString(doc, &text, "config", "version_build")) {
        if (strcasecmp(text, "dev") == 0) {
            s_info.buildKind = VERSIONINFO_BUILD_DEV;
        } else {
            s_info.buildKind = VERSIONINFO_BUILD_NUMBERED;
            // strtol stops at the first character that is no digit: "123b" gives 123, and a text
            // with no number gives 0.
            s_info.buildNumber = (int32_t)std::strtol(text, nullptr, 10);
        }
    }
    if (INIFile_GetInt(doc, &value, "config", "version_major"))
        s_info.versionMajor = value;
    if (INIFile_GetInt(doc, &value, "config", "version_minor"))
        s_info.versionMinor = value;
    if (INIFile_GetInt(doc, &value, "config", "mc_version_major"))
        s_info.saveVersionMajor = value;
    if (INIFile_GetInt(doc, &value, "config", "mc_version_minor"))
        s_info.saveVersionMinor = value;

    if (INIFile_GetString(doc, &text, "config", "version_demo")) {
        // A key that is present but unknown counts as edition 0, while an absent key leaves -1.
        // The match is case-sensitive, unlike the SKU and platform matches below.
        s_info.demoEdition = 0;
        for (int i = 0; i < VERSIONINFO_DEMO_COUNT; i++) {
            if (std::strcmp(text, kDemoEditions[i].key) == 0) {
                s_info.demoEdition = i;
                break;
            }
        }
    }

    if (INIFile_GetString(doc, &text, "config", "sku")) {
        // Holds when the code matches no entry; with no "sku" key at all the field stays -1.
        s_info.sku = VERSIONINFO_FALLBACK_SKU;
        for (int i = 0; i < VERSIONINFO_SKU_COUNT; i++) {
            if (strcasecmp(text, kSkuCodes[i]) == 0) {
                s_info.sku = i;
                break;
            }
        }
    }

    if (INIFile_GetString(doc, &text, "config", "platform")) {
        // An unknown name gives platform 0, the same as "ps2".
        s_info.platform = 0;
        for (int i = 0; i < (int)(sizeof(kPlatformNames) / sizeof(kPlatformNames[0])); i++) {
            if (strcasecmp(text, kPlatformNames[i]) == 0) {
                s_info.platform = i;
                break;
            }
        }
    }

    // Six digits aabbcc; anything else leaves the date at 0.
    if (INIFile_GetString(doc, &text, "config", "date") && std::strlen(text) == 6 && IsDigits(text, 6)) {
        // Each pair of digits becomes one number: "150903" gives 15, 9 and 3. The version text
        // prints them in the opposite order, as 03.09.15.
        for (int i = 0; i < 3; i++)
            s_info.date[i] = (text[2 * i] - '0') * 10 + (text[2 * i + 1] - '0');
    }

    if (INIFile_GetString(doc, &text, "config", "media")) {
        if (strcasecmp(text, "HD") == 0)
            s_info.media = VERSIONINFO_MEDIA_HD;
        else if (strcasecmp(text, "CD") == 0)
            s_info.media = VERSIONINFO_MEDIA_CD;
        else if (strcasecmp(text, "DVD") == 0)
            s_info.media = VERSIONINFO_MEDIA_DVD;
    }

    if (INIFile_GetString(doc, &text, "config", "languages")) {
        static const char kLetters[] = "efisgdck";
        for (const char *c = text; *c; c++) {
            const char *at = std::strchr(kLetters, *c);
            // The letter's position in kLetters is its bit: "efg" sets bits 0, 1 and 4, which is
            // 19. Repeated letters change nothing, and letters outside the list, capitals
            // included, are skipped.
            if (at)
                s_info.languages |= 1 << (int)(at - kLetters);
        }
    }
}

// The version record's first key: a file that parses as settings without it
// is not the version file.
bool HasVersionRecord(const void *block, uint32_t size)
{
    IniDocument doc = {};
    if (!block || !INIFile_Load(&doc, (const char *)block, size, 0))
        return false;
    const char *text = nullptr;
    // The key counts as present when it can be read either as a string or as an integer.
    const bool found = INIFile_GetString(&doc, &text, "config", "version_major") != 0 ||
                       INIFile_GetInt(&doc, nullptr, "config", "version_major") != 0;
    // The answer is already held in a bool, so nothing from the document is used after it is
    // freed.
    INIFile_Free(&doc);
    return found;
}

void StartIniModule()
{
    // Several loads may run in one session; the guard keeps a later one from initialising the
    // module again.
    if (INIFile_IsInitialised())
        return;
    INIFileParams params;
    INIFile_GetDefaults(&params);
    INIFile_Init(&params);
}

} // namespace

// The loaded flag is set even when parsing fails, so it says that a load was tried and the record
// holds at least its defaults. The return value tells whether the text was parsed.
int VersionInfo_LoadFromText(const char *text, uint32_t length)
{
    StartIniModule();
    ClearRecord();
    IniDocument doc = {};
    int parsed = INIFile_Load(&doc, text, length, 0);
    if (parsed) {
        ReadConfig(&doc);
        // ReadConfig stores only numbers and keeps no text pointer, so the document can go at
        // once.
        INIFile_Free(&doc);
    }
    s_info.loaded = 1;
    return parsed;
}

void VersionInfo_Load()
{
    StartIniModule();
    uint32_t size = 0;
    void *block = FileTable_LoadFileHigh(FILEID_CONFIG_INI, &size);
    // A missing block is still passed on, with length 0, so the record is reset and marked loaded
    // before the report. The null test comes ahead of HasVersionRecord, which parses the block a
    // second time and so needs it before Heap_Free.
    if (!VersionInfo_LoadFromText((const char *)block, block ? size : 0) || !block || !HasVersionRecord(block, size))
        DataReport_File("Version", FileTable_GetName(FILEID_CONFIG_INI),
                        "refused: empty or not settings text; the version settings are left at their defaults");
    if (block)
        Heap_Free(block);
    // Both calls run whether or not the version file was accepted.
    ConfigPc_Load();
    Display_ApplyConfig();
}

// Marks both parts as read even when a pointer is null, which closes the two version setters until
// the next load.
void VersionInfo_GetVersion(int32_t *outMajor, int32_t *outMinor)
{
    s_info.readVersionMajor = 1;
    s_info.readVersionMinor = 1;
    if (outMajor)
        *outMajor = s_info.versionMajor;
    if (outMinor)
        *outMinor = s_info.versionMinor;
}

// After this call VersionInfo_SetDemoEdition has no effect. VersionInfo_IsDemoEdition reads the
// same field without marking it.
int32_t VersionInfo_GetDemoEdition()
{
    s_info.readDemoEdition = 1;
    return s_info.demoEdition;
}

// The number is written only for a numbered build; for other kinds the caller's variable keeps its
// value, so check the returned kind first.
int32_t VersionInfo_GetBuild(int32_t *outNumber)
{
    s_info.readBuildNumber = 1;
    if (outNumber && s_info.buildKind == VERSIONINFO_BUILD_NUMBERED)
        *outNumber = s_info.buildNumber;
    return s_info.buildKind;
}

int32_t VersionInfo_GetSku(int32_t *out)
{
    s_info.readSku = 1;
    if (out)
        *out = s_info.sku;
    return s_info.sku;
}

int32_t VersionInfo_GetSkuValue(int32_t *out)
{
    s_info.readSku = 1;
    // Different SKUs can share a value: 13 and 14 both give 12. An unset SKU is -1 and gives -1.
    int32_t value = s_info.sku >= 0 && s_info.sku < VERSIONINFO_SKU_COUNT ? kSkuValues[s_info.sku] : -1;
    if (out)
        *out = value;
    return value;
}

int32_t VersionInfo_GetPlatform(int32_t *out)
{
    s_info.readPlatform = 1;
    if (out)
        *out = s_info.platform;
    return s_info.platform;
}

int32_t VersionInfo_GetMedia(int32_t *out)
{
    s_info.readMedia = 1;
    if (out)
        *out = s_info.media;
    return s_info.media;
}

int32_t VersionInfo_GetDate(int32_t *out)
{
    s_info.readDate = 1;
    if (out)
        *out = s_info.date[0];
    // Only the first pair of the date is answered; the other two are reached through
    // VersionInfo_Get.
    return s_info.date[0];
}

// Packs both parts into one number: 2 and 5 give 2005. Parts stay distinct only while the minor
// one is below 1000; with both unset the result is -1001.
int32_t VersionInfo_GetSaveVersion() { return s_info.saveVersionMajor * 1000 + s_info.saveVersionMinor; }
int VersionInfo_IsDemoEdition(int32_t n) { return s_info.demoEdition == n ? 1 : 0; }
int32_t VersionInfo_GetLanguages() { return s_info.languages; }
// A fixed range, independent of the language bits read from the settings.
int VersionInfo_IsLanguageSupported(int32_t n) { return n >= 0 && n <= 4 ? 1 : 0; }

int VersionInfo_IsUkSku(int32_t sku)
{
    for (int32_t uk : kUkSkus) {
        if (uk == sku)
            return 1;
    }
    return 0;
}

int32_t VersionInfo_GetClubValue(int32_t index)
{
    return index >= 0 && index < VERSIONINFO_CLUB_COUNT ? kClubValues[index] : -1;
}

int VersionInfo_IsLoaded() { return s_info.loaded; }

void VersionInfo_ClearLoaded()
{
    // Only the flag is dropped; values and read marks stay until the next load.
    s_info.loaded = 0;
    ConfigPc_ClearLoaded();
}

const VersionInfo *VersionInfo_Get() { return &s_info; }

void VersionInfo_SetVersionMajor(int32_t n)
{
    // Once VersionInfo_GetVersion has handed the number out, it can no longer change under its
    // reader.
    if (!s_info.readVersionMajor)
        s_info.versionMajor = n;
}

void VersionInfo_SetVersionMinor(int32_t n)
{
    if (!s_info.readVersionMinor)
        s_info.versionMinor = n;
}

void VersionInfo_SetDemoEdition(int32_t n)
{
    if (!s_info.readDemoEdition)
        s_info.demoEdition = n;
}

// Takes effect even after the SKU has been read, unlike the setters above.
void VersionInfo_SetSku(int32_t n) { s_info.sku = n; }

const char *VersionInfo_GetBuildKindName(int32_t kind)
{
    switch (kind) {
    case VERSIONINFO_BUILD_DEV: return "dev";
    case VERSIONINFO_BUILD_NUMBERED: return "deliverable";
    default: return "UNKNOWN";
    }
}

const char *VersionInfo_GetPlatformName(int32_t n)
{
    switch (n) {
    case VERSIONINFO_PS2: return "ps2";
    case VERSIONINFO_XBOX: return "xbox";
    default: return "UNKNOWN";
    }
}

const char *VersionInfo_GetMediaName(int32_t n)
{
    switch (n) {
    case VERSIONINFO_MEDIA_CD: return "cd";
    case VERSIONINFO_MEDIA_DVD: return "dvd";
    case VERSIONINFO_MEDIA_HD: return "hd";
    default: return "UNKNOWN";
    }
}

const char *VersionInfo_GetReleaseName(int32_t flag) { return flag == 0 ? "Pre Master" : "Unnamed version"; }

const char *VersionInfo_GetEditionName(int32_t n)
{
    return n >= 0 && n < VERSIONINFO_DEMO_COUNT ? kDemoEditions[n].displayName : "UNKNOWN";
}

const char *VersionInfo_GetSkuCode(int32_t sku)
{
    return sku >= 0 && sku < VERSIONINFO_SKU_COUNT ? kSkuCodes[sku] : "";
}

int VersionInfo_FormatVersionText(char *out, int size)
{
    if (!out || size <= 0)
        return 0;
    out[0] = 0;
    // An unset edition, -1, also ends here with an empty text, so only edition 0 gets a version
    // line.
    if (s_info.demoEdition != 0)
        return 0;
    int n;
    if (s_info.buildKind == VERSIONINFO_BUILD_NUMBERED)
        n = std::snprintf(out, (size_t)size, "Version %d.%d (build %d) %02d.%02d.%02d", s_info.versionMajor,
                          s_info.versionMinor, s_info.buildNumber, s_info.date[2], s_info.date[1], s_info.date[0]);
    else
        n = std::snprintf(out, (size_t)size, "Version %d.%d %s %02d.%02d.%02d", s_info.versionMajor,
                          s_info.versionMinor, "dev", s_info.date[2], s_info.date[1], s_info.date[0]);
    if (n < 0)
        return 0;
    // snprintf answers the length it wanted, not what it wrote. With size 16 and a wanted length
    // of 33 the text holds 15 characters, and that is returned.
    return n < size ? n : size - 1;
}

void VersionInfo_DrawVersionText()
{
    char text[128];
    if (VersionInfo_FormatVersionText(text, (int)sizeof(text)) <= 0)
        return;
    FontRecord *font = FrontEndFont(5);
    if (!font)
        return;
    // In the 640 x 512 layout, with a drop shadow two pixels down and right.
    float x = 640.0f * 0.59f, y = 512.0f * 0.015f;
    // The black copy is printed first so that the light text lies over it.
    Font_Print(font, text, x + 2.0f, y + 2.0f, 0, 0xFF000000u);
    Font_Print(font, text, x, y, 0, 0xFFF0F0F0u);
}

void VersionInfo_SetFontSource(VersionInfoFontSource source) { s_fontSource = source; }

FontRecord *VersionInfo_GetFont(int index) { return FrontEndFont(index); }
