/*
 * Reads a man's stored attributes and foot through two installed calls and turns them into values,
 * weighted random results and a kick technique. One static state holds the disabled flag, the
 * substitute team values and the tuning table. Attributes_Init has to fill that table before a
 * technique is chosen, and the hooks have to be set before stored attributes or feet are looked
 * up. The flag short-circuits the plain lookup, rolls and jitters, while stamina lookups, best-of
 * draws and the kick choice do not consult it.
 */
#include "game/match/Attributes.h"

#include "game/match/Angle.h"
#include "game/match/Footballer.h"
#include "game/match/GameRandom.h"
#include "game/common/DebugMenu.h"

#include <cmath>
#include <cstdio>

namespace {

AttributesHooks s_hooks = {};

} // namespace

void Attributes_SetHooks(const AttributesHooks *hooks) { s_hooks = hooks ? *hooks : AttributesHooks{}; }

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float Deg(float d) { return d * kPi / 180.0f; }

// The menu item and its registered mark outlive repeated calls of Attributes_Init, which resets
// the other fields.
struct State {
    int disabled;
    int32_t teamValue[2] = {100, 100};
    float tuning[ATTRIBUTES_TUNING_VALUES];
    int32_t menuItem = -1;
    int registered;
};
State s;

void FillTuning()
{
    const float head[8] = {0.1f, 0.8f, 0.01f, 0.25f, 0.1f, 0.7f, Deg(0.35f), Deg(8)};
    for (int i = 0; i < 8; i++) s.tuning[i] = head[i];
    // Three groups of eight from 8, 16 and 24.
    const float group[8] = {0.5f, 1.0f, 0.0025f, 0.06f, 0.2f, 0.7f, 0.004f, Deg(4)};
    for (int g = 0; g < 3; g++)
        for (int i = 0; i < 8; i++) s.tuning[8 + g * 8 + i] = group[i];
    const float rest[] = {
        10.0f, 0.1f, 0.8f, 0.06f, 0.1f, 0.8f, Deg(20), 0.5f, 1.0f, 0.0025f,      // 32..41
        0.06f, 0.1f, 0.8f, 0.004f, Deg(4), 0.1f, 0.8f, 0.06f, 0.1f, 0.8f,        // 42..51
        Deg(20), 10.0f, 10.0f, 1.5f, 10.0f, 0.2f, 0.7f, Deg(4), 0.004f, 0.5f,    // 52..61
        1.0f, 0.06f, 0.0025f, 0.2f, 0.7f, Deg(4), 0.004f, 0.5f, 1.0f, 0.06f,     // 62..71
        0.0025f, 0.2f, 0.7f, Deg(4), 0.004f, 0.5f, 1.0f, 0.06f, 0.0025f, 0.1f,   // 72..81
        0.4f, 0.0f, 0.02f, 0.1f, 0.4f, 0.0f, 0.02f, 0.15f, 0.45f, 0.0f,          // 82..91
        0.25f, 0.05f, 0.0f, 0.2f, 0.06f, 10.0f,                                  // 92..97
    };
    // The 66 values must fill 32 to 97 exactly. Attributes_ChooseKickFoot relies on their
    // positions, reading 1.5 at index 55 and 10 at 97 unless they have been changed.
    static_assert(sizeof(rest) / sizeof(rest[0]) == ATTRIBUTES_TUNING_VALUES - 32, "tuning table size");
    for (int i = 0; i < ATTRIBUTES_TUNING_VALUES - 32; i++) s.tuning[32 + i] = rest[i];
}

void RefreshMenuText()
{
    if (s.menuItem < 0) return;
    char text[64];
    std::snprintf(text, sizeof text, "Attributes (%s)", s.disabled ? "Disabled" : "Enabled");
    DebugMenu_SetItemText(s.menuItem, text);
}

float Draw(float low, float high) { return GameRandom_Float(low, high); }

int32_t RawAttribute(ManRef man, int attribute, int flag)
{
    int32_t v = s_hooks.matchPlayerAttribute(MatchEntities_TeamToSide(man.team), man.slot, attribute);
    if (flag == 1 && man.slot == 0 && (attribute < 0 || attribute > 5)) v = 100 - v;
    return v;
}
} // namespace

