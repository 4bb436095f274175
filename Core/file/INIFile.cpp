/*
 * Keeps INI text in memory as a hash table of sections, each with a linked list of typed keys, and
 * turns it back into text. Loading prepares a document and then parses into it; lookups hash the
 * section name to a bucket and walk the keys, while setters replace or add a key. A document takes
 * its memory either piece by piece from the heap or from one private arena fixed at creation. The
 * bucket count, heap choice and error callback are shared by all documents, so a document must be
 * prepared before use and the bucket count must stay the same while it lives.
 */
#include "Core/file/INIFile.h"

#include "Core/system/Destruct.h"
#include "Core/system/Heap.h"
#include "Core/system/System.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

// The type decides which union member is valid: f for a float, i otherwise. Name and text are
// separate allocations made through the owning document, so a key must be released with FreeKey.
struct IniKey {
    IniKey *next;
    char *name;
    int32_t type;
    union {
        int32_t i;
        float f;
    } value;
    // Set for every type, not just strings: numbers keep their written form here, which is why a
    // string lookup works on an integer or float key too.
    char *text;
};

// Sections whose names hash to the same bucket are chained through next. Keys that stood before
// any header live in a section with an empty name.
struct IniSection {
    IniSection *next;
    char *name;
    IniKey *firstKey;
};

