/*
 * Maps numeric file ids to relative paths and passes the work on to the file, archive and texture
 * modules. Calls that take a FileId resolve it through FileTable_GetName, and an id out of range
 * fails there before any file is touched. Entry calls take no archive argument: they act on
 * whichever archive is open, so FileTable_OpenArchive or its flags variant has to come first and
 * FileTable_CloseArchive last. Texture loads read the whole image into a temporary block, hand it
 * to Texture_Load and free the block afterwards.
 */
#include "game/common/FileTable.h"

#include "Core/file/File.h"

#include <cstring>

#include "Core/graphics/Texture.h"
#include "Core/system/Heap.h"
#include "game/common/BigFileWrapper.h"
#include "game/common/FileWrapper.h"

namespace {

// The position in this array is the file id, so inserting or removing a line renumbers everything
// after it and breaks the FILEID constants; FILEID_POINTER, for example, must stay at 162. The
// same path may appear under two ids, as 40 and 41 or 115 and 137 do, so a path does not identify
// a single id. Should the list ever be shorter than FILETABLE_COUNT, the remaining slots would be
// null and behave like ids without a path.
const char *const kFileNames[FILETABLE_COUNT] = {
    /*   0 */ "ini\\tw.ini",
    /*   1 */ "tw.ini",
    /*   2 */ "ini\\config.ini",
    /*   3 */ "ini\\View.ini",
    /*   4 */ "Fonts\\fonts.b64",
    /*   5 */ "actions\\ballanim.b64",
    /*   6 */ "actions\\ballanFE.b64",
    /*   7 */ "tools\\Language.big",
    /*   8 */ "tools\\HSDExp.bin",
    /*   9 */ "hsd\\HSDExpNw.bin",
    /*  10 */ "hsd\\HSDPal.bin",
    /*  11 */ "tools\\TextFmt.bin",
    /*  12 */ "tools\\IconPos.bin",
    /*  13 */ "worlddat\\Attrib.bin",
    /*  14 */ "worlddat\\Position.bin",
    /*  15 */ "worlddat\\Names.bin",
    /*  16 */ "worlddat\\Stadiums.bin",
    /*  17 */ "worlddat\\HeadLn_E.bin",
    /*  18 */ "worlddat\\HeadLn_F.bin",
    /*  19 */ "worlddat\\HeadLn_I.bin",
    /*  20 */ "worlddat\\HeadLn_S.bin",
    /*  21 */ "worlddat\\HeadLn_G.bin",
    /*  22 */ "worlddat\\HeadLn_C.bin",
    /*  23 */ "worlddat\\HeadLn_D.bin",
    /*  24 */ "worlddat\\ClubNm.big",
    /*  25 */ "worlddat\\Clashing.bin",
    /*  26 */ "tools\\Icons.big",
    /*  27 */ "frontend\\sting.vid",
    /*  28 */ "frontend\\attract.vid",
    /*  29 */ "frontend\\ozr.vid",
    /*  30 */ "frontend\\plk.vid",
    /*  31 */ "frontend\\credits.vid",
    /*  32 */ "audio\\SndMenu.msc",
    /*  33 */ "audio\\clubalbm.msc",
    /*  34 */ "audio\\Music2.msc",
    /*  35 */ "audio\\frontend.MIC",
    /*  36 */ "audio\\SndMenu.big",
    /*  37 */ "audio\\clubalbm.big",
    /*  38 */ "audio\\Music.big",
    /*  39 */ "audio\\Music2.big",
    /*  40 */ "audio\\splash.big",
    /*  41 */ "audio\\splash.big",
    /*  42 */ "actions\\animobj.b64",
    /*  43 */ "kits\\fonts\\KitFonts.big",
    /*  44 */ "kits\\Headline.big",
    /*  45 */ "kits\\HeadliUK.big",
    /*  46 */ "kits\\Generic.big",
    /*  47 */ "kits\\common.big",
    /*  48 */ "kits\\training.big",
    /*  49 */ "environ\\stadia\\generic\\g00.b2k",
    /*  50 */ "environ\\stadia\\generic\\g01.b2k",
    /*  51 */ "environ\\stadia\\generic\\g02.b2k",
    /*  52 */ "environ\\stadia\\generic\\g03.b2k",
    /*  53 */ "environ\\stadia\\generic\\g04.b2k",
    /*  54 */ "environ\\stadia\\generic\\g05.b2k",
    /*  55 */ "environ\\stadia\\generic\\g06.b2k",
    /*  56 */ "environ\\stadia\\generic\\g07.b2k",
    /*  57 */ "environ\\stadia\\generic\\g08.b2k",
    /*  58 */ "environ\\stadia\\generic\\g09.b2k",
    /*  59 */ "environ\\stadia\\generic\\g10.b2k",
    /*  60 */ "environ\\stadia\\ad.big",
    /*  61 */ "environ\\stadia\\crowdtex.b2k",
    /*  62 */ "environ\\stadia\\crowdtad.b2k",
    /*  63 */ "environ\\stadia\\crowdtai.b2k",
    /*  64 */ "environ\\skies.big",
    /*  65 */ "objects\\football\\fb_kit.big",
    /*  66 */ "environ\\goals.big",
    /*  67 */ "environ\\trainobj.b64",
    /*  68 */ "environ\\pitch\\LinesDF.b64",
    /*  69 */ "environ\\pitch\\LinesDHR.b64",
    /*  70 */ "environ\\pitch\\LinesDLR.b64",
    /*  71 */ "environ\\pitch\\LinesDD.b64",
    /*  72 */ "environ\\pitch\\LinesNF.b64",
    /*  73 */ "environ\\pitch\\LinesNHR.b64",
    /*  74 */ "environ\\pitch\\LinesNLR.b64",
    /*  75 */ "environ\\pitch\\PitchDF.b64",
    /*  76 */ "environ\\pitch\\PitchDHR.b64",
    /*  77 */ "environ\\pitch\\PitchDLR.b64",
    /*  78 */ "environ\\pitch\\PitchDD.b64",
    /*  79 */ "environ\\pitch\\PitchNF.b64",
    /*  80 */ "environ\\pitch\\PitchNHR.b64",
    /*  81 */ "environ\\pitch\\PitchNLR.b64",
    /*  82 */ "environ\\pitch\\generic\\pitchg00.b64",
    /*  83 */ "environ\\pitch\\generic\\pitchg01.b64",
    /*  84 */ "environ\\pitch\\generic\\pitchg02.b64",
    /*  85 */ "environ\\pitch\\generic\\pitchg03.b64",
    /*  86 */ "environ\\pitch\\generic\\pitchg04.b64",
    /*  87 */ "environ\\pitch\\generic\\pitchg05.b64",
    /*  88 */ "environ\\pitch\\generic\\pitchg06.b64",
    /*  89 */ "environ\\pitch\\generic\\pitchg07.b64",
    /*  90 */ "environ\\pitch\\generic\\pitchg08.b64",
    /*  91 */ "environ\\pitch\\generic\\pitchg09.b64",
    /*  92 */ "environ\\pitch\\generic\\pitchg10.b64",
    /*  93 */ "actions\\AnimData.big",
    /*  94 */ "actions\\MorpData.b64",
    /*  95 */ "actions\\CSMokDat.b64",
    /*  96 */ "actions\\anim44.b64",
    /*  97 */ "actions\\anim44.xxx",
    /*  98 */ "actions\\AnFEData.big",
    /*  99 */ "actions\\MoFEData.b64",
    /* 100 */ "actions\\animFE44.b64",
    /* 101 */ "actions\\animFE44.xxx",
    /* 102 */ "mech\\distance.bin",
    /* 103 */ "mech\\Dribble.bin",
    /* 104 */ "Specfx\\fx_std.big",
    /* 105 */ "environ\\stadia\\scorebrd.big",
    /* 106 */ "environ\\nonplay.big",
    /* 107 */ "players\\body\\body44.b64",
    /* 108 */ "players\\head\\gen\\gen.b64",
    /* 109 */ "players\\head\\gen\\gen_skin.b2k",
    /* 110 */ "players\\head\\gen\\gen_hair.b2k",
    /* 111 */ "players\\head\\gen\\custom\\custom.b64",
    /* 112 */ "players\\head\\headli44\\heads.b2k",
    /* 113 */ "audio\\sfx.big",
    /* 114 */ "audio\\crdmen1.big",
    /* 115 */ "audio\\crd_en1.big",
    /* 116 */ "audio\\crdmen2.big",
    /* 117 */ "audio\\crd_en2.big",
    /* 118 */ "audio\\crdmsc1.big",
    /* 119 */ "audio\\crd_sc1.big",
    /* 120 */ "audio\\crdmsc2.big",
    /* 121 */ "audio\\crd_sc2.big",
    /* 122 */ "audio\\crdmdu1.big",
    /* 123 */ "audio\\crd_du1.big",
    /* 124 */ "audio\\crdmdu2.big",
    /* 125 */ "audio\\crd_du2.big",
    /* 126 */ "audio\\crdmit1.big",
    /* 127 */ "audio\\crd_it1.big",
    /* 128 */ "audio\\crdmit2.big",
    /* 129 */ "audio\\crd_it2.big",
    /* 130 */ "audio\\crdmge1.big",
    /* 131 */ "audio\\crd_ge1.big",
    /* 132 */ "audio\\crdmge2.big",
    /* 133 */ "audio\\crd_ge2.big",
    /* 134 */ "audio\\frontend.wma",
    /* 135 */ "audio\\sfx.msc",
    /* 136 */ "audio\\crd_en1.msc",
    /* 137 */ "audio\\crd_en1.big",
    /* 138 */ "audio\\crd_en2.msc",
    /* 139 */ "audio\\crd_en2.big",
    /* 140 */ "audio\\crd_sc1.msc",
    /* 141 */ "audio\\crd_sc1.big",
    /* 142 */ "audio\\crd_sc2.msc",
    /* 143 */ "audio\\crd_sc2.big",
    /* 144 */ "audio\\crd_du1.msc",
    /* 145 */ "audio\\crd_du1.big",
    /* 146 */ "audio\\crd_du2.msc",
    /* 147 */ "audio\\crd_du2.big",
    /* 148 */ "audio\\crd_it1.msc",
    /* 149 */ "audio\\crd_it1.big",
    /* 150 */ "audio\\crd_it2.msc",
    /* 151 */ "audio\\crd_it2.big",
    /* 152 */ "audio\\crd_ge1.msc",
    /* 153 */ "audio\\crd_ge1.big",
    /* 154 */ "audio\\crd_ge2.msc",
    /* 155 */ "audio\\crd_ge2.big",
    /* 156 */ "audio\\snd_res.big",
    /* 157 */ "audio\\chants.big",
    /* 158 */ "worlddat\\AttribNw.bin",
    /* 159 */ "worlddat\\NamesNw.bin",
    /* 160 */ "environ\\pitch\\new\\mow.big",
    /* 161 */ "environ\\pitch\\new\\grass.big",
    /* 162 */ "pc\\pointer.dds",
    /* 163 */ "pc\\finger.dds",
    /* 164 */ "pc\\hscroll.dds",
    /* 165 */ "pc\\vscroll.dds",
    /* 166 */ "pc\\timer.dds",
    /* 167 */ "pc\\cross.dds",
    /* 168 */ "configpc.ini",
};

} // namespace

