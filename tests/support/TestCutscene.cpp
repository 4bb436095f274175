/*
 * Gets the cutscene player loaded or playing without depending on built game data, by writing a
 * one-script archive to a temporary folder when the normal load fails. Play goes through Load,
 * which returns at once if an archive is already loaded. The remaining functions are independent
 * of that state: each builds the bytes of one archive member in memory, starting from a zeroed
 * string and filling in the fields that matter.
 */
#include "tests/support/TestCutscene.h"

#include "Core/file/BigFile.h"
#include "Core/file/File.h"
#include "Core/system/System.h"
#include "game/presentation/cutscene/Cutscene.h"
#include "game/presentation/cutscene/CutsceneScript.h"
#include "game/characters/AnimBallPos.h"
#include "game/characters/AnimClip.h"
#include "game/characters/BankAnim.h"
#include "game/characters/Man.h"
#include "game/characters/MorphKeys.h"
#include "Core/file/LittleEndian.h"
#include "tests/support/TestEngine.h"
#include "tools/animbank/AnimBankWriter.h"
#include "tools/common/BigWriter.h"

#include <cmath>
#include <cstring>

namespace {

constexpr int32_t kEndMs = 10 * 60 * 1000;

std::string Archive()
{
    // The script is a single zeroed node; the three consecutive 32-bit fields written from
    // CUTNODE_AT_ELEMENT are its element, its type and its time, here 600000 ms.
    std::string node(CUTSCRIPT_NODE_BYTES, '\0');
    const int32_t fields[3] = {CUTELEM_SCRIPT, CUTNODE_END, kEndMs};
    memcpy(&node[CUTNODE_AT_ELEMENT], fields, sizeof fields);
    const std::vector<uint8_t> image = BigWriter_Build({{"01_01.cut", node}});
    return std::string(image.begin(), image.end());
}

void StartFiles()
{
    if (!File_IsInitialised()) File_Init(nullptr);
    if (!BigFile_IsInitialised()) BigFile_Init(nullptr);
}

} // namespace

bool TestCutscene_WriteArchive(const std::string &dataFolder)
{
    const std::string image = Archive();
    return TestWriteFile(dataFolder + "/cutscene/cutscene.big", image.data(), image.size());
}

bool TestCutscene_Load()
{
    if (Cutscene_IsArchiveLoaded()) return true;
    StartFiles();
    // The current data folder gets the first try; the helper's own archive is used only when that
    // load fails.
    if (Cutscene_LoadArchive(1) == 0) return true;
    // Both statics last until the program ends, so the archive is written once and later loads
    // reuse it. A failed write is remembered too, and each later call that gets this far returns
    // false.
    static TestTempDir own;
    static const bool written = TestCutscene_WriteArchive(own.path);
    if (!written) return false;
    const char *folder = File_GetDataFolder();
    // The name is copied before the folder changes, so restoring it does not rely on the returned
    // pointer still holding the old text. A null folder is restored as null.
    const std::string previous = folder ? folder : "";
    File_SetDataFolder(own.path.c_str());
    const int root = System_GetFileRoot();
    System_SetFileRoot(FILE_ROOT_DATA);
    const int loaded = Cutscene_LoadArchive(1);
    System_SetFileRoot(root);
    File_SetDataFolder(folder ? previous.c_str() : nullptr);
    return loaded == 0;
}

bool TestCutscene_Play(int loop)
{
    if (!TestCutscene_Load()) return false;
    if (Cutscene_Play(TESTCUTSCENE_CATEGORY, TESTCUTSCENE_VARIANT, nullptr, loop) != 1) return false;
    // The limit of 100 rounds makes a load that never finishes fail the test instead of hanging
    // it.
    for (int i = 0; i < 100 && Cutscene_IsLoading(); i++) {
        File_PollAsync();
        Cutscene_Update();
    }
    return Cutscene_IsPlaying() == 1;
}

namespace {

void Put32(std::string &b, size_t at, uint32_t v) { LittleEndian_Put32(reinterpret_cast<uint8_t *>(&b[at]), v); }
void PutF(std::string &b, size_t at, float v) { LittleEndian_PutF32(reinterpret_cast<uint8_t *>(&b[at]), v); }

} // namespace