namespace {

struct INIFileState {
    INIFileParams params;
    int useHigh;
    int initialised;
};

INIFileState s_ini = {{0, INIFILE_DEFAULT_BUCKETS, nullptr, 0}, 0, 0};

// Creating, hashing, walking and freeing all size the table by this value. Changing it while a
// document is alive would send lookups to the wrong bucket and make walks run past the table or
// stop short of its end.
int BucketCount()
{
    return s_ini.params.bucketCount > 0 ? s_ini.params.bucketCount : INIFILE_DEFAULT_BUCKETS;
}

// ---- document memory -------------------------------------------------------

// Pieces of a private arena are cut one after another and never freed
// singly; records hold pointers, so starts keep pointer alignment.
constexpr uint32_t kCutAlign = alignof(void *);

// Returns null when the arena or the heap has no room; an arena never grows or falls back to the
// heap. With 8-byte pointers and 13 bytes used, the next piece starts at (13 + 7) & ~7 = 16.
void *DocAlloc(IniDocument *doc, uint32_t size)
{
    if (doc->ownArena) {
        uint32_t start = (doc->ownArenaUsed + (kCutAlign - 1)) & ~(kCutAlign - 1);
        // Testing start first keeps the unsigned subtraction from wrapping when rounding up has
        // moved start past the end.
        if (start > doc->ownArenaSize || size > doc->ownArenaSize - start) return nullptr;
        doc->ownArenaUsed = start + size;
        return doc->ownArena + start;
    }
    if (size == 0) size = 1;
    return s_ini.useHigh ? Heap_AllocHigh(size) : Heap_Alloc(size);
}

// With a private arena this does nothing, so deleting or replacing keys there does not give space
// back; it returns when the whole document is freed.
void DocFree(IniDocument *doc, void *p)
{
    if (!p || doc->ownArena) return;
    Heap_Free(p);
}

// Copies n characters and adds the terminator, so the source may be a slice in the middle of the
// parsed text.
char *DocString(IniDocument *doc, const char *s, size_t n)
{
    char *p = static_cast<char *>(DocAlloc(doc, (uint32_t)n + 1));
    if (!p) return nullptr;
    memcpy(p, s, n);
    p[n] = 0;
    return p;
}

// Also takes a half-built key: NewKey leaves a failed name or text null, and DocFree skips null.
void FreeKey(IniDocument *doc, IniKey *k)
{
    DocFree(doc, k->name);
    DocFree(doc, k->text);
    DocFree(doc, k);
}

// Does not unlink the section or adjust keyCount; the caller does both where the document lives
// on.
void FreeSection(IniDocument *doc, IniSection *s)
{
    for (IniKey *k = s->firstKey; k;) {
        IniKey *next = k->next;
        FreeKey(doc, k);
        k = next;
    }
    DocFree(doc, s->name);
    DocFree(doc, s);
}

// ---- lookups ---------------------------------------------------------------

int BucketOf(const char *name, size_t n)
{
    // A plain byte sum, so "AB" gives 65 + 66 = 131, which with 8 buckets is bucket 3, and "BA"
    // lands there too. The unsigned cast keeps bytes above 127 from being added as negative
    // numbers.
    uint32_t sum = 0;
    for (size_t i = 0; i < n; i++) sum += (unsigned char)name[i];
    return (int)(sum % (uint32_t)BucketCount());
}

// Compares a stored C string with a name that need not be terminated. The check on stored[n]
// rejects longer names, so "Width" does not match "Wid"; matching is case-sensitive.
bool NameIs(const char *stored, const char *name, size_t n)
{
    return strncmp(stored, name, n) == 0 && stored[n] == 0;
}

// On a match, outLink receives the address of the pointer that leads to the section, either the
// bucket head or the previous section's next. A caller can then unlink it with one assignment. On
// a miss outLink is left untouched.
IniSection *FindSectionN(IniDocument *doc, const char *name, size_t n, IniSection ***outLink = nullptr)
{
    IniSection **link = &doc->buckets[BucketOf(name, n)];
    for (; *link; link = &(*link)->next) {
        if (NameIs((*link)->name, name, n)) {
            if (outLink) *outLink = link;
            return *link;
        }
    }
    return nullptr;
}

IniSection *FindSection(IniDocument *doc, const char *name, IniSection ***outLink = nullptr)
{
    return FindSectionN(doc, name, strlen(name), outLink);
}

IniKey *FindKeyN(IniSection *s, const char *name, size_t n, IniKey ***outLink = nullptr)
{
    IniKey **link = &s->firstKey;
    for (; *link; link = &(*link)->next) {
        if (NameIs((*link)->name, name, n)) {
            if (outLink) *outLink = link;
            return *link;
        }
    }
    return nullptr;
}

// The shared entry of the getters: an unprepared document or a null name yields null, the same as
// a missing key, so callers need one check.
IniKey *Lookup(IniDocument *doc, const char *section, const char *key)
{
    if (!doc || !doc->buckets || !section || !key) return nullptr;
    IniSection *s = FindSection(doc, section);
    return s ? FindKeyN(s, key, strlen(key)) : nullptr;
}

// ---- numbers ---------------------------------------------------------------

enum NumberKind { NUM_NONE = 0, NUM_INT = 1, NUM_FLOAT = 2 };

// A number is: optional "-", digits, optionally "." and digits, optionally
// "e"/"E", optional "-" and at least one digit; at least one mantissa digit.
// "." or an exponent makes it a float. An integer that does not fit 32 bits
// is not a number.
NumberKind ParseNumber(const char *s, size_t n, int32_t *outInt, float *outFloat)
{
    size_t i = 0;
    bool negative = false;
    if (i < n && s[i] == '-') {
        negative = true;
        i++;
    }
    size_t digits = 0;
    while (i < n && s[i] >= '0' && s[i] <= '9') i++, digits++;
    bool isFloat = false;
    if (i < n && s[i] == '.') {
        isFloat = true;
        i++;
        while (i < n && s[i] >= '0' && s[i] <= '9') i++, digits++;
    }
    // Rejects "", "-" and "."; "5." and ".5" pass with one digit each and count as floats.
    if (digits == 0) return NUM_NONE;
    bool expNegative = false;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        isFloat = true;
        i++;
        if (i < n && s[i] == '-') {
            expNegative = true;
            i++;
        }
        size_t expDigits = 0;
        while (i < n && s[i] >= '0' && s[i] <= '9') i++, expDigits++;
        // A "+" is not consumed after the "e", so "1e+5" ends here with no exponent digits and is
        // not a number.
        if (expDigits == 0) return NUM_NONE;
    }
    if (i != n) return NUM_NONE;

