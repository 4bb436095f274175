/*
 * Plays sounds from sample banks through a fixed pool of voices. Audio_Init makes the pool and the
 * clock, Audio_SetGameMode swaps the banks, and Audio_PlayVoice finds a key in the sound table,
 * starts the sample and returns a voice index. Later volume changes and fades are only noted in
 * the voice; Audio_Update passes the volume to the engine, then frees the voices whose sound has
 * ended. The pool, the live mask and the counters describe the same voices, so they have to change
 * together.
 */
#include "game/presentation/audio/Audio.h"

#include "Core/file/BigFile.h"
#include "Core/sound/Stream.h"
#include "Core/system/CRand.h"
#include "Core/system/Heap.h"
#include "Core/system/Timer.h"
#include "game/common/DataReport.h"
#include "game/common/FileTable.h"
#include "game/data/EventQueue.h"
#include "game/data/GameSettings.h"
#include "game/presentation/audio/AudioStream.h"
#include "game/presentation/audio/SoundTable.h"

#include <bit>
#include <cstdio>
#include <cstring>

namespace {

// The banks' file ids in the order of the sound archive's members.
constexpr int kMemberOrder[AUDIO_BANK_COUNT] = {AUDIO_FILE_CROWD_BANK, AUDIO_FILE_SPLASH_A, AUDIO_FILE_EFFECTS_BANK,
                                                AUDIO_FILE_MENU_BANK, AUDIO_FILE_SPLASH_B};
// Each bank's own file id.
constexpr int kBankFile[AUDIO_BANK_COUNT] = {AUDIO_FILE_MENU_BANK, AUDIO_FILE_EFFECTS_BANK, AUDIO_FILE_CROWD_BANK,
                                             AUDIO_FILE_SPLASH_A, AUDIO_FILE_SPLASH_B};
// Indexed by the pitch variation of the play parameters: the largest shift as a fraction of the
// frequency.
constexpr float kPitchSpread[5] = {0.0f, 0.04f, 0.15f, 0.30f, 1.0f};
constexpr float kMixLevel[2] = {0.55f, 1.0f};
// Milliseconds of a start offset to the engine's start position.
constexpr float kStartPositionScale = 0.57178795f;
// One frame of fade, in ms of the sound's length.
constexpr float kFadeFrameMs = 20.0f;
constexpr int kChantBankDefault = AUDIO_BANK_SPLASH_A;

// Results of loading a bank.
enum AudioLoadResult : int {
    AUDIO_LOAD_OK = 0,
    AUDIO_LOAD_NO_MEMBER = 1,   // the sound archive has no member for the bank
    AUDIO_LOAD_READ_FAILED = 2, // the member could not be read
    AUDIO_LOAD_BAD_BANK = 3,    // empty, short or not a sample bank
    AUDIO_LOAD_NO_MEMORY = 4,
};

// A writable copy of the constant sound table. Each row starts without a bank handle;
// SetRecordHandles fills it in when the row's bank is loaded.
struct Records {
    SoundRecord rows[AUDIO_SOUND_COUNT];
    Records()
    {
        for (int i = 0; i < AUDIO_SOUND_COUNT; i++) {
            const SoundTableRow &t = AUDIO_SOUND_TABLE[i];
            rows[i] = SoundRecord{t.bank, SOUND_BANK_NONE, t.sample, t.rate, t.length, t.looping, t.key};
        }
    }
};
Records s_records;

// One bit per voice, set while the voice holds a sound: the per-frame walk
// and the searches by key visit only live voices, and the first free voice
// is the lowest clear bit.
constexpr int kLiveWords = AUDIO_VOICE_COUNT / 64;
static_assert(AUDIO_VOICE_COUNT % 64 == 0, "the live mask has whole words");

// The module's shared state. A voice has the same index in the pool and in the live mask: voice 37
// is bit 37 of word 0, and index 64 would be bit 0 of word 1.
struct State {
    SoundVoiceSlot *voices;
    uint64_t live[kLiveWords];
    TimerRecord *clock;
    AudioCounters counters;
    uint32_t loadedSize[AUDIO_BANK_COUNT];
    SoundBank *bank[AUDIO_BANK_COUNT];
    int chantBank;
    int clubs[2];
    int sfxVolume;
    int flag; // set and cleared, never read
    int initialised;
};
State s = {nullptr, {}, nullptr, {0, 0, AUDIO_VOICE_COUNT}, {}, {}, kChantBankDefault, {-1, -1}, 0, 0, 0};

// Sets the bank slots to SOUND_BANK_NONE once, before their first use. Later calls must leave them
// alone, because by then they may hold loaded banks.
void InitBankObjects()
{
    static bool done = false;
    if (done) return;
    for (auto &b : s.bank) b = SOUND_BANK_NONE;
    done = true;
}

SoundVoiceSlot FreeTemplate()
{
    SoundVoiceSlot v;
    // Zeroes the fields not set below as well, the fade and the pending state among them.
    std::memset(&v, 0, sizeof v);
    v.handle = nullptr;
    v.sound = nullptr;
    v.free = 1;
    v.params.volume = 1.0f;
    v.params.frequency = 22050;
    v.params.pan = 0.0f;
    return v;
}

// The shift by 6 picks the 64-bit word and the low six bits pick the bit inside it.
void MarkLive(int voice) { s.live[voice >> 6] |= 1ull << (voice & 63); }
void MarkFree(int voice) { s.live[voice >> 6] &= ~(1ull << (voice & 63)); }
void ClearLive()
{
    for (auto &w : s.live) w = 0;
}

// The lowest free voice, -1 when all are busy.
int FirstFreeVoice()
{
    // Inverting a word turns free voices into set bits, and counting trailing zeros finds the
    // lowest. With voices 0 to 2 live the word is 7, the lowest set bit of ~7 is bit 3, and voice
    // 3 is returned.
    for (int w = 0; w < kLiveWords; w++)
        if (~s.live[w]) return w * 64 + std::countr_zero(~s.live[w]);
    return -1;
}

// Calls f(index) for each live voice, lowest first; f may free the voice.
template <typename F> void ForEachLive(F f)
{
    if (!s.voices) return;
    // The walk uses a copy of each word, so clearing a live bit inside f does not disturb it. bits
    // & (bits - 1) drops the lowest set bit: 12 (voices 2 and 3) becomes 8 (voice 3).
    for (int w = 0; w < kLiveWords; w++)
        for (uint64_t bits = s.live[w]; bits; bits &= bits - 1) f(w * 64 + std::countr_zero(bits));
}

SoundVoiceSlot *VoiceAt(int voice)
{
    if (!s.voices || voice < 0 || voice >= AUDIO_VOICE_COUNT) return nullptr;
    return &s.voices[voice];
}

// The bounds are inclusive, and one value out of range makes Request refuse the whole change.
bool ValidParams(const SoundPlayParams &p)
{
    return p.volume >= 0.0f && p.volume <= 1.0f && p.pan >= -1.0f && p.pan <= 1.0f &&
           p.frequency <= AUDIO_MAX_PLAY_FREQUENCY && p.fade >= AUDIO_FADE_NONE && p.fade <= AUDIO_FADE_LAST;
}

// The engine level for a volume of the record's class.
int LevelFor(const SoundRecord *r, float volume)
{
    // A class factor of 1 and a volume of 0.5 give level 128. A result above AUDIO_LEVEL_FULL
    // becomes AUDIO_LEVEL_CAPPED, not AUDIO_LEVEL_FULL.
    int level = (int)(Audio_GetClassFactor(r->bank) * (volume * 256.0f));
    if (level > AUDIO_LEVEL_FULL) level = AUDIO_LEVEL_CAPPED;
    if (level < 0) level = 0;
    return level;
}

// Returns the voice to the free template, keeping the counters.
void Release(SoundVoiceSlot *v)
{
    // Keeps the counters right when a voice is released twice.
    if (v->free) return;
    // Read before the template overwrites the voice, since that clears the sound pointer.
    const bool looping = v->sound && v->sound->looping;
    MarkFree((int)(v - s.voices));
    *v = FreeTemplate();
    s.counters.active--;
    if (looping) s.counters.looping--;
    s.counters.free++;
}

// The engine level of a volume asked for after the start. The option of the
// sound's class applies when a voice starts; later changes come from
// callers that scale by the options themselves (the crowd layers), so they
// are sent as they stand.
int RequestLevel(float volume) { return (int)(volume * (float)AUDIO_LEVEL_FULL); }

// Starts a voice whose start was put off, from its stored parameters.
void StartPending(SoundVoiceSlot *v)
{
    const SoundRecord *r = v->sound;
    v->handle = Sound_PlaySample(r->bankHandle, r->sample, RequestLevel(v->params.volume),
                                 (int)(v->params.pan * 64.0f + 64.0f), v->params.frequency, nullptr, 0,
                                 v->params.engineOption);
    v->pending = AUDIO_PENDING_NONE;
}

// Copies the changed parameters into the voice as a volume request.
int Request(int voice, const SoundPlayParams &changed)
{
    SoundVoiceSlot *v = VoiceAt(voice);
    // A voice waiting to be stopped takes no more changes.
    if (!v || v->free || v->pending == AUDIO_PENDING_STOP) return 0;
    if (!ValidParams(changed)) return 0;
    v->params = changed;
    // A voice still waiting to start keeps that state: StartPending will use the new parameters
    // anyway, and turning it into a volume request would lose the start.
    if (v->pending == AUDIO_PENDING_NONE) v->pending = AUDIO_PENDING_VOLUME;
    return 1;
}

// Moves the volume one step per call, by 20 ms over the sound's length times the rate of the fade
// kind. For a 2000 ms sound the basic step is 0.01; at rate 2 it is 0.02, so going from 0 to 1
// takes about 50 calls. A fade-out that reaches 0 does not stop the voice, so a looping sound goes
// on silently until someone stops it.
void FadeStep(SoundVoiceSlot *v)
{
    const SoundRecord *r = v->sound;
    const int kind = v->params.fade;
    // A sound without a length gets a step of 1, which also avoids dividing by zero.
    float step = r->length > 0 ? kFadeFrameMs / (float)r->length : 1.0f;
    float volume = v->params.volume;
    int ended = 0;
    if (kind >= AUDIO_FADE_IN_HALF && kind <= AUDIO_FADE_IN_4) {
        static constexpr float rise[4] = {0.5f, 1.0f, 2.0f, 4.0f};
        // The rate is found by distance from the first kind, so the fade-in kinds must stay
        // consecutive and in the order of this table. The same holds for the fade-out kinds below.
        volume += step * rise[kind - AUDIO_FADE_IN_HALF];
        if (volume >= 1.0f) {
            volume = 1.0f;
            ended = 1;
        }
    } else if (kind >= AUDIO_FADE_OUT_HALF && kind <= AUDIO_FADE_OUT_8) {
        static constexpr float fall[5] = {0.5f, 1.0f, 2.0f, 4.0f, 8.0f};
        volume -= step * fall[kind - AUDIO_FADE_OUT_HALF];
        if (volume <= 0.0f) {
            volume = 0.0f;
            ended = 1;
        }
    } else {
        ended = 1;
    }
    // A sound that does not loop ends its fade once its length has passed, even if the volume has
    // not reached its goal.
    if (!r->looping && Audio_GetTimeMs() - v->startTime > (uint64_t)(r->length > 0 ? r->length : 0)) ended = 1;
    // Must come before the copy below: Request writes the whole copy back, and an older copy would
    // bring the ended fade back.
    if (ended) v->params.fade = AUDIO_FADE_NONE;
    if (volume < 0.0f) volume = 0.0f;
    if (volume > 1.0f) volume = 1.0f;
    SoundPlayParams changed = v->params;
    changed.volume = volume;
    // The volume becomes a pending request, which the next Audio_Update sends to the engine.
    Request((int)(v - s.voices), changed);
}

void ReportBank(int bank, const char *text)
{
    char what[48];
    std::snprintf(what, sizeof what, "Sound bank %d", bank);
    DataReport_File(what, FileTable_GetName(AUDIO_FILE_SOUND_ARCHIVE), text);
}

// Each table row keeps its own copy of the bank pointer, so every load and unload has to come
// through here; otherwise a row would go on pointing at a released bank.
void SetRecordHandles(int bank, SoundBank *object)
{
    for (auto &r : s_records.rows)
        if (r.bank == bank) r.bankHandle = object;
}

// Loads the bank from the open sound archive into its slot (a bank loaded
// before is released first, so a mode change never leaks one).
int LoadBank(int bank)
{
    Audio_UnloadBank(bank);
    const int member = Audio_GetBankMember(bank);
    uint32_t count = 0;
    if (BigFile_GetCount(&count) != 0 || member < 0 || (uint32_t)member >= count) {
        ReportBank(bank, "has no member for this bank");
        return AUDIO_LOAD_NO_MEMBER;
    }
    uint32_t size = 0;
    if (BigFile_GetSize(member, &size) != 0 || size == 0) {
        ReportBank(bank, "has an empty bank member");
        return AUDIO_LOAD_BAD_BANK;
    }
    void *block = Heap_AllocHigh(size);
    if (!block) {
        ReportBank(bank, "does not fit in memory");
        return AUDIO_LOAD_NO_MEMORY;
    }
    if (BigFile_Read(member, block, 0, size) != 0) {
        Heap_Free(block);
        ReportBank(bank, "could not be read");
        return AUDIO_LOAD_READ_FAILED;
    }
    int32_t samples = 0;
    SoundBank *object = Sound_LoadBank(block, size, &samples, 0);
    // The file block is needed only for the load. It is freed before the result is checked, so the
    // failure path below has no memory to give back.
    Heap_Free(block);
    if (object == SOUND_BANK_NONE) {
        ReportBank(bank, "is not a sample bank the sound module can read");
        return AUDIO_LOAD_BAD_BANK;
    }
    // Slot and size are set only on success. Audio_IsBankLoaded asks for both, so after a failed
    // load the bank counts as not loaded.
    s.bank[bank] = object;
    s.loadedSize[bank] = size;
    SetRecordHandles(bank, object);
    return AUDIO_LOAD_OK;
}

// Opens the sound archive (one attempt: a missing or damaged archive leaves
// the game silent with a report, it does not end it).
bool OpenSoundArchive()
{
    const char *path = FileTable_GetName(AUDIO_FILE_SOUND_ARCHIVE);
    // An archive opened by other code is left alone. Returning false also keeps LoadModeBanks from
    // closing it.
    if (BigFile_IsOpen()) {
        DataReport_File("Sound banks", path, "not loaded: another archive is open");
        return false;
    }
    const int r = BigFile_Open(path, nullptr, 0);
    if (r != 0) {
        DataReport_File("Sound banks", path, "is missing or not a whole BIGF archive");
        return false;
    }
    return true;
}

void LoadModeBanks(int mode)
{
    InitBankObjects();
    const bool open = OpenSoundArchive();
    // Without the archive the old bank is still dropped, so no bank of the previous mode stays in
    // a slot that was to be reloaded.
    auto load = [open](int bank) {
        if (open)
            LoadBank(bank);
        else
            Audio_UnloadBank(bank);
    };
    if (mode == AUDIO_MODE_MATCH) {
        // The splash and chant banks are released before the match banks are loaded, so the two
        // sets are not held together.
        Audio_UnloadBank(AUDIO_BANK_SPLASH_B);
        Audio_UnloadBank(s.chantBank);
        load(AUDIO_BANK_MENU);
        load(AUDIO_BANK_EFFECTS);
        load(AUDIO_BANK_CROWD);
    } else {
        // Only leaving a match drops the crowd and effects banks; plain front-end mode leaves them
        // as they are.
        if (mode == AUDIO_MODE_LEAVE_MATCH) {
            Audio_UnloadBank(AUDIO_BANK_CROWD);
            Audio_UnloadBank(AUDIO_BANK_EFFECTS);
        }
        load(AUDIO_BANK_MENU);
        load(AUDIO_BANK_SPLASH_B);
        s.chantBank = kChantBankDefault;
        load(s.chantBank);
    }
    if (open) BigFile_Close();
}

} // namespace

