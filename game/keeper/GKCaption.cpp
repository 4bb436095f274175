/*
 * Gathers the facts of a keeper's save from several setters and picks a commentary line that fits
 * them. GKCaption_Choose closes the step: it turns the description into flags, marks the captions
 * whose terms all hold, draws one at random and then resets the description for the next save. A
 * line is drawn only when the animation, situation, step and shot vector have all been supplied.
 * The description, flags, chosen index and output text live in one static state, so pointers
 * handed out show whatever the latest call left there.
 */
#include "game/keeper/GKCaption.h"

#include "Core/system/CRand.h"
#include "game/actions/AnimProp.h"

#include <cstring>
#include <iterator>

namespace {

struct {
    SaveDescription description;
    CaptionFlags flags; // of the last caption step
    int index;
    int outputMode;
    int initialised;
    char output[GKCAPTION_TEXT_SIZE];
} s;

// Copies the bit pattern, not the value, since the plan is stored as raw 32-bit words some of
// which hold floats. memcpy does this without breaking the aliasing rules.
uint32_t Bits(float f)
{
    uint32_t u;
    memcpy(&u, &f, sizeof(u));
    return u;
}

// The terms a caption's condition joins.
enum Term : uint32_t {
    T_P66 = 1u << 0,
    T_P67 = 1u << 1,
    T_P68 = 1u << 2,
    T_P69 = 1u << 3,
    T_P70 = 1u << 4,
    T_P71 = 1u << 5,
    T_P72 = 1u << 6,
    T_P74 = 1u << 8,
    T_P75 = 1u << 9,
    T_L = 1u << 10,
    T_R = 1u << 11,
    T_H = 1u << 12,
    T_X = 1u << 13,
    T_W37 = 1u << 14,
    T_W38 = 1u << 15,
    T_F = 1u << 16,
    T_U = 1u << 17,
    T_K45 = 1u << 18,
    T_K6 = 1u << 19,
    T_SA = 1u << 20,
    T_SB = 1u << 21,
};
// Zero terms would be met by any set of flags, so GKCaption_Matches has to turn these rows away
// before it compares.
constexpr uint32_t NEVER = 0;

// The text is returned as a plain pointer, so it has to stay valid for the whole run, as a string
// literal does.
struct Caption {
    const char *text;
    uint32_t terms; // all must hold; NEVER: the caption is never chosen
};

// A row's position is its caption index. Terms do not exclude one another, and a narrow caption
// gets no preference over a broad one: with only held and property 70 set, "The keeper makes the
// save" and "The keeper gathers the ball" both match and each gets one share. Rows with equal
// terms each count, which makes that situation's wording more varied.
const Caption kCaptions[GKCAPTION_COUNT] = {
    {"The keeper dives to his right to make the save", T_P67 | T_L},
    {"The keeper dives to his left to make the save", T_P67 | T_R},
    {"The keeper dives high to his right to make the save", T_P67 | T_P69 | T_L},
    {"The keeper dives high to his left to make the save", T_P67 | T_P69 | T_R},
    {"The keeper dives low to his right to make the save", T_P67 | T_P70 | T_L},
    {"The keeper dives low to his left to make the save", T_P67 | T_P70 | T_R},
    {"The keeper gets across to make the save", T_P68},
    {"The keeper makes the save", T_H},
    {"The keeper is able to deal with it", T_X},
    {"The keeper had to be alert to make the save", T_P66},
    {"He saves with his legs", T_P75},
    {"He's equal to the shot", T_H | T_W37 | T_SB},
    {"He was at full stretch to keep it out", NEVER},
    {"All credit to the keeper for making the save", T_H | T_W37},
    {"That's brilliantly held", T_H | T_W37 | T_P68},
    {"Well held by the keeper", T_H | T_W37 | T_P72},
    {"Good catch by the keeper", T_H | T_W37},
    {"He plucks the ball out of the air", T_P69 | T_H},
    {"The keeper holds onto the ball", T_SB | T_H | T_P70},
    {"The keeper gathers the ball", T_H | T_P70},
    {"The keeper gathers the ball well", T_H | T_SB | T_P70 | T_W37},
    {"The keeper gathered the ball well", T_H | T_SB | T_P70 | T_W37},
    {"The keeper shows good hands", T_SB | T_P71},
    {"The keeper showed good hands there", T_SB | T_P71 | T_H},
    {"The keeper pushes it away", T_X | T_F},
    {"He pushes it away to safety", NEVER},
    {"The keeper can only beat it away", T_X | T_P74 | T_F},
    {"The keeper can only parry the shot", T_X},
    {"The shot is parried away", NEVER},
    {"The keeper couldn't gather the ball cleanly", T_X | T_K45},
    {"The keeper had to be alert to parry the shot", NEVER},
    {"The keeper tips it over the bar", NEVER},
    {"The ball's tipped over the bar", NEVER},
    {"The keeper pushes it over for a corner", NEVER},
    {"The keeper leaps athletically to tip it over", NEVER},
    {"The keeper leaps athletically to push it over", NEVER},
    {"He had to be alert to tip that over for a corner", NEVER},
    {"The keeper tips it wide", NEVER},
    {"Good save - That will be a corner", NEVER},
    {"The keeper dives to his right to push it wide", NEVER},
    {"The keeper dives to his left to push it wide", NEVER},
    {"The keeper dives to his right to tip it wide", NEVER},
    {"The keeper dives to his left to tip it wide", NEVER},
    {"The keeper leaps athletically to push it wide", NEVER},
    {"He had to be alert to tip that wide for a corner", NEVER},
    {"He had to be alert to tip that around the post", NEVER},
    {"The keeper parries it away for a corner", NEVER},
    {"He tips it round the post", NEVER},
    {"He pushes it round the post", NEVER},
    {"The keeper pushes it away for a corner", NEVER},
    {"He knocks it behind for a corner", NEVER},
    {"The keeper tips it behind for a corner", NEVER},
    {"The keeper pushes it behind for a corner", NEVER},
    {"Good block - Corner!", NEVER},
    {"Good save Corner!", NEVER},
    {"The keeper comes out to block the shot", T_U | T_X},
    {"The keeper takes a risk but does well", T_U | T_H | T_K45},
    {"The keeper took a gamble but claimed the ball", T_U | T_H | T_K45},
    {"The keeper rushes out and does well", T_U | T_H | T_K45},
    {"And the keeper comes out and claims it well", T_U | T_H},
    {"The keeper's quick off his line and does well", T_U | T_H | T_W37},
    {"The keeper is out quickly to narrow the angle", T_U | T_X},
    {"The keeper comes charging off his line", T_U | T_X},
    {"The keeper takes a risk but clears", NEVER},
    {"The keeper took a gamble but manages to clear", NEVER},
    {"The keeper rushes out to clear", NEVER},
    {"The keeper comes out to clear it well", NEVER},
    {"The keeper's quick off his line to clear", NEVER},
    {"The keeper does well under pressure to clear", NEVER},
    {"The keeper manages to win the ball first", T_H | T_K45},
    {"The keeper clears his lines", NEVER},
    {"The keeper saw the danger and cleared well", NEVER},
    {"And he clears it off the line", NEVER},
    {"It's off the line", T_X | T_SA},
    {"And it's off the line", T_X | T_SA},
};

// These come back through GKCaption_GetText like any caption and can reach the output buffer;
// GKCaption_HasCaption tells a real caption from them.
const char kTextNone[] = "Error : Default NOTVALUE found in save commentary code";
const char kTextNotFound[] = "Error : No appropriate save commentary found when one is expected";
const char kTextJunk[] = "Error : Junk data commentary found when one is expected";

uint32_t TermsOf(const CaptionFlags &f)
{
    uint32_t t = 0;
    for (int i = 0; i < GKCAPTION_PROPERTIES; i++)
        if (f.property[i]) t |= 1u << i;
    // Entry i lands on bit T_L << i, so this order has to match the enum: held is entry 2 and
    // gives 1 << 12, which is T_H.
    const int32_t words[] = {f.left,    f.right, f.held,   f.contact, f.word37, f.word38,
                             f.forward, f.rushing, f.kind45, f.kind6, f.spareA, f.spareB};
    for (int i = 0; i < (int)std::size(words); i++)
        if (words[i]) t |= T_L << i;
    return t;
}

// The gate for choosing a caption. If even one of the four parts is absent, no caption is drawn,
// however well the others would fit.
bool Whole(const SaveDescription &d) { return d.animationSet && d.situationSet && d.stepSet && d.shotVectorSet; }

} // namespace