    if (!isFloat) {
        int64_t v = 0;
        for (size_t j = negative ? 1 : 0; j < n; j++) {
            v = v * 10 + (s[j] - '0');
            // Stopping one past INT32_MAX keeps the 64-bit sum from overflowing on long digit
            // runs, yet lets 2147483648 through. With a minus sign that is INT32_MIN and valid;
            // without one the range check below refuses it.
            if (v > (int64_t)INT32_MAX + 1) return NUM_NONE;
        }
        if (negative) v = -v;
        if (v > INT32_MAX || v < INT32_MIN) return NUM_NONE;
        *outInt = (int32_t)v;
        return NUM_INT;
    }

    float f = 0.0f;
    // from_chars ignores the locale, so "." is the decimal separator whatever the program has set.
    auto r = std::from_chars(s, s + n, f);
    if (r.ec == std::errc::result_out_of_range) {
        // Beyond the float range: infinity for large exponents, zero for tiny ones.
        f = expNegative ? 0.0f : std::numeric_limits<float>::infinity();
        if (negative) f = -f;
    } else if (r.ec != std::errc() || r.ptr != s + n) {
        return NUM_NONE;
    }
    *outFloat = f;
    return NUM_FLOAT;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// Moves the start and shortens the length in place without touching the text; a slice of blanks
// ends with n = 0.
void Trim(const char *&s, size_t &n)
{
    while (n > 0 && IsBlank(*s)) s++, n--;
    while (n > 0 && IsBlank(s[n - 1])) n--;
}

// "<prefix>(" n numbers separated by "," ")" with nothing after.
bool ParseFloatList(const char *text, const char *prefix, float *out, int count)
{
    const char *p = text;
    while (IsBlank(*p)) p++;
    size_t plen = strlen(prefix);
    if (strncmp(p, prefix, plen) != 0) return false;
    p += plen;
    while (IsBlank(*p)) p++;
    if (*p != '(') return false;
    p++;
    // For "V4(1, 2, 3, 4)" the first three numbers end at "," and the last at ")". A missing
    // number leaves an empty slice, which ParseNumber refuses; an extra one puts a "," in the last
    // slice, which fails too. On failure out may be partly filled, so the getters parse into a
    // local array first.
    for (int i = 0; i < count; i++) {
        char stop = (i == count - 1) ? ')' : ',';
        const char *end = p;
        while (*end && *end != stop) end++;
        if (*end != stop) return false;
        const char *s = p;
        size_t n = (size_t)(end - p);
        Trim(s, n);
        int32_t iv = 0;
        float fv = 0.0f;
        NumberKind kind = ParseNumber(s, n, &iv, &fv);
        if (kind == NUM_NONE) return false;
        out[i] = kind == NUM_INT ? (float)iv : fv;
        p = end + 1;
    }
    return *p == 0;
}

// ---- adding keys -------------------------------------------------------------

IniSection *GetOrAddSection(IniDocument *doc, const char *name, size_t n)
{
    // A new section goes to the front of its bucket, so within a bucket the newest section is
    // found and written first. If the name cannot be allocated nothing is linked, and the table is
    // unchanged.
    IniSection *s = FindSectionN(doc, name, n);
    if (s) return s;
    s = static_cast<IniSection *>(DocAlloc(doc, sizeof(IniSection)));
    if (!s) return nullptr;
    s->name = DocString(doc, name, n);
    if (!s->name) {
        DocFree(doc, s);
        return nullptr;
    }
    s->firstKey = nullptr;
    IniSection **head = &doc->buckets[BucketOf(name, n)];
    s->next = *head;
    *head = s;
    return s;
}

// Keeps the rule that a section exists as long as it has a key. It looks the section up again
// because unlinking needs the pointer that leads to it.
void DropSectionIfEmpty(IniDocument *doc, IniSection *s)
{
    if (s->firstKey) return;
    IniSection **link = nullptr;
    if (FindSection(doc, s->name, &link) == s) {
        *link = s->next;
        FreeSection(doc, s);
    }
}

// Returns a complete key or null. The key is not linked and keyCount is not raised; the caller
// does both once it has succeeded.
IniKey *NewKey(IniDocument *doc, const char *name, size_t nameLen, int32_t type, int32_t iv, float fv,
               const char *text, size_t textLen)
{
    IniKey *k = static_cast<IniKey *>(DocAlloc(doc, sizeof(IniKey)));
    if (!k) return nullptr;
    k->next = nullptr;
    k->type = type;
    if (type == INIFILE_TYPE_FLOAT) k->value.f = fv;
    else k->value.i = iv;
    k->name = DocString(doc, name, nameLen);
    k->text = k->name ? DocString(doc, text, textLen) : nullptr;
    if (!k->name || !k->text) {
        FreeKey(doc, k);
        return nullptr;
    }
    return k;
}

// Puts a key at the front of its section, replacing a key of the same name.
int SetKey(IniDocument *doc, const char *section, const char *key, int32_t type, int32_t iv, float fv,
           const char *text)
{
    if (!doc || !doc->buckets) {
        INIFile_ReportError(INIFILE_ERR_NOT_PREPARED);
        return 0;
    }
    if (!section || !key || !text) return 0;
    size_t sectionLen = strlen(section);
    // Remembered so that a failed allocation below removes just a section this call created.
    bool existed = FindSectionN(doc, section, sectionLen) != nullptr;
    IniSection *s = GetOrAddSection(doc, section, sectionLen);
    if (!s) return 0;
    size_t keyLen = strlen(key);
    // The new key is built before the old one is freed. A failure thus leaves the old value in
    // place, and text may point into the very key being replaced, for example when it came from
    // INIFile_GetString.
    IniKey *k = NewKey(doc, key, keyLen, type, iv, fv, text, strlen(text));
    if (!k) {
        if (!existed) DropSectionIfEmpty(doc, s);
        return 0;
    }
    // A second key of the same name would be written too and make the text
    // unreadable (duplicate keys are refused on load): the old one goes.
    IniKey **link = nullptr;
    if (IniKey *old = FindKeyN(s, key, keyLen, &link)) {
        *link = old->next;
        FreeKey(doc, old);
        doc->keyCount--;
    }
    k->next = s->firstKey;
    s->firstKey = k;
    doc->keyCount++;
    return 1;
}

// ---- parsing -----------------------------------------------------------------

bool ParseText(IniDocument *doc, const char *text, uint32_t length, bool *outOfMemory)
{
    *outOfMemory = false;
    // Names stay slices of the input until a key is stored. A header alone creates no section, so
    // one without keys leaves no trace in the document.
    const char *sectionName = "";
    size_t sectionLen = 0;
    uint32_t pos = 0;
    while (pos < length) {
        char c = text[pos];
        if (IsBlank(c) || IsLineEnd(c)) {
            pos++;
            continue;
        }
        // A comment is recognised where a new item could begin; a ";" inside a value belongs to
        // the value.
        if (c == ';') {
            while (pos < length && !IsLineEnd(text[pos])) pos++;
            continue;
        }
        if (c == '[') {
            uint32_t start = ++pos;
            while (pos < length && text[pos] != ']') {
                // A header must close on its own line, and "[" may not appear inside it.
                if (IsLineEnd(text[pos]) || text[pos] == '[') return false;
                pos++;
            }
            if (pos >= length) return false;
            size_t n = pos - start;
            if (n == 0 || n > INIFILE_MAX_NAME) return false;
            sectionName = text + start;
            sectionLen = n;
            pos++; // past ']'
            continue;
        }
        // Key line: key up to "=", value up to the line end.
        uint32_t keyStart = pos;
        while (pos < length && text[pos] != '=') {
            if (IsLineEnd(text[pos])) return false;
            pos++;
        }
        if (pos >= length) return false;
        // The limit applies before trimming, so blanks between the key and "=" count towards it.
        if (pos - keyStart > INIFILE_MAX_NAME) return false;
        const char *key = text + keyStart;
        size_t keyLen = pos - keyStart;
        Trim(key, keyLen);
        if (keyLen == 0) return false;
        uint32_t valueStart = ++pos;
        while (pos < length && !IsLineEnd(text[pos])) pos++;
        size_t valueRaw = pos - valueStart;
        // The raw length, blanks included, is limited. A value that runs to the end of the text
        // may be one character longer than one followed by a line end.
        if (valueRaw > (pos < length ? (size_t)INIFILE_MAX_NAME : (size_t)INIFILE_MAX_NAME + 1)) return false;
        const char *value = text + valueStart;
        size_t valueLen = valueRaw;
        Trim(value, valueLen);

        int32_t iv = 0;
        float fv = 0.0f;
        NumberKind kind = ParseNumber(value, valueLen, &iv, &fv);
        // Whatever is not a number becomes a string, including an integer too large for 32 bits.
        int32_t type = kind == NUM_INT ? INIFILE_TYPE_INT : kind == NUM_FLOAT ? INIFILE_TYPE_FLOAT : INIFILE_TYPE_STRING;

        IniSection *s = FindSectionN(doc, sectionName, sectionLen);
        IniKey *tail = nullptr;
        if (s) {
            // One walk does two jobs: it refuses a repeated key and finds the tail, so loaded keys
            // keep their order in the text. A header that appears twice continues the same
            // section.
            for (IniKey *k = s->firstKey; k; k = k->next) {
                if (NameIs(k->name, key, keyLen)) return false; // duplicate key
                tail = k;
            }
        } else {
            s = GetOrAddSection(doc, sectionName, sectionLen);
            if (!s) {
                *outOfMemory = true;
                return false;
            }
        }
        // On failure the new section may be left empty; INIFile_Load then frees the whole
        // document.
        IniKey *k = NewKey(doc, key, keyLen, type, iv, fv, value, valueLen);
        if (!k) {
            *outOfMemory = true;
            return false;
        }
        if (tail) tail->next = k;
        else s->firstKey = k;
        doc->keyCount++;
    }
    return true;
}

// ---- walking in writing order -----------------------------------------------

template <typename Fn>
void ForEachKey(IniDocument *doc, Fn fn)
{
    for (int b = 0; b < BucketCount(); b++)
        for (IniSection *s = doc->buckets[b]; s; s = s->next)
            for (IniKey *k = s->firstKey; k; k = k->next)
                if (!fn(s, k)) return;
}

// Formats a key's value as it is written.
int FormatValue(char *buf, size_t size, const IniKey *k)
{
    switch (k->type) {
    case INIFILE_TYPE_INT: return snprintf(buf, size, "%i", k->value.i);
    case INIFILE_TYPE_FLOAT: return snprintf(buf, size, "%f", (double)k->value.f);
    default: return snprintf(buf, size, "%s", k->text);
    }
}

// Renders into dst (or only measures when dst is null); returns the length.
size_t Render(IniDocument *doc, char *dst)
{
    size_t len = 0;
    bool first = true;
    char value[512];
    auto put = [&](const char *s, size_t n) {
        if (dst) memcpy(dst + len, s, n);
        len += n;
    };
    auto putKeys = [&](IniSection *s) {
        for (IniKey *k = s->firstKey; k; k = k->next) {
            put(k->name, strlen(k->name));
            put("=", 1);
            // Strings are copied directly, so their length is not bound by the 512-byte value
            // buffer that serves the numbers.
            if (k->type == INIFILE_TYPE_STRING) {
                put(k->text, strlen(k->text));
            } else {
                int n = FormatValue(value, sizeof value, k);
                put(value, n > 0 ? (size_t)n : 0);
            }
            put("\r\n", 2);
        }
    };
    // Keys that stood before any section go first, without a header: an
    // empty "[]" header would make the written text unreadable.
    for (int b = 0; b < BucketCount(); b++)
        for (IniSection *s = doc->buckets[b]; s; s = s->next)
            if (s->name[0] == 0 && s->firstKey) {
                putKeys(s);
                first = false;
            }
    for (int b = 0; b < BucketCount(); b++) {
        for (IniSection *s = doc->buckets[b]; s; s = s->next) {
            if (s->name[0] == 0) continue;
            // The blank line separates a section from whatever came before it, so the output does
            // not begin with one.
            if (!first) put("\r\n", 2);
            first = false;
            put("[", 1);
            put(s->name, strlen(s->name));
            put("]\r\n\r\n", 5);
            putKeys(s);
        }
    }
    return len;
}

} // namespace

