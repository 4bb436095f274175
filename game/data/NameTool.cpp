#include "game/data/NameTool.h"

#include <cstdio>
#include <cstring>

#include "Core/file/LittleEndian.h"
#include "Core/system/Heap.h"
#include "Core/system/System.h"
#include "game/common/FeString.h"
#include "game/common/FileTable.h"

namespace {
constexpr FileId kAttribFile = 158;
constexpr FileId kNamesFile = 159;
const char kLogFile[] = "worlddat\\Team_Players.txt";
// The rewrite's files are written beside the old ones under these names.
const char kNewSuffix[] = ".new";
constexpr int kClubBytes = 236;
constexpr int kPlayerBytes = 44;
constexpr int kListedBytes = 14;
constexpr int kNamesHeadBytes = 16; // copied from the loaded file as it is
constexpr int kLineBytes = 256;
// Field offsets of the name fields.
constexpr int kPlayerKey = 0, kPlayerFirst = 4, kPlayerSurname = 6;
constexpr int kClubId = 0, kManagerFirst = 8, kManagerSurname = 10, kClubStyle = 12, kClubSquad = 16;
// A surname field is 16 bits: no more entries can be numbered.
constexpr int64_t kMaxEntries = INT16_MAX + 1;

// The tool last loaded: the log and the listing work on it.
NameTool *s_tool;
// The names file of the running rewrite; empty while none runs.
char s_namesFile[FILE_MAX_PATH];

// The two rules of the surname variants.
int FirstRule(int c)
{
    switch (c) {
    case 'A': return 'E';
    case 'E': return 'A';
    case 'I': case 'U': return 'O';
    case 'O': return 'I';
    case 'a': return 'e';
    case 'e': return 'a';
    case 'i': case 'u': return 'o';
    case 'o': return 'i';
    default: return c;
    }
}

// Latin-1 accented vowels by code.
constexpr int kAAcute = 0xE1, kADiaeresis = 0xE4, kEAcute = 0xE9, kIDiaeresis = 0xEF, kOAcute = 0xF3,
              kODiaeresis = 0xF6;

int SecondRule(int c)
{
    switch (c) {
    case 'Y': return 'O';
    case 'y': return 'o';
    case kAAcute: case kADiaeresis: return kEAcute;
    case kEAcute: return kAAcute;
    case kIDiaeresis: return kODiaeresis;
    case kOAcute: case kODiaeresis: return kIDiaeresis;
    default: return c;
    }
}

// Applies a rule to name[from..to] (stopping at the end); true when a
// character changed.
bool Apply(char *name, int from, int to, int (*rule)(int))
{
    bool changed = false;
    for (int i = from; i <= to && name[i]; i++) {
        const int c = (unsigned char)name[i];
        const int v = rule(c);
        if (v != c) {
            name[i] = (char)v;
            changed = true;
        }
    }
    return changed;
}

int16_t Get16(const uint8_t *p) { return LittleEndian_S16(p); }
int32_t Get32(const uint8_t *p) { return LittleEndian_S32(p); }

bool Path(char *out, const char *folder, const char *name, const char *suffix)
{
    const int n = std::snprintf(out, FILE_MAX_PATH, "%s\\%s%s", folder, name, suffix);
    return n > 0 && n < FILE_MAX_PATH;
}

// Whole-file reads and the folder operations work on paths as given.
int OpenFile(FileHandle *handle, const char *path, uint32_t *size, uint32_t flags)
{
    return File_OpenInRoot(handle, FILE_ROOT_ABSOLUTE, path, size, flags);
}

int RenameFile(const char *from, const char *to)
{
    const int32_t root = System_GetFileRoot();
    System_SetFileRoot(FILE_ROOT_ABSOLUTE);
    const int status = File_Rename(from, to);
    System_SetFileRoot(root);
    return status;
}

void DeleteFile(const char *path)
{
    const int32_t root = System_GetFileRoot();
    System_SetFileRoot(FILE_ROOT_ABSOLUTE);
    if (File_Exists(path)) File_Delete(path);
    System_SetFileRoot(root);
}

// Reads a whole file into a heap block; null when it is missing, empty or
// cannot be read.
uint8_t *ReadWhole(const char *path, uint32_t *size)
{
    FileHandle h;
    *size = 0;
    if (OpenFile(&h, path, size, FILE_FLAG_READ) != FILE_STATUS_OK) return nullptr;
    uint8_t *image = *size ? (uint8_t *)Heap_Alloc(*size) : nullptr;
    if (image && File_Read(h, image, *size) != FILE_STATUS_OK) {
        Heap_Free(image);
        image = nullptr;
    }
    File_Close(h);
    return image;
}

// Writes the bytes as a new file and flushes it to disk.
bool WriteNew(const char *path, uint32_t flags, const void *data, uint32_t size)
{
    FileHandle h;
    if (OpenFile(&h, path, nullptr, flags | FILE_FLAG_WRITE | FILE_FLAG_CREATE_ALWAYS) != FILE_STATUS_OK)
        return false;
    bool ok = size == 0 || File_Write(h, data, size) == FILE_STATUS_OK;
    if (ok && !(flags & FILE_FLAG_REPLACE_ON_CLOSE)) ok = File_Flush(h) == FILE_STATUS_OK;
    return File_Close(h) == FILE_STATUS_OK && ok;
}

// Appends to an existing file (or creates it).
bool Append(const char *path, const void *data, uint32_t size)
{
    FileHandle h;
    if (OpenFile(&h, path, nullptr, FILE_FLAG_WRITE) != FILE_STATUS_OK) return false;
    bool ok = File_Seek(h, 0, FILE_SEEK_END, nullptr) == FILE_STATUS_OK;
    if (ok && size) ok = File_Write(h, data, size) == FILE_STATUS_OK;
    return File_Close(h) == FILE_STATUS_OK && ok;
}

void Drop(NameTool *tool)
{
    Heap_FreeIfNotNull(tool->db.attribImage);
    Heap_FreeIfNotNull(tool->db.namesImage);
    std::memset(&tool->db, 0, sizeof tool->db);
    tool->loaded = 0;
}

// The bytes of AttribNw.bin the tool writes back: every section the header
// counts, from the image start (bytes past them are not part of the file's
// layout).
uint32_t AttribBytes(const WorldDb &db)
{
    return (uint32_t)(db.listed + (size_t)kListedBytes * db.listedCount - db.attribImage);
}

bool HasPool(const WorldDb &db) { return db.pool && db.poolSize > 0; }

uint8_t *ClubById(int32_t clubId)
{
    if (!s_tool || !s_tool->loaded) return nullptr;
    for (int32_t i = 0; i < s_tool->db.clubCount; i++) {
        uint8_t *c = s_tool->db.clubs + (size_t)i * kClubBytes;
        if (Get16(c + kClubId) == clubId) return c;
    }
    return nullptr;
}

// The initial stored for a first-name field: 255 when there is no first
// name (no pool text at the field).
int16_t InitialOf(const WorldDb &db, int16_t field)
{
    const char *text = field >= 0 && field < db.poolSize ? db.pool + field : nullptr;
    const int c = NameTool_FirstInitial(text);
    return c > 0 ? (int16_t)c : NAMETOOL_NO_FIRST_NAME;
}

// Renames one person: the surname entry goes to the names file (its variant,
// or unchanged when the loaded names have no pool, so the first-name fields
// are letters already), the surname field takes the entry's new number.
bool RenamePerson(NameTool *tool, uint8_t *firstField, uint8_t *surnameField)
{
    const WorldDb &db = tool->db;
    const int16_t surname = Get16(surnameField);
    if (!HasPool(db)) {
        char entry[NAMETOOL_ENTRY_BYTES] = {};
        if (surname >= 0 && surname < db.nameCount)
            std::memcpy(entry, db.nameEntries + (size_t)surname * NAMETOOL_ENTRY_BYTES, sizeof entry);
        if (!NameTool_AppendName(entry, sizeof entry)) return false;
    } else {
        char variant[NAMETOOL_ENTRY_BYTES];
        if (!NameTool_MakeVariant(1, WorldDb_NameEntryText(&db, surname), variant)) return false;
        LittleEndian_Put16(firstField, (uint16_t)InitialOf(db, Get16(firstField)));
    }
    LittleEndian_Put16(surnameField, (uint16_t)tool->nameCount);
    tool->nameCount++;
    return true;
}

// The listing of the loaded database: every club with its manager and its
// squad. Squad entries naming no player are left out.
bool LogListing(NameTool *tool)
{
    for (int32_t i = 0; i < tool->db.clubCount; i++) {
        const uint8_t *club = NameTool_GetClub(i, tool);
        if (!NameTool_LogClub(Get16(club + kClubId))) return false;
        for (int s = 0; s < WORLDDB_SQUAD_SIZE; s++) {
            const int32_t id = Get32(club + kClubSquad + 4 * s);
            if (NameTool_GetPlayer(id, tool) && !NameTool_LogPlayer(id)) return false;
        }
    }
    return true;
}

// Writes the names and database files under their temporary names; false at
// the first failure.
bool WriteNewFiles(NameTool *tool, const char *namesNew, const char *attribNew)
{
    WorldDb &db = tool->db;
    uint8_t head[kNamesHeadBytes + 16] = {};
    std::memcpy(head, db.namesImage, kNamesHeadBytes);
    LittleEndian_Put32(head + 16, 0);                                       // no pool
    LittleEndian_Put32(head + 20, (uint32_t)(db.playerCount + db.clubCount)); // an entry per player and manager
    if (!WriteNew(namesNew, 0, head, sizeof head)) return false;
    std::snprintf(s_namesFile, sizeof s_namesFile, "%s", namesNew);
    tool->nameCount = 0;
    for (int32_t i = 0; i < db.playerCount; i++) {
        uint8_t *p = NameTool_GetPlayer(i, tool);
        if (!RenamePerson(tool, p + kPlayerFirst, p + kPlayerSurname)) return false;
    }
    for (int32_t i = 0; i < db.clubCount; i++) {
        uint8_t *c = NameTool_GetClub(i, tool);
        if (!RenamePerson(tool, c + kManagerFirst, c + kManagerSurname)) return false;
    }
    // The appends closed the file without flushing it.
    FileHandle h;
    if (OpenFile(&h, namesNew, nullptr, FILE_FLAG_WRITE) != FILE_STATUS_OK) return false;
    const bool flushed = File_Flush(h) == FILE_STATUS_OK;
    if (File_Close(h) != FILE_STATUS_OK || !flushed) return false;
    return WriteNew(attribNew, 0, db.attribImage, AttribBytes(db));
}
} // namespace

