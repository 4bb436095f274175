// Particle drawing on the recording device: the four draw modes, callbacks
// that remove particles, the sorted facing-quad pass with its batch breaks,
// and the gizmos for shapes, colliders and forces.
#include "tests/Core/graphics/ParticleFixture.h"

#include <cstdio>

namespace {

class ParticleDrawTest : public ParticleFixture {
protected:
    // The primitive counts of the device draws of one primitive type.
    std::vector<uint32_t> Draws(uint32_t type, bool indexed = false)
    {
        std::vector<uint32_t> counts;
        const std::string prefix = std::string(indexed ? "DrawIndexedPrimitive " : "DrawPrimitive ") +
                                   std::to_string(type) + " ";
        for (const std::string &l : GpuNull_GetLog(gpu)) {
            if (l.rfind(prefix, 0) != 0) continue;
            unsigned a = 0, b = 0, c = 0, d = 0, e = 0;
            if (indexed && std::sscanf(l.c_str() + prefix.size(), "%u %u %u %u %u", &a, &b, &c, &d, &e) == 5)
                counts.push_back(e);
            else if (!indexed && std::sscanf(l.c_str() + prefix.size(), "%u %u", &a, &b) == 2)
                counts.push_back(b);
        }
        return counts;
    }

    // n particles of the system at z = 5 + i (in front of the camera).
    void Place(ParticleSystem *sys, int n, float z0 = 5, float step = 1)
    {
        for (int i = 0; i < n; ++i) {
            Vector4 at{0, 0, z0 + step * (float)i, 1};
            ASSERT_EQ(Particle_SpawnAt(sys, &at), 1);
        }
    }
};

int g_drawn;
int g_keep;
int DrawAndMaybeKill(ParticleSlot *)
{
    ++g_drawn;
    return g_keep;
}

TEST_F(ParticleDrawTest, EachModeDrawsItsPrimitives)
{
    ParticleSystem *sys = System();
    Particle_SetShapeGizmo(sys, 0);
    Place(sys, 3);

    Particle_SetDrawPoints(sys);
    Particle_Render();
    EXPECT_EQ(Draws(GPU_PT_POINTLIST), (std::vector<uint32_t>{1, 1, 1}));
    Clear();

    Particle_SetDrawLines(sys);
    Particle_Render();
    EXPECT_EQ(Draws(GPU_PT_LINELIST), (std::vector<uint32_t>{1, 1, 1}));
    Clear();

    // Facing quads: one batch, the system's texture bound first.
    TextureRecord *t = Texture_Create("spark", 4, 4, GPU_FMT_A8R8G8B8, 1, 0);
    ASSERT_NE(t, nullptr);
    Particle_SetDrawFacing(sys, t);
    Particle_SetDrawFacing(sys, nullptr); // keeps the texture
    EXPECT_EQ(sys->texture, t);
    Particle_Render();
    EXPECT_EQ(Draws(GPU_PT_TRIANGLESTRIP, true).size(), 1u);
    Clear();

    // Custom: the callback per particle; an answer of 0 frees the particle
    // before the next update.
    Particle_SetDrawCustom(sys, DrawAndMaybeKill);
    EXPECT_EQ(sys->texture, nullptr);
    g_drawn = 0;
    g_keep = 1;
    Particle_Render();
    EXPECT_EQ(g_drawn, 3);
    g_keep = 0;
    Particle_Render();
    EXPECT_EQ(g_drawn, 6);
    EXPECT_EQ(sys->live, 0u);
    EXPECT_EQ(Live(), 0u);
    for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(Slot(i)->state, PARTICLE_FREE);
    Particle_Render();
    EXPECT_EQ(g_drawn, 6);
    Particle_UpdateAll();
    EXPECT_EQ(Slot(0)->age, 0.0f);
    EXPECT_EQ(Draws(GPU_PT_POINTLIST).size() + Draws(GPU_PT_LINELIST).size(), 0u);

    // An invisible system draws nothing.
    Particle_SetDrawPoints(sys);
    Place(sys, 2);
    Particle_SetVisible(sys, 0);
    Clear();
    Particle_Render();
    EXPECT_TRUE(Draws(GPU_PT_POINTLIST).empty());
}

TEST_F(ParticleDrawTest, ShapeGizmosAndNoneForASortedSystem)
{
    struct Case {
        uint32_t shape;
        std::vector<uint32_t> lines;
    } cases[] = {
        {PARTICLE_SHAPE_POINT, {6}},
        {PARTICLE_SHAPE_LINE, {6, 6, 1}},
        {PARTICLE_SHAPE_DISC, {16}},
        {PARTICLE_SHAPE_SPHERE, {16, 16, 16}},
    };
    const Vector4 o{0, 0, 5, 0}, b{1, 0, 5, 0};
    for (const Case &c : cases) {
        ParticleSystem *sys = System();
        if (c.shape == PARTICLE_SHAPE_LINE) Particle_SetShapeLine(sys, &o, &b);
        else if (c.shape == PARTICLE_SHAPE_DISC) Particle_SetShapeDisc(sys, &o, 2);
        else if (c.shape == PARTICLE_SHAPE_SPHERE) Particle_SetShapeSphere(sys, &o, 2);
        Clear();
        Particle_Render();
        EXPECT_EQ(Draws(GPU_PT_LINELIST), c.lines) << "shape " << c.shape;
        // Sorted facing systems go to the sorted pass only: no gizmo.
        ParticleSystemDesc d{10, 1};
        ParticleSystem *sorted = Particle_CreateSystem(&d, nullptr);
        Particle_SetDrawFacing(sorted, nullptr);
        Particle_SetShapeGizmo(sys, 0);
        Clear();
        Particle_Render();
        EXPECT_TRUE(Draws(GPU_PT_LINELIST).empty()) << "shape " << c.shape;
        Particle_DestroySystem(sys);
        Particle_DestroySystem(sorted);
    }
    // A circle or sphere of no radius draws nothing.
    Clear();
    Particle_DrawCircle(&o, 0, 0xFFFFFFFFu);
    Particle_DrawSphere(&o, 0xFFFFFFFFu, -1);
    EXPECT_TRUE(Draws(GPU_PT_LINELIST).empty());
}

TEST_F(ParticleDrawTest, SortedQuadsBatchByTextureRenderWordAndBatchSize)
{
    ParticleParams p;
    Particle_GetDefaults(&p);
    p.particlesPerBank = 1000;
    StartParticles(&p);
    TextureRecord *ta = Texture_Create("a", 4, 4, GPU_FMT_A8R8G8B8, 1, 0);
    TextureRecord *tb = Texture_Create("b", 4, 4, GPU_FMT_A8R8G8B8, 1, 0);
    ParticleSystem *a = System(1000, 1), *b = System(1000, 1);
    Particle_SetDrawFacing(a, ta);
    Particle_SetDrawFacing(b, tb);
    // Interleaved in depth: a at 10, 20; b at 15, 25: sorted 25 b, 20 a, 15 b, 10 a.
    Place(a, 2, 10, 10);
    Place(b, 2, 15, 10);
    Clear();
    Particle_Render();
    EXPECT_EQ(Draws(GPU_PT_TRIANGLESTRIP, true), (std::vector<uint32_t>{2, 2, 2, 2}));
    EXPECT_EQ(Count("SetTexture 0"), 4);
    EXPECT_EQ(Blitter3D_IsSorting(), 1);

    // The same texture in both, a different render word in b: still broken.
    Particle_SetTexture(b, ta);
    Particle_KillSystemParticles(b);
    Place(b, 2, 15, 10);
    Particle_SetRenderMode(b, 5, 0);
    Clear();
    Particle_Render();
    EXPECT_EQ(Draws(GPU_PT_TRIANGLESTRIP, true).size(), 4u);
    EXPECT_EQ(Count("SetTexture 0"), 0); // one texture, still bound from the last frame
    // Equal words: one run, one draw (four quads joined into one strip).
    Particle_SetRenderMode(b, 2, 0);
    Clear();
    Particle_Render();
    EXPECT_EQ(Draws(GPU_PT_TRIANGLESTRIP, true), (std::vector<uint32_t>{20}));

    // 600 records of one run go out as 512 and 88.
    Particle_KillSystemParticles(a);
    Particle_KillSystemParticles(b);
    Place(a, 600, 5, 0.01f);
    Clear();
    Particle_Render();
    EXPECT_EQ(Draws(GPU_PT_TRIANGLESTRIP, true).size(), 2u);
}

TEST_F(ParticleDrawTest, SortedParticlesBehindTheCameraAreNotDrawn)
{
    ParticleSystem *sys = System(10, 1);
    Particle_SetDrawFacing(sys, nullptr);
    Place(sys, 2, -5, 1); // at z -5 and -4: behind
    Clear();
    Particle_Render();
    EXPECT_TRUE(Draws(GPU_PT_TRIANGLESTRIP, true).empty());
    Vector4 at{0, 0, 0, 1}; // in the camera's plane: distance 0
    ASSERT_EQ(Particle_SpawnAt(sys, &at), 1);
    Particle_Render();
    EXPECT_TRUE(Draws(GPU_PT_TRIANGLESTRIP, true).empty());
    EXPECT_EQ(Blitter3D_IsSorting(), 1);
    Place(sys, 1, 3);
    Particle_Render();
    EXPECT_EQ(Draws(GPU_PT_TRIANGLESTRIP, true), (std::vector<uint32_t>{2}));

    // A hidden sorted system stays out of another's sorted pass.
    ParticleSystem *hidden = System(10, 1);
    Particle_SetDrawFacing(hidden, nullptr);
    Place(hidden, 3, 6);
    Particle_SetVisible(hidden, 0);
    Clear();
    Particle_Render();
    EXPECT_EQ(Draws(GPU_PT_TRIANGLESTRIP, true), (std::vector<uint32_t>{2}));
}

TEST_F(ParticleDrawTest, UnsortedQuadsGoOutPerBatchSize)
{
    ParticleParams p;
    Particle_GetDefaults(&p);
    p.particlesPerBank = 1000;
    p.batchSize = 100;
    StartParticles(&p);
    ParticleSystem *sys = System(1000, 0);
    Particle_SetShapeGizmo(sys, 0);
    Particle_SetDrawFacing(sys, nullptr);
    Place(sys, 250, 5, 0.01f);
    Clear();
    Particle_Render();
    EXPECT_EQ(Draws(GPU_PT_TRIANGLESTRIP, true).size(), 3u);
    EXPECT_EQ(Count("SetTexture 0"), 0); // no texture: stage 0 was already empty
}

TEST_F(ParticleDrawTest, ColliderAndForceGizmos)
{
    ParticleSystem *sys = System();
    Particle_SetShapeGizmo(sys, 0);
    ParticleColliderDef *g = Particle_CreateGroundCollider(0, 0.5f, 1, 1, 0);
    const Vector4 disc{0, 0, 5, 2};
    ParticleColliderDef *d = Particle_CreateDiscCollider(&disc, 0.5f, 0);
    ParticleColliderDef *f = Particle_CreateFloorCollider(0, 0.5f, 1, 1, 0);
    Particle_AttachCollider(sys, g);
    Particle_AttachCollider(sys, d);
    Particle_AttachCollider(sys, f);
    Particle_Render();
    // 12 x 12 cells of two triangles in batches of 64; the disc's circle; the floor nothing.
    std::vector<uint32_t> tris = Draws(GPU_PT_TRIANGLELIST);
    uint32_t total = 0;
    for (uint32_t n : tris) total += n;
    EXPECT_EQ(total, 288u);
    EXPECT_EQ(Draws(GPU_PT_LINELIST), (std::vector<uint32_t>{16}));
    Particle_SetColliderGizmo(g, 0);
    Particle_SetColliderGizmo(d, 0);
    Clear();
    Particle_Render();
    EXPECT_TRUE(Draws(GPU_PT_TRIANGLELIST).empty());
    EXPECT_TRUE(Draws(GPU_PT_LINELIST).empty());

    // Forces: a point force's sphere and a cylinder's two circles, drawn
    // with depth testing off and turned back on.
    const Vector4 s{0, 1, 0, 0}, sphere{0, 0, 5, 1};
    ParticleForceDef *pf = Particle_CreatePointForce(&s, &sphere, 0, PARTICLE_MODE_DIRECTION);
    ParticleForceDef *cf = Particle_CreateCylinderForce(&s, &sphere, 3, 0, PARTICLE_MODE_CYL_FADE);
    ParticleForceDef *kf = Particle_CreateConstantForce(&s);
    Particle_AttachForce(sys, pf);
    Particle_AttachForce(sys, cf);
    Particle_AttachForce(sys, kf);
    Particle_Emit(sys); // places the instances
    RenderState_SetZEnable(1);
    Clear();
    Particle_Render();
    EXPECT_EQ(Draws(GPU_PT_LINELIST), (std::vector<uint32_t>{16, 16, 16, 16, 16}));
    EXPECT_EQ(Count("SetRenderState 7 0"), 1);
    EXPECT_EQ(RenderState_GetValue(GPU_RS_ZENABLE), 1u);
    // An inactive system shows no collider or force gizmos.
    Particle_SetActive(sys, 0);
    Clear();
    Particle_Render();
    EXPECT_TRUE(Draws(GPU_PT_LINELIST).empty());
}

TEST_F(ParticleDrawTest, CrossCheckerboardAndTriangle)
{
    const Vector4 at{1, 2, 3, 0};
    Particle_DrawCross(&at, 0.5f);
    EXPECT_EQ(Draws(GPU_PT_LINELIST), (std::vector<uint32_t>{6}));
    Clear();
    Particle_DrawCheckerboard(2, 3, 0xFFFFFFFFu, 0xFF000000u, &at);
    EXPECT_EQ(Draws(GPU_PT_TRIANGLELIST), (std::vector<uint32_t>{12}));
    Clear();
    Particle_DrawTriangle(&at, &at, &at);
    EXPECT_EQ(Draws(GPU_PT_TRIANGLELIST), (std::vector<uint32_t>{1}));
}

} // namespace