// Works in two stages: the result flags always go, the recorded parts only once a save animation
// has been set. The released flag is not touched here and lasts until its setter or GKCaption_Init
// changes it.
void GKCaption_ResetDescription(SaveDescription *d)
{
    if (!d) return;
    d->held = d->contactResult = d->noPlan = d->rushing = 0;
    d->spareA = d->spareB = d->clearedForward = 0;
    // The planner's parts stay until a save animation has used them.
    if (!d->animationSet) return;
    d->animationSet = 0;
    memset(d->planCandidate, 0, sizeof(d->planCandidate));
    // Marked as floats, unlike the words below, whose unset value is the integer -1 or the kind
    // for none.
    static const int kMarked[] = {0, 1, 2, 3, 15};
    for (int i : kMarked) d->planCandidate[i] = Bits(GKCAPTION_UNSET_MARKER);
    d->planCandidate[GKCAPTION_WORD_KIND] = (uint32_t)GKCAPTION_KIND_NONE;
    // Read back as a signed -1, which makes GKCaption_ComputeFlags skip the property lookup.
    d->planCandidate[GKCAPTION_WORD_ANIM] = (uint32_t)-1;
    d->planCandidate[18] = d->planCandidate[19] = (uint32_t)-1;
    memset(d->situation, 0, sizeof(d->situation));
    memset(d->step, 0, sizeof(d->step));
    d->situationSet = d->stepSet = 0;
    for (float &w : d->shotVector) w = GKCAPTION_UNSET_MARKER;
    d->shotVectorSet = 0;
}