int NameTool_FirstInitial(const char *text) { return text ? FeString_ToUpperChar((unsigned char)text[0]) : -1; }

void NameTool_Free(NameTool *tool)
{
    if (!tool) return;
    Drop(tool);
    if (s_tool == tool) s_tool = nullptr;
}

int NameTool_Load(NameTool *tool, const char *dataFolder)
{
    if (!tool) return 0;
    char folder[FILE_MAX_PATH];
    if (!dataFolder || std::snprintf(folder, sizeof folder, "%s", dataFolder) >= (int)sizeof folder) {
        NameTool_Free(tool);
        return 0;
    }
    Drop(tool);
    std::memcpy(tool->folder, folder, sizeof folder);
    s_tool = tool;
    char attribPath[FILE_MAX_PATH], namesPath[FILE_MAX_PATH];
    if (!Path(attribPath, folder, FileTable_GetName(kAttribFile), "") ||
        !Path(namesPath, folder, FileTable_GetName(kNamesFile), ""))
        return 0;
    uint32_t attribSize = 0, namesSize = 0;
    uint8_t *attrib = ReadWhole(attribPath, &attribSize);
    uint8_t *names = attrib ? ReadWhole(namesPath, &namesSize) : nullptr;
    // The game's reader fixes the clubs' style bytes; the tool writes the
    // file back as it found it.
    uint8_t *original = names ? (uint8_t *)Heap_Alloc(attribSize) : nullptr;
    if (original) std::memcpy(original, attrib, attribSize);
    WorldDb &db = tool->db;
    bool ok = original && WorldDb_ReadAttrib(&db, attrib, attribSize) == WORLDDB_OK;
    if (ok) {
        attrib = nullptr; // the database owns it now
        const size_t clubs = (size_t)(db.clubs - db.attribImage);
        for (int32_t i = 0; i < db.clubCount; i++) {
            const size_t at = clubs + (size_t)i * kClubBytes + kClubStyle;
            std::memcpy(db.attribImage + at, original + at, 2);
        }
        ok = WorldDb_ReadNames(&db, names, namesSize) == WORLDDB_OK;
        if (ok) names = nullptr;
    }
    Heap_FreeIfNotNull(original);
    Heap_FreeIfNotNull(attrib);
    Heap_FreeIfNotNull(names);
    if (!ok) {
        Drop(tool);
        return 0;
    }
    tool->loaded = 1;
    return 1;
}