int32_t INIFile_GetDefaults(INIFileParams *params)
{
    int32_t tag = System_GetModuleTag("INIFile.cpp");
    if (params) {
        params->tag = tag;
        params->bucketCount = INIFILE_DEFAULT_BUCKETS;
        params->errorCallback = nullptr;
        params->userValue = 0;
    }
    return tag;
}

void INIFile_Init(INIFileParams *params)
{
    INIFileParams defaults;
    INIFile_GetDefaults(&defaults);
    s_ini.params = params ? *params : defaults;
    if (s_ini.params.bucketCount <= 0) s_ini.params.bucketCount = INIFILE_DEFAULT_BUCKETS;
    // Initialising always selects the high heap, so INIFile_SetUseHigh has to come afterwards to
    // have a lasting effect.
    s_ini.useHigh = 1;
    Destruct_Push(Destruct_GetMainStack(), INIFile_DeInit);
    s_ini.initialised = 1;
}

// Clears the flag alone; documents still open keep their memory and must be freed by their owners.
void INIFile_DeInit() { s_ini.initialised = 0; }

int INIFile_IsInitialised() { return s_ini.initialised; }

void INIFile_SetErrorCallback(INIFileErrorCallback callback, int32_t userValue)
{
    s_ini.params.errorCallback = callback;
    s_ini.params.userValue = userValue;
}

