#include "platform/os/OsPath.h"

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
    FILE *f = std::fopen((config + "/user-dirs.dirs").c_str(), "r");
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

void OsPath_MatchCase(char *path, size_t size)
{
    if (!path || !*path) return;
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
        std::string candidate = prefix + comp;
        struct stat st;
        if (comp.empty() || comp == "." || comp == ".." || lstat(candidate.c_str(), &st) == 0) {
            done = candidate;
        } else {
            // Look for the same name in another case; the first in name order wins.
            DIR *dir = opendir(prefix.empty() ? "." : prefix.c_str());
            std::string best;
            if (dir) {
                while (struct dirent *e = readdir(dir)) {
                    if (strcasecmp(e->d_name, comp.c_str()) != 0) continue;
                    if (best.empty() || std::strcmp(e->d_name, best.c_str()) < 0) best = e->d_name;
                }
                closedir(dir);
            }
            if (best.empty()) {
                // Nothing matches: the rest stays as given.
                done = prefix + in.substr(pos);
                break;
            }
            done = prefix + best;
        }
        if (next >= in.size()) break;
        done += "/";
        pos = next + 1;
    }
    if (done.size() + 1 <= size) std::memcpy(path, done.c_str(), done.size() + 1);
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
