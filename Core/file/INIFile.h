// INI documents: INI text held in memory parsed into sections of typed keys
// (integer, float, text), typed lookups (also 4-vectors and 4 x 4 matrices
// kept as text), changes, deletes, and rendering back to text. The module
// never touches files: callers read the text and write the rendered text.
#pragma once
#include <cstdint>

// Four floats x, y, z, w and sixteen floats in memory order; the math
// library defines them. Only their float layout is used here.
struct Vector4;
struct Matrix;

typedef void (*INIFileErrorCallback)(int32_t code, int32_t userValue);

struct INIFileParams {
    int32_t tag;
    int32_t bucketCount;                // default 7; one value for every document
    INIFileErrorCallback errorCallback; // default none
    int32_t userValue;
};

// Codes passed to the error callback.
enum INIFileError {
    INIFILE_ERR_NOT_PREPARED = 0, // the document has no buckets
    INIFILE_ERR_SYNTAX = 1,       // INIFile_Load refused the text
    INIFILE_ERR_KEY = 2,          // key missing, or of the wrong type or form
    INIFILE_ERR_NOT_FOUND = 3,    // key or section to delete not found
};

// Key types.
enum INIFileKeyType {
    INIFILE_TYPE_INT = 1,
    INIFILE_TYPE_FLOAT = 2,
    INIFILE_TYPE_STRING = 3,
};

constexpr int INIFILE_DEFAULT_BUCKETS = 7;
constexpr int INIFILE_MAX_NAME = 254; // section and key names, value texts

struct IniSection;

struct IniDocument {
    int32_t keyCount;
    IniSection **buckets;  // bucket-count list heads; null when not prepared
    uint8_t *ownArena;     // the document's private memory, or null
    uint32_t ownArenaSize;
    uint32_t ownArenaUsed;
};

int32_t INIFile_GetDefaults(INIFileParams *params);
// Takes the parameters (defaults when null), sets the take-from-the-top
// flag, pushes INIFile_DeInit.
void INIFile_Init(INIFileParams *params);
void INIFile_DeInit();
int INIFile_IsInitialised();
void INIFile_SetErrorCallback(INIFileErrorCallback callback, int32_t userValue);
// Calls the error callback (when set) with code and the user value.
void INIFile_ReportError(int32_t code);
// Non-zero: nodes and written texts come from the top of the arena.
void INIFile_SetUseHigh(int flag);

// Prepares an empty document; ownArenaSize > 0 first takes a private arena
// of that size, from which everything of the document is cut. 1, or 0 when
// the memory cannot be had.
int INIFile_Create(IniDocument *doc, uint32_t ownArenaSize);
// Parses `length` bytes of text (no terminator needed; a zero byte ends the
// text early) into a new document.
// 1; 0 after a syntax error (error 1) or when memory runs out; the document
// is then freed.
int INIFile_Load(IniDocument *doc, const char *text, uint32_t length, uint32_t ownArenaSize);
// Frees everything of the document and zeroes the record; error 0 when the
// document is not prepared.
void INIFile_Free(IniDocument *doc);

// 1 when the key exists and is an integer; else 0, no error reported.
int INIFile_GetInt(IniDocument *doc, int32_t *out, const char *section, const char *key);
// 1 for float keys and integer keys (converted); 0 with error 2 otherwise.
int INIFile_GetFloat(IniDocument *doc, float *out, const char *section, const char *key);
// 1 with the key's value text whatever its type; 0 with error 2 when missing.
int INIFile_GetString(IniDocument *doc, const char **out, const char *section, const char *key);
// 1 when the value text is "V4(a,b,c,d)" (leading blanks, blanks around the
// numbers and between "V4" and "(" allowed, nothing after ")"); otherwise 0
// with error 2 and the out record unchanged.
int INIFile_GetVector4(IniDocument *doc, Vector4 *out, const char *section, const char *key);
// The same for "M(...)" with sixteen numbers in memory order.
int INIFile_GetMatrix(IniDocument *doc, Matrix *out, const char *section, const char *key);

// Set the key (the section is created when missing, at the front of its
// bucket); the key goes to the front of its section's keys. A key of that
// name already in the section is replaced, never doubled. Text forms: "%i",
// "%f", the text, "V4(%f,%f,%f,%f)", "M(%f,...16...)". 1; 0 when the
// document is not prepared (error 0) or its memory runs out (nothing changes).
int INIFile_SetInt(IniDocument *doc, int32_t value, const char *section, const char *key);
int INIFile_SetFloat(IniDocument *doc, float value, const char *section, const char *key);
int INIFile_SetString(IniDocument *doc, const char *text, const char *section, const char *key);
int INIFile_SetVector4(IniDocument *doc, const Vector4 *value, const char *section, const char *key);
int INIFile_SetMatrix(IniDocument *doc, const Matrix *value, const char *section, const char *key);

// 1, removing the section too when it has no key left; 0 with error 3.
int INIFile_DeleteKey(IniDocument *doc, const char *section, const char *key);
// 1 with all its keys gone; 0 with error 3.
int INIFile_DeleteSection(IniDocument *doc, const char *section);

int32_t INIFile_GetKeyCount(IniDocument *doc);
// The index-th key in writing order: its type, a pointer to its int32_t or
// float (for text keys, to its `const char *`), its section and key names.
// 1, or 0 when the index is out of range (outs unchanged). Outs may be null.
int INIFile_GetKeyByIndex(IniDocument *doc, int32_t index, int32_t *outType, void **outValue,
                          const char **outSection, const char **outKey);

// Renders the document: buckets in order, sections in list order, keys in
// list order; "[%s]\r\n\r\n" per section with "\r\n" before every section but
// the first, "name=value\r\n" per key. A new arena block with a terminator
// (the caller frees it); outLength (may be null) excludes the terminator.
// Null when the document is not prepared or memory runs out.
char *INIFile_Write(IniDocument *doc, uint32_t *outLength);

// Bytes of the private arena used, or 0.
uint32_t INIFile_GetArenaUsed(IniDocument *doc);

float INIFile_Pow(float a, float b);