namespace Audio {
void Audio_Init()
{
    // A start begins from nothing: what an earlier start held (banks, table,
    // clock) went with the engine that made it.
    for (int b = 0; b < AUDIO_BANK_COUNT; b++) {
        s.bank[b] = SOUND_BANK_NONE;
        s.loadedSize[b] = 0;
        SetRecordHandles(b, SOUND_BANK_NONE);
    }
    s.counters = AudioCounters{0, 0, AUDIO_VOICE_COUNT};
    s.chantBank = kChantBankDefault;
    s.clubs[0] = s.clubs[1] = -1;
    s.clock = Timer_Create();
    s.voices = (SoundVoiceSlot *)Heap_Alloc(AUDIO_VOICE_COUNT * sizeof(SoundVoiceSlot));
    ClearLive();
    if (s.voices)
        for (int i = 0; i < AUDIO_VOICE_COUNT; i++) s.voices[i] = FreeTemplate();
    s.sfxVolume = GameSettings_GetSfxVolume();
    // Without memory for the pool the module counts as not initialised: VoiceAt returns null and
    // Audio_PlayVoice returns -1.
    s.initialised = s.voices ? 1 : 0;
}
} // namespace Audio

// Frees the pool and the clock only; loaded banks are released through Audio_ReleaseBanks.
void Audio_DeInit()
{
    if (s.voices) Heap_Free(s.voices);
    s.voices = nullptr;
    ClearLive();
    if (s.clock) Timer_Destroy(&s.clock);
    s.clock = nullptr;
    s.initialised = 0;
}

