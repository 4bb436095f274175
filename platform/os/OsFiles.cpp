/*
 * Puts POSIX file and folder calls behind small result codes. Opening funnels through
 * OsFiles_OpenFile, which keeps plain files alone; reads and writes then pass explicit offsets, so
 * they neither use nor move the descriptor's own position. Functions that create, remove or rename
 * entries also tell OsPath to drop its kept folder listings. Searches and tree removal first
 * gather names into memory, so they do not depend on a folder that changes while it is being read.
 */
#include "platform/os/OsFiles.h"

#include "platform/os/OsPath.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <new>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>

int OsFiles_OpenFile(const char *path, int readAccess, int writeAccess, int mode, int noLinks, int64_t *sizeOut)
{
    if (!path || !*path) return -1;
    // Close-on-exec keeps the descriptor from leaking into programs this process starts, such as
    // the desktop opener.
    int flags = O_CLOEXEC;
    if (writeAccess) flags |= readAccess ? O_RDWR : O_WRONLY;
    else flags |= O_RDONLY;
    if (mode == OS_OPEN_ALWAYS) flags |= O_CREAT;
    else if (mode == OS_CREATE_ALWAYS) flags |= O_CREAT | O_TRUNC;
    // Truncating needs write access on this system.
    if ((flags & O_TRUNC) && !writeAccess) flags = (flags & ~O_ACCMODE) | O_RDWR;
    // Without blocking: opening a named pipe or a device blocks until some
    // other process answers, which may be never. Only plain files are kept.
    flags |= O_NONBLOCK;
    // O_NOFOLLOW concerns the last part of the path alone; links among the parent folders are
    // still followed.
    if (noLinks) flags |= O_NOFOLLOW;
    int fd;
    do fd = open(path, flags, 0666); while (fd < 0 && errno == EINTR);
    // The folder may have a new entry: its kept listing is stale.
    if (flags & O_CREAT) OsPath_ForgetFolderOf(path);
    if (fd < 0) {
        // With O_NOFOLLOW the system reports a link as ELOOP; it is turned into the code used for
        // other things that are not plain files.
        if (noLinks && errno == ELOOP) errno = EINVAL;
        return -1;
    }
    // One status read tells a plain file and gives its size.
    struct stat st;
    // Holds the reason for a refusal, 0 while the file is acceptable. The tests form one chain, so
    // the first that fails decides it.
    int why = 0;
    if (fstat(fd, &st) != 0) why = errno;
    else if (S_ISDIR(st.st_mode)) why = EISDIR;
    else if (!S_ISREG(st.st_mode)) why = EINVAL;
    // A writer is blocking again in one call: of the flags a descriptor's
    // status can change, the open set O_NONBLOCK alone. A reader keeps it:
    // reads of a plain file never wait on it.
    else if (writeAccess && fcntl(fd, F_SETFL, 0) != 0) why = errno;
    if (why) {
        close(fd);
        // close may overwrite errno, so the reason is put back after it.
        errno = why;
        return -1;
    }
    if (sizeOut) *sizeOut = (int64_t)st.st_size;
    return fd;
}

int OsFiles_Open(const char *path, int readAccess, int writeAccess, int mode)
{
    return OsFiles_OpenFile(path, readAccess, writeAccess, mode, 0, nullptr);
}

FILE *OsFiles_OpenStream(const char *path)
{
    int fd = OsFiles_Open(path, 1, 0, OS_OPEN_EXISTING);
    if (fd < 0) return nullptr;
    // A C stream takes a blocking descriptor.
    if (fcntl(fd, F_SETFL, 0) != 0) {
        close(fd);
        return nullptr;
    }
    FILE *f = fdopen(fd, "rb");
    // fdopen takes over the descriptor only when it succeeds; on failure it still has to be closed
    // here.
    if (!f) close(fd);
    return f;
}

namespace {

const char kTempAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
// Must equal the number of X characters in the template CreateTempBeside appends, since both the
// naming and the recognition count back from the end of the name.
const size_t kTempSuffix = 6;

// True when `name` is `base` (any non-empty base when null) followed by
// ".tmp" and the six letters or digits CreateTempBeside puts there.
bool IsTempNameOf(const char *name, const char *base)
{
    size_t n = std::strlen(name);
    const size_t tail = 4 + kTempSuffix;
    if (n <= tail) return false;
    // For "save.dat.tmpAb3xY9", 18 characters less the tail of 10 leave a base of 8, "save.dat".
    // The earlier length test keeps this subtraction from wrapping and refuses a name with no
    // base.
    size_t baseLen = n - tail;
    if (base && (std::strlen(base) != baseLen || std::memcmp(name, base, baseLen) != 0)) return false;
    if (std::memcmp(name + baseLen, ".tmp", 4) != 0) return false;
    for (size_t i = baseLen + 4; i < n; i++)
        if (!std::strchr(kTempAlphabet, name[i]) || !name[i]) return false;
    return true;
}

} // namespace