void INIFile_ReportError(int32_t code)
{
    if (s_ini.params.errorCallback) s_ini.params.errorCallback(code, s_ini.params.userValue);
}

// Affects later allocations. Existing documents are unharmed, since memory from either choice is
// released with the same call.
void INIFile_SetUseHigh(int flag) { s_ini.useHigh = flag; }

// Overwrites doc without looking at it, so a document in use must be freed first or its memory is
// lost. A size of 0 selects separate heap allocations; otherwise the arena must hold the bucket
// table as well as every section, key and string.
int INIFile_Create(IniDocument *doc, uint32_t ownArenaSize)
{
    if (!doc) return 0;
    memset(doc, 0, sizeof *doc);
    uint32_t bucketBytes = (uint32_t)(sizeof(IniSection *) * (size_t)BucketCount());
    if (ownArenaSize > 0) {
        void *arena = s_ini.useHigh ? Heap_AllocHigh(ownArenaSize) : Heap_Alloc(ownArenaSize);
        if (!arena) return 0;
        doc->ownArena = static_cast<uint8_t *>(arena);
        doc->ownArenaSize = ownArenaSize;
    }
    void *buckets = DocAlloc(doc, bucketBytes);
    if (!buckets) {
        if (doc->ownArena) Heap_Free(doc->ownArena);
        memset(doc, 0, sizeof *doc);
        return 0;
    }
    memset(buckets, 0, bucketBytes);
    doc->buckets = static_cast<IniSection **>(buckets);
    return 1;
}