int Audio_IsInitialised() { return s.initialised; }

void Audio_SetGameMode(int mode, int homeClubId, int awayClubId)
{
    // With the sound module not ready nothing changes, not even the stored clubs.
    if (!Sound_IsReady()) return;
    s.clubs[0] = homeClubId;
    s.clubs[1] = awayClubId;
    // Streams and voices stop before the banks change, because the voices play samples from banks
    // that are about to be unloaded.
    if (Audio_AreStreamsInitialised()) Audio_StopAllChannels();
    if (s.initialised) Audio_StopAllVoices();
    SndStream_SetSpeakerMode(1);
    switch (mode) {
    case AUDIO_MODE_LEAVE_MATCH:
    case AUDIO_MODE_FRONT_END:
        Audio_SetUpChantIndex(-1, -1);
        LoadModeBanks(mode);
        Audio_OpenMatchStream(AUDIO_STREAM_CLOSE);
        break;
    case AUDIO_MODE_MATCH:
        Audio_FreeSharedChantIndex();
        LoadModeBanks(mode);
        Audio_SetUpChantIndex(homeClubId, awayClubId);
        Audio_OpenMatchStream(AUDIO_STREAM_OPEN);
        break;
    // An unknown mode has already stopped the sounds and stored the clubs, but it keeps the banks
    // and the match stream.
    default: break;
    }
}

