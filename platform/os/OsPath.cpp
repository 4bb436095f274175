#include "platform/os/OsPath.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <mutex>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

std::mutex g_dataLock;
std::string g_dataFolder;     // set by the program; empty for the default
std::string g_defaultData;
std::string g_dataReturned;   // what OsPath_GetDataFolder hands out

void DropTrailingSlashes(std::string &s)
{
    while (s.size() > 1 && (s.back() == '/' || s.back() == '\\')) s.pop_back();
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
            g_defaultData = s + "data";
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
    if (const char *t = AbsoluteEnv("TW_DOCUMENTS_DIR")) docs = t;
    else if (const char *x = AbsoluteEnv("XDG_DOCUMENTS_DIR")) docs = x;
    else if (const char *h = AbsoluteEnv("HOME")) docs = std::string(h) + "/Documents";
    else return 0;
    DropTrailingSlashes(docs);
    return CopyOut(docs, out, size) ? 1 : 0;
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
struct FolderListing {
    std::string folder;
    std::vector<std::string> names;   // sorted by strcmp
    uint64_t lastUse;
};
constexpr size_t kListingCapacity = 64;
std::mutex g_caseLock;
std::vector<FolderListing> g_listings;
uint64_t g_listingClock = 0;

// The folder's listing, read now when absent or when `fresh`; null when the
// folder cannot be read.
FolderListing *GetListing(const std::string &folder, bool fresh)
{
    FolderListing *found = nullptr;
    for (FolderListing &l : g_listings)
        if (l.folder == folder) found = &l;
    if (found && !fresh) {
        found->lastUse = ++g_listingClock;
        return found;
    }
    DIR *dir = opendir(folder.c_str());
    if (!dir) {
        if (found) g_listings.erase(g_listings.begin() + (found - g_listings.data()));
        return nullptr;
    }
    std::vector<std::string> names;
    while (struct dirent *e = readdir(dir)) names.emplace_back(e->d_name);
    closedir(dir);
    std::sort(names.begin(), names.end(), [](const std::string &a, const std::string &b) {
        return std::strcmp(a.c_str(), b.c_str()) < 0;
    });
    if (!found) {
        if (g_listings.size() >= kListingCapacity) {
            size_t oldest = 0;
            for (size_t i = 1; i < g_listings.size(); i++)
                if (g_listings[i].lastUse < g_listings[oldest].lastUse) oldest = i;
            g_listings.erase(g_listings.begin() + (long)oldest);
        }
        g_listings.push_back(FolderListing{folder, {}, 0});
        found = &g_listings.back();
    }
    found->names = std::move(names);
    found->lastUse = ++g_listingClock;
    return found;
}

// The entry of `l` named `comp` exactly, else the first in name order that
// matches it ignoring case; null when none does.
const std::string *FindEntry(const FolderListing &l, const std::string &comp)
{
    auto less = [](const std::string &a, const std::string &b) { return std::strcmp(a.c_str(), b.c_str()) < 0; };
    auto it = std::lower_bound(l.names.begin(), l.names.end(), comp, less);
    if (it != l.names.end() && *it == comp) return &*it;
    for (const std::string &n : l.names)
        if (strcasecmp(n.c_str(), comp.c_str()) == 0) return &n;
    return nullptr;
}

} // namespace

void OsPath_MatchCase(char *path, size_t size)
{
    if (!path || !*path) return;
    std::lock_guard<std::mutex> lock(g_caseLock);
    std::string in(path);
    std::string done;            // the part already matched
    size_t pos = 0;
    if (in[0] == '/') {
        done = "/";
        pos = 1;
    }
    while (pos <= in.size()) {
        size_t next = in.find('/', pos);
        if (next == std::string::npos) next = in.size();
        std::string comp = in.substr(pos, next - pos);
        std::string prefix = done;
        if (comp.empty() || comp == "." || comp == "..") {
            done = prefix + comp;
        } else {
            std::string folder = prefix.empty() ? "." : prefix;
            if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
            FolderListing *l = GetListing(folder, false);
            const std::string *entry = l ? FindEntry(*l, comp) : nullptr;
            if (l && !entry) {
                // Perhaps made since the listing was read.
                l = GetListing(folder, true);
                entry = l ? FindEntry(*l, comp) : nullptr;
            }
            struct stat st;
            if (entry) {
                done = prefix + *entry;
            } else if (!l && lstat((prefix + comp).c_str(), &st) == 0) {
                // A folder that can be passed through but not listed.
                done = prefix + comp;
            } else {
                // Nothing matches: the rest stays as given.
                done = prefix + in.substr(pos);
                break;
            }
        }
        if (next >= in.size()) break;
        done += "/";
        pos = next + 1;
    }
    if (done.size() + 1 <= size) std::memcpy(path, done.c_str(), done.size() + 1);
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
    for (size_t i = 0; i < g_listings.size(); i++)
        if (g_listings[i].folder == folder) {
            g_listings.erase(g_listings.begin() + (long)i);
            break;
        }
}

void OsPath_ForgetAllFolders()
{
    std::lock_guard<std::mutex> lock(g_caseLock);
    g_listings.clear();
}

int OsPath_ToNative(const char *gamePath, const char *relativeBase, char *out, size_t size)
{
    if (!gamePath || !out || size == 0) return 0;
    std::string s(gamePath);
    for (char &c : s) if (c == '\\') c = '/';

    bool absolute = false;
    if (s.size() >= 2 && std::isalpha((unsigned char)s[0]) && s[1] == ':') {
        // A drive stands for the current directory.
        s.erase(0, 2);
        while (!s.empty() && s[0] == '/') s.erase(0, 1);
    } else if (!s.empty() && s[0] == '/') {
        absolute = true;
    } else if (relativeBase && *relativeBase) {
        std::string base(relativeBase);
        for (char &c : base) if (c == '\\') c = '/';
        s = base + "/" + s;
        absolute = base[0] == '/';
    }

    // Drop "." components and doubled separators.
    std::string norm;
    if (!s.empty() && s[0] == '/') { norm = "/"; absolute = true; }
    size_t pos = 0;
    while (pos <= s.size()) {
        size_t next = s.find('/', pos);
        if (next == std::string::npos) next = s.size();
        std::string comp = s.substr(pos, next - pos);
        if (!comp.empty() && comp != ".") {
            if (!norm.empty() && norm.back() != '/') norm += "/";
            norm += comp;
        }
        pos = next + 1;
    }
    if (norm.empty()) norm = ".";
    (void)absolute;

    if (norm.size() + 1 > size || norm.size() + 1 > OS_PATH_MAX) return 0;
    std::memcpy(out, norm.c_str(), norm.size() + 1);
    OsPath_MatchCase(out, size);
    return 1;
}
