// The camera system's framework: preset choice, aspect, zoom and clip, the
// ball-box ring, loading presets from the settings file and saving them.
#include "tests/game/world/camera/CameraFixture.h"


#include <cmath>
#include <cstring>

namespace {

// Drives the camera system from preset choice through the frame update to saving, and checks what
// comes out as indices, flags, view values and file text. Most tests begin with StartViews, whose
// argument is the text of the settings file; with an empty string every preset slot starts out
// empty. From there they work on the shared state of the view system (current index, cut flag,
// zoom, rotation, targets) or on the slots and entries of one preset. That state carries over from
// step to step within a test, so the order of the calls matters. A few tests create a lone view
// instead, which they must destroy themselves.
class ViewTest : public CameraFixture {};

// Shared by the loading, saving and rendering tests, so a changed number here shifts their
// expected values. The far clip of 350 lies below the least far clip of 400: the parameter reads
// back as 350, but the camera ends up with 400.
const std::vector<std::string> kStandard = Slot(0, "Standard Camera", {{"Position Relative To", "Ball"}, {"Axis Relative To", "None"}},
                                                {{"XOffset", 1}, {"YOffset", 10}, {"ZOffset", -20}, {"Field Of View", 1.0f},
                                                 {"Roll", 0}, {"Near Clip", 0.5f}, {"Far Clip", 350}, {"LookAhead", 2}});

// Models are bound to targets by index, so the order of registration is part of what is checked
// here, not only the names.
TEST_F(ViewTest, StartUpBuildsThirtyOnePresetsAndRegistersTheTargetsInOrder)
{
    StartViews("");
    for (int i = 0; i < VIEW_PRESET_COUNT; i++) {
        // The assertion ends the test on a missing preset, because the lines after it read through
        // the pointer.
        ASSERT_NE(View_GetPreset(i), nullptr) << i;
        const char *name = nullptr;
        View_GetPresetName(i, &name);
        EXPECT_STREQ(View_GetPreset(i)->name, name);
        // No file: every slot is empty.
        for (int d = 0; d < CAMERA_PRESET_SLOTS; d++) EXPECT_EQ(CameraPreset_GetSlotKind(View_GetPreset(i), d), -1);
    }
    EXPECT_EQ(View_GetPreset(31), nullptr);
    const char *name = nullptr;
    View_GetPresetName(23, &name);
    // The spelling matters: a preset's name is also the name of its section in the settings file,
    // so both have to agree letter for letter.
    EXPECT_STREQ(name, "Thowin Cam");
    // Without the developer setting there is no "Fly" target.
    const char *targets[] = {"None", "Ball", "Ball Focal Point", "Player", "Ball Pos Pla", "Replay Camera",
                             "Training Camera", "Training Focal Point"};
    // With the developer setting on, "Fly" takes index 1 and "Ball" moves to 2, so these numbers
    // hold only without it.
    for (int i = 0; i < 8; i++) EXPECT_EQ(View_FindTarget(targets[i]), i) << targets[i];
    EXPECT_EQ(View_FindTarget("Fly"), -1);
    EXPECT_EQ(View_FindBehaviourKind("None"), 0);
    EXPECT_EQ(View_FindBehaviourKind("UserRotation"), 8);
    EXPECT_EQ(View_FindBehaviourKind("Horisontal Offset"), 9);
    EXPECT_EQ(View_FindBehaviourKind("Dampen"), 5);
    int index = -1;
    View_GetCameraIndex(&index);
    EXPECT_EQ(index, 0);
    // Start-up leaves the cut flag set, so a test that wants to see a cut from a later call has to
    // clear it first.
    EXPECT_EQ(View_IsCut(), 1);
}

TEST_F(ViewTest, PresetChoice)
{
    StartViews("");
    View_SetCamera(3);
    // Selecting camera 3 was itself a change, so the flag is cleared here; otherwise the check for
    // "no cut" after the second selection would see the old one. Zoom, rotation and signs then get
    // other values to make their reset visible.
    View_ClearCut();
    View_SetZoom(2.0f);
    View_SetRotation(0.5f);
    View_SetAxisSigns(1, 1, 0, 0);
    // The same index: no cut, but rotation, zoom and signs are set again.
    EXPECT_EQ(View_SetCamera(3), 3);
    EXPECT_EQ(View_IsCut(), 0);
    EXPECT_EQ(View_GetZoom(), 1.0f);
    EXPECT_EQ(View_GetRotation(), 0.0f);
    EXPECT_EQ(View_GetSignX(), 1.0f);
    EXPECT_EQ(View_GetSignZ(), 1.0f);
    // Locked: the index stays, the cut is marked all the same.
    View_Lock();
    // The return value is the index in force after the call, not the one asked for: 3 while
    // locked, although 5 was passed.
    EXPECT_EQ(View_SetCamera(5), 3);
    int index = -1;
    View_GetCameraIndex(&index);
    EXPECT_EQ(index, 3);
    EXPECT_EQ(View_IsCut(), 1);
    View_SelectNextPreset();
    View_GetCameraIndex(&index);
    EXPECT_EQ(index, 3);
    View_Unlock();
    // Camera styles: 0 the classic match camera, 1 the blimp, others nothing.
    const int styles[][2] = {{0, 29}, {1, 14}, {2, 14}, {-1, 14}};
    for (const auto &c : styles) {
        View_SetMatchCameraStyle(c[0]);
        View_GetCameraIndex(&index);
        EXPECT_EQ(index, c[1]) << "style " << c[0];
    }
    // Next and previous skip the empty slot 31 and leave the cut alone.
    View_SetCamera(30);
    View_ClearCut();
    View_SelectNextPreset();
    View_GetCameraIndex(&index);
    EXPECT_EQ(index, 0);
    View_SelectPreviousPreset();
    View_GetCameraIndex(&index);
    EXPECT_EQ(index, 30);
    EXPECT_EQ(View_IsCut(), 0);
    // By record: the preset's slot, with a cut when it changed.
    View_SelectPresetByRecord(View_GetPreset(12));
    View_GetCameraIndex(&index);
    EXPECT_EQ(index, 12);
    EXPECT_EQ(View_IsCut(), 1);
    // Out of range is refused.
    EXPECT_EQ(View_SetCamera(40), 12);
    View_GetCameraIndex(&index);
    EXPECT_EQ(index, 12);
    // Match cameras: 0..9, 29, 30.
    const int match[][2] = {{0, 1}, {9, 1}, {10, 0}, {14, 0}, {28, 0}, {29, 1}, {30, 1}};
    for (const auto &c : match) {
        View_SetCamera(c[0]);
        EXPECT_EQ(View_IsMatchCamera(), c[1]) << c[0];
    }
}

// The flag is stored on the current preset and comes from comparing the new angle with the
// previous one: going from 0.3 to 0.1 is a fall, so it becomes 1.
TEST_F(ViewTest, RotationRecordsItsDirection)
{
    StartViews("");
    View_SetRotation(0.3f);
    EXPECT_EQ(View_GetPreset(0)->rotationDecreasing, 0);
    View_SetRotation(0.1f);
    EXPECT_EQ(View_GetPreset(0)->rotationDecreasing, 1);
}

TEST_F(ViewTest, AspectGivesEveryPresetItsFactorsAndTheDebugViewItsFieldOfView)
{
    StartViews("");
    struct Case {
        // The wide field of view follows from the narrow one: tan(0.35) is about 0.3650, times 4/3
        // gives 0.4867, and twice its arctangent is 0.9059. The wide case runs first, so the
        // second also shows that 0.7 comes back and the widening does not pile up.
        int widescreen;
        float aspect, debugFov;
    } cases[] = {{1, 1.777f, 0.9059f}, {0, 1.333f, 0.7f}};
    for (const Case &c : cases) {
        View_SetAspect(c.widescreen);
        EXPECT_EQ(View_IsWidescreen(), c.widescreen);
        for (int i = 0; i < VIEW_PRESET_COUNT; i++) {
            float h = 0, v = 0;
            CameraView_GetProjectionFactors(PresetView(i), &h, &v);
            // The horizontal factor stays 1 in both formats; the aspect goes into the vertical
            // factor alone.
            EXPECT_EQ(h, 1.0f);
            EXPECT_EQ(v, c.aspect);
        }
        float h = 0, v = 0;
        CameraView_GetProjectionFactors(View_GetDebugView(), &h, &v);
        EXPECT_EQ(v, c.aspect);
        EXPECT_NEAR(CameraView_GetFov(View_GetDebugView()), c.debugFov, 1e-4f);
    }
    View_PreInit();
    EXPECT_EQ(View_IsWidescreen(), 0);
}

TEST_F(ViewTest, ZoomAndClipLimits)
{
    CameraView *view = CameraView_Create();
    ASSERT_NE(view, nullptr);
    // The zoom is first held between 0.1 and 500, then the base angle 1.3089 is divided by it, and
    // the result is capped at 3.0. Zoom 2 gives 0.65445, while zoom 0.1 would give 13.089 and ends
    // at 3.0.
    struct Case {
        float zoom, stored, fov;
    } cases[] = {
        {0.05f, 0.1f, 3.0f},      // 1.3089 / 0.1 would pass pi: capped
        {0.1f, 0.1f, 3.0f},
        {0.5f, 0.5f, 2.6178f},
        {2.0f, 2.0f, 0.65445f},
        {1000.0f, 500.0f, 1.3089f / 500.0f},
    };
    for (const Case &c : cases) {
        CameraView_SetZoom(view, c.zoom);
        EXPECT_EQ(CameraView_GetZoom(view), c.stored) << c.zoom;
        EXPECT_NEAR(Camera_GetFov(CameraView_GetCamera(view)), c.fov, 1e-5f) << c.zoom;
    }
    // A far clip under 400 is raised to 400, so 100 becomes 400 while 900 below passes unchanged.
    // The near clip is taken as given.
    CameraView_SetClip(view, 0.5f, 100.0f);
    float n = 0, f = 0;
    Camera_GetClip(CameraView_GetCamera(view), &n, &f);
    EXPECT_EQ(n, 0.5f);
    EXPECT_EQ(f, 400.0f);
    CameraView_SetClip(view, 0.3f, 900.0f);
    Camera_GetClip(CameraView_GetCamera(view), &n, &f);
    EXPECT_EQ(f, 900.0f);
    CameraView_Destroy(view);
}

TEST_F(ViewTest, ApplyLooksStraightDownWithoutLosingTheUpVector)
{
    CameraView *view = CameraView_Create();
    // The direction is parallel to the world's up axis, where a cross product of the two is zero
    // and normalising it would give NaN. It also has length 5, and both w values are wrong on
    // purpose for the check further down.
    const Vector4 pos{0, 30, 0, 0}, down{0, -5, 0, 3};
    CameraView_SetPosition(view, &pos);
    CameraView_SetDirection(view, &down);
    Vector4 up;
    CameraView_ComputeUp(&up, view, 0.0f);
    // The squared length has to be well above zero, so that the vector can still be normalised;
    // its heading is left open.
    EXPECT_GT(up.x * up.x + up.y * up.y + up.z * up.z, 0.5f);
    CameraView_Apply(view);
    CameraRecord *camera = CameraView_GetCamera(view);
    Vector4 forward, cameraUp;
    Camera_GetForward(camera, &forward);
    Camera_GetUp(camera, &cameraUp);
    // The stored direction had length 5, so a forward y of -1 shows that Apply hands the camera a
    // unit vector.
    EXPECT_FLOAT_EQ(forward.y, -1.0f);
    for (float v : {cameraUp.x, cameraUp.y, cameraUp.z}) EXPECT_FALSE(std::isnan(v));
    EXPECT_NEAR(cameraUp.x * cameraUp.x + cameraUp.y * cameraUp.y + cameraUp.z * cameraUp.z, 1.0f, 1e-5f);
    // Apply sets w on the stored vectors.
    Vector4 p, d;
    CameraView_GetPosition(view, &p);
    CameraView_GetDirection(view, &d);
    EXPECT_EQ(p.w, 1.0f);
    EXPECT_EQ(d.w, 0.0f);
    // A zero direction is no reason for a broken camera either.
    const Vector4 zero{0, 0, 0, 0};
    CameraView_SetDirection(view, &zero);
    CameraView_Apply(view);
    Camera_GetForward(camera, &forward);
    EXPECT_FALSE(std::isnan(forward.x));
    // Roll turns the up vector about the viewing direction.
    const Vector4 ahead{0, 0, 1, 0};
    CameraView_SetDirection(view, &ahead);
    CameraView_ComputeUp(&up, view, 1.5707964f);
    EXPECT_NEAR(up.x, 1.0f, 1e-6f);
    EXPECT_NEAR(up.y, 0.0f, 1e-6f);
    CameraView_Destroy(view);
}

TEST_F(ViewTest, WidescreenWidensTheFieldOfView)
{
    CameraView *view = CameraView_Create();
    // The flag is shared by all views and is read when the field of view is set, so it has to be
    // switched before CameraView_SetFov.
    View_SetWidescreen(1);
    CameraView_SetFov(view, 0.7f);
    // The tangent of the half angle is scaled by 4/3, not the angle itself: 0.7 becomes about
    // 0.9059, where plain scaling would give 0.9333.
    EXPECT_NEAR(CameraView_GetFov(view), 2.0f * std::atan(std::tan(0.35f) * 1.3333334f), 1e-6f);
    View_SetWidescreen(0);
    CameraView_SetFov(view, 0.7f);
    EXPECT_EQ(CameraView_GetFov(view), 0.7f);
    CameraView_Destroy(view);
}

TEST_F(ViewTest, BallBoxRingWrapsAfter128)
{
    StartViews("");
    for (int i = 0; i < 129; i++) {
        // The first corner is the larger in x and y but the smaller in z, so the corners must be
        // sorted axis by axis; swapping them whole would not do.
        const Vector4 a{(float)i + 1, 5, -1, 0}, b{(float)i, -5, 1, 0};
        View_RecordBallBox(&a, &b);
    }
    // The index names the slot to be written next: writes 0 to 127 fill the ring, write 128 goes
    // to slot 0, and the index then stands at 1.
    EXPECT_EQ(View_GetBallBoxIndex(), 1);
    const Vector4 *first = View_GetBallBox(0);
    // The 129th box took slot 0; each axis sorted, w = 1.
    EXPECT_EQ(first[0].x, 128.0f);
    EXPECT_EQ(first[1].x, 129.0f);
    EXPECT_EQ(first[0].y, -5.0f);
    EXPECT_EQ(first[1].y, 5.0f);
    EXPECT_EQ(first[0].w, 1.0f);
    // Slot 1 still holds the box of i = 1, whose x runs from 1 to 2, so the wrap replaced one box
    // only.
    EXPECT_EQ(View_GetBallBox(1)[0].x, 1.0f);
}

TEST_F(ViewTest, PresetLoading)
{
    // One section holds several kinds of faulty or sparse input, each in its own slot, so a bad
    // slot must not stop those after it from loading.
    std::string ini = Section("Default Near", Join({kStandard,
                                                     Slot(1, "No Such Kind", {}, {}),
                                                     Slot(2, "Standard Focal Point", {{"Position Relative To", "Nobody"}}, {}),
                                                     Slot(3, "Camera Bounds", {}, {{"XMin", 3}}),
                                                     {"Behaviour3ParameterXMax=7"}}));
    // A section missing the name key of slot 5 (the Section helper fills it
    // unless the line is there; write it by hand).
    ini += "[Default Medium]\r\nBehaviour0Name=UserZoom\r\n\r\n";
    StartViews(ini);
    const CameraPreset *p = View_GetPreset(0);
    EXPECT_EQ(CameraPreset_GetSlotKind(p, 0), 1);
    EXPECT_EQ(CameraPreset_GetParameter(p, CameraPreset_FindParameter(p, 0, "YOffset")), 10.0f);
    EXPECT_EQ(CameraPreset_GetParameter(p, CameraPreset_FindParameter(p, 0, "Far Clip")), 350.0f);
    EXPECT_EQ(CameraPreset_GetModelTarget(p, CameraPreset_FindModel(p, 0, "Position Relative To")), View_FindTarget("Ball"));
    // An unknown kind leaves the slot empty.
    EXPECT_EQ(CameraPreset_GetSlotKind(p, 1), -1);
    // An empty slot (-1) and a slot holding the registered kind "None" (0) are different values,
    // although -1 is shown as "None" too.
    EXPECT_STREQ(CameraPreset_GetSlotKindName(p, 1), "None");
    // A model naming an unregistered target is bound to -1 and reads zero
    // data; a model without its key stays on "None".
    const int model = CameraPreset_FindModel(p, 2, "Position Relative To");
    EXPECT_EQ(CameraPreset_GetModelTarget(p, model), -1);
    // The ball gets non-zero data first, so the zero read through the unbound model cannot be
    // mistaken for a target that was never filled.
    SetTarget("Ball", Vector4{1, 2, 3, 1});
    Vector4 data[2];
    CameraPreset_GetModelData(data, p, model);
    EXPECT_EQ(data[0].x, 0.0f);
    // Index 0 is the target "None", a valid binding, unlike the -1 of a name that was not found.
    EXPECT_EQ(CameraPreset_GetModelTarget(p, CameraPreset_FindModel(p, 2, "Axis Relative To")), 0);
    // Missing parameters read 0; an integer value is converted.
    EXPECT_EQ(CameraPreset_GetParameter(p, CameraPreset_FindParameter(p, 2, "XOffset")), 0.0f);
    EXPECT_EQ(CameraPreset_GetParameter(p, CameraPreset_FindParameter(p, 3, "XMin")), 3.0f);
    EXPECT_EQ(CameraPreset_GetParameter(p, CameraPreset_FindParameter(p, 3, "XMax")), 7.0f);
    EXPECT_EQ(CameraPreset_GetParameter(p, CameraPreset_FindParameter(p, 3, "Z Lead In")), 0.0f);
    // Slots whose name key is missing stay empty.
    const CameraPreset *medium = View_GetPreset(1);
    // Kind 6 is "UserZoom", the one key written in this section.
    EXPECT_EQ(CameraPreset_GetSlotKind(medium, 0), 6);
    EXPECT_EQ(CameraPreset_GetSlotKind(medium, 5), -1);
    // Sections absent altogether: empty presets.
    EXPECT_EQ(CameraPreset_GetSlotKind(View_GetPreset(20), 0), -1);
}

TEST_F(ViewTest, NamesAreKeptToThirtyOneCharacters)
{
    StartViews("");
    CameraPreset *p = View_GetPreset(4);
    const std::string longName(60, 'n');
    CameraPreset_AddParameter(p, 2, longName.c_str());
    // The search uses the first 31 characters, since the entry was stored under the shortened
    // name.
    const int index = CameraPreset_FindParameter(p, 2, longName.substr(0, 31).c_str());
    ASSERT_GE(index, 0);
    EXPECT_EQ(strlen(CameraPreset_GetParameterName(p, index)), 31u);
    CameraModelEntry m = {};
    m.slot = 2;
    // Filling the whole array means the copy has to stop by its own limit; relying on a terminator
    // would read past the end of the name.
    memset(m.name, 'm', sizeof m.name); // no terminator
    ASSERT_EQ(CameraPreset_AddModel(p, &m), 1);
    EXPECT_EQ(strlen(CameraPreset_GetModelName(p, CameraPreset_FindModel(p, 2, std::string(31, 'm').c_str()))), 31u);
    CameraPreset_SetName(p, longName.c_str());
    EXPECT_EQ(strlen(p->name), 31u);
    CameraTarget t = {};
    memset(t.name, 't', sizeof t.name);
    const int target = View_AddTarget(&t);
    ASSERT_GE(target, 0);
    EXPECT_EQ(strlen(View_GetTargetName(target)), 31u);
}

TEST_F(ViewTest, RegistriesAndEntriesRunOut)
{
    StartViews("");
    CameraPreset *p = View_GetPreset(6);
    // The 50 parameter entries belong to the preset as a whole, not to a slot: p0 to p49 fit, and
    // the ten after them are dropped.
    for (int i = 0; i < 60; i++) CameraPreset_AddParameter(p, 1, ("p" + std::to_string(i)).c_str());
    EXPECT_GE(CameraPreset_FindParameter(p, 1, "p49"), 0);
    EXPECT_EQ(CameraPreset_FindParameter(p, 1, "p50"), -1);
    CameraModelEntry m = {};
    m.slot = 1;
    int added = 0;
    for (int i = 0; i < 20; i++) {
        snprintf(m.name, sizeof m.name, "m%d", i);
        // The call returns 1 for a stored entry and 0 when there is no room, so the sum counts
        // what fitted: 16 of 20.
        added += CameraPreset_AddModel(p, &m);
    }
    EXPECT_EQ(added, 16);
    // Targets: 8 used, 8 more fit.
    CameraTarget t = {};
    int last = 0;
    for (int i = 0; i < 10; i++) {
        snprintf(t.name, sizeof t.name, "t%d", i);
        // t0 to t7 take indices 8 to 15; t8 and t9 find the registry full, so the last result is
        // -1.
        last = View_AddTarget(&t);
    }
    EXPECT_EQ(last, -1);
    EXPECT_EQ(View_NextTarget(15), 0);
    // Kinds: 10 used, 6 more fit.
    CameraBehaviourKind k = {};
    int kinds = 0;
    for (int i = 0; i < 8; i++) {
        snprintf(k.name, sizeof k.name, "k%d", i);
        kinds += View_AddBehaviourKind(&k);
    }
    EXPECT_EQ(kinds, 6);
    EXPECT_EQ(View_NextBehaviourKind(15), 0);
    EXPECT_EQ(View_PreviousBehaviourKind(0), 15);
    // Clearing a slot frees its entries for others.
    CameraPreset_ClearSlot(p, 1);
    EXPECT_EQ(CameraPreset_FindParameter(p, 1, "p0"), -1);
    CameraPreset_AddParameter(p, 2, "again");
    EXPECT_EQ(CameraPreset_FindParameter(p, 2, "again"), 0);
}

TEST_F(ViewTest, SavedPresetLoadsBackEqualAndOtherSectionsSurvive)
{
    StartViews(Section("Default Near", Join({kStandard, Slot(2, "Camera Bounds", {}, {{"XMin", -40}, {"X Lead In", 0.5f}})})) +
               Section("Default Far", Slot(0, "UserZoom", {}, {})));
    View_ReleaseIni();
    CameraPreset *p = View_GetPreset(0);
    // 12.25 and 3.5 are exact in binary and short in decimal, so they can pass through text and
    // still compare equal below.
    CameraPreset_SetParameter(p, CameraPreset_FindParameter(p, 0, "YOffset"), 12.25f);
    CameraPreset_SetModelTarget(p, 0, "Axis Relative To", "Player");
    // Giving the slot its behaviour also creates that behaviour's parameters, so this must come
    // before the lookup on the next line.
    CameraPreset_SetSlotBehaviour(p, "Horisontal Offset", 5);
    CameraPreset_SetParameter(p, CameraPreset_FindParameter(p, 5, "Horisontal Offset"), 3.5f);
    p->slotKinds[7] = -1;
    // Success is 0 here, unlike the add functions, which return 1.
    ASSERT_EQ(CameraPreset_SaveToIni(p), 0);

    const std::string file = ReadViewIni();
    const size_t start = file.find("[Default Near]");
    ASSERT_NE(start, std::string::npos);
    // Cuts out this section alone, so that keys of other sections cannot satisfy the searches. If
    // it is the last section, the second find returns npos and the substring simply runs to the
    // end of the file.
    const std::string text = file.substr(start, file.find("\r\n[", start) - start);
    // The other preset's section is still there.
    EXPECT_NE(file.find("[Default Far]"), std::string::npos);
    EXPECT_NE(file.find("Behaviour0Name=UserZoom"), std::string::npos);
    // Rewritten keys stand in reverse order of writing: slot 15's name
    // first, slot 0's name last; within slot 0, the name after its models,
    // its models after its parameters.
    const size_t name15 = text.find("Behaviour15Name=None"), name0 = text.find("Behaviour0Name=Standard Camera");
    const size_t model0 = text.find("Behaviour0ModelPosition Relative To=Ball");
    const size_t axis0 = text.find("Behaviour0ModelAxis Relative To=Player");
    const size_t param0 = text.find("Behaviour0ParameterXOffset=");
    const size_t lastParam0 = text.find("Behaviour0ParameterLookAheadDampFraction=");
    ASSERT_NE(name0, std::string::npos);
    ASSERT_NE(model0, std::string::npos);
    ASSERT_NE(axis0, std::string::npos);
    ASSERT_NE(param0, std::string::npos);
    EXPECT_LT(name15, name0);
    EXPECT_LT(lastParam0, param0);
    EXPECT_LT(param0, axis0);
    EXPECT_LT(axis0, model0);
    EXPECT_LT(model0, name0);
    EXPECT_NE(text.find("Behaviour7Name=None"), std::string::npos);

    // Loaded back into a fresh preset, it is the same preset.
    CameraPreset *back = CameraPreset_Create();
    CameraPreset_SetName(back, "Default Near");
    CameraPreset_LoadFromIni(back, "Default Near");
    for (int d = 0; d < CAMERA_PRESET_SLOTS; d++) EXPECT_EQ(back->slotKinds[d], d == 7 ? 0 : p->slotKinds[d]) << d; // saved as "None"
    // Entries are compared index by index, so loading must rebuild not only the same values but
    // also the same places in the pool.
    for (int i = 0; i < CAMERA_PRESET_PARAMETERS; i++) {
        EXPECT_EQ(back->parameters[i].slot, p->parameters[i].slot) << i;
        EXPECT_STREQ(back->parameters[i].name, p->parameters[i].name) << i;
        EXPECT_EQ(back->parameters[i].value, p->parameters[i].value) << i;
    }
    for (int i = 0; i < CAMERA_PRESET_MODELS; i++) {
        EXPECT_EQ(back->models[i].slot, p->models[i].slot) << i;
        EXPECT_EQ(back->models[i].target, p->models[i].target) << i;
    }
    CameraPreset_Free(back);
}

TEST_F(ViewTest, TheDefaultDataFileGivesEveryPresetItsSlots)
{
    const std::string path = TestPaths_BuildFile("bin/data/ini/View.ini");
    const std::string text = TestReadFile(path);
    ASSERT_FALSE(text.empty()) << path << " was not built";
    StartViews(text);
    for (int i = 0; i < VIEW_PRESET_COUNT; i++) {
        const CameraPreset *p = View_GetPreset(i);
        int filled = 0;
        // Greater than 0 leaves out both an empty slot (-1) and one named "None" (0), so only real
        // behaviours count.
        for (int d = 0; d < CAMERA_PRESET_SLOTS; d++) filled += CameraPreset_GetSlotKind(p, d) > 0;
        EXPECT_GT(filled, 0) << p->name;
    }
    // Every section holds all sixteen name keys, as the saver writes them.
    IniDocument *doc = View_GetIniDocument();
    for (int i = 0; i < VIEW_PRESET_COUNT; i++)
        for (int d = 0; d < 16; d++) {
            // The document is asked directly, because the preset alone cannot show that a key was
            // present in the file.
            const char *v = nullptr;
            const std::string key = "Behaviour" + std::to_string(d) + "Name";
            EXPECT_EQ(INIFile_GetString(doc, &v, View_GetPreset(i)->name, key.c_str()), 1) << View_GetPreset(i)->name << key;
        }
    // The match cameras follow the ball; 16 and 22 the replay camera.
    for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 29, 30}) {
        const CameraPreset *p = View_GetPreset(i);
        EXPECT_EQ(CameraPreset_GetModelTarget(p, CameraPreset_FindModel(p, 0, "Position Relative To")), View_FindTarget("Ball Pos Pla")) << i;
    }
    for (int i : {16, 22}) {
        const CameraPreset *p = View_GetPreset(i);
        EXPECT_EQ(CameraPreset_GetModelTarget(p, CameraPreset_FindModel(p, 0, "Position Relative To")), View_FindTarget("Replay Camera")) << i;
    }
}

