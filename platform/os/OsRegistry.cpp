/*
 * Keeps keys and values in an INI text file, with nothing held in memory between calls. Reads load
 * the whole file into a list of RegKey, find the value there and let Decode tell a number from
 * text. Writes load the same list, change it and pass it to Save, which puts a complete new file
 * in the old one's place. Values stay in their stored form until a read decodes them. Blank and
 * comment lines are not loaded, so the next save drops them.
 */
#include "platform/os/OsRegistry.h"

#include "platform/os/OsFiles.h"
#include "platform/os/OsPath.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

struct RegValue {
    std::string name;
    std::string raw; // as stored after "=", prefixes included
};

struct RegKey {
    std::string path;
    std::vector<RegValue> values;
};

constexpr const char *kFileName = "registry.ini";

// False when there is no configuration folder. Load then reports an empty store, while Save fails.
bool StoreFolder(std::string &out)
{
    char folder[OS_PATH_MAX];
    if (!OsPath_GetConfigFolder(folder, sizeof folder)) return false;
    out = folder;
    return true;
}

bool EqualNoCase(const std::string &a, const char *b)
{
    size_t n = strlen(b);
    if (a.size() != n) return false;
    for (size_t i = 0; i < n; i++) {
        unsigned char x = (unsigned char)a[i], y = (unsigned char)b[i];
        if (x >= 'A' && x <= 'Z') x = (unsigned char)(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = (unsigned char)(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string TrimBlanks(const std::string &s)
{
    size_t a = 0, b = s.size();
    while (a < b && IsBlank(s[a])) a++;
    while (b > a && IsBlank(s[b - 1])) b--;
    return s.substr(a, b - a);
}

// Reads the store; a missing file is an empty store. False when it exists
// but cannot be read.
bool Load(std::vector<RegKey> &keys)
{
    keys.clear();
    std::string folder;
    if (!StoreFolder(folder)) return true;
    std::string path = folder + "/" + kFileName;
    FILE *f = OsFiles_OpenStream(path.c_str());
    // A missing file counts as empty, but other errors must fail: a writer that took them for an
    // empty store would save over the existing keys.
    if (!f) return errno == ENOENT || errno == ENOTDIR;
    std::string text;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    // A read error must not pass for the end of the file, or a write would save a cut-off store.
    bool ok = !ferror(f);
    fclose(f);
    if (!ok) return false;

    RegKey *current = nullptr;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t eol = text.find('\n', pos);
        if (eol == std::string::npos) eol = text.size();
        std::string line = text.substr(pos, eol - pos);
        pos = eol + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string t = TrimBlanks(line);
        if (t.empty() || t[0] == ';' || t[0] == '#') continue;
        if (t[0] == '[') {
            size_t close = t.find(']');
            if (close == std::string::npos) {
                // Values under a broken header must not land in the section before it, so they are
                // skipped.
                current = nullptr;
                continue;
            }
            std::string name = t.substr(1, close - 1);
            current = nullptr;
            for (RegKey &k : keys)
                if (EqualNoCase(k.path, name.c_str())) current = &k;
            if (!current) {
                // Adding a key may move the vector's elements, so current is taken afresh from the
                // new last one.
                keys.push_back(RegKey{name, {}});
                current = &keys.back();
            }
            continue;
        }
        // Splits the untrimmed line at its first '=', so "a=b=c" gives name a and raw "b=c", and
        // blanks at the end of an "sz:" text survive.
        size_t eq = line.find('=');
        if (!current || eq == std::string::npos) continue;
        std::string name = TrimBlanks(line.substr(0, eq));
        if (name.empty()) continue;
        std::string raw = line.substr(eq + 1);
        size_t lead = 0;
        while (lead < raw.size() && IsBlank(raw[lead])) lead++;
        raw.erase(0, lead);
        bool replaced = false;
        // The last of several equal names wins but keeps the first one's place and spelling.
        for (RegValue &v : current->values) {
            if (EqualNoCase(v.name, name.c_str())) {
                v.raw = raw;
                replaced = true;
            }
        }
        if (!replaced) current->values.push_back(RegValue{name, raw});
    }
    return true;
}

// Makes each level in turn: "/a/b" gives "/a", then "/a/b". The empty part before a leading slash
// is skipped.
bool MakeFolders(const std::string &folder)
{
    std::string partial;
    size_t pos = 0;
    while (pos <= folder.size()) {
        size_t slash = folder.find('/', pos);
        if (slash == std::string::npos) slash = folder.size();
        partial = folder.substr(0, slash);
        pos = slash + 1;
        if (partial.empty()) continue;
        if (mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    // EEXIST is also reported for a plain file, so the full path is checked to be a folder.
    struct stat st;
    return stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool WriteAll(int fd, const std::string &text)
{
    size_t done = 0;
    // One write may take only part of the bytes or be interrupted, so this goes on from what is
    // done.
    while (done < text.size()) {
        ssize_t w = write(fd, text.data() + done, text.size() - done);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += (size_t)w;
    }
    return true;
}

// Writes the store through a temporary file, flushed and renamed over the
// old one, so a crash never leaves half a store.
bool Save(const std::vector<RegKey> &keys)
{
    std::string folder;
    if (!StoreFolder(folder) || !MakeFolders(folder)) return false;
    std::string text;
    for (const RegKey &k : keys) {
        if (!text.empty()) text += "\n";
        text += "[" + k.path + "]\n";
        for (const RegValue &v : k.values) text += v.name + "=" + v.raw + "\n";
    }
    std::string path = folder + "/" + kFileName;
    std::string temp = path + ".tmpXXXXXX";
    std::vector<char> tempBuf(temp.begin(), temp.end());
    tempBuf.push_back(0);
    int fd = mkstemp(tempBuf.data());
    if (fd < 0) return false;
    // The data must reach the disk before the rename, or a crash could leave the new name on an
    // incomplete file.
    bool ok = WriteAll(fd, text) && fsync(fd) == 0;
    // close stands first so that it runs even when writing failed; the other order would leak the
    // descriptor.
    ok = (close(fd) == 0) && ok;
    if (ok) ok = rename(tempBuf.data(), path.c_str()) == 0;
    if (!ok) {
        unlink(tempBuf.data());
        return false;
    }
    // Syncing the folder makes the rename itself last through a crash. A failure here is ignored,
    // as the new file is already in place.
    int dfd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dfd >= 0) {
        fsync(dfd);
        close(dfd);
    }
    return true;
}

// The result points into keys and goes stale once a key is added.
RegKey *FindKey(std::vector<RegKey> &keys, const char *path)
{
    for (RegKey &k : keys)
        if (EqualNoCase(k.path, path)) return &k;
    return nullptr;
}

RegValue *FindValue(RegKey *key, const char *name)
{
    if (!key) return nullptr;
    for (RegValue &v : key->values)
        if (EqualNoCase(v.name, name)) return &v;
    return nullptr;
}

bool StartsWith(const std::string &s, const char *prefix) { return s.compare(0, strlen(prefix), prefix) == 0; }

bool HasLineEnd(const char *s) { return strchr(s, '\r') || strchr(s, '\n'); }

// Decodes a stored value: true for a 32-bit value (in *dword), false for
// text (in *text).
bool Decode(const std::string &raw, uint32_t *dword, std::string *text)
{
    // "dword:0000002a" gives 42, while "dword:xyz" or nine digits come back as text, prefix
    // included.
    if (StartsWith(raw, "dword:")) {
        std::string hex = TrimBlanks(raw.substr(6));
        char *end = nullptr;
        unsigned long v = strtoul(hex.c_str(), &end, 16);
        if (!hex.empty() && end && *end == 0 && hex.size() <= 8) {
            *dword = (uint32_t)v;
            return true;
        }
        *text = raw;
        return false;
    }
    // What follows "sz:" is kept exactly, blanks included; unprefixed text is trimmed.
    if (StartsWith(raw, "sz:")) {
        *text = raw.substr(3);
        return false;
    }
    *text = TrimBlanks(raw);
    return false;
}

int WriteValue(const char *keyPath, const char *name, const std::string &raw)
{
    // A line end would split the entry when loaded, an '=' in the name would move the split, and
    // Load skips nameless entries.
    if (!keyPath || !name || !name[0] || HasLineEnd(keyPath) || HasLineEnd(name) || strchr(name, '=') ||
        HasLineEnd(raw.c_str()))
        return OS_REG_FAILED;
    std::vector<RegKey> keys;
    if (!Load(keys)) return OS_REG_FAILED;
    RegKey *key = FindKey(keys, keyPath);
    if (!key) {
        keys.push_back(RegKey{keyPath, {}});
        key = &keys.back();
    }
    if (RegValue *v = FindValue(key, name)) v->raw = raw;
    else key->values.push_back(RegValue{name, raw});
    return Save(keys) ? OS_REG_OK : OS_REG_FAILED;
}

} // namespace

int OsRegistry_GetStorePath(char *out, size_t size)
{
    std::string folder;
    if (!StoreFolder(folder)) return 0;
    std::string path = folder + "/" + kFileName;
    if (path.size() + 1 > size) return 0;
    memcpy(out, path.c_str(), path.size() + 1);
    return 1;
}

int OsRegistry_OpenKey(const char *keyPath, int create)
{
    // A ']' or newline inside the path would cut the section header short when loaded, so such a
    // key is missing to a lookup and a failure to create.
    if (!keyPath || HasLineEnd(keyPath) || strchr(keyPath, ']')) return create ? OS_REG_FAILED : OS_REG_NOT_FOUND;
    std::vector<RegKey> keys;
    if (!Load(keys)) return OS_REG_FAILED;
    if (FindKey(keys, keyPath)) return OS_REG_OK;
    if (!create) return OS_REG_NOT_FOUND;
    keys.push_back(RegKey{keyPath, {}});
    return Save(keys) ? OS_REG_OK : OS_REG_FAILED;
}

int OsRegistry_ReadDword(const char *keyPath, const char *name, uint32_t *out)
{
    std::vector<RegKey> keys;
    if (!keyPath || !name || !Load(keys)) return OS_REG_NOT_FOUND;
    RegValue *v = FindValue(FindKey(keys, keyPath), name);
    if (!v) return OS_REG_NOT_FOUND;
    uint32_t d = 0;
    std::string text;
    if (!Decode(v->raw, &d, &text)) return OS_REG_WRONG_TYPE;
    if (out) *out = d;
    return OS_REG_OK;
}

int OsRegistry_ReadString(const char *keyPath, const char *name, char *buffer, uint32_t *size)
{
    std::vector<RegKey> keys;
    if (!keyPath || !name || !size || !Load(keys)) return OS_REG_NOT_FOUND;
    RegValue *v = FindValue(FindKey(keys, keyPath), name);
    if (!v) return OS_REG_NOT_FOUND;
    uint32_t d = 0;
    std::string text;
    if (Decode(v->raw, &d, &text)) return OS_REG_WRONG_TYPE;
    uint32_t need = (uint32_t)text.size() + 1;
    // For "abc" need is 4. A null buffer or a smaller *size copies nothing and returns the size to
    // allocate.
    if (!buffer || *size < need) {
        *size = need;
        return OS_REG_TOO_SMALL;
    }
    memcpy(buffer, text.c_str(), need);
    *size = need;
    return OS_REG_OK;
}

int OsRegistry_WriteDword(const char *keyPath, const char *name, uint32_t value)
{
    char raw[32];
    snprintf(raw, sizeof raw, "dword:%08x", value);
    return WriteValue(keyPath, name, raw);
}

int OsRegistry_WriteString(const char *keyPath, const char *name, const char *text)
{
    if (!text) return OS_REG_FAILED;
    std::string raw = text;
    // Texts that would read back differently carry the plain-text prefix.
    bool needsPrefix = StartsWith(raw, "dword:") || StartsWith(raw, "sz:") ||
                       (!raw.empty() && (IsBlank(raw.front()) || IsBlank(raw.back())));
    // " hi" becomes "sz: hi", as Load would strip the blank; "sz:x" becomes "sz:sz:x", of which
    // Decode removes one prefix.
    if (needsPrefix) raw = "sz:" + raw;
    return WriteValue(keyPath, name, raw);
}