// Returns the first row with the key, whether its bank is loaded or not; Audio_PlayVoice and
// Audio_GetBankSound skip rows whose bank is missing.
const SoundRecord *Audio_FindSoundRecord(int key)
{
    for (const auto &r : s_records.rows)
        if (r.key == key) return &r;
    return nullptr;
}

int Audio_PlayVoice(int key, const SoundPlayParams *params)
{
    if (!params) return -1;
    const SoundRecord *r = nullptr;
    // The same key may stand in rows of different banks. The first row whose bank is loaded is
    // played, so the choice can change with the game mode.
    for (const auto &row : s_records.rows)
        if (row.key == key && Audio_IsBankLoaded(row.bank)) {
            r = &row;
            break;
        }
    if (!r) return -1;
    SoundPlayParams p = *params;
    const int level = LevelFor(r, p.volume);
    const int pan = (int)((p.pan + 1.0f) * 63.5f);
    const uint64_t start = Audio_GetTimeMs();
    uint32_t position = 0;
    // An offset of 1000 ms at a rate of 22050 gives position 12607.
    if (p.startOffset != 0) position = (uint32_t)((float)p.startOffset * 0.001f * (float)r->rate * kStartPositionScale);
    if (p.pitchVariation > 0 && p.pitchVariation <= 4) {
        const int spread = (int)((float)p.frequency * kPitchSpread[p.pitchVariation]);
        // Shifts the frequency at random to both sides. For 22050 and variation 2 the spread is
        // 3307, and taking away a remainder of 0 to 6613 moves the frequency by +3307 down to
        // -3306. The test avoids a remainder by zero when the frequency is very low.
        if (2 * spread != 0) p.frequency += spread - (CRand_Next() % (2 * spread));
    }
    SoundHandle *handle =
        Sound_PlaySample(r->bankHandle, r->sample, level, pan, p.frequency, nullptr, position, p.engineOption);
    // No voice has been taken yet, so a failed start leaves the mask and the counters untouched.
    if (!handle) return -1;
    const int i = s.voices ? FirstFreeVoice() : -1;
    // Every voice busy: the sound plays on, out of reach of voice ids.
    if (i < 0) return -1;
    SoundVoiceSlot &v = s.voices[i];
    v = FreeTemplate();
    v.handle = handle;
    v.sound = r;
    v.free = 0;
    // Keeps the shifted frequency, but the volume as the caller gave it, before the class option
    // is applied.
    v.params = p;
    v.startTime = start;
    MarkLive(i);
    s.counters.active++;
    s.counters.free--;
    if (r->looping) s.counters.looping++;
    return i;
}

