// The particle module over the 3D blitter on the recording device, with a
// camera at the origin looking down +z.
#pragma once
#include "Core/graphics/Blitter3D.h"
#include "Core/graphics/Particle.h"
#include "Core/system/Random.h"
#include "tests/Core/math/MathTestSupport.h"
#include "tests/Core/scene/SceneFixture.h"

#include <string>
#include <vector>

class ParticleFixture : public SceneFixture {
protected:
    CameraRecord *camera = nullptr;

    void SetUp() override
    {
        SceneFixture::SetUp();
        MathFunctionsParams math;
        MathTest_FillParams(&math, 1, MathTest_LibraryFolder());
        ASSERT_EQ(MathFunctions_Init(&math), 0);
        camera = Camera_Create();
        Vector4 pos{0, 0, 0, 1}, dir{0, 0, 1, 0}, up{0, 1, 0, 0};
        Camera_SetView(camera, &pos, &dir, &up);
        Camera_Select(camera);
        static const char facing[] = "void main() { gl_Position = c[2]; }";
        Blitter3DParams b;
        Blitter3D_GetDefaults(&b);
        b.pShaderData = facing;
        b.shaderDataSize = sizeof facing;
        ASSERT_EQ(Blitter3D_Init(&b), 0);
        StartParticles(nullptr);
    }

    void StartParticles(ParticleParams *p)
    {
        ASSERT_EQ(Particle_Init(p), 0);
        Random_Seed(0, 1234);
        Clear();
    }

    // A system at a fixed step of 0.02 with everything else at its defaults.
    ParticleSystem *System(uint32_t maximum = 100, uint32_t sorted = 0)
    {
        ParticleSystemDesc d{maximum, sorted};
        ParticleSystem *sys = Particle_CreateSystem(&d, nullptr);
        EXPECT_NE(sys, nullptr);
        Particle_SetFixedStep(sys, 0.02f, 1);
        return sys;
    }

    static ParticleSlot *Slot(uint32_t i, uint32_t bank = 0) { return &Particle_GetBankRecord(bank)->slots[i]; }
    static uint32_t Live(uint32_t bank = 0) { return Particle_GetBankRecord(bank)->live; }

    // The next n values of generator 0 as the module reads them, without
    // disturbing what the module will draw.
    static std::vector<float> PeekRandom(uint32_t seed, int n)
    {
        Random_Seed(0, seed);
        std::vector<float> v;
        for (int i = 0; i < n; ++i) v.push_back((float)Random_Get(0) / 65535.0f);
        Random_Seed(0, seed);
        return v;
    }

    int Lines() { return Count("DrawPrimitive 2 "); }
    int Points() { return Count("DrawPrimitive 1 "); }
    int Triangles() { return Count("DrawPrimitive 4 "); }
    int QuadDraws() { return Count("DrawIndexedPrimitive 5 "); }
};