const char *FileTable_GetName(FileId id)
{
    // FileId is signed, so the lower bound matters: -1 must not index the array.
    return id >= 0 && id < FILETABLE_COUNT ? kFileNames[id] : nullptr;
}

// An id without a path sets the size to 0 here, so a caller that looks only at the size still sees
// nothing loaded. For a valid id the wrapper fills in the size. The last argument, 0, asks for a
// normal allocation.
void *FileTable_LoadFile(FileId id, uint32_t *outSize)
{
    const char *path = FileTable_GetName(id);
    if (!path) {
        if (outSize)
            *outSize = 0;
        return nullptr;
    }
    return FileWrapper_LoadFile(path, outSize, 0);
}

void *FileTable_LoadFileHigh(FileId id, uint32_t *outSize)
{
    const char *path = FileTable_GetName(id);
    if (!path) {
        if (outSize)
            *outSize = 0;
        return nullptr;
    }
    // The 1 is the only difference from FileTable_LoadFile: it places the block at the top of the
    // arena, which keeps short-lived data apart from normal allocations.
    return FileWrapper_LoadFile(path, outSize, 1);
}

// Tests by really opening the file, so any failure to open it counts as absent, not just a missing
// file. The handle is closed again at once, and a caller that wants the data has to open the file
// itself.
int FileTable_Exists(FileId id)
{
    const char *path = FileTable_GetName(id);
    if (!path)
        return 0;
    FileHandle handle = -1;
    if (File_Open(&handle, path, nullptr, FILE_FLAG_READ) != 0)
        return 0;
    File_Close(handle);
    return 1;
}

