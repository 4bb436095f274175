// Save folders as the game finds them on disk: the input describes a save
// root (lines "<path>=<contents>", "/" between folder names; a name ending
// in "/" is a folder), which is made afresh, then listed and read the way
// the save screens do: the "Main Game Save" folders, every entry in them,
// each file's size and bytes, and folders entered by name. Names come from
// the input as they stand (links and odd characters aside), so the lookups
// must stay inside the save root and within each file.
#include "Core/file/File.h"
#include "Core/file/Memcard.h"
#include "Core/system/System.h"
#include "tests/support/TestEngine.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
std::string s_root;

void Start()
{
    static bool started = false;
    if (started) return;
    started = true;
    static TestTempDir dir;
    setenv("TW_DOCUMENTS_DIR", dir.File("docs").c_str(), 1);
    s_root = dir.File("docs") + "/Turfwise Soccer 2006";
    TestEngine_Start(32u << 20);
    FileParams fp;
    File_GetDefaults(&fp);
    strcpy(fp.userFolder, "Turfwise Soccer 2006");
    File_Init(&fp);
    Memcard_Init(nullptr);
}

// A path part made safe to create: no empty, "." or ".." parts, at most
// four levels, printable characters other than "/" and "\".
bool SafePath(const std::string &in, std::string *out)
{
    out->clear();
    int depth = 0;
    size_t start = 0;
    while (start <= in.size()) {
        size_t end = in.find('/', start);
        if (end == std::string::npos) end = in.size();
        std::string part = in.substr(start, end - start);
        if (part.empty() || part == "." || part == ".." || part.size() > 40 || ++depth > 4) return false;
        for (char c : part)
            if ((unsigned char)c < 32 || c == '\\' || c == 127) return false;
        if (!out->empty()) *out += "/";
        *out += part;
        start = end + 1;
    }
    return !out->empty();
}

void ReadEverything(const char *folder)
{
    Memcard_SetSaveFolder(MEMCARD_HARD_DISK, "\\");
    if (Memcard_SetSaveFolder(MEMCARD_HARD_DISK, folder) != MEMCARD_OK) return;
    FileFindContext ctx = nullptr;
    FileFindInfo info;
    std::vector<std::string> names;
    {
        int32_t previous = System_GetFileRoot();
        System_SetFileRoot(FILE_ROOT_USER);
        std::string glob = std::string("\\") + folder + "\\*";
        if (File_FindFirst(&ctx, &info, glob.c_str()) == FILE_STATUS_OK) {
            do {
                if (!(info.attributes & FILE_ATTR_FOLDER)) names.push_back(info.name);
            } while (names.size() < 64 && Memcard_FindNext(ctx, &info) == MEMCARD_OK);
            File_FindClose(ctx);
        }
        System_SetFileRoot(previous);
    }
    for (const std::string &name : names) {
        uint32_t size = 0;
        Memcard_GetFileSize(MEMCARD_HARD_DISK, name.c_str(), &size);
        int32_t slot = -1;
        if (Memcard_Open(&slot, MEMCARD_HARD_DISK, name.c_str(), &size, MEMCARD_OPEN_READ, 0) != MEMCARD_OK) continue;
        std::vector<uint8_t> buffer(size + 16);
        if (Memcard_Read(slot, buffer.data(), size, nullptr) != MEMCARD_OK && size) abort();
        // Past the end is refused, never read.
        if (Memcard_Read(slot, buffer.data(), 16, nullptr) == MEMCARD_OK) abort();
        Memcard_Close(slot);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Start();
    if (size > 1 << 16) return 0;
    std::error_code ec;
    fs::remove_all(s_root, ec);
    fs::create_directories(s_root, ec);
    std::string text(reinterpret_cast<const char *>(data), size);
    std::vector<std::string> folders;
    size_t at = 0;
    for (int lines = 0; at < text.size() && lines < 32; lines++) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        at = end + 1;
        size_t eq = line.find('=');
        std::string name = line.substr(0, eq);
        bool folder = !name.empty() && name.back() == '/';
        if (folder) name.pop_back();
        std::string path;
        if (!SafePath(name, &path)) continue;
        fs::path full = fs::path(s_root) / path;
        fs::create_directories(folder ? full : full.parent_path(), ec);
        if (!folder && eq != std::string::npos) {
            std::string body = line.substr(eq + 1);
            TestWriteFile(full.string(), body.data(), body.size());
        }
        folders.push_back(folder ? path : fs::path(path).parent_path().string());
    }

    FileFindContext ctx = nullptr;
    FileFindInfo info;
    int found = 0;
    if (Memcard_FindFirstSave(MEMCARD_HARD_DISK, &ctx, &info) == MEMCARD_OK) {
        do found++;
        while (found < 64 && Memcard_FindNextSave(ctx, &info) == MEMCARD_OK);
        File_FindClose(ctx);
    }
    ReadEverything(MEMCARD_MAIN_SAVE_FOLDER);
    for (size_t i = 0; i < folders.size() && i < 8; i++) {
        std::string backslashed = folders[i];
        for (char &c : backslashed)
            if (c == '/') c = '\\';
        if (!backslashed.empty()) ReadEverything(backslashed.c_str());
    }
    Memcard_SetSaveFolder(MEMCARD_HARD_DISK, "\\");
    return 0;
}
