#include "platform/os/OsPath.h"

#include "platform/os/OsFiles.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <mutex>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::mutex g_dataLock;
std::string g_dataFolder;     // set by the program; empty for the default
std::string g_defaultData;
std::string g_dataReturned;   // what OsPath_GetDataFolder hands out

void DropTrailingSlashes(std::string &s)
{
    while (s.size() > 1 && (s.back() == '/' || s.back() == '\\')) s.pop_back();
}

bool IsDir(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Worked out on each call: the environment may change (tests do).
const std::string &DefaultDataFolder()
{
    const char *env = std::getenv("TW_DATA_DIR");
    if (env && *env) {
        g_defaultData = env;
    } else {
        char exe[OS_PATH_MAX];
        ssize_t n = readlink("/proc/self/exe", exe, sizeof(exe) - 1);
        if (n > 0) {
            exe[n] = 0;
            std::string s(exe);
            size_t slash = s.rfind('/');
            s = (slash == std::string::npos) ? std::string(".") : s.substr(0, slash ? slash : 1);
            if (s != "/") s += "/";
            // The build tree keeps the data beside the program; an installed
            // program finds it under the prefix's share folder.
            g_defaultData = s + "data";
            std::string installed = s + OS_PATH_INSTALLED_DATA;
            if (!IsDir(g_defaultData) && IsDir(installed)) g_defaultData = installed;
        } else {
            g_defaultData = "data";
        }
    }
    for (char &c : g_defaultData) if (c == '\\') c = '/';
    DropTrailingSlashes(g_defaultData);
    return g_defaultData;
}

// An absolute, non-empty value of an environment variable, or null.
const char *AbsoluteEnv(const char *name)
{
    const char *v = std::getenv(name);
    if (!v || v[0] != '/') return nullptr;
    return v;
}

bool CopyOut(const std::string &s, char *out, size_t size)
{
    if (!out || size == 0 || s.size() + 1 > size) return false;
    std::memcpy(out, s.c_str(), s.size() + 1);
    return true;
}

// $XDG_CONFIG_HOME, else $HOME/.config; "" when neither is usable.
std::string ConfigHome()
{
    if (const char *x = AbsoluteEnv("XDG_CONFIG_HOME")) return x;
    if (const char *h = AbsoluteEnv("HOME")) return std::string(h) + "/.config";
    return std::string();
}

// One value of the user-dirs file, as xdg-user-dirs writes it:
//   XDG_DOCUMENTS_DIR="$HOME/Documents"   or   XDG_DOCUMENTS_DIR="/abs/path"
// with "\" escaping the next character. "" when the line is missing or its
// value is neither form (relative values count as unset).
std::string UserDirsValue(const char *key)
{
    std::string home;
    if (const char *h = AbsoluteEnv("HOME")) home = h;
    std::string config = ConfigHome();
    if (config.empty()) return std::string();
    FILE *f = OsFiles_OpenStream((config + "/user-dirs.dirs").c_str());
    if (!f) return std::string();
    std::string found;
    char line[OS_PATH_MAX + 64];
    size_t keyLength = std::strlen(key);
    while (std::fgets(line, sizeof line, f)) {
        const char *p = line;
        while (*p == ' ' || *p == '\t') p++;
        if (std::strncmp(p, key, keyLength) != 0) continue;
        p += keyLength;
        while (*p == ' ' || *p == '\t') p++;
        if (*p++ != '=') continue;
        while (*p == ' ' || *p == '\t') p++;
        if (*p++ != '"') continue;
        std::string value;
        bool closed = false;
        for (; *p && *p != '\n'; p++) {
            if (*p == '"') {
                closed = true;
                break;
            }
            if (*p == '\\' && p[1] && p[1] != '\n') p++;
            value += *p;
        }
        if (!closed) continue;
        // The last line for the key wins, as when the shell reads the file.
        if (value.compare(0, 5, "$HOME") == 0 && (value.size() == 5 || value[5] == '/')) {
            found = home.empty() ? std::string() : home + value.substr(5);
        } else {
            found = (!value.empty() && value[0] == '/') ? value : std::string();
        }
    }
    std::fclose(f);
    return found;
}

} // namespace

void OsPath_SetDataFolder(const char *folder)
{
    std::lock_guard<std::mutex> lock(g_dataLock);
    g_dataFolder = folder ? folder : "";
    for (char &c : g_dataFolder) if (c == '\\') c = '/';
    DropTrailingSlashes(g_dataFolder);
}

