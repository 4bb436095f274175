// Men on the recording device: the character data fixture with the fixture
// body archive open (bodies, skins, the shadow bodies and blob), a load
// without kits, and a camera at the origin looking along +z whose field of
// view makes the level-of-detail distance the plain squared distance.
#pragma once
#include "Core/scene/Skeleton.h"
#include "game/characters/BodyLoad.h"
#include "game/characters/Man.h"
#include "tests/game/characters/CharacterDataFixture.h"
#include "tools/character/CharacterWriter.h"

#include <cmath>
#include <vector>

class ManSceneFixture : public CharacterDataFixture {
protected:
    CameraRecord *camera = nullptr;
    float fov = 1.3f;

    void SetUp() override
    {
        SceneFixture::SetUp();
        StartFiles();
        StartModels();
        BodyLoad_Init();
        const std::vector<uint8_t> image = BigWriter_Build(CharWriter_BodyArchive());
        ASSERT_TRUE(TestWriteFile(data.File("players/body/body44.b64"), image.data(), image.size()));
        ManLoadParams p;
        Man_GetDefaultLoadParams(&p);
        Man_Load(&p);
        ASSERT_EQ(BodyLoad_OpenArchive(), 0);
        BodyLoad_LoadShared();
        for (int t = 0; t < 6; ++t) BodyLoad_LoadBodyType(t);
        // fov x 0.7692308 == 1 exactly, so level distances are squared metres.
        while (fov * 0.7692308f < 1.0f) fov = std::nextafter(fov, 2.0f);
        while (fov * 0.7692308f > 1.0f) fov = std::nextafter(fov, 0.0f);
        ASSERT_EQ(fov * 0.7692308f, 1.0f);
        camera = Camera_Create();
        Look({0, 0, 0, 1}, {0, 0, 1, 0});
    }
    void TearDown() override
    {
        for (Man *m = Man_GetFirst(); m;) {
            Man *next = m->next;
            Man_Destroy(m);
            m = next;
        }
        Man_UnLoad();
        BodyLoad_FreeMatchBodies();
        BodyLoad_CloseArchive();
        Morph_FreeWork();
        FileWrapper_DeInit();
        SceneFixture::TearDown();
        File_SetDataFolder(nullptr);
    }
    void Look(Vector4 position, Vector4 direction, Vector4 up = {0, 1, 0, 0})
    {
        Camera_SetView(camera, &position, &direction, &up);
        Camera_SetLens(camera, fov, 0.1f, 500.0f);
        Camera_Select(camera);
    }
    // A man 1.85 m tall (scale 1); without bodies unless asked.
    static Man *Make(bool bodies = false, int kind = 0)
    {
        ManDesc d;
        Man_InitDesc(&d);
        d.kind = kind;
        d.height = 1.85f;
        d.noModels = bodies ? 0 : 1;
        return Man_Create(&d);
    }
    // The active men in list order (the newest first).
    static std::vector<Man *> List()
    {
        std::vector<Man *> men;
        for (Man *m = Man_GetFirst(); m; m = m->next) men.push_back(m);
        return men;
    }
    // Translation row of a bone of his level-0 body in the world.
    static Vector4 BoneInWorld(Man *man, int bone)
    {
        SmodelRecord *body = (SmodelRecord *)man->bodies[0];
        Matrix m;
        Camera_MatrixMultiply(&m, Skeleton_GetBoneMatrix(Skeleton_GetBone(Smodel_GetSkeleton(body), (uint32_t)bone)),
                              Smodel_GetMatrix(body));
        return {m.m[12], m.m[13], m.m[14], 1};
    }
};