int Audio_PlaySound(int key)
{
    // Stops the voices that already play this key, so a repeated call restarts the sound instead
    // of layering it.
    Audio_StopSound(key);
    SoundPlayParams p;
    Audio_GetSoundParams(key, &p);
    return Audio_PlayVoice(key, &p);
}

void Audio_GetSoundParams(int key, SoundPlayParams *out)
{
    if (!out) return;
    std::memset(out, 0, sizeof *out);
    out->volume = 1.0f;
    const SoundRecord *r = Audio_FindSoundRecord(key);
    // An unknown key still gets usable defaults: full volume and 22050.
    out->frequency = r ? (uint32_t)r->rate : 22050u;
}

SoundHandle *Audio_GetVoiceHandle(int voice)
{
    SoundVoiceSlot *v = VoiceAt(voice);
    return v && !v->free ? v->handle : nullptr;
}

void Audio_StopVoice(int voice)
{
    SoundVoiceSlot *v = VoiceAt(voice);
    if (!v || v->free) return;
    // A voice whose start is still pending has no engine sound to stop; it is only released.
    if (v->pending != AUDIO_PENDING_START && v->handle && SndStream_IsPlaying(v->handle)) {
        SoundHandle *h = v->handle;
        SndStream_Stop(&h);
    }
    Release(v);
}

