/*
 * Exercises the save layer end to end on a real folder in a temporary directory: it writes through
 * the SaveGame calls, then inspects or damages the resulting files directly on disk and reads them
 * back. A SaveBuffer holds the bytes, a SaveSlot says which kind, number and folder they belong
 * to, and result codes together with the last slot's reason tell why a call was refused. Apart
 * from the tests of plain values, a folder and its SaveInfo0.dat record must exist before a slot
 * can be written or read. Engine, hooks and payload checks are process-wide, so the fixture sets
 * them up and clears them around each test.
 */
#include "Core/file/Crc.h"
#include "Core/file/File.h"
#include "Core/file/LittleEndian.h"
#include "Core/file/Memcard.h"
#include "Core/text/Language.h"
#include "game/common/VersionInfo.h"
#include "game/data/Competition.h"
#include "game/data/SaveGame.h"
#include "game/data/CustomSquad.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/resource.h>

namespace {

namespace fs = std::filesystem;

// A tournament record whose counts and indices hold: the checked words
// cleared, the rest left as it was.
void MakeUsableRecord(uint8_t *r)
{
    // Zeroes the whole record up to the team ids, so the counts and settings held there start at
    // 0.
    std::memset(r, 0, TOURNAMENT_TEAM_IDS);
    // Filling with 0xFF makes each 16-bit fixture slot of a round read as -1, the value for an
    // empty slot. Zero would instead name fixture 0, which does not exist while the fixture count
    // is 0.
    std::memset(r + TOURNAMENT_ROUNDS, 0xFF, TOURNAMENT_ROUND_BYTES * TOURNAMENT_MAX_ROUNDS);
    // The size is the distance between two offsets, so this clears from the fixture count up to,
    // but not including, the humans.
    std::memset(r + TOURNAMENT_FIXTURE_COUNT, 0, TOURNAMENT_HUMANS - TOURNAMENT_FIXTURE_COUNT);
}


// Each test gets its own documents folder and a fresh engine. Tests look at files through root
// with std::filesystem, independently of the engine's own file calls, so a mistake in the save
// layer cannot hide itself.
class SaveGameTest : public ::testing::Test {
protected:
    TestTempDir docs;
    std::string root;
    // Copies of the buffers handed out by Buffer, kept so that TearDown can free their blocks even
    // when an ASSERT leaves a test early.
    std::vector<SaveBuffer> buffers;

    void SetUp() override
    {
        // The engine takes its documents directory from this variable, which keeps the tests away
        // from the user's real saves.
        setenv("TW_DOCUMENTS_DIR", docs.File("docs").c_str(), 1);
        TestEngine_Start(32u << 20);
        FileParams fp;
        File_GetDefaults(&fp);
        std::strcpy(fp.userFolder, "Turfwise Soccer 2006");
        File_Init(&fp);
        Memcard_Init(nullptr);
        // Must spell the same folder name as fp.userFolder above, or the tests would look for
        // files where the engine does not put them.
        root = docs.File("docs") + "/Turfwise Soccer 2006";
        fs::create_directories(root);
        SaveGame_SetHooks(nullptr);
        SaveGame_SetWaitTimeoutMs(30000);
    }
    void TearDown() override
    {
        // The blocks go back before TestEngine_Stop takes the engine down.
        for (SaveBuffer &b : buffers) SaveGame_FreeBuffer(&b);
        // A check installed by one test, such as RejectFirstByte, would otherwise still judge the
        // payloads of the next.
        for (int k = 0; k < SAVEKIND_COUNT; k++) SaveGame_SetPayloadCheck(k, nullptr);
        TestEngine_Stop();
        unsetenv("TW_DOCUMENTS_DIR");
    }

    // Patterned custom squads made loadable: names terminated, categories,
    // lines and flags codes in range.
    static void MakeUsableSquads(uint8_t *p)
    {
        for (int t = 0; t < CUSTOMSQUAD_TEAMS; t++) {
            uint8_t *team = p + t * CUSTOMSQUAD_TEAM_BYTES;
            team[CUSTOMSQUAD_T_NAME + 15] = 0;
            for (int i = 0; i < CUSTOMSQUAD_TEAM_PLAYERS; i++) {
                uint8_t *r = team + i * CUSTOMSQUAD_PLAYER_BYTES;
                r[CUSTOMSQUAD_P_FIRST_NAME + 15] = r[CUSTOMSQUAD_P_SURNAME + 15] = 0;
                LittleEndian_Put32(r + CUSTOMSQUAD_P_CATEGORY, (uint32_t)(i % 22));
                LittleEndian_Put32(r + CUSTOMSQUAD_P_LINE, (uint32_t)(i % 4));
                LittleEndian_Put32(r + CUSTOMSQUAD_P_FLAGS, (uint32_t)(i % 8));
            }
        }
    }

    // Allocates a block for the payload and fills it with a pattern that depends on the seed. The
    // returned SaveBuffer and the copy in buffers point at the same block, so a test must not free
    // it while the copy is still listed.
    SaveBuffer Buffer(uint32_t payload, uint8_t seed)
    {
        SaveBuffer b;
        EXPECT_EQ(SaveGame_AllocBuffer(&b, payload), 0);
        // Since 7 is odd, any 256 bytes in a row are all different, and two different seeds differ
        // at every offset. With seed 3 the bytes run 3, 10, 17 and so on, so shifted or stale data
        // shows up in a comparison.
        for (uint32_t i = 0; i < payload; i++) b.payload[i] = (uint8_t)(i * 7 + seed);
        // A raw pattern would hold impossible counts and be refused on reading. Custom squads get
        // no such treatment here; a test that needs them loadable calls MakeUsableSquads itself.
        if (payload == TOURNAMENT_BYTES) MakeUsableRecord(b.payload);
        buffers.push_back(b);
        return b;
    }

    // Describes a save on the hard disk, by default in the main folder. The reset comes first so
    // that fields not set here hold their defaults rather than stack contents.
    SaveSlot Slot(int kind, int number, const SaveBuffer &buffer, const char *folder = "Main Game Save",
                  int folderKind = SAVEFOLDER_MAIN)
    {
        SaveSlot s;
        SaveGame_ResetSlot(&s);
        s.saveKind = kind;
        s.slotNumber = number;
        s.device = SAVEGAME_DEVICE_HARD_DISK;
        s.folderKind = folderKind;
        std::strcpy(s.folderName, folder);
        // Copies the pointers, not the data: a read through the slot lands in the caller's buffer,
        // and a later change to that buffer's payload is what the slot writes next.
        s.buffer = buffer;
        return s;
    }