const char *OsPath_GetDataFolder()
{
    std::lock_guard<std::mutex> lock(g_dataLock);
    g_dataReturned = g_dataFolder.empty() ? DefaultDataFolder() : g_dataFolder;
    return g_dataReturned.c_str();
}

int OsPath_GetDocumentsFolder(char *out, size_t size)
{
    std::string docs;
    std::string listed;
    if (const char *t = AbsoluteEnv("TW_DOCUMENTS_DIR")) docs = t;
    else if (!(listed = UserDirsValue("XDG_DOCUMENTS_DIR")).empty()) docs = listed;
    else if (const char *x = AbsoluteEnv("XDG_DOCUMENTS_DIR")) docs = x;
    else if (const char *h = AbsoluteEnv("HOME")) docs = std::string(h) + "/Documents";
    else return 0;
    DropTrailingSlashes(docs);
    return CopyOut(docs, out, size) ? 1 : 0;
}

int OsPath_GetConfigFolder(char *out, size_t size)
{
    std::string folder;
    if (const char *t = AbsoluteEnv("TW_CONFIG_DIR")) {
        folder = t;
    } else {
        folder = ConfigHome();
        if (folder.empty()) return 0;
        folder += std::string("/") + OS_PATH_CONFIG_NAME;
    }
    DropTrailingSlashes(folder);
    return CopyOut(folder, out, size) ? 1 : 0;
}

int OsPath_GetCurrentDir(char *out, size_t size)
{
    if (!out || size == 0) return 0;
    return getcwd(out, size) ? 1 : 0;
}

namespace {

// Folder listings the case matching reads, kept so that opening a file costs
// no system call per path component. A listing goes stale only when
// something else writes in its folder: the file layer forgets the folders it
// writes in, and a name not found is looked up once more in a fresh listing.
// Plain C memory: the game's arena may be gone before this is.
struct FolderListing {
    char *folder;
    char *names;         // every name, each ending in 0
    uint32_t *offsets;   // into names, sorted by strcmp
    uint32_t count;
    uint64_t lastUse;
};
constexpr int kListingCapacity = 64;
std::mutex g_caseLock;
FolderListing g_listings[kListingCapacity];
int g_listingCount = 0;
uint64_t g_listingClock = 0;

void FreeListing(FolderListing &l)
{
    std::free(l.folder);
    std::free(l.names);
    std::free(l.offsets);
    l = FolderListing{};
}

// Bumped whenever a kept listing goes: a case match remembered from the
// listings holds while it is unchanged (adding a listing changes no earlier
// answer).
uint64_t g_listingDrops = 0;

void DropListing(int i)
{
    g_listingDrops++;
    FreeListing(g_listings[i]);
    g_listings[i] = g_listings[--g_listingCount];
    g_listings[g_listingCount] = FolderListing{};
}

// Reads a folder's names into `out`; false when it cannot be read.
bool ReadListing(const char *folder, FolderListing &out)
{
    DIR *dir = opendir(folder);
    if (!dir) return false;
    size_t used = 0, room = 4096, slots = 64;
    char *names = (char *)std::malloc(room);
    uint32_t *offsets = (uint32_t *)std::malloc(slots * sizeof(uint32_t));
    uint32_t count = 0;
    bool ok = names && offsets;
    while (ok) {
        struct dirent *e = readdir(dir);
        if (!e) break;
        size_t n = std::strlen(e->d_name) + 1;
        if (used + n > room) {
            while (used + n > room) room *= 2;
            char *more = (char *)std::realloc(names, room);
            if (!more) { ok = false; break; }
            names = more;
        }
        if (count == slots) {
            slots *= 2;
            uint32_t *more = (uint32_t *)std::realloc(offsets, slots * sizeof(uint32_t));
            if (!more) { ok = false; break; }
            offsets = more;
        }
        std::memcpy(names + used, e->d_name, n);
        offsets[count++] = (uint32_t)used;
        used += n;
    }
    closedir(dir);
    if (!ok) {
        std::free(names);
        std::free(offsets);
        return false;
    }
    std::sort(offsets, offsets + count,
              [names](uint32_t a, uint32_t b) { return std::strcmp(names + a, names + b) < 0; });
    out.names = names;
    out.offsets = offsets;
    out.count = count;
    return true;
}

// The folder's listing, read now when absent or when `fresh`; null when the
// folder cannot be read.
FolderListing *GetListing(const char *folder, bool fresh)
{
    int found = -1;
    for (int i = 0; i < g_listingCount; i++)
        if (std::strcmp(g_listings[i].folder, folder) == 0) found = i;
    if (found >= 0 && !fresh) {
        g_listings[found].lastUse = ++g_listingClock;
        return &g_listings[found];
    }
    if (found >= 0) DropListing(found);
    FolderListing l{};
    if (!ReadListing(folder, l)) return nullptr;
    l.folder = strdup(folder);
    if (!l.folder) {
        FreeListing(l);
        return nullptr;
    }
    if (g_listingCount == kListingCapacity) {
        int oldest = 0;
        for (int i = 1; i < g_listingCount; i++)
            if (g_listings[i].lastUse < g_listings[oldest].lastUse) oldest = i;
        DropListing(oldest);
    }
    l.lastUse = ++g_listingClock;
    g_listings[g_listingCount] = l;
    return &g_listings[g_listingCount++];
}

// The entry of `l` named `comp` exactly, else the first in name order that
// matches it ignoring case; null when none does.
const char *FindEntry(const FolderListing &l, const char *comp)
{
    const char *names = l.names;
    const uint32_t *it = std::lower_bound(l.offsets, l.offsets + l.count, comp, [names](uint32_t a, const char *c) {
        return std::strcmp(names + a, c) < 0;
    });
    if (it != l.offsets + l.count && std::strcmp(comp, names + *it) == 0) return names + *it;
    for (uint32_t i = 0; i < l.count; i++)
        if (strcasecmp(names + l.offsets[i], comp) == 0) return names + l.offsets[i];
    return nullptr;
}

// The folder part of the last path matched wholly through kept listings and
// what it matched, so the files of one folder cost one lookup each.
char g_memoIn[OS_PATH_MAX];
char g_memoOut[OS_PATH_MAX];
size_t g_memoInLength = 0, g_memoOutLength = 0; // 0: none
uint64_t g_memoDrops = 0;

// Appends n bytes to a matched path of `capacity` bytes; false when it would
// not fit with its terminator.
bool Append(char *to, size_t &length, size_t capacity, const char *from, size_t n)
{
    if (length + n + 1 > capacity) return false;
    std::memcpy(to + length, from, n);
    length += n;
    to[length] = 0;
    return true;
}

} // namespace

