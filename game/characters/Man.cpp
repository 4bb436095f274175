#include "game/characters/Man.h"

namespace {
int s_initialised;
}

void Man_Init() { s_initialised = 1; }
void Man_ShutDown() { s_initialised = 0; }
int Man_IsInitialised() { return s_initialised; }

void Man_SetFacing(Man *, float, float, float, int) {}

void Man_SetPosition(Man *man, float x, float y, float z)
{
    if (man) man->position = Vector4{x, y, z, 1.0f};
}

void Man_GetPosition(const Man *man, Vector4 *out)
{
    if (man && out) *out = man->position;
}

void Man_SetRotation(Man *man, float xAngle, float facing, float zAngle)
{
    if (!man) return;
    man->rotation[0] = xAngle;
    man->rotation[1] = facing;
    man->rotation[2] = zAngle;
}

void Man_GetRotation(const Man *man, Vector4 *out)
{
    if (man && out) *out = Vector4{man->rotation[0], man->rotation[1], man->rotation[2], man->rotation[3]};
}

void Man_GetVelocity(const Man *man, Vector4 *out)
{
    if (man && out) *out = man->motion[0];
}

void Man_GetAngularVelocity(const Man *man, Vector4 *out)
{
    if (man && out) *out = man->motion[1];
}

void Man_ApplyVelocity(Man *man)
{
    if (!man) return;
    constexpr float kPi = 3.14159265f;
    man->position.x += man->motion[0].x;
    man->position.z += man->motion[0].z;
    float f = man->rotation[1] + man->motion[1].y;
    if (f <= -kPi) f += 2.0f * kPi;
    else if (f > kPi) f -= 2.0f * kPi;
    man->rotation[1] = f;
}

void Man_SetVisible(Man *man, int visible)
{
    if (man) man->visible = visible;
}

void Man_ApplySkinTextures(Man *man, int level, int skin)
{
    if (!man) return;
    man->skinLevel = level;
    man->skin = skin;
}

namespace {
constexpr int MAN_POOL = 32;
Man s_manPool[MAN_POOL];
int s_manUsed[MAN_POOL];
} // namespace

void Man_InitDesc(ManDesc *out)
{
    if (!out) return;
    *out = ManDesc{};
    out->height = 1.8f;
    for (float &w : out->morph) w = 0.5f;
}

Man *Man_Create(const ManDesc *desc)
{
    if (!desc) return nullptr;
    for (int i = 0; i < MAN_POOL; i++) {
        if (s_manUsed[i]) continue;
        s_manUsed[i] = 1;
        Man *man = &s_manPool[i];
        *man = Man{};
        man->position = Vector4{0.0f, 0.0f, 0.0f, 1.0f};
        man->rotation[3] = 1.0f;
        man->visible = 1;
        man->kit = desc->kit;
        man->bodyScale = desc->height;
        man->kind = desc->kit;
        man->playerId = desc->playerId;
        man->skinLevel = -1;
        man->anim.animId = man->anim.prevAnimId = -1;
        return man;
    }
    return nullptr;
}

void Man_Destroy(Man *man)
{
    if (!man) return;
    for (int i = 0; i < MAN_POOL; i++)
        if (&s_manPool[i] == man) s_manUsed[i] = 0;
}

int Man_GetLiveCount()
{
    int n = 0;
    for (int used : s_manUsed) n += used;
    return n;
}

void Man_Load() {}
void Man_ReleaseMatchData() {}
void Man_SetDefaultAnim(int) {}
void Man_SetSpecularPower(int) {}
void Man_SetAnimStep(float) {}
void Man_Update(Man *) {}

float Man_GetHeight(const Man *man) { return (man && man->bodyScale > 0.0f) ? man->bodyScale : 1.85f; }