void Audio_StopSound(int key)
{
    ForEachLive([key](int i) {
        if (s.voices[i].sound && s.voices[i].sound->key == key) Audio_StopVoice(i);
    });
}

void Audio_StopAllVoices()
{
    // Resets the whole pool at once instead of releasing voice by voice, so the mask and the
    // counters must be set to their empty values here too.
    if (s.voices)
        for (int i = 0; i < AUDIO_VOICE_COUNT; i++) s.voices[i] = FreeTemplate();
    ClearLive();
    s.counters = AudioCounters{0, 0, AUDIO_VOICE_COUNT};
    SndStream_StopAll();
}

// A voice counts as playing until Audio_Update releases it, so this can still return 1 shortly
// after the sound has ended.
int Audio_IsSoundPlaying(int key)
{
    int playing = 0;
    ForEachLive([key, &playing](int i) {
        if (s.voices[i].sound && s.voices[i].sound->key == key) playing = 1;
    });
    return playing;
}

int Audio_SetVoiceVolume(int voice, float volume)
{
    SoundVoiceSlot *v = VoiceAt(voice);
    if (!v) return 0;
    // The volume is clamped because Request would refuse a value out of range. Audio_SetVoicePan
    // does not clamp, so a pan beyond -1 to 1 returns 0 and changes nothing.
    if (volume < 0.0f) volume = 0.0f;
    if (volume > 1.0f) volume = 1.0f;
    SoundPlayParams p = v->params;
    p.volume = volume;
    return Request(voice, p);
}

int Audio_SetVoicePan(int voice, float pan)
{
    SoundVoiceSlot *v = VoiceAt(voice);
    if (!v) return 0;
    SoundPlayParams p = v->params;
    p.pan = pan;
    return Request(voice, p);
}

int Audio_SetVoiceWord4(int voice, int32_t value)
{
    SoundVoiceSlot *v = VoiceAt(voice);
    if (!v) return 0;
    SoundPlayParams p = v->params;
    p.word4 = value;
    return Request(voice, p);
}

int Audio_SetVoiceFade(int voice, int fade)
{
    SoundVoiceSlot *v = VoiceAt(voice);
    if (!v || fade < AUDIO_FADE_NONE || fade > AUDIO_FADE_LAST) return 0;
    // Written straight into the voice, without a request: the fade kind is not sent to the engine
    // but read by Audio_Update, which takes the steps.
    v->params.fade = fade;
    return 1;
}