    int MakeFolder(const char *name, int folderKind)
    {
        SaveFolderRequest r{};
        r.folderKind = folderKind;
        r.device = SAVEGAME_DEVICE_HARD_DISK;
        std::strcpy(r.name, name);
        return SaveGame_CreateFolder(&r, nullptr, nullptr);
    }

    std::string PathOf(const char *folder, const char *file) { return root + "/" + folder + "/" + file; }
    std::string Bytes(const std::string &path) { return TestReadFile(path); }
    void Put(const std::string &path, const std::string &bytes)
    {
        // ASSERT leaves just this helper, so a failed write is reported but the calling test
        // carries on.
        ASSERT_TRUE(TestWriteFile(path, bytes.data(), bytes.size()));
    }
};

// Recomputes the signature the way a file stores it: a CRC started at all ones and complemented at
// the end, over everything after the 36-byte header except the last byte. The file must be at
// least 37 bytes long, or the unsigned length wraps around.
uint32_t FileSignature(const std::string &file)
{
    return ~Crc_Update(0xFFFFFFFFu, file.data() + 36, file.size() - 36 - 1);
}

TEST_F(SaveGameTest, BlockSizesAtTheUnitEdge)
{
    struct Case {
        uint32_t payload, block;
    };
    // Header and block together fill whole 4096-byte units, so a block is a multiple of 4096 less
    // 36. 4060 + 36 = 4096 fits one unit exactly, while 4061 needs two: 8192 - 36 = 8156. An empty
    // payload still takes one unit, and 82848 takes 21: 86016 - 36 = 85980.
    const Case cases[] = {{1868, 4060}, {3312, 4060}, {4060, 4060}, {4061, 8156}, {82848, 85980},
                          {18960, 20444}, {223240, 225244}, {319232, 319452}, {0, 4060}};
    for (const Case &c : cases) EXPECT_EQ(SaveGame_GetBlockSize(c.payload), c.block) << c.payload;
}

TEST_F(SaveGameTest, FileNamesPerKind)
{
    SaveBuffer none{};
    struct Case {
        int kind, number;
        const char *name;
    };
    // Kinds outside 0 to 7 give an empty name, yet the call still returns 0, so a caller cannot
    // tell from the result that the kind was bad.
    const Case cases[] = {{0, 0, "Settings0.dat"},     {1, 0, "SaveInfo0.dat"},    {2, 1, "Profiles1.dat"},
                          {3, 7, "Tournaments7.dat"},  {4, 0, "CustomSquad0.dat"}, {5, 3, "CustomSquA3.dat"},
                          {6, 0, "DataEdit0.dat"},     {7, 0, "Replays0.dat"},     {8, 0, ""},
                          {-1, 0, ""}};
    for (const Case &c : cases) {
        SaveSlot s = Slot(c.kind, c.number, none);
        // Starts as "x" so that the empty names expected for kinds 8 and -1 prove the buffer was
        // written rather than left alone.
        char name[SAVEGAME_NAME_SIZE] = "x";
        EXPECT_EQ(SaveGame_MakeFileName(&s, name), 0);
        EXPECT_STREQ(name, c.name) << c.kind;
    }
}

// Every kind that is stored writes a file of whole units with a valid
// signature, and reads back byte for byte.
TEST_F(SaveGameTest, EveryKindRoundTrips)
{
    ASSERT_EQ(MakeFolder("Main Game Save", SAVEFOLDER_MAIN), 0);
    // Kind 1 is the folder's own record and is covered by the folder tests below.
    const int kinds[] = {0, 3, 4, 5, 6, 7};
    for (int kind : kinds) {
        SCOPED_TRACE(kind);
        uint32_t payload = SAVEGAME_PAYLOAD_BYTES[kind];
        SaveBuffer out = Buffer(payload, (uint8_t)kind);
        // Without this the write would succeed but the read would refuse the patterned category,
        // line and flags codes.
        if (kind == SAVEKIND_CUSTOM_SQUAD) MakeUsableSquads(out.payload);
        SaveSlot w = Slot(kind, 2, out);
        ASSERT_EQ(SaveGame_Write(&w, 0, nullptr, 0, 0), 0);
        char name[SAVEGAME_NAME_SIZE];
        SaveGame_MakeFileName(&w, name);
        std::string file = Bytes(PathOf("Main Game Save", name));
        // The 36 header bytes are the file length at 0, the signature at 4 and 28 zero bytes from
        // 8 on. All of them are checked against the file itself, not against what the writer
        // reports.
        ASSERT_EQ(file.size(), SaveGame_GetBlockSize(payload) + 36);
        EXPECT_EQ(file.size() % 4096, 0u);
        EXPECT_EQ(LittleEndian_U32((const uint8_t *)file.data()), file.size());
        EXPECT_EQ(LittleEndian_U32((const uint8_t *)file.data() + 4), FileSignature(file));
        EXPECT_EQ(file.substr(8, 28), std::string(28, '\0'));

        SaveBuffer in = Buffer(payload, 0);
        // Needed most for kind 0, whose saved buffer also has seed 0: without the clearing both
        // buffers would match even if the read copied nothing.
        std::memset(in.block, 0, in.blockSize);
        SaveSlot r = Slot(kind, 2, in);
        ASSERT_EQ(SaveGame_Read(&r, 0, nullptr), 0);
        EXPECT_EQ(std::memcmp(in.payload, out.payload, payload), 0);
    }
}

// Custom squads with a value out of range are refused as unusable, and the
// buffer read into keeps what it held.
TEST_F(SaveGameTest, CustomSquadsOutOfRangeAreUnusable)
{
    ASSERT_EQ(MakeFolder("Main Game Save", SAVEFOLDER_MAIN), 0);
    SaveBuffer out = Buffer(CUSTOMSQUAD_SAVED_BYTES, 4);
    MakeUsableSquads(out.payload);
    // Puts the line of the first player in the third squad at 4, one past the highest valid code,
    // 3. Everything else stays loadable, so this value alone decides the result.
    LittleEndian_Put32(out.payload + 2 * CUSTOMSQUAD_TEAM_BYTES + CUSTOMSQUAD_P_LINE, 4);
    SaveSlot w = Slot(SAVEKIND_CUSTOM_SQUAD, 0, out);
    // Writing does not look at the contents; the range check belongs to reading, which is why the
    // bad squad reaches the disk with a valid signature.
    ASSERT_EQ(SaveGame_Write(&w, 0, nullptr, 0, 0), 0);
    SaveBuffer in = Buffer(CUSTOMSQUAD_SAVED_BYTES, 9);
    const std::vector<uint8_t> before(in.payload, in.payload + CUSTOMSQUAD_SAVED_BYTES);
    SaveSlot r = Slot(SAVEKIND_CUSTOM_SQUAD, 0, in);
    EXPECT_EQ(SaveGame_Read(&r, 0, nullptr), SAVEGAME_UNUSABLE);
    EXPECT_EQ(std::memcmp(in.payload, before.data(), before.size()), 0);
}

TEST_F(SaveGameTest, SignatureCoversAllButTheLastByte)
{
    ASSERT_EQ(MakeFolder("Main Game Save", SAVEFOLDER_MAIN), 0);
    SaveBuffer out = Buffer(1868, 3);
    SaveSlot w = Slot(SAVEKIND_SETTINGS, 0, out);
    ASSERT_EQ(SaveGame_Write(&w, 0, nullptr, 0, 0), 0);
    const std::string path = PathOf("Main Game Save", "Settings0.dat");
    const std::string good = Bytes(path);
    struct Case {
        size_t at;
        int result;
    };
    // The block is 4060 bytes, so offset 4059 is its last byte and the last of the 4096-byte file.
    // A change there goes unnoticed, while 4058 is the last byte covered. 1867 is the end of the
    // payload, and the padding behind it is covered too.
    const Case cases[] = {{36 + 4059, 0}, {36 + 4058, 18}, {36 + 0, 18}, {36 + 1000, 18}, {36 + 1867, 18}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.at);
        std::string bad = good;
        // Each case starts again from the good file, so exactly one bit differs.
        bad[c.at] ^= 0x40;
        Put(path, bad);
        SaveBuffer in = Buffer(1868, 0);
        // The saved payload begins with 3 and has 0x10 at offset 1867, so 0xAB at either end shows
        // that no loaded byte got through.
        std::memset(in.block, 0xAB, in.blockSize);
        SaveSlot r = Slot(SAVEKIND_SETTINGS, 0, in);
        EXPECT_EQ(SaveGame_Read(&r, 0, nullptr), c.result);
        if (c.result == 18) {
            // A refused load leaves the caller's data alone.
            EXPECT_EQ(in.payload[0], 0xAB);
            EXPECT_EQ(in.payload[1867], 0xAB);
            SaveSlot last;
            // The last slot records the refused request with its reason. It is consulted after a
            // failure, since result 18 alone covers several kinds of damage.
            SaveGame_GetLastSlot(&last);
            EXPECT_EQ(last.reason, SAVEREASON_SIGNATURE);
            EXPECT_EQ(last.saveKind, SAVEKIND_SETTINGS);
            EXPECT_STREQ(last.folderName, "Main Game Save");
        } else {
            EXPECT_EQ(std::memcmp(in.payload, out.payload, 1868), 0);
        }
    }
}