int OsFiles_CreateTempBeside(const char *target, char *tempOut, size_t tempSize)
{
    if (!target || !tempOut) return -1;
    std::string t = std::string(target) + ".tmpXXXXXX";
    if (t.size() + 1 > tempSize) return -1;
    // Named here rather than by mkstemp, so the file is made with the usual
    // rights under the process's umask without ever changing that umask
    // (another thread creating a file meanwhile would get the changed one).
    int urandom = open("/dev/urandom", O_RDONLY | O_CLOEXEC);
    // Seed for the fallback names, used when random bytes cannot be read. The process id makes
    // different processes start from different values.
    uint64_t counter = (uint64_t)getpid() * 2654435761u;
    for (int attempt = 0; attempt < 100; attempt++) {
        unsigned char bytes[kTempSuffix];
        if (urandom < 0 || read(urandom, bytes, sizeof bytes) != (ssize_t)sizeof bytes) {
            counter = counter * 6364136223846793005ull + 1442695040888963407ull;
            // Takes six bytes from bits 16 to 63 of the counter, leaving out the low bits, which
            // vary least in a generator of this kind.
            for (size_t i = 0; i < kTempSuffix; i++) bytes[i] = (unsigned char)(counter >> (8 * i + 16));
        }
        for (size_t i = 0; i < kTempSuffix; i++)
            t[t.size() - kTempSuffix + i] = kTempAlphabet[bytes[i] % (sizeof(kTempAlphabet) - 1)];
        int fd;
        // O_EXCL makes the open fail when the name exists, so an existing file is never taken
        // over. That failure leads to another name, up to 100 tries; any other error ends the loop
        // at once.
        do fd = open(t.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666); while (fd < 0 && errno == EINTR);
        if (fd >= 0) {
            if (urandom >= 0) close(urandom);
            std::memcpy(tempOut, t.c_str(), t.size() + 1);
            OsPath_ForgetFolderOf(tempOut);
            return fd;
        }
        if (errno != EEXIST) break;
    }
    if (urandom >= 0) close(urandom);
    return -1;
}

int OsFiles_IsTempName(const char *name, const char *base) { return name && IsTempNameOf(name, base) ? 1 : 0; }