float Audio_GetVoiceVolume(int voice)
{
    SoundVoiceSlot *v = VoiceAt(voice);
    // A free voice answers with the template's volume of 1, an index out of range with 0.
    return v ? v->params.volume : 0.0f;
}
float Audio_GetVoicePan(int voice)
{
    SoundVoiceSlot *v = VoiceAt(voice);
    return v ? v->params.pan : 0.0f;
}
int32_t Audio_GetVoiceWord4(int voice)
{
    SoundVoiceSlot *v = VoiceAt(voice);
    return v ? v->params.word4 : 0;
}
int Audio_GetVoiceFade(int voice)
{
    SoundVoiceSlot *v = VoiceAt(voice);
    return v ? v->params.fade : 0;
}
int Audio_IsVoiceFree(int voice)
{
    SoundVoiceSlot *v = VoiceAt(voice);
    // An index out of range gives 0, the same answer as a busy voice.
    return v ? v->free : 0;
}
uint64_t Audio_GetVoiceStartTime(int voice)
{
    SoundVoiceSlot *v = VoiceAt(voice);
    return v ? v->startTime : 0;
}
const SoundVoiceSlot *Audio_GetVoice(int voice) { return VoiceAt(voice); }
const SoundRecord *Audio_GetVoiceSound(int voice)
{
    SoundVoiceSlot *v = VoiceAt(voice);
    return v ? v->sound : nullptr;
}
const SoundPlayParams *Audio_GetVoiceParams(int voice)
{
    SoundVoiceSlot *v = VoiceAt(voice);
    return v ? &v->params : nullptr;
}
int Audio_GetVoicePending(int voice)
{
    SoundVoiceSlot *v = VoiceAt(voice);
    return v ? v->pending : 0;
}
const SoundRecord *Audio_GetSoundRecord(int index)
{
    return index >= 0 && index < AUDIO_SOUND_COUNT ? &s_records.rows[index] : nullptr;
}
void Audio_GetCounters(AudioCounters *out)
{
    if (out) *out = s.counters;
}
int Audio_GetVoiceCount() { return AUDIO_VOICE_COUNT; }

// Picks the row as Audio_PlayVoice does. Either output may be null, and both are left untouched
// when 0 is returned.
int Audio_GetBankSound(int key, SoundBank **outBank, int32_t *outSample)
{
    for (const auto &r : s_records.rows)
        if (r.key == key && Audio_IsBankLoaded(r.bank)) {
            if (outBank) *outBank = r.bankHandle;
            if (outSample) *outSample = r.sample;
            return 1;
        }
    return 0;
}

int Audio_GetChantBank() { return s.chantBank; }

int Audio_IsBankLoaded(int bank)
{
    InitBankObjects();
    return bank >= 0 && bank < AUDIO_BANK_COUNT && s.loadedSize[bank] != 0 && s.bank[bank] != SOUND_BANK_NONE;
}

SoundBank *Audio_GetBankObject(int bank)
{
    InitBankObjects();
    return bank >= 0 && bank < AUDIO_BANK_COUNT ? s.bank[bank] : SOUND_BANK_NONE;
}

float Audio_GetMixLevel(int index) { return index == 0 ? kMixLevel[0] : kMixLevel[1]; }

float Audio_GetClassFactor(int bank)
{
    // An option of 79 gives a factor of 1. The menu bank divides by 237, three times as much, so
    // at the same setting it plays at a third of the effects' level: at full volume 85 instead of
    // 256, before the cap. The effects option is a stored copy, while crowd and music are read
    // from the settings on each call.
    switch (bank) {
    case AUDIO_BANK_MENU: return (float)s.sfxVolume / 237.0f;
    case AUDIO_BANK_CROWD: return (float)GameSettings_GetCrowdVolume() / 79.0f;
    case AUDIO_BANK_SPLASH_A:
    case AUDIO_BANK_SPLASH_B: return (float)GameSettings_GetMusicVolume() / 79.0f;
    default: return (float)s.sfxVolume / 79.0f;
    }
}

int Audio_GetBankMember(int bank)
{
    if (bank < 0 || bank >= AUDIO_BANK_COUNT) return -1;
    // Goes from the bank to its file id and from there to the position in the archive: the bank
    // with AUDIO_FILE_MENU_BANK is member 3.
    for (int i = 0; i < AUDIO_BANK_COUNT; i++)
        if (kMemberOrder[i] == kBankFile[bank]) return i;
    return -1;
}