int FileTable_OpenArchive(FileId id, uint32_t *outCount)
{
    // Flags of 0 are the plain case; both entry points share one path check and one wrapper call.
    return FileTable_OpenArchiveFlags(id, outCount, 0);
}

int FileTable_OpenArchiveFlags(FileId id, uint32_t *outCount, uint32_t flags)
{
    const char *path = FileTable_GetName(id);
    if (!path)
        return FILE_STATUS_BAD_FILENAME;
    return BigFileWrapper_Open(path, outCount, flags);
}

int FileTable_CloseArchive() { return BigFileWrapper_Close(); }

// Reads from offset 0 of the entry, so the buffer must hold at least length bytes. Callers wanting
// the whole entry take the length from FileTable_GetEntrySize first.
int FileTable_ReadEntry(int32_t entry, void *buffer, uint32_t length)
{
    return BigFileWrapper_Read(entry, buffer, 0, length);
}

int FileTable_GetEntrySize(int32_t entry, uint32_t *outSize) { return BigFile_GetSize(entry, outSize); }

BigFileEntry *FileTable_GetEntry(int32_t entry) { return BigFile_GetEntry(entry); }

uint32_t FileTable_GetEntryCount()
{
    uint32_t count = 0;
    // A failed query is turned into 0, so a loop over the entries simply does not run. The caller
    // cannot tell an archive without entries from no open archive by this value.
    return BigFile_GetCount(&count) == 0 ? count : 0;
}