void Attributes_Init()
{
    FillTuning();
    s.teamValue[0] = s.teamValue[1] = 100;
    s.disabled = 0;
    // A second call must not add a second menu entry, though it does discard changed tuning and
    // team values.
    if (!s.registered) {
        s.registered = 1;
        s.menuItem = DebugMenu_AddItem(0, "Attributes");
        DebugMenu_BindButton(s.menuItem, 6, Attributes_ToggleEnabled);
    }
    RefreshMenuText();
}

int32_t Attributes_Get(ManRef man, int attribute, int flag)
{
    if (s.disabled) return (man.team == 0 || man.team == 1) ? s.teamValue[man.team] : 100;
    return RawAttribute(man, attribute, flag);
}

int32_t Attributes_GetWithStamina(ManRef man, int attribute, int flag, int32_t stamina)
{
    int32_t v = RawAttribute(man, attribute, flag);
    if (flag != 1) return v;
    int blendWith = -1;
    if (attribute == 1 || attribute == 10) blendWith = 11;
    else if (attribute == 6 || attribute == 7 || attribute == 9) blendWith = 12;
    if (blendWith >= 0) {
        int32_t w = s_hooks.matchPlayerAttribute(MatchEntities_TeamToSide(man.team), man.slot, blendWith);
        // Attributes 11 and 12 lie outside 0..5, so slot 0 reads them inverted, as RawAttribute
        // would.
        if (man.slot == 0) w = 100 - w;
        v = (w + 2 * v) / 3;
    }
    // The share lost at stamina 0. Attribute 7 is blended but has no share, so it returns before
    // the stamina step.
    float r = 0.0f;
    switch (attribute) {
    case 0: r = 0.1f; break;
    case 1: r = 0.09f; break;
    case 6: case 10: r = 0.085f; break;
    case 9: r = 0.075f; break;
    default: return v;
    }
    float c = (float)stamina / 100.0f;
    // Attribute 1 stored as 80 with a partner of 50 blends to 210 / 3 = 70; at stamina 50 that is
    // 70 x (1 - 0.09 x 0.5) = 66.85, cut to 66.
    return (int32_t)((float)v * (1.0f - r * (1.0f - c)));
}

int32_t Attributes_GetClass(ManRef man)
{
    int32_t foot = s_hooks.matchPlayerFoot(MatchEntities_TeamToSide(man.team), man.slot);
    return foot == 0 ? 0 : (foot == 1 ? 1 : 4);
}

float Attributes_GetFixedValue(int index)
{
    return (index >= 0 && index < ATTRIBUTES_TUNING_VALUES) ? s.tuning[index] : 0.0f;
}

void Attributes_SetFixedValue(int index, float value)
{
    if (index >= 0 && index < ATTRIBUTES_TUNING_VALUES) s.tuning[index] = value;
}

int Attributes_RollChance(float low, float high, float percent)
{
    if (s.disabled) return 1;
    // The chance runs linearly from low at 0 percent to high at 100: 0.1 and 0.8 at 50 percent
    // give 0.45.
    return Draw(0.0f, 1.0f) <= low + (high - low) * percent / 100.0f;
}

float Attributes_Blend(float a, float b, float percent)
{
    if (s.disabled) return 0.0f;
    return b - (a - b) * percent / 100.0f;
}

float Attributes_Jitter(float x, float low, float high)
{
    if (s.disabled) return x;
    return x + Draw(low, high);
}

float Attributes_JitterSigned(float x, float low, float high)
{
    if (s.disabled) return x;
    // Size and sign are separate draws, size first. With 0.1 and 0.4 the result lands 0.1 to 0.4
    // away from x, on either side.
    float d = Draw(low, high);
    return Draw(0.0f, 1.0f) > 0.5f ? x + d : x - d;
}

float Attributes_JitterAngleSigned(float angle, float low, float high)
{
    return Angle_Wrap(Attributes_JitterSigned(angle, low, high));
}

float Attributes_JitterAngle(float angle, float low, float high) { return Angle_Wrap(Attributes_Jitter(angle, low, high)); }