// A null text gives an empty document. On failure everything parsed so far is freed and doc is
// zeroed; the error callback hears of a syntax error, while running out of memory shows just in
// the return value.
int INIFile_Load(IniDocument *doc, const char *text, uint32_t length, uint32_t ownArenaSize)
{
    if (!INIFile_Create(doc, ownArenaSize)) return 0;
    bool outOfMemory = false;
    if (!text) length = 0;
    // A zero byte ends the text: names and values are C strings, and
    // callers may hand over a buffer with its terminator.
    if (const void *nul = memchr(text ? text : "", 0, length)) length = (uint32_t)(static_cast<const char *>(nul) - text);
    if (!ParseText(doc, text, length, &outOfMemory)) {
        INIFile_Free(doc);
        if (!outOfMemory) INIFile_ReportError(INIFILE_ERR_SYNTAX);
        return 0;
    }
    return 1;
}

void INIFile_Free(IniDocument *doc)
{
    if (!doc || !doc->buckets) {
        INIFile_ReportError(INIFILE_ERR_NOT_PREPARED);
        return;
    }
    // The arena contains the bucket table and all records, so one call releases everything.
    if (doc->ownArena) {
        Heap_Free(doc->ownArena);
    } else {
        for (int b = 0; b < BucketCount(); b++) {
            for (IniSection *s = doc->buckets[b]; s;) {
                IniSection *next = s->next;
                FreeSection(doc, s);
                s = next;
            }
        }
        Heap_Free(doc->buckets);
    }
    // Null buckets mark the document as not prepared, so a second call reports an error instead of
    // freeing again.
    memset(doc, 0, sizeof *doc);
}