TEST_F(SaveGameTest, DamagedLengthsAreUnusable)
{
    ASSERT_EQ(MakeFolder("Main Game Save", SAVEFOLDER_MAIN), 0);
    SaveBuffer out = Buffer(82848, 9);
    SaveSlot w = Slot(SAVEKIND_TOURNAMENTS, 1, out);
    ASSERT_EQ(SaveGame_Write(&w, 0, nullptr, 0, 0), 0);
    const std::string path = PathOf("Main Game Save", "Tournaments1.dat");
    const std::string good = Bytes(path);
    // Takes the string by value, so the good image is left untouched. The signature does not cover
    // the header, so changing the length word does not invalidate it.
    auto withLength = [](std::string s, uint32_t length) {
        LittleEndian_Put32((uint8_t *)s.data(), length);
        return s;
    };
    // A cut file whose header and signature agree with what is left.
    std::string cut = good.substr(0, 4096 * 3);
    // Three units, 12288 bytes, with the length and signature made right again. Header checks
    // therefore pass, and what catches the file is that it holds less than a tournament save
    // needs, hence the reason for a short file rather than a wrong length.
    cut = withLength(cut, (uint32_t)cut.size());
    LittleEndian_Put32((uint8_t *)cut.data() + 4, FileSignature(cut));
    struct Case {
        const char *what;
        std::string bytes;
        int reason;
    };
    // A file too small for the 36-byte header counts as short. Once the header can be read, a
    // length word that disagrees with the real size is a length error: cutting one byte leaves
    // 86015 against a stored 86016.
    const Case cases[] = {
        {"length + 1", withLength(good, (uint32_t)good.size() + 1), SAVEREASON_LENGTH},
        {"length - 1", withLength(good, (uint32_t)good.size() - 1), SAVEREASON_LENGTH},
        {"35 bytes", good.substr(0, 35), SAVEREASON_SHORT},
        {"one byte cut", good.substr(0, good.size() - 1), SAVEREASON_LENGTH},
        {"cut to its own header", cut, SAVEREASON_SHORT},
        {"empty", "", SAVEREASON_SHORT},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Put(path, c.bytes);
        SaveBuffer in = Buffer(82848, 0);
        std::memset(in.block, 0x5A, in.blockSize);
        SaveSlot r = Slot(SAVEKIND_TOURNAMENTS, 1, in);
        EXPECT_EQ(SaveGame_Read(&r, 0, nullptr), 18);
        SaveSlot last;
        SaveGame_GetLastSlot(&last);
        EXPECT_EQ(last.reason, c.reason);
        EXPECT_EQ(last.slotNumber, 1);
        EXPECT_EQ(in.payload[100], 0x5A);
    }
    // A file that is not there gives the same result 18 as a damaged one; the reason is what tells
    // the two apart.
    fs::remove(path);
    SaveBuffer in = Buffer(82848, 0);
    SaveSlot r = Slot(SAVEKIND_TOURNAMENTS, 1, in);
    EXPECT_EQ(SaveGame_Read(&r, 0, nullptr), 18);
    SaveSlot last;
    SaveGame_GetLastSlot(&last);
    EXPECT_EQ(last.reason, SAVEREASON_MISSING);
}