float Attributes_BestOfDraws(float low, float high, float target, int count)
{
    // With high above low and the target between them, this start is farther off than a draw can
    // be, so the first draw replaces it. A count of 0 or less returns the start itself.
    float best = target + 2.0f * (high - low);
    for (int i = 0; i < count; i++) {
        float d = Draw(low, high);
        if (std::fabs(d - target) < std::fabs(best - target)) best = d;
    }
    return best;
}

float Attributes_Lerp(float low, float high, float percent, int count)
{
    // 70 percent of 0..10 aims at 7, and a larger count pulls the result closer to it.
    return Attributes_BestOfDraws(low, high, low + percent / 100.0f * (high - low), count);
}

int32_t Attributes_ChooseKickFoot(float targetAngle, float kickValue, ManRef man, int32_t *outFlag)
{
    int32_t foot = s_hooks.matchPlayerFoot(MatchEntities_TeamToSide(man.team), man.slot);
    Footballer *f = MatchEntities_GetManByRef(man);
    float heading = f ? Footballer_GetHeading(f) : 0.0f;
    float rel = Angle_Wrap(targetAngle - heading);

    // Mirrored cases flip the sign of the angle, so one set of limits serves both sides.
    bool mirrored = foot == 1 || (foot == 2 && rel < 0.0f);
    float r = mirrored ? -rel : rel;
    bool near = kickValue <= s.tuning[55];
    float h = Deg(30), g = near ? Deg(90) : Deg(35), e = Deg(168.75f);
    int zone;
    // Negative angles end here too. With the initial tuning, a kick value up to 1.5 stretches the
    // undecided zone 3 from 30 to 90 degrees; above that it ends at 35.
    if (r < h) zone = 0;
    else if (r < g) zone = kickValue < s.tuning[97] ? 3 : 0;
    else if (r < e) zone = 2;
    else zone = 0;
    // The mirrored side zone becomes 1, and zone 3 is then settled by a coin toss, so just 0 to 2
    // go on.
    if (mirrored && zone == 2) zone = 1;
    if (zone == 3) zone = Draw(0.0f, 1.0f) < 0.5f ? 1 : 2;

    if (f && Footballer_IsAboutToPlay(f)) {
        // The ball's direction from the man in his own frame decides.
        const BallState *ball = MatchEntities_GetBall();
        Vector4 d = {ball->position.x - f->position.x, 0.0f, ball->position.z - f->position.z, 1.0f};
        // Turning by the heading subtracts it, so a is measured from where the man faces. Beyond
        // 90 degrees the ball is behind him, and its side overrides the zone chosen above.
        Angle_RotateVector(&d, heading);
        float a = std::atan2(d.z, d.x);
        if (std::fabs(a) > Deg(90)) zone = a > 0.0f ? 1 : 2;
    }

    int32_t technique;
    switch (zone) {
    case 0:
        if (foot == 0) technique = 0;
        else if (foot == 1) technique = 1;
        else if (foot == 2) technique = Draw(0.0f, 1.0f) < 0.5f ? 0 : 1;
        else technique = 4;
        break;
    case 1: technique = foot == 1 ? 2 : 0; break;
    // With a kick value of 20 and no override, foot 0 and a target at +100 degrees reach zone 2
    // and technique 3; foot 1 at -100 is mirrored to zone 1 and gets 2.
    case 2: technique = foot == 0 ? 3 : 1; break;
    default: technique = 4; break;
    }
    if (outFlag) {
        *outFlag = ((technique == 0 || technique == 2) && rel > Deg(22.5f)) ||
                   ((technique == 1 || technique == 3) && rel <= -Deg(22.5f));
    }
    return technique;
}

int Attributes_IsDisabled() { return s.disabled; }

void Attributes_SetDisabled(int flag)
{
    s.disabled = flag ? 1 : 0;
    RefreshMenuText();
}

void Attributes_ToggleEnabled()
{
    s.disabled = !s.disabled;
    RefreshMenuText();
}

int32_t Attributes_GetTeamValue(int team) { return (team == 0 || team == 1) ? s.teamValue[team] : 100; }

void Attributes_SetTeamValue(int team, int32_t value)
{
    if (team == 0 || team == 1) s.teamValue[team] = value;
}