// Strict about the type: a float key such as "2.0" is refused rather than converted. Unlike the
// other getters, it does not call the error callback.
int INIFile_GetInt(IniDocument *doc, int32_t *out, const char *section, const char *key)
{
    IniKey *k = Lookup(doc, section, key);
    if (!k || k->type != INIFILE_TYPE_INT) return 0;
    if (out) *out = k->value.i;
    return 1;
}

int INIFile_GetFloat(IniDocument *doc, float *out, const char *section, const char *key)
{
    IniKey *k = Lookup(doc, section, key);
    if (!k || k->type == INIFILE_TYPE_STRING) {
        INIFile_ReportError(INIFILE_ERR_KEY);
        return 0;
    }
    // Integer keys are accepted here, so "Scale=2" reads as 2.0.
    if (out) *out = k->type == INIFILE_TYPE_INT ? (float)k->value.i : k->value.f;
    return 1;
}

// The returned pointer belongs to the document and stays valid until the key is replaced or
// deleted or the document is freed.
int INIFile_GetString(IniDocument *doc, const char **out, const char *section, const char *key)
{
    IniKey *k = Lookup(doc, section, key);
    if (!k) {
        INIFile_ReportError(INIFILE_ERR_KEY);
        return 0;
    }
    if (out) *out = k->text;
    return 1;
}

// Vectors are stored as string keys and parsed at each call. On failure out is left untouched.
int INIFile_GetVector4(IniDocument *doc, Vector4 *out, const char *section, const char *key)
{
    IniKey *k = Lookup(doc, section, key);
    float v[4];
    if (!k || !ParseFloatList(k->text, "V4", v, 4)) {
        INIFile_ReportError(INIFILE_ERR_KEY);
        return 0;
    }
    if (out) memcpy(out, v, sizeof v);
    return 1;
}

int INIFile_GetMatrix(IniDocument *doc, Matrix *out, const char *section, const char *key)
{
    IniKey *k = Lookup(doc, section, key);
    float m[16];
    if (!k || !ParseFloatList(k->text, "M", m, 16)) {
        INIFile_ReportError(INIFILE_ERR_KEY);
        return 0;
    }
    if (out) memcpy(out, m, sizeof m);
    return 1;
}

int INIFile_SetInt(IniDocument *doc, int32_t value, const char *section, const char *key)
{
    char text[16];
    snprintf(text, sizeof text, "%i", value);
    return SetKey(doc, section, key, INIFILE_TYPE_INT, value, 0.0f, text);
}

// The key holds the exact float, while its text has six decimals: 0.1f is stored as "0.100000".
int INIFile_SetFloat(IniDocument *doc, float value, const char *section, const char *key)
{
    char text[64];
    snprintf(text, sizeof text, "%f", (double)value);
    return SetKey(doc, section, key, INIFILE_TYPE_FLOAT, 0, value, text);
}

// The type is always string here. Setting "12" makes INIFile_GetInt fail on this document, but
// after writing and loading again the key is an integer.
int INIFile_SetString(IniDocument *doc, const char *text, const char *section, const char *key)
{
    return SetKey(doc, section, key, INIFILE_TYPE_STRING, 0, 0.0f, text);
}

int INIFile_SetVector4(IniDocument *doc, const Vector4 *value, const char *section, const char *key)
{
    if (!value) return 0;
    float v[4];
    memcpy(v, value, sizeof v);
    char text[4 * 48 + 8];
    snprintf(text, sizeof text, "V4(%f,%f,%f,%f)", (double)v[0], (double)v[1], (double)v[2], (double)v[3]);
    return SetKey(doc, section, key, INIFILE_TYPE_STRING, 0, 0.0f, text);
}