TEST_F(SaveGameTest, ZeroFillReservesElevenTournamentSlots)
{
    ASSERT_EQ(MakeFolder("Main Game Save", SAVEFOLDER_MAIN), 0);
    SaveBuffer b = Buffer(82848, 1);
    SaveSlot w = Slot(SAVEKIND_TOURNAMENTS, 0, b);
    // With the fourth argument set, the last one is the number of bytes to reserve, and it is
    // spread over files numbered upwards from the slot: 11 blocks of 85980 bytes give Tournaments0
    // to Tournaments10.
    ASSERT_EQ(SaveGame_Write(&w, 0, nullptr, 1, 11 * b.blockSize), 0);
    for (int i = 0; i < 11; i++) {
        std::string file = Bytes(PathOf("Main Game Save", ("Tournaments" + std::to_string(i) + ".dat").c_str()));
        ASSERT_EQ(file.size(), 86016u) << i;
        // The buffer holds a pattern, so zeros in the file show that reserving ignores the
        // payload. The files still carry a valid signature.
        EXPECT_EQ(file.substr(36), std::string(85980, '\0')) << i;
        EXPECT_EQ(LittleEndian_U32((const uint8_t *)file.data() + 4), FileSignature(file)) << i;
    }
    EXPECT_FALSE(fs::exists(PathOf("Main Game Save", "Tournaments11.dat")));
}

TEST_F(SaveGameTest, FailedWritesStopAndReport)
{
    ASSERT_EQ(MakeFolder("Main Game Save", SAVEFOLDER_MAIN), 0);
    SaveBuffer b = Buffer(18960, 1);
    // A folder in the way of the third reserved file: the open fails, and
    // nothing after it is written.
    fs::create_directories(PathOf("Main Game Save", "CustomSquA2.dat") + "/x");
    SaveSlot w = Slot(SAVEKIND_CUSTOM_SQUAD_RESERVED, 0, b);
    // Four blocks would make files 0 to 3. Files 0 and 1 are written, 2 fails with code 5, and 3
    // is never reached; files already written stay in place.
    EXPECT_EQ(SaveGame_Write(&w, 0, nullptr, 1, 4 * b.blockSize), 5);
    EXPECT_TRUE(fs::exists(PathOf("Main Game Save", "CustomSquA1.dat")));
    EXPECT_FALSE(fs::exists(PathOf("Main Game Save", "CustomSquA3.dat")));
    // No device: the state is the answer, nothing is opened.
    SaveSlot nowhere = Slot(SAVEKIND_SETTINGS, 0, b);
    nowhere.device = 3;
    EXPECT_EQ(SaveGame_Write(&nowhere, 0, nullptr, 0, 0), 4);
}

// A volume that takes the header but not the block: 7, the old file stays.
TEST_F(SaveGameTest, FailedBlockWriteKeepsTheOldFile)
{
    ASSERT_EQ(MakeFolder("Main Game Save", SAVEFOLDER_MAIN), 0);
    SaveBuffer first = Buffer(18960, 1);
    SaveSlot w = Slot(SAVEKIND_CUSTOM_SQUAD, 0, first);
    ASSERT_EQ(SaveGame_Write(&w, 0, nullptr, 0, 0), 0);
    const std::string path = PathOf("Main Game Save", "CustomSquad0.dat");
    const std::string before = Bytes(path);
    // Going over the size limit raises SIGXFSZ, which ends the process by default. Ignoring it
    // turns the overrun into an ordinary write error that the save code can report.
    signal(SIGXFSZ, SIG_IGN);
    rlimit old;
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // The whole file would be 20480 bytes, so 4096 leaves room for the 36-byte header but not for
    // the 20444-byte block. Lowering the soft limit alone lets the old value be restored without
    // special rights.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // A different seed, so a partly or fully replaced file could not compare equal to the old one.
    SaveBuffer second = Buffer(18960, 2);
    SaveSlot w2 = Slot(SAVEKIND_CUSTOM_SQUAD, 0, second);
    int result = SaveGame_Write(&w2, 0, nullptr, 0, 0);
    // Restored before any check, so that a failing expectation can still write its output.
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_EQ(result, 7);
    EXPECT_TRUE(Bytes(path) == before) << "the old save was replaced";
    // The next save goes through.
    EXPECT_EQ(SaveGame_Write(&w2, 0, nullptr, 0, 0), 0);
}