TEST_F(ViewTest, FreedPresetsLeaveNoStaleIndicesBehind)
{
    StartViews("");
    SetTarget("Ball", Vector4{10, 0, 0, 1});
    // The first preset is updated once before it is freed, so that anything remembered about where
    // its entries sit would exist by then.
    CameraPreset *a = CameraPreset_Create();
    CameraPreset_SetSlotBehaviour(a, "Standard Camera", 0);
    CameraPreset_SetParameter(a, CameraPreset_FindParameter(a, 0, "YOffset"), 5.0f);
    CameraPreset_SetModelTarget(a, 0, "Position Relative To", "Ball");
    View_MarkCut();
    CameraPreset_Update(a);
    CameraPreset_Free(a);
    // A new preset, very likely at the same address, whose entries sit elsewhere.
    CameraPreset *b = CameraPreset_Create();
    // These entries in slot 9 go in first, so the parameters of slot 0 start at other indices than
    // in the first preset. An index kept from that one would now read the wrong entry.
    for (int i = 0; i < 5; i++) CameraPreset_AddParameter(b, 9, "pad");
    CameraPreset_SetSlotBehaviour(b, "Standard Camera", 0);
    CameraPreset_SetParameter(b, CameraPreset_FindParameter(b, 0, "YOffset"), 7.0f);
    CameraPreset_SetModelTarget(b, 0, "Position Relative To", "Ball");
    View_MarkCut();
    CameraPreset_Update(b);
    Vector4 pos;
    CameraView_GetPosition(CameraPreset_GetView(b), &pos);
    // The ball is at height 0, so y is the second preset's own offset of 7; the x of 10 shows that
    // its model binding was found as well.
    EXPECT_FLOAT_EQ(pos.y, 7.0f);
    EXPECT_FLOAT_EQ(pos.x, 10.0f);
    CameraPreset_Free(b);
}