int INIFile_SetMatrix(IniDocument *doc, const Matrix *value, const char *section, const char *key)
{
    if (!value) return 0;
    float m[16];
    memcpy(m, value, sizeof m);
    // %f of a float never needs more than 48 characters (39 digits + sign + 7).
    char text[16 * 48 + 8];
    int len = snprintf(text, sizeof text, "M(");
    for (int i = 0; i < 16; i++)
        len += snprintf(text + len, sizeof text - (size_t)len, i < 15 ? "%f," : "%f)", (double)m[i]);
    return SetKey(doc, section, key, INIFILE_TYPE_STRING, 0, 0.0f, text);
}

// Deleting the last key of a section removes the section too, so its header is no longer written.
int INIFile_DeleteKey(IniDocument *doc, const char *section, const char *key)
{
    IniSection *s = (doc && doc->buckets && section) ? FindSection(doc, section) : nullptr;
    IniKey **link = nullptr;
    IniKey *k = (s && key) ? FindKeyN(s, key, strlen(key), &link) : nullptr;
    if (!k) {
        INIFile_ReportError(INIFILE_ERR_NOT_FOUND);
        return 0;
    }
    *link = k->next;
    FreeKey(doc, k);
    doc->keyCount--;
    DropSectionIfEmpty(doc, s);
    return 1;
}

int INIFile_DeleteSection(IniDocument *doc, const char *section)
{
    IniSection **link = nullptr;
    IniSection *s = (doc && doc->buckets && section) ? FindSection(doc, section, &link) : nullptr;
    if (!s) {
        INIFile_ReportError(INIFILE_ERR_NOT_FOUND);
        return 0;
    }
    // Counted before the section is freed, as the keys are gone afterwards.
    for (IniKey *k = s->firstKey; k; k = k->next) doc->keyCount--;
    *link = s->next;
    FreeSection(doc, s);
    return 1;
}

int32_t INIFile_GetKeyCount(IniDocument *doc) { return doc ? doc->keyCount : 0; }

// Walks from the start on each call, and any added or removed key can shift the indexes. Returns 0
// when the index is past the last key.
int INIFile_GetKeyByIndex(IniDocument *doc, int32_t index, int32_t *outType, void **outValue,
                          const char **outSection, const char **outKey)
{
    if (!doc || !doc->buckets || index < 0) return 0;
    int found = 0;
    int32_t i = 0;
    ForEachKey(doc, [&](IniSection *s, IniKey *k) {
        if (i++ != index) return true;
        if (outType) *outType = k->type;
        // The caller gets the address of the storage inside the key: a char ** for strings, and an
        // int32_t * or float * for numbers, so outType must be checked before reading it.
        if (outValue) *outValue = k->type == INIFILE_TYPE_STRING ? (void *)&k->text : (void *)&k->value;
        if (outSection) *outSection = s->name;
        if (outKey) *outKey = k->name;
        found = 1;
        return false;
    });
    return found;
}

// The buffer comes from the heap even when the document has a private arena; the caller owns it,
// and it outlives the document. outLength leaves out the terminator.
char *INIFile_Write(IniDocument *doc, uint32_t *outLength)
{
    if (!doc || !doc->buckets) {
        INIFile_ReportError(INIFILE_ERR_NOT_PREPARED);
        return nullptr;
    }
    size_t len = Render(doc, nullptr);
    // Keeps len + 1 within 32 bits for the allocation.
    if (len >= 0xFFFFFFFFu) return nullptr;
    char *out = static_cast<char *>(s_ini.useHigh ? Heap_AllocHigh((uint32_t)len + 1) : Heap_Alloc((uint32_t)len + 1));
    if (!out) return nullptr;
    Render(doc, out);
    out[len] = 0;
    if (outLength) *outLength = (uint32_t)len;
    return out;
}

// Includes the bucket table, alignment gaps and the space of deleted keys, so it does not fall
// while the document lives. Documents without a private arena give 0.
uint32_t INIFile_GetArenaUsed(IniDocument *doc) { return (doc && doc->ownArena) ? doc->ownArenaUsed : 0; }

float INIFile_Pow(float a, float b) { return powf(a, b); }