TEST_F(SaveGameTest, FolderValidationByVersionAndKind)
{
    SaveInfoRecord info;
    SaveFolderRequest r{};
    r.folderKind = SAVEFOLDER_MAIN;
    r.device = SAVEGAME_DEVICE_HARD_DISK;
    std::strcpy(r.name, "Main Game Save");
    // Creating the folder also writes its SaveInfo0.dat, and the third argument receives a copy of
    // that record.
    ASSERT_EQ(SaveGame_CreateFolder(&r, nullptr, &info), 0);
    EXPECT_STREQ(r.name, "Main Game Save");
    EXPECT_EQ(LittleEndian_U32(info.bytes + SAVEINFO_FOLDER_KIND), 1u);
    EXPECT_EQ(LittleEndian_U32(info.bytes + SAVEINFO_SLOT_COUNT_WORD), 11u);
    EXPECT_EQ((int32_t)LittleEndian_U32(info.bytes + SAVEINFO_VERSION), VersionInfo_GetSaveVersion());
    EXPECT_EQ(Bytes(PathOf("Main Game Save", "SaveInfo0.dat")).size(), 4096u);

    SaveBuffer none{};
    SaveSlot main = Slot(SAVEKIND_SETTINGS, 0, none);
    EXPECT_EQ(SaveGame_ValidateFolder(&main), 0);
    // The folder exists and its record is sound, but the record says main folder while the slot
    // asks for a replay folder. A folder that does not exist gets a result of its own, 11.
    SaveSlot asReplay = Slot(SAVEKIND_SETTINGS, 0, none, "Main Game Save", SAVEFOLDER_REPLAY);
    EXPECT_EQ(SaveGame_ValidateFolder(&asReplay), 18);
    SaveSlot last;
    SaveGame_GetLastSlot(&last);
    EXPECT_EQ(last.reason, SAVEREASON_FOLDER_KIND);
    SaveSlot missing = Slot(SAVEKIND_SETTINGS, 0, none, "Nope");
    EXPECT_EQ(SaveGame_ValidateFolder(&missing), 11);

    // The same folder written by another version.
    SaveBuffer other = Buffer(SAVEINFO_BYTES, 0);
    std::memcpy(other.payload, info.bytes, SAVEINFO_BYTES);
    // One version higher in an otherwise unchanged record, written back with a valid signature, so
    // the version is all that can be objected to.
    LittleEndian_Put32(other.payload + SAVEINFO_VERSION, (uint32_t)VersionInfo_GetSaveVersion() + 1);
    SaveSlot infoSlot = Slot(SAVEKIND_SAVEINFO, 0, other);
    ASSERT_EQ(SaveGame_Write(&infoSlot, 1, nullptr, 0, 0), 0);
    EXPECT_EQ(SaveGame_ValidateFolder(&main), 18);
    SaveGame_GetLastSlot(&last);
    EXPECT_EQ(last.reason, SAVEREASON_VERSION);
    SaveBuffer in = Buffer(1868, 0);
    SaveSlot read = Slot(SAVEKIND_SETTINGS, 0, in);
    // Settings0.dat was never written, yet the reason is the version and not a missing file: the
    // folder is validated before the file is opened. The write below is stopped the same way and
    // leaves no file behind.
    EXPECT_EQ(SaveGame_Read(&read, 0, nullptr), 18);
    SaveGame_GetLastSlot(&last);
    EXPECT_EQ(last.reason, SAVEREASON_VERSION);
    EXPECT_EQ(SaveGame_Write(&read, 0, nullptr, 0, 0), 18);
    EXPECT_FALSE(fs::exists(PathOf("Main Game Save", "Settings0.dat")));
}

// A payload check returns nonzero to refuse. Buffer puts the seed in byte 0, so patterned payloads
// pass unless a test sets 0xEE there on purpose.
int RejectFirstByte(const uint8_t *payload, uint32_t) { return payload[0] == 0xEE ? 1 : 0; }

TEST_F(SaveGameTest, PayloadCheckRefusesAfterTheSignature)
{
    ASSERT_EQ(MakeFolder("Main Game Save", SAVEFOLDER_MAIN), 0);
    SaveGame_SetPayloadCheck(SAVEKIND_CUSTOM_SQUAD, RejectFirstByte);
    SaveBuffer out = Buffer(18960, 1);
    out.payload[0] = 0xEE;
    SaveSlot w = Slot(SAVEKIND_CUSTOM_SQUAD, 0, out);
    // Checks do not run on writing, so the refused payload is stored with a correct signature.
    // That is what makes the later reason the content and not the signature.
    ASSERT_EQ(SaveGame_Write(&w, 0, nullptr, 0, 0), 0);
    SaveBuffer in = Buffer(18960, 0);
    std::memset(in.block, 0, in.blockSize);
    SaveSlot r = Slot(SAVEKIND_CUSTOM_SQUAD, 0, in);
    EXPECT_EQ(SaveGame_Read(&r, 0, nullptr), 18);
    EXPECT_EQ(in.payload[0], 0);
    SaveSlot last;
    SaveGame_GetLastSlot(&last);
    EXPECT_EQ(last.reason, SAVEREASON_CONTENT);
}

// A check alone answers as a read would, for every kind of damage, and
// needs no block to read into.
TEST_F(SaveGameTest, CheckAnswersAsAReadWithoutABlock)
{
    ASSERT_EQ(MakeFolder("Main Game Save", SAVEFOLDER_MAIN), 0);
    SaveGame_SetPayloadCheck(SAVEKIND_CUSTOM_SQUAD, RejectFirstByte);
    SaveBuffer out = Buffer(18960, 4);
    SaveSlot w = Slot(SAVEKIND_CUSTOM_SQUAD, 0, out);
    ASSERT_EQ(SaveGame_Write(&w, 0, nullptr, 0, 0), 0);
    const std::string path = PathOf("Main Game Save", "CustomSquad0.dat");
    const std::string good = Bytes(path);
    // w shares this block, so the next write stores the changed byte. Both images come from real
    // writes and have valid signatures.
    out.payload[0] = 0xEE;
    ASSERT_EQ(SaveGame_Write(&w, 0, nullptr, 0, 0), 0);
    const std::string refused = Bytes(path);
    std::string flipped = good;
    flipped[36 + 500] ^= 0x01;
    std::string longer = good;
    LittleEndian_Put32((uint8_t *)longer.data(), (uint32_t)good.size() + 1);
    struct Case {
        const char *what;
        const std::string *bytes; // null: no file
        int result, reason;
    };
    const std::string header = good.substr(0, 36), cutByOne = good.substr(0, good.size() - 1);
    // The header alone counts as a wrong length, not as a short file: its 36 bytes are readable
    // but promise 20480.
    const Case cases[] = {
        {"sound", &good, 0, SAVEREASON_NONE},
        {"signature", &flipped, 18, SAVEREASON_SIGNATURE},
        {"content", &refused, 18, SAVEREASON_CONTENT},
        {"header's length", &longer, 18, SAVEREASON_LENGTH},
        {"one byte cut", &cutByOne, 18, SAVEREASON_LENGTH},
        {"header alone", &header, 18, SAVEREASON_LENGTH},
        {"missing", nullptr, 18, SAVEREASON_MISSING},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.bytes) Put(path, *c.bytes);
        else fs::remove(path);
        SaveBuffer in = Buffer(18960, 0);
        std::memset(in.block, 0x5A, in.blockSize);
        SaveSlot r = Slot(SAVEKIND_CUSTOM_SQUAD, 0, in);
        SaveSlot readLast, checkLast;
        // For the sound file the last slot is not fetched, so the zeroed reason has to equal
        // SAVEREASON_NONE.
        std::memset(&readLast, 0, sizeof readLast);
        std::memset(&checkLast, 0, sizeof checkLast);
        EXPECT_EQ(SaveGame_Read(&r, 0, nullptr), c.result);
        if (c.result) SaveGame_GetLastSlot(&readLast);
        // A copy that keeps the sizes but has no block. Clearing its pointers leaves the original
        // buffer intact and still owned by the fixture.
        SaveBuffer sizes = in;
        sizes.valid = 0;
        sizes.block = sizes.payload = nullptr;
        SaveSlot k = Slot(SAVEKIND_CUSTOM_SQUAD, 0, sizes);
        EXPECT_EQ(SaveGame_Check(&k, 0), c.result);
        if (c.result) SaveGame_GetLastSlot(&checkLast);
        EXPECT_EQ(readLast.reason, c.reason);
        EXPECT_EQ(checkLast.reason, c.reason);
        // A check hands nothing over, even from a sound file.
        SaveSlot kept = Slot(SAVEKIND_CUSTOM_SQUAD, 0, in);
        // A successful read has just overwritten the block, so it is filled again. The sound file
        // has 11 at payload byte 1 (7 + 4), so 0x5A there shows that the check copied nothing.
        std::memset(in.block, 0x5A, in.blockSize);
        EXPECT_EQ(SaveGame_Check(&kept, 0), c.result);
        EXPECT_EQ(in.payload[1], 0x5A);
    }
}