void GKCaption_ResetOnly() { GKCaption_ResetDescription(&s.description); }

void GKCaption_Init()
{
    s.description = SaveDescription{};
    // The zeroed description has animationSet 0, so the reset would return early and leave zeros
    // where the unset markers and -1 belong.
    s.description.animationSet = 1; // a full reset
    GKCaption_ResetDescription(&s.description);
    s.flags = CaptionFlags{};
    s.index = GKCAPTION_INDEX_NONE;
    s.outputMode = GKCAPTION_OUTPUT_MODE_START;
    s.output[0] = 0;
    s.initialised = 1;
}

// Drops the initialised flag and nothing else; the description, index and output text remain until
// GKCaption_Init.
void GKCaption_Reset() { s.initialised = 0; }

// The output mode, flags and last text survive a restart; only the index and the description are
// dealt with.
void GKCaption_OnRestart()
{
    GKCaption_ResetDescription(&s.description);
    s.index = GKCAPTION_INDEX_NONE;
}

int GKCaption_IsInitialised() { return s.initialised; }

void GKCaption_SetPlanCandidate(const void *words)
{
    if (!words) return;
    // Reads as many bytes as the whole planCandidate array, so the caller's block must be at least
    // that large.
    memcpy(s.description.planCandidate, words, sizeof(s.description.planCandidate));
    // A new plan has no save animation yet. GKCaption_SetSaveAnim therefore has to come after this
    // call: done the other way round, its animation word is overwritten and the description no
    // longer counts as complete.
    s.description.animationSet = 0;
}

void GKCaption_SetNoPlan(int value) { s.description.noPlan = value; }
void GKCaption_SetRushFlag(int value) { s.description.rushing = value; }
int GKCaption_GetRushFlag() { return s.description.rushing; }

// Replaces the plan's animation word with the given one and marks the plan as used, which lets the
// next reset clear it.
void GKCaption_SetSaveAnim(int animId)
{
    s.description.planCandidate[GKCAPTION_WORD_ANIM] = (uint32_t)animId;
    s.description.animationSet = 1;
}

// The flags take nothing from these words; what counts for the caption is that they have arrived,
// since Whole() requires it.
void GKCaption_SetReachRecord(const void *words)
{
    if (!words) return;
    memcpy(s.description.situation, words, sizeof(s.description.situation));
    s.description.situationSet = 1;
}