const char *NameTool_MakeVariant(int toNamesFile, const char *surname, char out[NAMETOOL_ENTRY_BYTES])
{
    char name[NAMETOOL_ENTRY_BYTES] = {};
    for (int i = 0; surname && i < NAMETOOL_NAME_LENGTH && surname[i]; i++) name[i] = surname[i];
    if (!Apply(name, 1, NAMETOOL_NAME_LENGTH, FirstRule) && !Apply(name, 1, NAMETOOL_NAME_LENGTH, SecondRule) &&
        !Apply(name, 0, 0, FirstRule))
        Apply(name, 0, 0, SecondRule);
    std::memcpy(out, name, sizeof name);
    if (toNamesFile && !NameTool_AppendName(name, sizeof name)) return nullptr;
    return out;
}

int NameTool_AppendName(const char *text, int32_t length)
{
    if (!s_namesFile[0] || !text || length < 0) return 0;
    return Append(s_namesFile, text, (uint32_t)length) ? 1 : 0;
}

int NameTool_Log(const char *text)
{
    if (!s_tool || !text) return 0;
    char path[FILE_MAX_PATH];
    if (!Path(path, s_tool->folder, kLogFile, "")) return 0;
    char line[kLineBytes + 3];
    const int n = std::snprintf(line, kLineBytes, "%s", text);
    const uint32_t length = (uint32_t)(n < kLineBytes ? n : kLineBytes - 1);
    std::memcpy(line + length, "\r\n", 3); // CR, LF and the terminator
    return Append(path, line, length + 3) ? 1 : 0;
}