// A folder record whose names run past their 32 bytes is damaged.
TEST_F(SaveGameTest, FolderRecordNamesMustBeTerminated)
{
    SaveInfoRecord info;
    SaveFolderRequest r{};
    r.folderKind = SAVEFOLDER_MAIN;
    r.device = SAVEGAME_DEVICE_HARD_DISK;
    std::strcpy(r.name, "Main Game Save");
    ASSERT_EQ(SaveGame_CreateFolder(&r, nullptr, &info), 0);
    EXPECT_EQ(SaveGame_CheckSaveInfo(info.bytes, SAVEINFO_BYTES), 0);
    // Samples the first and the last of the eleven 100-byte tournament slots as well as two names
    // of the replay header, so a loop that stops early or uses a wrong stride would be noticed.
    const uint32_t texts[] = {SAVEINFO_TOURNAMENT_SLOTS + SAVEINFO_SLOT_COMPETITION_NAME,
                              SAVEINFO_TOURNAMENT_SLOTS + 10 * 100 + SAVEINFO_SLOT_CLUB_NAME,
                              SAVEINFO_REPLAY_HEADER + SAVEINFO_REPLAY_NAME,
                              SAVEINFO_REPLAY_HEADER + SAVEINFO_REPLAY_AWAY_NAME};
    SaveBuffer none{};
    SaveSlot main = Slot(SAVEKIND_SETTINGS, 0, none);
    for (uint32_t at : texts) {
        SCOPED_TRACE(at);
        SaveBuffer bad = Buffer(SAVEINFO_BYTES, 0);
        std::memcpy(bad.payload, info.bytes, SAVEINFO_BYTES);
        std::memset(bad.payload + at, 'n', 31);
        EXPECT_EQ(SaveGame_CheckSaveInfo(bad.payload, SAVEINFO_BYTES), 0); // 31 characters fit
        // Byte 31 was the terminator; overwriting it makes the name run into whatever follows.
        bad.payload[at + 31] = 'n';
        SaveSlot w = Slot(SAVEKIND_SAVEINFO, 0, bad);
        // From the second pass on the record on disk is already a damaged one, and this write must
        // succeed all the same. The second argument is 1 here, while the writes of ordinary saves
        // in these tests pass 0 and are refused in a folder whose record is bad.
        ASSERT_EQ(SaveGame_Write(&w, 1, nullptr, 0, 0), 0);
        EXPECT_EQ(SaveGame_ValidateFolder(&main), 18);
    }
    // Names outside the save root are refused too.
    SaveFolderRequest outside{};
    outside.folderKind = SAVEFOLDER_REPLAY;
    outside.device = SAVEGAME_DEVICE_HARD_DISK;
    std::strcpy(outside.name, "../Escaped");
    EXPECT_NE(SaveGame_CreateFolder(&outside, nullptr, nullptr), 0);
    EXPECT_FALSE(fs::exists(docs.File("docs") + "/Escaped"));
}

TEST_F(SaveGameTest, ListingSortsFoldersByTheirRecord)
{
    ASSERT_EQ(MakeFolder("Main Game Save", SAVEFOLDER_MAIN), 0);
    ASSERT_EQ(MakeFolder("Replay A", SAVEFOLDER_REPLAY), 0);
    fs::create_directories(root + "/Broken");
    SaveFolderList lists[2];
    // Main folders go to lists[1], replay folders to lists[0]. A folder without a readable record
    // has no known kind; it is listed with the replays and flagged corrupt rather than dropped.
    ASSERT_EQ(SaveGame_ListSlots(SAVEGAME_DEVICE_HARD_DISK, lists, nullptr), 0);
    ASSERT_EQ(lists[1].count, 1);
    EXPECT_STREQ(lists[1].entries[0].name, "Main Game Save");
    EXPECT_EQ(lists[1].entries[0].corrupt, 0);
    ASSERT_EQ(lists[0].count, 2);
    for (int i = 0; i < 2; i++) {
        // The order of entries within a list is not relied on, so each is recognised by its name.
        bool broken = std::strcmp(lists[0].entries[i].name, "Broken") == 0;
        EXPECT_TRUE(broken || std::strcmp(lists[0].entries[i].name, "Replay A") == 0);
        EXPECT_EQ(lists[0].entries[i].corrupt, broken ? 1 : 0);
    }
    // A failed listing also resets both counts, so a caller that ignores the result does not show
    // entries from the previous call.
    EXPECT_EQ(SaveGame_ListSlots(2, lists, nullptr), 4);
    EXPECT_EQ(lists[0].count + lists[1].count, 0);
}