void OsPath_MatchCase(char *path, size_t size)
{
    if (!path || !*path) return;
    std::lock_guard<std::mutex> lock(g_caseLock);
    const size_t inLength = std::strlen(path);
    // Longer than any path the system takes: nothing to match it against.
    if (inLength >= OS_PATH_MAX) return;
    char in[OS_PATH_MAX];
    std::memcpy(in, path, inLength + 1);
    char done[OS_PATH_MAX]; // the part already matched
    size_t length = 0;
    done[0] = 0;
    const char *lastSlash = std::strrchr(in, '/');
    const size_t folderLength = lastSlash ? (size_t)(lastSlash - in) : 0;
    const uint64_t drops = g_listingDrops;
    bool listed = true; // every component so far matched through a listing
    size_t pos = 0;
    if (folderLength > 0 && folderLength == g_memoInLength && g_memoDrops == drops &&
        std::memcmp(in, g_memoIn, folderLength) == 0) {
        std::memcpy(done, g_memoOut, g_memoOutLength);
        length = g_memoOutLength;
        done[length++] = '/';
        done[length] = 0;
        pos = folderLength + 1;
    } else if (in[0] == '/') {
        done[0] = '/';
        done[1] = 0;
        length = 1;
        pos = 1;
    }
    bool fits = true;
    while (pos <= inLength) {
        const char *slash = std::strchr(in + pos, '/');
        const size_t next = slash ? (size_t)(slash - in) : inLength;
        char comp[OS_PATH_MAX];
        std::memcpy(comp, in + pos, next - pos);
        comp[next - pos] = 0;
        if (!comp[0] || std::strcmp(comp, ".") == 0 || std::strcmp(comp, "..") == 0) {
            fits = Append(done, length, sizeof done, comp, next - pos);
        } else {
            char folder[OS_PATH_MAX];
            size_t folderEnd = length;
            if (folderEnd > 1 && done[folderEnd - 1] == '/') folderEnd--;
            if (folderEnd == 0) {
                std::strcpy(folder, ".");
            } else {
                std::memcpy(folder, done, folderEnd);
                folder[folderEnd] = 0;
            }
            FolderListing *l = GetListing(folder, false);
            const char *entry = l ? FindEntry(*l, comp) : nullptr;
            if (l && !entry) {
                // Perhaps made since the listing was read.
                l = GetListing(folder, true);
                entry = l ? FindEntry(*l, comp) : nullptr;
            }
            struct stat st;
            if (entry) {
                fits = Append(done, length, sizeof done, entry, std::strlen(entry));
            } else {
                listed = false;
                char probe[OS_PATH_MAX];
                const bool probed = !l && length + (next - pos) + 1 <= sizeof probe;
                if (probed) {
                    std::memcpy(probe, done, length);
                    std::memcpy(probe + length, comp, next - pos + 1);
                }
                if (probed && lstat(probe, &st) == 0) {
                    // A folder that can be passed through but not listed.
                    fits = Append(done, length, sizeof done, comp, next - pos);
                } else {
                    // Nothing matches: the rest stays as given.
                    fits = Append(done, length, sizeof done, in + pos, inLength - pos);
                    break;
                }
            }
        }
        if (!fits || next >= inLength) break;
        if (next == folderLength && listed && g_listingDrops == drops) {
            std::memcpy(g_memoIn, in, folderLength);
            std::memcpy(g_memoOut, done, length);
            g_memoInLength = folderLength;
            g_memoOutLength = length;
            g_memoDrops = drops;
        }
        fits = Append(done, length, sizeof done, "/", 1);
        if (!fits) break;
        pos = next + 1;
    }
    if (fits && length + 1 <= size) std::memcpy(path, done, length + 1);
}

