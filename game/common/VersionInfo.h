// The version record of the running build, read once at start-up from
// "ini\config.ini" (file id 2), section [config]: build kind and number,
// version, save-format version, demo edition, SKU (edition for a market),
// platform, build date, media and the languages on the disc. Loading it also
// reads the launcher's settings and applies the display mode, so it is the
// first step of the game's start-up. Each query marks its field as read; the
// late setters only change fields nobody has read yet.
//
// Also the version banner: the program's own file version as a line of text.
#pragma once
#include <cstdint>

constexpr int VERSIONINFO_SKU_COUNT = 23;
constexpr int VERSIONINFO_CLUB_COUNT = 21;
constexpr int VERSIONINFO_DEMO_COUNT = 6;
// The SKU taken for an edition code the build does not know.
constexpr int32_t VERSIONINFO_FALLBACK_SKU = 4;

enum VersionBuildKind { VERSIONINFO_BUILD_DEV = 0, VERSIONINFO_BUILD_NUMBERED = 1 };
enum VersionPlatform { VERSIONINFO_PS2 = 0, VERSIONINFO_XBOX = 1, VERSIONINFO_PC = 2, VERSIONINFO_GAMECUBE = 3 };
enum VersionMedia { VERSIONINFO_MEDIA_CD = 0, VERSIONINFO_MEDIA_DVD = 1, VERSIONINFO_MEDIA_HD = 2 };

// Language bits of the "languages" text.
enum VersionLanguageBit {
    VERSIONINFO_LANG_E = 1,
    VERSIONINFO_LANG_F = 2,
    VERSIONINFO_LANG_I = 4,
    VERSIONINFO_LANG_S = 8,
    VERSIONINFO_LANG_G = 16,
    VERSIONINFO_LANG_D = 32,
    VERSIONINFO_LANG_C = 64,
    VERSIONINFO_LANG_K = 128,
};

struct VersionInfo {
    int32_t buildKind;   // 0 dev, 1 numbered, -1 unknown
    int32_t buildNumber; // numbered builds only
    int32_t versionMajor, versionMinor;
    int32_t saveVersionMajor, saveVersionMinor;
    int32_t demoEdition; // 0..5; -1 when missing
    int32_t sku;         // 0..22; -1 when missing
    int32_t platform;    // VersionPlatform; -1 when missing
    int32_t date[3];     // the three pairs of the six-digit date text
    int32_t media;       // VersionMedia; -1 when missing
    int32_t languages;   // VersionLanguageBit set
    int32_t readVersionMajor, readVersionMinor, readDemoEdition;
    int32_t readBuildNumber, readSku, readPlatform, readMedia, readDate;
    int32_t loaded;
};

// Reads the record (a missing file ends the program through the file
// wrappers), then the launcher's settings, then applies the display mode.
void VersionInfo_Load();
// Only the parse of a [config] text, without the launcher settings and the
// display (the first steps of VersionInfo_Load). 1 when the text parsed;
// 0 leaves every field at its missing value.
int VersionInfo_LoadFromText(const char *text, uint32_t length);

// Queries that mark their field as read. Each also returns the value it
// writes to *out (outs may be null).
void VersionInfo_GetVersion(int32_t *outMajor, int32_t *outMinor);
int32_t VersionInfo_GetDemoEdition();
// The build kind; *outNumber is written only for numbered builds.
int32_t VersionInfo_GetBuild(int32_t *outNumber);
int32_t VersionInfo_GetSku(int32_t *out);
// The edition club of the SKU (0..20); -1 for a SKU outside 0..22.
int32_t VersionInfo_GetSkuValue(int32_t *out);
int32_t VersionInfo_GetPlatform(int32_t *out);
int32_t VersionInfo_GetMedia(int32_t *out);
// The first date pair only.
int32_t VersionInfo_GetDate(int32_t *out);

// Queries that mark nothing.
// saveMajor x 1000 + saveMinor.
int32_t VersionInfo_GetSaveVersion();
int VersionInfo_IsDemoEdition(int32_t n);
int32_t VersionInfo_GetLanguages();
// The front end shows languages 0 to 4.
int VersionInfo_IsLanguageSupported(int32_t n);
int VersionInfo_IsUkSku(int32_t sku);
// Per edition club 0..20; -1 outside.
int32_t VersionInfo_GetClubValue(int32_t index);
int VersionInfo_IsLoaded();
// Clears this record's loaded word and that of the launcher settings.
void VersionInfo_ClearLoaded();
// The whole record (checks and the debug menu).
const VersionInfo *VersionInfo_Get();

// Late setters: the first three only while their field is unread.
void VersionInfo_SetVersionMajor(int32_t n);
void VersionInfo_SetVersionMinor(int32_t n);
void VersionInfo_SetDemoEdition(int32_t n);
// Always (the debug menu's SKU changer).
void VersionInfo_SetSku(int32_t n);

// Names.
const char *VersionInfo_GetBuildKindName(int32_t kind);  // "dev", "deliverable", "UNKNOWN"
const char *VersionInfo_GetPlatformName(int32_t n);      // "ps2", "xbox", "UNKNOWN"
const char *VersionInfo_GetMediaName(int32_t n);         // "cd", "dvd", "hd", "UNKNOWN"
const char *VersionInfo_GetReleaseName(int32_t flag);    // "Pre Master" for 0, else "Unnamed version"
const char *VersionInfo_GetEditionName(int32_t n);       // the demo editions' display names
// The edition code of a SKU ("" outside 0..22).
const char *VersionInfo_GetSkuCode(int32_t sku);

// The version line shown over the screen for the normal edition:
// "Version %d.%d (build %d) %02d.%02d.%02d" for numbered builds, or
// "Version %d.%d dev %02d.%02d.%02d" (date pairs 3, 2, 1). Returns the
// length written; 0 (empty text) for demo editions or a null buffer.
int VersionInfo_FormatVersionText(char *out, int size);
// Formats the version line for drawing (font 5 at 0.59 x width,
// 0.015 x height, with a black shadow); unused by the game.
void VersionInfo_DrawVersionText();

// The fonts both lines are drawn with belong to the front end's text
// resources, above this module: the game installs the lookup (front-end font
// by index, null when missing) at start-up; without it nothing is drawn.
struct FontRecord;
typedef FontRecord *(*VersionInfoFontSource)(int index);
void VersionInfo_SetFontSource(VersionInfoFontSource source);
// The installed front-end font of that index (null when none is installed
// or the font is missing).
FontRecord *VersionInfo_GetFont(int index);