TEST_F(SaveGameTest, DeleteTakesOnlyTheExactFolder)
{
    ASSERT_EQ(MakeFolder("Main Game Save", SAVEFOLDER_MAIN), 0);
    fs::create_directories(docs.File("outside"));
    SaveBuffer none{};
    // An empty name, prefixes of an existing folder and names that step through "." or ".." must
    // all be refused, since deleting takes the whole folder with its contents.
    const char *refused[] = {"", "Main", "Main Game", "..", "../outside", "Main Game Save/..", "."};
    for (const char *name : refused) {
        SaveSlot s = Slot(0, 0, none, name);
        EXPECT_EQ(SaveGame_DeleteFolder(&s), 17) << name;
    }
    EXPECT_TRUE(fs::exists(root + "/Main Game Save/SaveInfo0.dat"));
    EXPECT_TRUE(fs::exists(docs.File("outside")));
    SaveSlot s = Slot(0, 0, none, "Main Game Save");
    EXPECT_EQ(SaveGame_DeleteFolder(&s), 0);
    EXPECT_FALSE(fs::exists(root + "/Main Game Save"));
    // The folder is gone by now, so deleting it again is refused with the same code as a bad name.
    EXPECT_EQ(SaveGame_DeleteFolder(&s), 17);
}

TEST_F(SaveGameTest, DeviceStatesAndSpace)
{
    EXPECT_EQ(SaveGame_GetDeviceState(SAVEGAME_DEVICE_HARD_DISK), 0);
    EXPECT_EQ(SaveGame_GetDeviceState(0), 4);
    EXPECT_EQ(SaveGame_GetDeviceState(SAVEGAME_DEVICE_NONE), 4);
    SaveSpace space;
    EXPECT_EQ(SaveGame_GetFreeSpace(SAVEGAME_DEVICE_HARD_DISK, &space), 0);
    EXPECT_EQ(space.state, 0);
    EXPECT_GT(space.freeBytes, 0u);
    // The call itself returns 0 even without a usable device; the caller has to look at
    // space.state, and freeBytes is 0 then.
    EXPECT_EQ(SaveGame_GetFreeSpace(2, &space), 0);
    EXPECT_EQ(space.state, 2);
    EXPECT_EQ(space.freeBytes, 0u);
    int32_t device = 8;
    // The cycle has two stops here: 8 leads to 0, and 0 leads back to 8.
    SaveGame_CycleDevice(0, &device, &space);
    EXPECT_EQ(device, 0);
    SaveGame_CycleDevice(1, &device, &space);
    EXPECT_EQ(device, 8);
    EXPECT_EQ(SaveGame_GetFolderSizeKb(SAVEFOLDER_MAIN), 1520);
    EXPECT_EQ(SaveGame_GetFolderSizeKb(SAVEFOLDER_REPLAY), 384);
}

TEST_F(SaveGameTest, CloneAndCopyKeepThePayload)
{
    SaveBuffer a = Buffer(5000, 4);
    SaveBuffer b;
    ASSERT_EQ(SaveGame_CloneBuffer(&b, &a), 0);
    buffers.push_back(b);
    // The clone has the block size of its source: 5000 + 36 bytes need two units, so 8192 - 36 =
    // 8156.
    EXPECT_EQ(SaveGame_GetBufferSize(&b), 8156u);
    EXPECT_EQ(std::memcmp(SaveGame_GetBufferData(&b), a.payload, 5000), 0);
    EXPECT_EQ((uintptr_t)b.block % 128, 0u);
    SaveBuffer small = Buffer(100, 0);
    // The target block holds 4060 bytes against 8156 in the source, so the copy has to be limited
    // by the target or it would run past its end.
    SaveGame_CopyBufferData(&a, &small); // only what the block holds
    EXPECT_EQ(std::memcmp(small.payload, a.payload, small.blockSize), 0);
    SaveBuffer freed = b;
    SaveGame_FreeBuffer(&freed);
    buffers.pop_back();
    EXPECT_EQ(SaveGame_IsBufferValid(&freed), 0);
    EXPECT_EQ(freed.block, nullptr);
}

TEST_F(SaveGameTest, SignatureStepsCompareWordByWord)
{
    SaveSignature a, b;
    SaveGame_SignatureBegin(&a);
    SaveGame_SignatureAdd(&a, "123456789", 9);
    SaveGame_SignatureEnd(&a);
    // The well-known check value of CRC-32 for the digits 1 to 9, which ties the signature to the
    // standard algorithm. FileSignature above uses the same start value and final complement.
    EXPECT_EQ(LittleEndian_U32(a.bytes), 0xCBF43926u);
    b = a;
    EXPECT_EQ(SaveGame_SignatureCompare(&a, &b), 0);
    b.bytes[0] ^= 1;
    EXPECT_EQ(SaveGame_SignatureCompare(&a, &b), 22);
    b = a;
    // Byte 9 lies in the third 32-bit word. A difference there answers 21, while one in the first
    // word, which holds the CRC, answers 22.
    b.bytes[9] ^= 1;
    EXPECT_EQ(SaveGame_SignatureCompare(&a, &b), 21);
    EXPECT_EQ(SaveGame_SignatureAdd(nullptr, "x", 1), 20);
}

TEST_F(SaveGameTest, WarnValueAndDefaultNames)
{
    SaveGame_InitWarn();
    EXPECT_EQ(SaveGame_IsActive(), 1);
    EXPECT_EQ(SaveGame_GetWarn(), -1);
    // SetWarn returns the value it replaces, here the -1 left by InitWarn, not the new one.
    EXPECT_EQ(SaveGame_SetWarn(5), -1);
    EXPECT_EQ(SaveGame_GetWarn(), 5);
    SaveGame_ClearActive();
    EXPECT_EQ(SaveGame_IsActive(), 0);
    EXPECT_STREQ(SaveGame_GetWarnKey(), "warn");
    SaveGame_SetDefaultNames();
    for (int i = 0; i < 5; i++) EXPECT_STREQ(SaveGame_GetDefaultName(i), "Main Game Save");
    // There are five default names, 0 to 4; an index past them gives an empty string instead of a
    // null pointer.
    EXPECT_STREQ(SaveGame_GetDefaultName(5), "");
}

} // namespace