TEST_F(ViewTest, UpdateRendersThroughTheCurrentPresetsCamera)
{
    // This is the section of preset 29, the one style 0 selects. Its slots set the position, then
    // the focal point, then apply the focal point to the view.
    StartViews(Section("Turfo Classic", Join({kStandard, Slot(1, "Standard Focal Point", {{"Position Relative To", "Ball"}}, {}),
                                              Slot(2, "Focal Point Apply", {}, {})})));
    // The end view's lookahead and zoom are the behaviours' own tests.
    g_tweak.enableLookahead = 0;
    g_tweak.enableZooming = 0;
    View_SetMatchCameraStyle(0);
    SetTarget("Ball", Vector4{4, 0.11f, 2, 1});
    // Update works out the preset's view, and Select then makes its camera the current one, so
    // both are needed, in this order, before the camera is read.
    View_Update();
    View_Select();
    CameraRecord *camera = View_GetCamera();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera, CameraView_GetCamera(PresetView(29)));
    EXPECT_EQ(Camera_GetCurrent(), camera);
    Vector4 pos, forward;
    Camera_GetPosition(camera, &pos);
    Camera_GetForward(camera, &forward);
    // Ball position plus the offsets of slot 0: 4 + 1, 0.11 + 10 and 2 - 20.
    EXPECT_FLOAT_EQ(pos.x, 5.0f);
    EXPECT_FLOAT_EQ(pos.y, 10.11f);
    EXPECT_FLOAT_EQ(pos.z, -18.0f);
    // It looks at the ball.
    const float dx = 4 - 5.0f, dy = 0.11f - 10.11f, dz = 2 + 18.0f;
    const float len = std::sqrt(dx * dx + dy * dy + dz * dz);
    EXPECT_NEAR(forward.x, dx / len, 1e-5f);
    EXPECT_NEAR(forward.z, dz / len, 1e-5f);
    EXPECT_EQ(Camera_GetFov(camera), 1.0f);
    float n = 0, f = 0;
    Camera_GetClip(camera, &n, &f);
    EXPECT_EQ(f, 400.0f); // 350 raised to the least far clip
}

} // namespace