std::string TestCutscene_Clip(uint32_t lengthMs, float rootEndXcm)
{
    AnimBankWriterAnim motion;
    motion.times = {0.0f, (float)lengthMs};
    motion.ranges = {{0, 0}}; // the root bone turns (not at all); the rest keep the rest pose
    // One identity rotation (x, y, z, w) for each of the two times, as the range covers one bone.
    motion.keys = {AnimBankWriter_PackRotation(0, 0, 0, 1), AnimBankWriter_PackRotation(0, 0, 0, 1)};
    // Four floats per key, x, y, z and 1, so only x differs between the two keys.
    motion.roots = {0.0f, 0.0f, 0.0f, 1.0f, rootEndXcm, 0.0f, 0.0f, 1.0f};
    const std::string part = AnimBankWriter_Anim(motion);
    std::string clip(ANIMCLIP_HEADER_SIZE, '\0');
    Put32(clip, 0, lengthMs);
    // Part offsets start at byte 8, four bytes each. The motion follows the header directly, so
    // its offset is the header size; the other parts' offsets stay 0.
    Put32(clip, 8 + 4 * ANIMCLIP_PART_MOTION, ANIMCLIP_HEADER_SIZE);
    return clip + part;
}

std::string TestCutscene_PosedClip(uint32_t lengthMs, float rootEndXcm, float boneTurn)
{
    AnimBankWriterAnim motion;
    motion.times = {0.0f, (float)lengthMs};
    // The range's last bone is inclusive, so this covers all BANKANIM_BONES bones.
    motion.ranges = {{0, (uint8_t)(BANKANIM_BONES - 1)}};
    // A quaternion takes half the angle: a boneTurn of pi/2 gives s and c of about 0.707 each.
    const float s = sinf(boneTurn * 0.5f), c = cosf(boneTurn * 0.5f);
    for (int k = 0; k < 2; k++) {
        motion.keys.push_back(AnimBankWriter_PackRotation(0, 0, 0, 1));
        // Rotations are ordered by key time, then by bone, with the unturned root first, which
        // makes 2 * BANKANIM_BONES in total.
        for (int b = 1; b < BANKANIM_BONES; b++) motion.keys.push_back(AnimBankWriter_PackRotation(s, 0, 0, c));
    }
    motion.roots = {0.0f, 0.0f, 0.0f, 1.0f, rootEndXcm, 0.0f, 0.0f, 1.0f};
    const std::string part = AnimBankWriter_Anim(motion);
    std::string clip(ANIMCLIP_HEADER_SIZE, '\0');
    Put32(clip, 0, lengthMs);
    Put32(clip, 8 + 4 * ANIMCLIP_PART_MOTION, ANIMCLIP_HEADER_SIZE);
    return clip + part;
}

std::string TestCutscene_MorphKeys(uint32_t kind, const std::vector<TestCutsceneMorphKey> &keys)
{
    std::string b(MORPHKEYS_ENTRY_HEADER + keys.size() * MORPHKEYS_KEY_SIZE, '\0');
    Put32(b, 0, kind);
    Put32(b, 4, (uint32_t)keys.size());
    for (size_t k = 0; k < keys.size(); k++) {
        PutF(b, MORPHKEYS_ENTRY_HEADER + k * MORPHKEYS_KEY_SIZE, keys[k].timeMs);
        PutF(b, MORPHKEYS_ENTRY_HEADER + k * MORPHKEYS_KEY_SIZE + 4, keys[k].weight);
    }
    return b;
}

std::string TestCutscene_Data(const std::vector<TestCutsceneDataKey> &keys)
{
    std::string b(MAN_CUTSCENE_DATA_HEADER + keys.size() * MAN_CUTSCENE_DATA_KEY_SIZE, '\0');
    Put32(b, 0, (uint32_t)keys.size());
    for (size_t k = 0; k < keys.size(); k++) {
        const size_t o = MAN_CUTSCENE_DATA_HEADER + k * MAN_CUTSCENE_DATA_KEY_SIZE;
        PutF(b, o, keys[k].timeMs);
        PutF(b, o + 4, keys[k].first);
        PutF(b, o + 8, keys[k].second);
    }
    return b;
}

std::string TestCutscene_BallTrack(const std::vector<TestCutsceneBallKey> &keys)
{
    std::string b(ANIMBALLPOS_HEADER_SIZE + keys.size() * ANIMBALLPOS_KEY_SIZE, '\0');
    // The key count is 16 bits, low byte first: 300 keys give 44 and 1. It can hold at most 65535.
    b[6] = (char)(keys.size() & 0xff);
    b[7] = (char)(keys.size() >> 8);
    // The header's time is taken from the last key, so keys have to be passed in time order.
    PutF(b, 12, keys.empty() ? 0.0f : keys.back().timeMs);
    for (size_t k = 0; k < keys.size(); k++) {
        const size_t o = ANIMBALLPOS_HEADER_SIZE + k * ANIMBALLPOS_KEY_SIZE;
        PutF(b, o, keys[k].timeMs);
        PutF(b, o + 4, keys[k].x);
        PutF(b, o + 8, keys[k].y);
        PutF(b, o + 12, keys[k].z);
        // The bytes between the position and w stay zero, which leaves the identity rotation.
        PutF(b, o + 40, 1.0f); // the orientation's w
    }
    return b;
}