// Supplies the two step words that become word37 and word38; like the plan, it is copied at the
// full size of the destination array.
void GKCaption_SetMeasureRecord(const void *words)
{
    if (!words) return;
    memcpy(s.description.step, words, sizeof(s.description.step));
    s.description.stepSet = 1;
}

void GKCaption_SetShotVector(const Vector4 *v)
{
    if (!v) return;
    s.description.shotVector[0] = v->x;
    s.description.shotVector[1] = v->y;
    s.description.shotVector[2] = v->z;
    s.description.shotVector[3] = v->w;
    s.description.shotVectorSet = 1;
}

// These values are stored as given, and GKCaption_ComputeFlags later treats anything but 0 as set.
void GKCaption_SetHeld(int value) { s.description.held = value; }
void GKCaption_SetContactResult(int value) { s.description.contactResult = value; }
void GKCaption_SetReleased(int value) { s.description.released = value; }
int GKCaption_GetReleased() { return s.description.released; }
void GKCaption_SetClearedForward(int value) { s.description.clearedForward = value; }
void GKCaption_SetSpareA(int value) { s.description.spareA = value; }
void GKCaption_SetSpareB(int value) { s.description.spareB = value; }
// The live description, which GKCaption_Choose resets, so it has to be read before the caption is
// chosen.
const SaveDescription *GKCaption_GetDescription() { return &s.description; }

// Reduces the description to plain 0 or 1 flags without changing it. A null description gives all
// flags zero.
void GKCaption_ComputeFlags(const SaveDescription *d, CaptionFlags *out)
{
    if (!out) return;
    *out = CaptionFlags{};
    if (!d) return;
    const int anim = (int32_t)d->planCandidate[GKCAPTION_WORD_ANIM];
    // The id is checked before the lookup, so a plan without an animation yields no properties at
    // all.
    for (int i = 0; i < GKCAPTION_PROPERTIES; i++)
        out->property[i] = anim >= 0 && AnimProp_HasFlag(anim, GKCAPTION_FIRST_PROPERTY + i) ? 1 : 0;
    // The sideways part of the shot vector. Anything from -GKCAPTION_SIDE_LIMIT to
    // +GKCAPTION_SIDE_LIMIT, ends included, is neither left nor right and rules out the captions
    // that name a side.
    const float side = d->shotVector[2];
    out->left = side < -GKCAPTION_SIDE_LIMIT;
    out->right = side > GKCAPTION_SIDE_LIMIT;
    out->held = d->held != 0;
    // Either source is enough: a contact result of this save or the released flag.
    out->contact = d->contactResult != 0 || d->released != 0;
    out->word37 = d->step[GKCAPTION_STEP_WORD_37] != 0;
    out->word38 = d->step[GKCAPTION_STEP_WORD_38] != 0;
    out->forward = d->clearedForward != 0;
    out->rushing = d->rushing != 0;
    const int32_t kind = (int32_t)d->planCandidate[GKCAPTION_WORD_KIND];
    // Two kinds share one flag, so captions cannot tell them apart.
    out->kind45 = kind == GKCAPTION_KIND_HOLDER_76 || kind == GKCAPTION_KIND_HOLDER;
    out->kind6 = kind == GKCAPTION_KIND_LOOSE_FREE;
    out->spareA = d->spareA != 0;
    out->spareB = d->spareB != 0;
}

int GKCaption_GetCategory(int index)
{
    if (index < 0 || index >= GKCAPTION_COUNT) return GKCAPTION_CATEGORY_NONE;
    return kCaptions[index].terms == NEVER ? GKCAPTION_CATEGORY_NEVER : GKCAPTION_CATEGORY_CONDITION;
}

bool GKCaption_Matches(const CaptionFlags *flags, int index)
{
    // The category test comes first because it covers both a bad index and the zero terms that
    // would otherwise match everything.
    if (!flags || GKCaption_GetCategory(index) != GKCAPTION_CATEGORY_CONDITION) return false;
    const uint32_t need = kCaptions[index].terms;
    // Flags beyond the needed ones do no harm: a caption asking for T_H alone also fits a save
    // with many other terms set.
    return (TermsOf(*flags) & need) == need;
}