uint64_t Audio_GetTimeMs() { return s.clock ? Timer_GetElapsed(s.clock, TIMER_MILLISECONDS) : 0; }
uint64_t Audio_GetTimeUs() { return s.clock ? Timer_GetElapsed(s.clock, TIMER_MICROSECONDS) : 0; }
void Audio_PauseClock()
{
    // Stopping the clock also holds back the test in FadeStep that ends a fade after the sound's
    // length, since it uses this time.
    if (s.clock && Timer_IsRunning(s.clock)) Timer_Stop(s.clock);
}
void Audio_ResumeClock()
{
    if (s.clock && !Timer_IsRunning(s.clock)) Timer_Start(s.clock);
}
int Audio_IsClockRunning() { return s.clock ? Timer_IsRunning(s.clock) : 0; }

int Audio_IsSpeakerStereo() { return SndStream_IsSpeakerStereo(); }
int Audio_SetSpeakerMode(int stereo) { return SndStream_SetSpeakerMode(stereo); }
int Audio_GetMasterVolume() { return Sound_GetMasterVolume(); }
int Audio_SetMasterVolume(int volume)
{
    // Read before the change, so the caller can put the old volume back later.
    const int previous = Sound_GetMasterVolume();
    Sound_SetMasterVolume(volume);
    return previous;
}
int Audio_GetSfxVolume() { return s.sfxVolume; }
int Audio_GetChantSet() { return 0; }

void Audio_UnloadBank(int bank)
{
    InitBankObjects();
    if (bank < 0 || bank >= AUDIO_BANK_COUNT) return;
    if (s.bank[bank] != SOUND_BANK_NONE) Sound_UnloadBank(&s.bank[bank]);
    // Slot, size and row handles are cleared together, so later lookups by key skip this bank's
    // rows.
    s.bank[bank] = SOUND_BANK_NONE;
    s.loadedSize[bank] = 0;
    SetRecordHandles(bank, SOUND_BANK_NONE);
}

void Audio_ReleaseBanks()
{
    static constexpr int order[4] = {AUDIO_BANK_CROWD, AUDIO_BANK_EFFECTS, AUDIO_BANK_SPLASH_B, AUDIO_BANK_MENU};
    for (int b : order)
        if (Audio_IsBankLoaded(b)) Audio_UnloadBank(b);
    // The chant bank is handled apart because its slot is kept in the state; by default it is
    // AUDIO_BANK_SPLASH_A, which the list above does not name.
    if (Audio_IsBankLoaded(s.chantBank)) Audio_UnloadBank(s.chantBank);
}

int Audio_ReadQueue3()
{
    // Takes at most one event per call, so several queued events need as many updates. -1 means
    // that the queue was empty.
    if (!EventQueue_HasEvents(AUDIO_EVENT_QUEUE)) return -1;
    EventPair pair = {-1, -1};
    EventQueue_Pop(AUDIO_EVENT_QUEUE, &pair);
    // The effects volume is the one option held as a copy here, so it has to be read again when
    // this message arrives.
    if (pair.message == AUDIO_MSG_SFX_VOLUME) s.sfxVolume = GameSettings_GetSfxVolume();
    return pair.message;
}

void Audio_Update()
{
    Audio_ReadQueue3();
    ForEachLive([](int i) {
        SoundVoiceSlot *v = &s.voices[i];
        switch (v->pending) {
        case AUDIO_PENDING_START: StartPending(v); break;
        case AUDIO_PENDING_STOP: {
            // The handle is copied first, because Release wipes it from the voice.
            SoundHandle *h = v->handle;
            Release(v);
            if (h && SndStream_IsPlaying(h)) SndStream_Stop(&h);
            // Leaves only this voice's turn. Going on to the fade step would use a voice that has
            // just been released.
            return;
        }
        case AUDIO_PENDING_VOLUME:
            SndStream_SetVolume(v->handle, RequestLevel(v->params.volume));
            v->pending = AUDIO_PENDING_NONE;
            break;
        default: break;
        }
        if (v->params.fade != AUDIO_FADE_NONE) FadeStep(v);
    });
    Sound_Update();
    Stream_Update();
    SndStream_Update();
    // Runs after the engine updates, so voices whose sound has just ended are freed in the same
    // call. A voice waiting to start is spared: it is not playing yet, but its start is still to
    // come.
    ForEachLive([](int i) {
        SoundVoiceSlot *v = &s.voices[i];
        if (v->pending != AUDIO_PENDING_START && !SndStream_IsPlaying(v->handle)) Release(v);
    });
}

void Audio_SetFlag() { s.flag = 1; }
void Audio_ClearFlag() { s.flag = 0; }
void Audio_Reserved0() {}
void Audio_Reserved1() {}
