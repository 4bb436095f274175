// The settings program's engine over a temporary documents folder: the
// files with the user folder "Turfwise Soccer 2006", the registry and the
// INI reader, and fresh settings. FilePath() is the settings file.
#pragma once
#include "Core/file/File.h"
#include "Core/file/INIFile.h"
#include "Core/file/Registry.h"
#include "Core/system/System.h"
#include "launcher/Settings.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

class SettingsFixture : public ::testing::Test {
protected:
    TestTempDir tmp;
    std::string userDir;

    void SetUp() override
    {
        std::string docs = tmp.File("docs");
        userDir = docs + "/Turfwise Soccer 2006";
        setenv("TW_DOCUMENTS_DIR", docs.c_str(), 1);
        setenv("TW_CONFIG_DIR", tmp.File("config").c_str(), 1);
        TestEngine_Start();
        FileParams fp;
        File_GetDefaults(&fp);
        std::snprintf(fp.userFolder, sizeof(fp.userFolder), "%s", "Turfwise Soccer 2006");
        File_Init(&fp);
        Registry_Init(nullptr);
        INIFile_Init(nullptr);
        System_SetFileRoot(FILE_ROOT_DATA);
        Settings_Reset();
    }
    void TearDown() override
    {
        Settings_Reset();
        TestEngine_Stop();
        unsetenv("TW_DOCUMENTS_DIR");
        unsetenv("TW_CONFIG_DIR");
    }

    std::string FilePath() const { return userDir + "/configpc.ini"; }
};