// Works on a loose file and needs no open archive. The result is null when the path is null, when
// the file does not load or when Texture_Load makes no texture.
TextureRecord *FileTable_LoadTexture(const char *path)
{
    if (!path)
        return nullptr;
    uint32_t size = 0;
    // Loaded at the top of the arena because the block lives only until the texture is made.
    void *block = FileWrapper_LoadFile(path, &size, 1);
    if (!block)
        return nullptr;
    char name[BIGFILE_NAME_SIZE + 1];
    // The texture is named after the file, without folder or extension, so "pc\pointer.dds" gives
    // "pointer". Files of the same name in different folders therefore give textures of the same
    // name.
    BigFileWrapper_GetTextureName(path, name, sizeof(name));
    TextureRecord *texture = Texture_Load(block, size, name, 0, 0, 0);
    // Freed whether or not a texture was made, since the block belongs to this function and not to
    // the caller.
    Heap_Free(block);
    return texture;
}

// An id out of range gives a null path, which FileTable_LoadTexture turns into a null result, so
// no check is needed here.
TextureRecord *FileTable_LoadTextureById(FileId id) { return FileTable_LoadTexture(FileTable_GetName(id)); }

// The archive must be open and stay open during the call, as the entry record, its size and its
// data all come from it. Format, flags and extra go to Texture_Load unchanged, whereas
// FileTable_LoadTexture passes 0 for all three.
TextureRecord *FileTable_LoadEntryTexture(int32_t entry, uint32_t format, uint32_t flags, int32_t extra)
{
    BigFileEntry *e = BigFile_GetEntry(entry);
    uint32_t size = 0;
    // The size is checked before allocating, so an unknown or empty entry returns null with
    // nothing to free.
    if (!e || BigFile_GetSize(entry, &size) != 0 || size == 0)
        return nullptr;
    void *block = Heap_AllocHigh(size);
    if (!block)
        return nullptr;
    FileTable_ReadEntry(entry, block, size);
    // Entry names fill 16 characters without a terminator.
    char full[BIGFILE_NAME_SIZE + 1];
    // Copies a fixed number of bytes because a string copy would run past a name that fills its
    // field. The name takes indexes 0 to 15 and the terminator goes in index 16; a shorter name
    // ends at its own zero byte. The copy is needed because BigFileWrapper_GetTextureName is
    // handed a terminated string, as it is for a file path.
    memcpy(full, e->name, BIGFILE_NAME_SIZE);
    full[BIGFILE_NAME_SIZE] = 0;
    char name[BIGFILE_NAME_SIZE + 1];
    BigFileWrapper_GetTextureName(full, name, sizeof(name));
    TextureRecord *texture = Texture_Load(block, size, name, format, flags, extra);
    Heap_Free(block);
    return texture;
}

const char *FileTable_GetStatusName(int code) { return File_GetStatusName(code); }
