// Stream channels, the chant index and the segment kinds.
#include "tests/game/presentation/audio/AudioTestSupport.h"

#include "platform/os/LittleEndian.h"

namespace {

// Channel callbacks are plain function pointers without a context argument, so their results land
// in these file-level counters. SetUp has to reset them, or one test's calls would be counted in
// the next.
int g_doneCalls;
int32_t g_doneValue;
// The value tells how a channel ended: the tests get 1 when the channel was stopped and 0 when it
// could not start playing.
void Done(int32_t v)
{
    g_doneCalls++;
    g_doneValue = v;
}

class AudioStreams : public AudioFixture {
protected:
    void SetUp() override
    {
        g_doneCalls = 0;
        // The tests expect 0 or 1 from the callback, so -7 can't be mistaken for a delivered
        // result.
        g_doneValue = -7;
        AudioFixture::SetUp();
    }
};

// The middle row catches a change of scale or rounding that the two ends would hide: 40 * 140 / 79
// is about 70.9 and 40 * 256 / 79 about 129.6, and the expected values are 71 and 129.
TEST_F(AudioStreams, ChannelVolumesComeFromTheOptions)
{
    struct Case {
        int crowd, music, ch0, ch1;
    } cases[] = {{79, 79, 140, 256}, {0, 0, 0, 0}, {40, 40, 71, 129}};
    for (const Case &c : cases) {
        GameSettings_SetCrowdVolume(c.crowd);
        GameSettings_SetMusicVolume(c.music);
        Audio_RefreshStreamVolumes();
        EXPECT_EQ(Audio_GetChannelVolume(0), c.ch0) << c.crowd;
        EXPECT_EQ(Audio_GetChannelVolume(1), c.ch1) << c.music;
    }
}

// Walks channel 0 through its states in order: filling, filled, start, playing, idle. The list is
// declared with two items, so the first add leaves it filling and the second makes it filled.
// Starting merely requests playback; the next Audio_UpdateStreams opens the stream.
TEST_F(AudioStreams, AListFillsStartsPlaysAndStops)
{
    Audio_SetGameMode(AUDIO_MODE_MATCH, 3, 4);
    // Entering the match has to open the crowd stream record first. Without it the channel would
    // finish instead of reaching the playing state.
    ASSERT_NE(Audio_GetStreamRecord(0), STREAM_NONE);
    Audio_BeginChannelList(0, 2);
    EXPECT_EQ(Audio_GetChannelState(0), AUDIO_CHANNEL_FILLING);
    Audio_StartChannel(0, Done); // refused while filling
    EXPECT_EQ(Audio_GetChannelState(0), AUDIO_CHANNEL_FILLING);
    Audio_AddChannelItem(0, 0, AUDIO_SEG_INDEX, 0, 2);
    EXPECT_EQ(Audio_GetChannelState(0), AUDIO_CHANNEL_FILLING);
    Audio_AddChannelItem(0, 0, AUDIO_SEG_FIRST, 0, 0);
    EXPECT_EQ(Audio_GetChannelState(0), AUDIO_CHANNEL_FILLED);
    Audio_AddChannelItem(0, 0, AUDIO_SEG_INDEX, 0, 3); // third item of a two-item list: kept, not played
    // A filled list doesn't count as busy; the channel becomes busy once it is started.
    EXPECT_EQ(Audio_IsChannelBusy(0), 0);
    Audio_StartChannel(0, Done);
    EXPECT_EQ(Audio_GetChannelState(0), AUDIO_CHANNEL_START);
    EXPECT_EQ(Audio_IsChannelBusy(0), 1);
    Audio_UpdateStreams();
    EXPECT_EQ(Audio_GetChannelState(0), AUDIO_CHANNEL_PLAYING);
    // Keep the handle now, because the channel forgets it on stop and the check that the stream
    // went silent still needs it.
    SoundHandle *h = Audio_GetChannelHandle(0);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(SndStream_IsPlaying(h), 1);
    EXPECT_EQ(SndStream_IsLooping(h), 1) << "the crowd channel loops";
    EXPECT_EQ(SndStream_GetVolume(h), 140);
    EXPECT_EQ(Audio_UpdateChannel(0), 1);
    Audio_StopChannel(0);
    EXPECT_EQ(SndStream_IsPlaying(h), 0);
    // Stopping calls the callback synchronously, with no further update needed.
    EXPECT_EQ(g_doneCalls, 1);
    EXPECT_EQ(g_doneValue, 1);
    EXPECT_EQ(Audio_GetChannelState(0), AUDIO_CHANNEL_IDLE);
    EXPECT_EQ(Audio_GetChannelHandle(0), nullptr);
    EXPECT_EQ(Audio_GetChannelItem(0, 0)->state, AUDIO_ITEM_FREE);
}

// A failed start takes two updates. The first moves the channel from start to finished without
// calling back; the second calls Done with 0 and returns it to idle. Code waiting on the callback
// must therefore keep updating.
TEST_F(AudioStreams, AChannelWithoutSourceOrStreamFinishesWithDoneZero)
{
    Audio_BeginChannelList(1, 1);
    Audio_AddChannelItem(1, 0, AUDIO_SEG_INDEX, 0, 1);
    Audio_StartChannel(1, Done);
    Audio_UpdateStreams();
    EXPECT_EQ(Audio_GetChannelState(1), AUDIO_CHANNEL_FINISHED);
    EXPECT_EQ(g_doneCalls, 0);
    Audio_UpdateStreams();
    EXPECT_EQ(g_doneCalls, 1);
    EXPECT_EQ(g_doneValue, 0);
    EXPECT_EQ(Audio_GetChannelState(1), AUDIO_CHANNEL_IDLE);
    // Channel 0 with no match stream open cannot start: it finishes too.
    Audio_StartChannel(0, Done);
    Audio_UpdateStreams();
    Audio_UpdateStreams();
    EXPECT_EQ(g_doneCalls, 2);
    EXPECT_EQ(Audio_GetChannelState(0), AUDIO_CHANNEL_IDLE);
}

// The first stop comes before any update, so the channel has a request but no stream, and Done
// still gets 1.
TEST_F(AudioStreams, StoppingARequestedOrFillingChannelCallsDoneAndGoesIdle)
{
    Audio_StartChannel(0, Done);
    Audio_StopChannel(0);
    EXPECT_EQ(g_doneCalls, 1);
    EXPECT_EQ(g_doneValue, 1);
    EXPECT_EQ(Audio_GetChannelState(0), AUDIO_CHANNEL_IDLE);
    // A callback kept from an attached clip is called when the list being
    // filled is stopped.
    Audio_AttachChannel(0, Done, nullptr, nullptr);
    // Beginning a list must not clear the callback set by the attach, even though no items are
    // added before the stop.
    Audio_BeginChannelList(0, 3);
    Audio_StopChannel(0);
    EXPECT_EQ(g_doneCalls, 2);
    EXPECT_EQ(Audio_GetChannelState(0), AUDIO_CHANNEL_IDLE);
    // The callback is used up by the first stop, so stopping an idle channel leaves the count at
    // 2.
    Audio_StopChannel(0);
    EXPECT_EQ(g_doneCalls, 2) << "called once";
}

TEST_F(AudioStreams, AnAttachedClipIsStoppedThroughTheChannel)
{
    Audio_SetGameMode(AUDIO_MODE_MATCH, 3, 4);
    StreamSegment seg = {Audio_GetSegmentStart(1, 1), Audio_GetSegmentLength(1, 1)};
    SoundHandle *clip = Stream_Restart(Audio_GetStreamRecord(0), 100, 64, 22050, nullptr, 0, &seg, 1, 0);
    ASSERT_NE(clip, nullptr);
    // Attaching hands over a clip that is already running, so the channel is busy at once, with no
    // list, start or update.
    Audio_AttachChannel(0, Done, clip, nullptr);
    EXPECT_EQ(Audio_IsChannelBusy(0), 1);
    EXPECT_EQ(Audio_GetChannelHandle(0), clip);
    Audio_StopAllChannels();
    EXPECT_EQ(SndStream_IsPlaying(clip), 0);
    EXPECT_EQ(g_doneCalls, 1);
    // The second handle is stopped when the first does not play.
    SoundHandle *clip2 = Stream_Restart(Audio_GetStreamRecord(0), 100, 64, 22050, nullptr, 0, &seg, 1, 0);
    // With no callback and no first handle, the channel reports the second handle as its own, and
    // stopping must cope with the null callback.
    Audio_AttachChannel(0, nullptr, nullptr, clip2);
    EXPECT_EQ(Audio_GetChannelHandle(0), clip2);
    Audio_StopChannel(0);
    EXPECT_EQ(SndStream_IsPlaying(clip2), 0);
}

TEST_F(AudioStreams, SegmentKinds)
{
    // A segment of -1 means the kind has no index of its own. The name kinds give it, and so do
    // the raw kinds 3 and 0.
    struct Case {
        int kind, value, parameter, segment;
    } cases[] = {{AUDIO_SEG_INDEX, 7, 0, 7},     {AUDIO_SEG_INDEX_B, 3, 1, 3},      {AUDIO_SEG_FIRST, 9, 9, 0},
                 {AUDIO_SEG_NUMBER_NAME, 5, 1, -1}, {AUDIO_SEG_CLUB_NAME, 12, 0, -1}, {AUDIO_SEG_PC_CLUB_NAME, 12, 1, -1},
                 {AUDIO_SEG_STADIUM_NAME, 11, 1, -1}, {3, 4, 0, -1},                {0, 4, 0, -1}};
    for (const Case &c : cases) {
        EXPECT_EQ(Audio_SegmentFor(c.kind, c.value, c.parameter), c.segment) << c.kind;
        // Parameter and value are swapped here compared with Audio_SegmentFor. The answer is 1 for
        // any segment other than 0, so -1 also counts as having one, while AUDIO_SEG_FIRST, which
        // maps to 0, gives 0.
        EXPECT_EQ(Audio_HasSegment(c.kind, c.parameter, c.value), c.segment != 0 ? 1 : 0) << c.kind;
    }
    // The parameter picks the final letter: 0, 1 and 2 give a, b and c for number names, and
    // out-of-range values such as 9 fall back to a. Stadium values are translated rather than
    // printed: 11 becomes 10, 27 becomes 12, 35 becomes 22 and 36 becomes 99.
    struct Name {
        int kind, value, parameter;
        const char *name;
    } names[] = {{AUDIO_SEG_NUMBER_NAME, 5, 0, "5_a"}, {AUDIO_SEG_NUMBER_NAME, 5, 1, "5_b"},
                 {AUDIO_SEG_NUMBER_NAME, 5, 2, "5_c"}, {AUDIO_SEG_NUMBER_NAME, 5, 9, "5_a"},
                 {AUDIO_SEG_CLUB_NAME, 12, 3, "cS12a"}, {AUDIO_SEG_CLUB_NAME, 12, 1, "cS12b"},
                 {AUDIO_SEG_PC_CLUB_NAME, 40, 0, "PCS40a"}, {AUDIO_SEG_STADIUM_NAME, 11, 1, "ST_10_b"},
                 {AUDIO_SEG_STADIUM_NAME, 35, 0, "ST_22_a"}, {AUDIO_SEG_STADIUM_NAME, 36, 0, "ST_99_a"},
                 {AUDIO_SEG_STADIUM_NAME, 27, 0, "ST_12_a"},
                 // Every custom team (club ids -11..-2) chants as club 6144;
                 // the ids either side of them are not custom.
                 {AUDIO_SEG_CLUB_NAME, -2, 0, "cS6144a"}, {AUDIO_SEG_PC_CLUB_NAME, -11, 1, "PCS6144b"},
                 {AUDIO_SEG_CLUB_NAME, -7, 1, "cS6144b"}, {AUDIO_SEG_CLUB_NAME, -1, 0, "cS-1a"},
                 {AUDIO_SEG_PC_CLUB_NAME, -12, 0, "PCS-12a"}, {AUDIO_SEG_CLUB_NAME, 0, 0, "cS0a"}};
    for (const Name &n : names) {
        char out[32];
        EXPECT_EQ(Audio_BuildSegmentName(n.kind, n.value, n.parameter, out, sizeof out), 1);
        EXPECT_STREQ(out, n.name) << n.kind << " " << n.value;
    }
    // The buffer starts non-empty so that the check proves a refused kind clears it rather than
    // leaving old text behind.
    char out[8] = "x";
    EXPECT_EQ(Audio_BuildSegmentName(AUDIO_SEG_INDEX, 1, 0, out, sizeof out), 0);
    EXPECT_STREQ(out, "");
}

class ChantIndex : public AudioStreams {
protected:
    // A name's position here is its segment number in the tests below, so reordering or inserting
    // names changes their expected values. The mixed case and the nine-letter stem are there for
    // the name search.
    std::vector<std::string> names = {"aa.wav", "bb_1.pcm", "cc.pcm", "crd03.pcm", "DD.pcm", "longname1.pcm"};
    std::string image;
    void SetUp() override
    {
        AudioStreams::SetUp();
        image = AudioTest_ChantArchive(names);
        WriteData("audio/crd_en1.big", image);
    }
};

TEST_F(ChantIndex, TheMatchBuildsTheIndexAndTheFrontEndReleasesIt)
{
    // Taken before the match starts, so the final comparison covers everything the match
    // allocated. The banks are released before that comparison because they hold blocks too.
    const int blocks = AudioTest_LiveBlocks();
    Audio_SetGameMode(AUDIO_MODE_MATCH, 3, 4);
    EXPECT_EQ(Audio_IsChantIndexOpen(), 1);
    EXPECT_EQ(Audio_GetSegmentCount(1), (int)names.size());
    EXPECT_NE(Audio_GetStreamRecord(0), STREAM_NONE);
    // Segments lie where the archive's directory says.
    const uint32_t base = LittleEndian_U32((const uint8_t *)image.data() + 8);
    for (int i = 0; i < (int)names.size(); i++) {
        // The directory starts after 36 bytes and each entry takes 24, with the length at +16 and
        // the offset from the base at +20. Entry 2 starts at 84, so its length is at 100 and its
        // offset at 104.
        const uint8_t *e = (const uint8_t *)image.data() + 36 + 24 * i;
        EXPECT_EQ(Audio_GetSegmentStart(1, i), base + LittleEndian_U32(e + 20)) << i;
        EXPECT_EQ(Audio_GetSegmentLength(1, i), LittleEndian_U32(e + 16)) << i;
    }
    // Outside the index: the base, length 0.
    for (int seg : {-1, (int)names.size(), 1000}) {
        EXPECT_EQ(Audio_GetSegmentStart(1, seg), base) << seg;
        EXPECT_EQ(Audio_GetSegmentLength(1, seg), 0u) << seg;
    }
    Audio_SetGameMode(AUDIO_MODE_LEAVE_MATCH, -1, -1);
    EXPECT_EQ(Audio_IsChantIndexOpen(), 0);
    EXPECT_EQ(Audio_GetSegmentCount(1), 0);
    EXPECT_EQ(Audio_GetStreamRecord(0), STREAM_NONE);
    Audio_SetGameMode(AUDIO_MODE_FRONT_END, -1, -1);
    Audio_ReleaseBanks();
    EXPECT_EQ(AudioTest_LiveBlocks(), blocks);
}

// Both clubs must be valid; one bad id on either side is enough to leave the index closed. Ids -12
// and -1 are the neighbours just outside the custom range, and 0 is accepted.
TEST_F(ChantIndex, ClubsThatAreNotValidBuildNoIndex)
{
    // No club (-1) and ids outside the custom teams' build none; a custom
    // team is a club like any other.
    struct Case {
        int home, away, open;
    } cases[] = {{-1, 4, 0}, {4, -1, 0}, {-12, 4, 0}, {4, -2, 1}, {-11, 0, 1}, {-7, -3, 1}};
    for (const Case &c : cases) {
        Audio_SetGameMode(AUDIO_MODE_MATCH, c.home, c.away);
        EXPECT_EQ(Audio_IsChantIndexOpen(), c.open) << c.home << " " << c.away;
        EXPECT_EQ(Audio_GetSegmentCount(1), c.open ? (int)names.size() : 0) << c.home << " " << c.away;
    }
}

TEST_F(ChantIndex, FindSegmentCutsTheNameAndMatchesWildcardsIgnoringCase)
{
    Audio_SetGameMode(AUDIO_MODE_MATCH, 3, 4);
    // The extension is dropped before comparing, so "bb_1.xyz" still finds "bb_1.pcm". A name with
    // nothing before the dot finds nothing instead of matching every entry. Wildcards stand in
    // only after the given letters, so "ccc" does not match "cc".
    struct Case {
        const char *name;
        int segment;
    } cases[] = {
        {"aa.wav", 0},           // the first segment is a real one
        {"AA", 0},               {"bb_1.xyz", 1},   {"cc", 2},       {"CRD03.pcm", 3},
        {"dd.other", 4},         {"longname1", 5},  {"LONGNAME", 5}, // cut to 8 characters
        {"crd0", 3},             // five letters and three wildcards: "crd0****"
        {"b", 1},                // "b*******"
        {"zz.pcm", -1},          {"", -1},          {".pcm", -1},    {"cc_", -1},      {"ccc", -1},
    };
    for (const Case &c : cases) EXPECT_EQ(Audio_FindSegment(1, c.name), c.segment) << c.name;
    EXPECT_EQ(Audio_FindSegment(1, nullptr), -1);
    EXPECT_EQ(Audio_FindSegment(0, "aa"), -1) << "slot 0 is empty";
}

TEST_F(ChantIndex, BadDirectoriesLeaveTheIndexEmpty)
{
    // Works on a copy, so each row damages a single field and the good image stays intact for the
    // others.
    auto patched = [this](size_t at, uint32_t value) {
        std::vector<uint8_t> img(image.begin(), image.end());
        BigWriter_Put32(img, at, value);
        return std::string(img.begin(), img.end());
    };
    // The intact directory ends at 36 + 24 * 6 = 180, so a base of 40 falls inside it. The cut
    // file keeps 108 bytes, three entries, while its header still counts six. The huge count times
    // 24 exceeds 32 bits, and the huge entry size can wrap when added to a start, so bounds checks
    // must allow for overflow.
    struct Case {
        const char *what;
        std::string data;
        int result;
    } cases[] = {
        {"short", image.substr(0, 20), AUDIO_CHANT_BAD_HEADER},
        {"not BIGF", "XXXX" + image.substr(4), AUDIO_CHANT_BAD_HEADER},
        {"count past the file", patched(4, 0x10000000u), AUDIO_CHANT_BAD_DIRECTORY},
        {"no entries", patched(4, 0), AUDIO_CHANT_BAD_DIRECTORY},
        {"base past the file", patched(8, (uint32_t)image.size() + 1), AUDIO_CHANT_BAD_DIRECTORY},
        {"base inside the directory", patched(8, 40), AUDIO_CHANT_BAD_DIRECTORY},
        {"entry size past the file", patched(36 + 24 * 2 + 16, 0xFFFFFF00u), AUDIO_CHANT_BAD_DIRECTORY},
        {"entry offset past the file", patched(36 + 24 * 5 + 20, (uint32_t)image.size()), AUDIO_CHANT_BAD_DIRECTORY},
        {"directory cut", image.substr(0, 36 + 24 * 3), AUDIO_CHANT_BAD_DIRECTORY},
    };
    const int blocks = AudioTest_LiveBlocks();
    for (const Case &c : cases) {
        WriteData("audio/crd_en1.big", c.data);
        EXPECT_EQ(Audio_LoadChantDirectory(1), c.result) << c.what;
        // Building reports a bad directory for header faults as well; the separate header code
        // comes from the loader alone.
        EXPECT_EQ(Audio_BuildChantIndex(1), AUDIO_CHANT_BAD_DIRECTORY) << c.what;
        EXPECT_EQ(Audio_GetSegmentCount(1), 0) << c.what;
        EXPECT_EQ(Audio_GetSegmentStart(1, 0), 0u) << c.what;
        EXPECT_EQ(Audio_FindSegment(1, "aa"), -1) << c.what;
        // Checked after every row, so a failed load has to free whatever it allocated before
        // giving up.
        EXPECT_EQ(AudioTest_LiveBlocks(), blocks) << c.what;
    }
}

TEST_F(ChantIndex, AMissingArchiveMeansNoCrowdStreamAndNoHang)
{
    // SetUp has just written this archive, so it must be removed before the match mode looks for
    // it.
    std::remove(tmp.File("audio/crd_en1.big").c_str());
    EXPECT_EQ(Audio_LoadChantDirectory(1), AUDIO_CHANT_NO_FILE);
    Audio_SetGameMode(AUDIO_MODE_MATCH, 3, 4);
    EXPECT_EQ(Audio_IsChantIndexOpen(), 0);
    EXPECT_EQ(Audio_GetStreamRecord(0), STREAM_NONE);
    // A list on the crowd channel ends at once.
    Audio_StartChannel(0, Done);
    Audio_UpdateStreams();
    Audio_UpdateStreams();
    EXPECT_EQ(g_doneCalls, 1);
    EXPECT_EQ(g_doneValue, 0);
    // The banks still load.
    EXPECT_EQ(Audio_IsBankLoaded(AUDIO_BANK_CROWD), 1);
}

} // namespace