int NameTool_LogClub(int32_t clubId)
{
    const uint8_t *club = ClubById(clubId);
    if (!club) return 0;
    const WorldDb &db = s_tool->db;
    char line[kLineBytes];
    std::snprintf(line, sizeof line, "%s (ClubID: %d)", WorldDb_GetClubName(clubId), (int)clubId);
    if (!NameTool_Log("") || !NameTool_Log(line)) return 0;
    std::snprintf(line, sizeof line, "%s %s (Manager)", WorldDb_FirstNameOfField(&db, Get16(club + kManagerFirst)),
                  WorldDb_NameEntryText(&db, Get16(club + kManagerSurname)));
    return NameTool_Log(line);
}

int NameTool_LogClubLine(int32_t clubId)
{
    char line[kLineBytes];
    std::snprintf(line, sizeof line, "%d\t%s", (int)clubId, WorldDb_GetClubName(clubId));
    return NameTool_Log(line);
}

int NameTool_LogPlayer(int32_t playerId)
{
    const uint8_t *p = s_tool ? NameTool_GetPlayer(playerId, s_tool) : nullptr;
    if (!p) return 0;
    const WorldDb &db = s_tool->db;
    const char *first = WorldDb_FirstNameOfField(&db, Get16(p + kPlayerFirst));
    const char *surname = WorldDb_NameEntryText(&db, Get16(p + kPlayerSurname));
    char initials[4];
    WorldDb_MakeInitials(initials, first, surname);
    char line[kLineBytes];
    std::snprintf(line, sizeof line, "%s %s (\"%s\"  - PlayerID: %d)", first, surname, initials,
                  (int)Get32(p + kPlayerKey));
    return NameTool_Log(line);
}

int NameTool_WriteAttrib(NameTool *tool)
{
    if (!tool || !tool->loaded) return 0;
    char path[FILE_MAX_PATH];
    if (!Path(path, tool->folder, FileTable_GetName(kAttribFile), "")) return 0;
    const bool written = WriteNew(path, FILE_FLAG_REPLACE_ON_CLOSE, tool->db.attribImage, AttribBytes(tool->db));
    char folder[FILE_MAX_PATH];
    std::memcpy(folder, tool->folder, sizeof folder);
    return NameTool_Load(tool, folder) && written ? 1 : 0;
}

int NameTool_Run(NameTool *tool)
{
    if (!tool || !tool->loaded) return 0;
    s_tool = tool;
    char folder[FILE_MAX_PATH], names[FILE_MAX_PATH], attrib[FILE_MAX_PATH], namesNew[FILE_MAX_PATH],
        attribNew[FILE_MAX_PATH], log[FILE_MAX_PATH];
    std::memcpy(folder, tool->folder, sizeof folder);
    if (!Path(names, folder, FileTable_GetName(kNamesFile), "") ||
        !Path(attrib, folder, FileTable_GetName(kAttribFile), "") ||
        !Path(namesNew, folder, FileTable_GetName(kNamesFile), kNewSuffix) ||
        !Path(attribNew, folder, FileTable_GetName(kAttribFile), kNewSuffix) || !Path(log, folder, kLogFile, ""))
        return 0;
    // Every surname gets an entry numbered in a 16-bit field.
    if ((int64_t)tool->db.playerCount + tool->db.clubCount > kMaxEntries) return 0;
    if (!WriteNew(log, 0, nullptr, 0)) return 0;
    bool ok = WriteNewFiles(tool, namesNew, attribNew);
    s_namesFile[0] = 0;
    // The new names file replaces the old one only beside its database file.
    if (ok) ok = RenameFile(namesNew, names) == FILE_STATUS_OK && RenameFile(attribNew, attrib) == FILE_STATUS_OK;
    DeleteFile(namesNew);
    DeleteFile(attribNew);
    // The tool's records changed on the way: it follows the files again.
    if (!NameTool_Load(tool, folder)) return 0;
    return ok && LogListing(tool) ? 1 : 0;
}

uint8_t *NameTool_GetPlayer(int32_t index, NameTool *tool)
{
    if (!tool || !tool->loaded || index < 0 || index >= tool->db.playerCount) return nullptr;
    return tool->db.players + (size_t)index * kPlayerBytes;
}

uint8_t *NameTool_GetClub(int32_t index, NameTool *tool)
{
    if (!tool || !tool->loaded || index < 0 || index >= tool->db.clubCount) return nullptr;
    return tool->db.clubs + (size_t)index * kClubBytes;
}