int OsFiles_RemoveStaleTemps(const char *folder, const char *base, int (*inUse)(const char *path))
{
    if (!folder || !*folder) return 0;
    DIR *dir = opendir(folder);
    if (!dir) return 0;
    int removed = 0;
    std::vector<std::string> stale;
    while (struct dirent *e = readdir(dir)) {
        if (!IsTempNameOf(e->d_name, base)) continue;
        struct stat st;
        // Plain files only: a folder or a link of that name is not ours.
        if (fstatat(dirfd(dir), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
        stale.push_back(std::string(folder) + (folder[std::strlen(folder) - 1] == '/' ? "" : "/") + e->d_name);
    }
    closedir(dir);
    // Removal starts after the listing is closed, because POSIX does not say whether entries
    // changed during readdir are still returned.
    for (const auto &path : stale) {
        if (inUse && inUse(path.c_str())) continue;
        if (unlink(path.c_str()) == 0) removed++;
    }
    // The removed files all lay in the same folder, so forgetting the folder of one path covers
    // them.
    if (removed > 0) OsPath_ForgetFolderOf(stale.front().c_str());
    return removed;
}

int OsFiles_Close(int fd) { return close(fd) == 0 ? 0 : -1; }

namespace {
std::atomic<OsFilesReadHook> g_readHook{nullptr};
std::atomic<OsFilesWriteHook> g_writeHook{nullptr};
} // namespace

void OsFiles_SetReadHook(OsFilesReadHook hook) { g_readHook = hook; }
void OsFiles_SetWriteHook(OsFilesWriteHook hook) { g_writeHook = hook; }

int64_t OsFiles_ReadAt(int fd, void *buffer, size_t length, uint64_t offset)
{
    // The hook is loaded once into a local, so clearing it from another thread between the test
    // and the call cannot lead to a null call.
    if (OsFilesReadHook hook = g_readHook.load()) hook(fd);
    size_t done = 0;
    while (done < length) {
        ssize_t n = pread(fd, static_cast<char *>(buffer) + done, length - done, (off_t)(offset + done));
        if (n < 0) {
            if (errno == EINTR) continue;
            // A reader opened without blocking on a file system that does
            // honour the flag: blocking from here on.
            if (errno == EAGAIN) {
                const int flags = fcntl(fd, F_GETFL);
                // Retries only if the flag was set and could be cleared. Otherwise the error is
                // returned, which keeps a persistent EAGAIN from looping for ever.
                if (flags >= 0 && (flags & O_NONBLOCK) && fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0) continue;
            }
            return -1;
        }
        // Zero bytes mean the end of the file, so the count returned is then smaller than length.
        if (n == 0) break;
        done += (size_t)n;
    }
    return (int64_t)done;
}

int64_t OsFiles_WriteAt(int fd, const void *buffer, size_t length, uint64_t offset)
{
    if (OsFilesWriteHook hook = g_writeHook.load()) hook(fd);
    size_t done = 0;
    while (done < length) {
        ssize_t n = pwrite(fd, static_cast<const char *>(buffer) + done, length - done, (off_t)(offset + done));
        if (n < 0) {
            if (errno == EINTR) continue;
            // Unlike ReadAt, a failure after some progress returns the bytes already written; -1
            // means none were. Callers must therefore compare the result with length.
            return done ? (int64_t)done : -1;
        }
        if (n == 0) break;
        done += (size_t)n;
    }
    return (int64_t)done;
}

int OsFiles_Sync(int fd) { return fsync(fd) == 0 ? 0 : -1; }

int64_t OsFiles_GetSize(int fd)
{
    struct stat st;
    if (fstat(fd, &st) != 0) return -1;
    return (int64_t)st.st_size;
}

int OsFiles_IsFile(const char *path)
{
    if (!path || !*path) return 0;
    struct stat st;
    if (stat(path, &st) != 0 || !S_ISREG(st.st_mode)) return 0;
    return access(path, R_OK) == 0 ? 1 : 0;
}

int OsFiles_IsDir(const char *path)
{
    if (!path || !*path) return 0;
    struct stat st;
    return stat(path, &st) == 0 && S_ISDIR(st.st_mode) ? 1 : 0;
}

int OsFiles_Remove(const char *path)
{
    if (!path || !*path) return -1;
    struct stat st;
    // lstat looks at the entry itself, so a link to a folder passes and unlink takes the link, not
    // its target.
    if (lstat(path, &st) != 0 || S_ISDIR(st.st_mode)) return -1;
    OsPath_ForgetFolderOf(path);
    return unlink(path) == 0 ? 0 : -1;
}

int OsFiles_MakeDir(const char *path)
{
    if (!path || !*path) return -1;
    if (OsFiles_IsDir(path)) return -1;
    // Several parents may be created below, each changing a different folder, so all kept listings
    // go.
    OsPath_ForgetAllFolders();
    std::string p(path);
    // Creates parents from the top down: "a/b/c" makes "a", then "a/b", and the last mkdir makes
    // "c". Starting at 1 skips the leading slash of an absolute path.
    for (size_t i = 1; i < p.size(); i++) {
        if (p[i] != '/') continue;
        std::string part = p.substr(0, i);
        // EEXIST is accepted because another process may create the same parent between the test
        // and mkdir.
        if (!OsFiles_IsDir(part.c_str()) && mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) return -1;
    }
    return mkdir(path, 0777) == 0 ? 0 : -1;
}

namespace {

// Removes one entry, and for a folder its contents first by recursion. Names are resolved against
// the open parent descriptor, so renaming a folder higher up does not redirect the work. Links are
// unlinked, never entered.
int RemoveTreeAt(int parent, const char *name)
{
    struct stat st;
    if (fstatat(parent, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return -1;
    if (!S_ISDIR(st.st_mode)) return unlinkat(parent, name, 0) == 0 ? 0 : -1;
    // O_NOFOLLOW repeats the link test at the open, in case the folder was replaced by a link
    // after its status was read.
    int fd = openat(parent, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return -1;
    DIR *dir = fdopendir(fd);
    if (!dir) {
        close(fd);
        return -1;
    }
    // From here closedir also closes fd, which the stream owns. The names are copied out before
    // anything is deleted, so removal cannot disturb readdir.
    std::vector<std::string> names;
    while (struct dirent *e = readdir(dir)) {
        if (std::strcmp(e->d_name, ".") && std::strcmp(e->d_name, "..")) names.push_back(e->d_name);
    }
    int rc = 0;
    // A failed entry does not stop the others; it makes the result -1 and leaves this folder in
    // place.
    for (const auto &n : names)
        if (RemoveTreeAt(dirfd(dir), n.c_str()) != 0) rc = -1;
    closedir(dir);
    if (rc == 0 && unlinkat(parent, name, AT_REMOVEDIR) != 0) rc = -1;
    return rc;
}

} // namespace

int OsFiles_RemoveTree(const char *path)
{
    if (!OsFiles_IsDir(path)) return -1;
    OsPath_ForgetAllFolders();
    return RemoveTreeAt(AT_FDCWD, path);
}

int OsFiles_Rename(const char *from, const char *to)
{
    if (!from || !to || !*from || !*to) return -1;
    OsPath_ForgetFolderOf(from);
    OsPath_ForgetFolderOf(to);
    if (rename(from, to) != 0) return -1;
    std::string folder(to);
    size_t slash = folder.rfind('/');
    // The folder of "save.dat" is ".", of "/save.dat" it is "/", and of "a/save.dat" it is "a".
    folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : folder.substr(0, slash));
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The rename has already taken effect, so a folder that cannot be opened or flushed does not
    // turn the result into a failure.
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
    return 0;
}

int OsFiles_GetSpace(const char *path, int nearest, uint64_t *available, uint64_t *total)
{
    std::string p = (path && *path) ? path : ".";
    struct statvfs vs;
    // With nearest set, the path is shortened until a volume answers: "a/b/c", "a/b", "a", then
    // ".".
    while (statvfs(p.c_str(), &vs) != 0) {
        if (!nearest) return -1;
        size_t slash = p.rfind('/');
        if (slash == std::string::npos) p = ".";
        else if (slash == 0) p = "/";
        else p = p.substr(0, slash);
        // "/" and "." have nothing above them to try, so a failure there is final; without this
        // exit the loop would repeat for ever.
        if (p == "/" || p == ".") {
            if (statvfs(p.c_str(), &vs) != 0) return -1;
            break;
        }
    }
    // f_bavail counts the blocks open to ordinary users, leaving out those reserved for root, in
    // units of f_frsize.
    if (available) *available = (uint64_t)vs.f_bavail * vs.f_frsize;
    if (total) *total = (uint64_t)vs.f_blocks * vs.f_frsize;
    return 0;
}

uint32_t OsFiles_GetBlockSize(const char *path)
{
    struct statvfs vs;
    if (statvfs((path && *path) ? path : ".", &vs) != 0) return 0;
    return (uint32_t)vs.f_bsize;
}

// A complete snapshot of the matches with a read position; changes to the folder after FindOpen do
// not show in it.
struct OsFind {
    std::vector<OsFindEntry> entries;
    size_t next = 0;
};

OsFind *OsFiles_FindOpen(const char *folder, const char *pattern)
{
    const char *dirPath = (folder && *folder) ? folder : ".";
    std::string pat = (pattern && *pattern) ? pattern : "*";
    // "*.*" is every name, with or without a dot.
    if (pat == "*.*") pat = "*";
    DIR *dir = opendir(dirPath);
    if (!dir) return nullptr;
    OsFind *find = new (std::nothrow) OsFind;
    if (!find) {
        closedir(dir);
        return nullptr;
    }
    while (struct dirent *e = readdir(dir)) {
        if (fnmatch(pat.c_str(), e->d_name, FNM_CASEFOLD) != 0) continue;
        // A name needs room for its terminator, so one of 256 bytes or more is left out rather
        // than cut short.
        if (std::strlen(e->d_name) >= sizeof(OsFindEntry::name)) continue;
        OsFindEntry entry{};
        std::strcpy(entry.name, e->d_name);
        struct stat st;
        // Links are followed, so a link shows its target's size and kind. When the status cannot
        // be read, as for a broken link, the entry stays listed with those fields at zero.
        if (fstatat(dirfd(dir), e->d_name, &st, 0) == 0) {
            entry.size = S_ISDIR(st.st_mode) ? 0 : (uint64_t)st.st_size;
            entry.mtime = (int64_t)st.st_mtime;
            entry.isDir = S_ISDIR(st.st_mode) ? 1 : 0;
            // Looks at the owner's write bit alone, not at whether this process may write.
            entry.readOnly = (st.st_mode & S_IWUSR) ? 0 : 1;
        }
        bool dots = !std::strcmp(e->d_name, ".") || !std::strcmp(e->d_name, "..");
        entry.hidden = (e->d_name[0] == '.' && !dots) ? 1 : 0;
        find->entries.push_back(entry);
    }
    closedir(dir);
    if (find->entries.empty()) {
        delete find;
        return nullptr;
    }
    std::sort(find->entries.begin(), find->entries.end(), [](const OsFindEntry &a, const OsFindEntry &b) {
        int c = strcasecmp(a.name, b.name);
        // Names that differ only in case compare equal at first; the second comparison gives them
        // a fixed order, "A.txt" before "a.txt".
        return c != 0 ? c < 0 : std::strcmp(a.name, b.name) < 0;
    });
    return find;
}

int OsFiles_FindNext(OsFind *find, OsFindEntry *out)
{
    if (!find || find->next >= find->entries.size()) return 0;
    // A null out still advances, which skips an entry.
    if (out) *out = find->entries[find->next];
    find->next++;
    return 1;
}

void OsFiles_FindClose(OsFind *find) { delete find; }