// Both outputs come from the same flags and either may be null; without the eligible array only
// the flags are worked out.
void GKCaption_MatchAll(const SaveDescription *d, CaptionFlags *outFlags, int32_t outEligible[GKCAPTION_COUNT])
{
    CaptionFlags flags;
    GKCaption_ComputeFlags(d, &flags);
    if (outFlags) *outFlags = flags;
    if (!outEligible) return;
    for (int i = 0; i < GKCAPTION_COUNT; i++)
        outEligible[i] = GKCaption_GetCategory(i) == GKCAPTION_CATEGORY_CONDITION && GKCaption_Matches(&flags, i);
}

// Counts the eligible captions, draws a number below that count and walks to that entry, so each
// has an equal share. With captions 7 and 21 eligible and a draw of 5, r is 5 % 2 = 1: caption 7
// uses it up and 21 is returned.
int GKCaption_PickRandom(const int32_t eligible[GKCAPTION_COUNT])
{
    if (!eligible) return GKCAPTION_INDEX_NOT_FOUND;
    int n = 0;
    for (int i = 0; i < GKCAPTION_COUNT; i++) n += eligible[i] != 0;
    // Guards the modulo below against zero, and also means that no random number is used when
    // nothing fits.
    if (n == 0) return GKCAPTION_INDEX_NOT_FOUND;
    int r = CRand_Next() % n;
    for (int i = 0; i < GKCAPTION_COUNT; i++) {
        if (!eligible[i]) continue;
        if (r-- == 0) return i;
    }
    return GKCAPTION_INDEX_NOT_FOUND;
}

const char *GKCaption_GetText(int index)
{
    if (index >= 0 && index < GKCAPTION_COUNT) return kCaptions[index].text;
    if (index == GKCAPTION_INDEX_NONE) return kTextNone;
    if (index == GKCAPTION_INDEX_NOT_FOUND) return kTextNotFound;
    return kTextJunk;
}

// Cuts the text to fit and returns the number of characters copied, without the terminator. With
// size 8, "He saves with his legs" becomes "He save" and the result is 7.
int GKCaption_Format(char *buffer, size_t size, int index)
{
    // A size of 0 has to leave here, because size - 1 would wrap to a huge unsigned value and the
    // copy would run past the buffer.
    if (!buffer || size == 0) return 0;
    // Copied as text: a caption is never read as a format.
    const char *text = GKCaption_GetText(index);
    size_t n = strlen(text);
    if (n > size - 1) n = size - 1;
    memcpy(buffer, text, n);
    buffer[n] = 0;
    return (int)n;
}

void GKCaption_Choose()
{
    // Set before the completeness test, so an incomplete description ends with the not-found index
    // and empty flags rather than those of the previous save.
    s.index = GKCAPTION_INDEX_NOT_FOUND;
    s.flags = CaptionFlags{};
    if (Whole(s.description)) {
        int32_t eligible[GKCAPTION_COUNT];
        GKCaption_MatchAll(&s.description, &s.flags, eligible);
        s.index = GKCaption_PickRandom(eligible);
    }
    // In any other mode the buffer keeps the text of an earlier step, so the index and not the
    // text tells what this step chose.
    if (s.outputMode == GKCAPTION_OUTPUT_MODE_TEXT) GKCaption_Format(s.output, sizeof(s.output), s.index);
    // Has to come last, since matching reads the description. If no save animation was set, the
    // waiting plan survives this and can still serve a later step.
    GKCaption_ResetDescription(&s.description);
}

// Stays valid for the whole run, but its contents change with the next GKCaption_Choose.
const CaptionFlags *GKCaption_GetFlags() { return &s.flags; }
const char *GKCaption_GetOutput() { return s.output; }
void GKCaption_SetOutputMode(int mode) { s.outputMode = mode; }
int GKCaption_GetOutputMode() { return s.outputMode; }
int GKCaption_GetIndex() { return s.index; }
int GKCaption_HasCaption() { return s.index >= 0 && s.index < GKCAPTION_COUNT; }
// Forgets the choice so that it is not taken up twice; the flags and output text stay as they
// were.
void GKCaption_ClearIndex() { s.index = GKCAPTION_INDEX_NONE; }
