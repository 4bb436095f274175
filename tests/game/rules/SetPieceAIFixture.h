// The computer set-piece taker's world for unit tests: the hand-set restart
// of the positioning tests (team 0 attacking +x, every man active), the
// developer settings loaded from a given text (by default the shipped
// tw.ini) and the set-piece AI tuning read from it, the ball and the kick
// aim ready to fly trial kicks, generator 0 seeded.
#pragma once
#include "Core/file/File.h"
#include "Core/system/Random.h"
#include "Core/system/System.h"
#include "game/common/Ini.h"
#include "game/common/Tweak.h"
#include "game/control/Aftertouch.h"
#include "game/match/Ball.h"
#include "game/match/BallGuide.h"
#include "game/match/BallParams.h"
#include "game/match/BallPath.h"
#include "game/match/FrameTiming.h"
#include "game/rules/KickAim.h"
#include "game/rules/SetPieceAITuning.h"
#include "game/rules/SetPieceExec.h"
#include "game/rules/SetPieceKick.h"
#include "tests/Core/math/MathTestSupport.h"
#include "tests/game/rules/SetPiecePosFixture.h"
#include "tests/support/TestEngine.h"
#include "tests/support/TestPaths.h"

#include <string>

// Starts the files and the settings over a temporary data folder holding
// ini/tw.ini with the text given.
class SettingsFolder {
public:
    void Start(const std::string &iniText)
    {
        const std::string data = tmp.File("data");
        File_SetDataFolder(data.c_str());
        FileParams fp;
        File_GetDefaults(&fp);
        File_Init(&fp);
        System_SetFileRoot(FILE_ROOT_DATA);
        TestWriteFile(data + "/ini/tw.ini", iniText.data(), iniText.size());
        Ini_Init();
    }
    void Stop()
    {
        Ini_FreeLayers();
        File_SetDataFolder(nullptr);
    }
    static std::string Shipped() { return TestReadFile(TestPaths_SourceFile("data/ini/tw.ini")); }

private:
    TestTempDir tmp;
};

class SetPieceAIFixture : public SetPiecePosFixture {
protected:
    SettingsFolder settings;

    void SetUp() override
    {
        MathTest_Start();
        settings.Start(SettingsFolder::Shipped());
        SetPieceAITuning_Init();
        SetPiecePosFixture::SetUp();
        Tweak_ResetValues();
        FrameTiming_Init();
        Ball_ComputePhysicsConstants();
        BallParams_Reset();
        BallGuide_Init();
        BallPath_Init();
        SetPieceState_Init();
        Aftertouch_Init();
        KickAim_ClearSearches();
        SetPieceExec_Init();
        RandomParams rp;
        Random_GetDefaults(&rp);
        Random_Init(&rp);
        Random_Seed(0, 1234);
    }
    void TearDown() override
    {
        KickAim_ClearSearches();
        SetPieceExec_Init();
        BallGuide_Cancel();
        SetPiecePosFixture::TearDown();
        settings.Stop();
        TestEngine_Stop();
    }
    // The table to change for a case; Derive after changing grid or bend keys.
    static SetPieceAITuning *Tuning() { return const_cast<SetPieceAITuning *>(SetPieceAITuning_Get()); }
    // Every man far from the play: on the own goal line of team 1's half.
    static void Clear()
    {
        for (int t = 0; t < 2; t++)
            for (int s = 0; s < 11; s++) Place(t, s, -50.0f, -30.0f + 2.5f * (float)s + (float)t);
    }
};