void OsPath_ForgetFolderOf(const char *path)
{
    if (!path) return;
    std::string folder(path);
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    size_t slash = folder.rfind('/');
    if (slash == std::string::npos) folder = ".";
    else folder = slash == 0 ? "/" : folder.substr(0, slash);
    std::lock_guard<std::mutex> lock(g_caseLock);
    for (int i = 0; i < g_listingCount; i++)
        if (folder == g_listings[i].folder) {
            DropListing(i);
            break;
        }
}

void OsPath_ForgetAllFolders()
{
    std::lock_guard<std::mutex> lock(g_caseLock);
    while (g_listingCount > 0) DropListing(g_listingCount - 1);
}

namespace {
// Appends `from` with backslashes turned into slashes; false when it would
// not fit with its terminator.
bool AppendConverted(char *to, size_t &length, size_t capacity, const char *from)
{
    for (; *from; from++) {
        if (length + 2 > capacity) return false;
        to[length++] = *from == '\\' ? '/' : *from;
    }
    to[length] = 0;
    return true;
}
} // namespace

int OsPath_ToNative(const char *gamePath, const char *relativeBase, char *out, size_t size)
{
    if (!gamePath || !out || size == 0) return 0;
    // The path (on its base when relative), separators made the system's.
    char joined[2 * OS_PATH_MAX + 2];
    size_t length = 0;
    joined[0] = 0;
    const char *p = gamePath;
    const bool lead = p[0] == '/' || p[0] == '\\';
    if (std::isalpha((unsigned char)p[0]) && p[1] == ':') {
        // A drive stands for the current directory.
        p += 2;
        while (*p == '/' || *p == '\\') p++;
    } else if (!lead && relativeBase && *relativeBase) {
        if (!AppendConverted(joined, length, sizeof joined, relativeBase) ||
            !AppendConverted(joined, length, sizeof joined, "/"))
            return 0;
    }
    if (!AppendConverted(joined, length, sizeof joined, p)) return 0;

    // Drop "." components and doubled separators.
    char norm[OS_PATH_MAX];
    size_t n = 0;
    if (joined[0] == '/') norm[n++] = '/';
    for (size_t pos = 0; pos <= length;) {
        const char *slash = std::strchr(joined + pos, '/');
        const size_t next = slash ? (size_t)(slash - joined) : length;
        const size_t compLength = next - pos;
        const bool dot = compLength == 1 && joined[pos] == '.';
        if (compLength > 0 && !dot) {
            const size_t separator = n > 0 && norm[n - 1] != '/' ? 1 : 0;
            if (n + separator + compLength + 1 > sizeof norm) return 0;
            if (separator) norm[n++] = '/';
            std::memcpy(norm + n, joined + pos, compLength);
            n += compLength;
        }
        pos = next + 1;
    }
    if (n == 0) norm[n++] = '.';
    norm[n] = 0;

    if (n + 1 > size) return 0;
    std::memcpy(out, norm, n + 1);
    OsPath_MatchCase(out, size);
    return 1;
}