namespace {

// Every count or index that readers of the record follow, pushed one past
// its limit: the save is refused as unusable and the caller's copy kept.
TEST_F(SaveGameTest, TournamentCountsAndIndicesAreChecked)
{
    ASSERT_EQ(MakeFolder("Main Game Save", SAVEFOLDER_MAIN), 0);
    struct Case {
        const char *what;
        uint32_t at;
        int32_t value;
        int width; // 4 word, 2 half, 1 byte
    };
    const uint32_t fixture0 = TOURNAMENT_FIXTURES;
    const uint32_t round0 = TOURNAMENT_ROUNDS;
    // Each case goes just outside one rule of the image below. With 10 events, 11 committed is one
    // too many, and a first event of 6 with a count of 5 would end at 11. At most 552 fixtures are
    // allowed, so 551 is the highest slot index, and -1 is the one negative slot value accepted.
    const Case cases[] = {
        {"kind 9", TOURNAMENT_KIND, 9, 4},
        {"skill 6", TOURNAMENT_SKILL, 6, 4},
        {"length 5", TOURNAMENT_MATCH_LENGTH, 5, 4},
        {"extra time 6", TOURNAMENT_EXTRA_TIME, 6, 4},
        {"legs 3", TOURNAMENT_LEGS, 3, 4},
        {"49 teams", TOURNAMENT_TEAM_COUNT, 49, 4},
        {"negative teams", TOURNAMENT_TEAM_COUNT, -1, 4},
        {"33 humans", TOURNAMENT_HUMAN_COUNT, 33, 4},
        {"round index 50", TOURNAMENT_ROUND_INDEX, 50, 4},
        {"553 fixtures", TOURNAMENT_FIXTURE_COUNT, 553, 4},
        {"3001 events", TOURNAMENT_EVENT_COUNT, 3001, 4},
        {"committed past the events", TOURNAMENT_COMMITTED_EVENTS, 11, 4},
        {"round slot 552", round0 + ROUND_FIXTURE_SLOTS + 2, 552, 2},
        {"round slot -2", round0 + ROUND_FIXTURE_SLOTS, -2, 2},
        {"events past the list", fixture0 + FIXTURE_FIRST_EVENT, 6, 2},
        {"negative first event", fixture0 + FIXTURE_FIRST_EVENT, -1, 2},
        {"negative event count", fixture0 + FIXTURE_EVENT_COUNT, -3, 1},
    };
    // Builds the accepted baseline right at its limits: the fixture's 5 events from index 5 end
    // exactly at the count of 10, and the 23 characters of the name leave its last byte for the
    // terminator.
    auto image = [](uint8_t *r) {
        // One round with one fixture holding events 5..9 of 10.
        r[TOURNAMENT_ROUNDS + 3] = 0;
        std::memset(r + TOURNAMENT_ROUNDS + ROUND_FIXTURE_SLOTS, 0xFF, 32);
        LittleEndian_Put16(r + TOURNAMENT_ROUNDS + ROUND_FIXTURE_SLOTS, 0);
        LittleEndian_Put32(r + TOURNAMENT_FIXTURE_COUNT, 1);
        LittleEndian_Put32(r + TOURNAMENT_EVENT_COUNT, 10);
        LittleEndian_Put32(r + TOURNAMENT_COMMITTED_EVENTS, 10);
        r[TOURNAMENT_FIXTURES + FIXTURE_EVENT_COUNT] = 5;
        LittleEndian_Put16(r + TOURNAMENT_FIXTURES + FIXTURE_FIRST_EVENT, 5);
        std::memset(r + TOURNAMENT_NAME, 'x', 23);
    };
    SaveBuffer good = Buffer(TOURNAMENT_BYTES, 3);
    image(good.payload);
    EXPECT_EQ(Competition_CheckRecord(good.payload, TOURNAMENT_BYTES), 0);
    EXPECT_NE(Competition_CheckRecord(good.payload, TOURNAMENT_BYTES - 1), 0);
    std::vector<Case> all(std::begin(cases), std::end(cases));
    all.push_back({"name not terminated", TOURNAMENT_NAME + 23, 'x', 1});
    for (const Case &c : all) {
        SCOPED_TRACE(c.what);
        // Same seed and same image as the good record, so the value set below is the single
        // difference and must be the cause of the refusal.
        SaveBuffer bad = Buffer(TOURNAMENT_BYTES, 3);
        image(bad.payload);
        // Negative values are stored in two's complement at the field's own width: -2 becomes
        // 0xFFFE in a half word and -3 becomes 0xFD in a byte.
        if (c.width == 4) LittleEndian_Put32(bad.payload + c.at, (uint32_t)c.value);
        else if (c.width == 2) LittleEndian_Put16(bad.payload + c.at, (uint16_t)c.value);
        else bad.payload[c.at] = (uint8_t)c.value;
        EXPECT_NE(Competition_CheckRecord(bad.payload, TOURNAMENT_BYTES), 0);
        SaveSlot w = Slot(SAVEKIND_TOURNAMENTS, 4, bad);
        // The write accepts the bad record, which leaves the refusal to the read.
        ASSERT_EQ(SaveGame_Write(&w, 0, nullptr, 0, 0), 0);
        SaveBuffer live = Buffer(TOURNAMENT_BYTES, 0);
        // The target starts as a usable record, as it would be in a running tournament, and must
        // come through the refused load unchanged.
        std::memcpy(live.payload, good.payload, TOURNAMENT_BYTES);
        SaveSlot r = Slot(SAVEKIND_TOURNAMENTS, 4, live);
        EXPECT_EQ(SaveGame_Read(&r, 0, nullptr), 18);
        EXPECT_EQ(std::memcmp(live.payload, good.payload, TOURNAMENT_BYTES), 0);
        SaveSlot last;
        SaveGame_GetLastSlot(&last);
        EXPECT_EQ(last.reason, SAVEREASON_CONTENT);
    }
    // The baseline goes through the same slot last, which shows that the refusals came from the
    // changed values and not from the image or the slot.
    SaveSlot w = Slot(SAVEKIND_TOURNAMENTS, 4, good);
    ASSERT_EQ(SaveGame_Write(&w, 0, nullptr, 0, 0), 0);
    SaveBuffer in = Buffer(TOURNAMENT_BYTES, 0);
    SaveSlot r = Slot(SAVEKIND_TOURNAMENTS, 4, in);
    EXPECT_EQ(SaveGame_Read(&r, 0, nullptr), 0);
    EXPECT_EQ(std::memcmp(in.payload, good.payload, TOURNAMENT_BYTES), 0);
}

} // namespace
