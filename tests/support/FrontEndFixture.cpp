/*
 * Builds two archives in memory, writes them with a sprite script into a temp folder, then makes
 * that folder the data folder. The file and archive layers are started only if nothing has started
 * them yet, and they are left running afterwards. What the fixture undoes at its end is the choice
 * of folder.
 */
#include "tests/support/FrontEndFixture.h"

#include "Core/file/BigFile.h"
#include "Core/file/File.h"
#include "tools/common/BigWriter.h"

namespace {
void WriteBig(const std::string &path, const std::vector<std::pair<std::string, std::string>> &members)
{
    std::vector<BigWriterEntry> entries;
    for (const auto &m : members) entries.push_back({m.first, m.second});
    std::vector<uint8_t> image = BigWriter_Build(entries);
    TestWriteFile(path, image.data(), image.size());
}

// The archive member and the script's top-level table share one name, as ScreenScript builds the
// table from the name it is given.
std::vector<std::pair<std::string, std::string>> DefaultScreens()
{
    std::vector<std::pair<std::string, std::string>> v;
    for (const char *n : {"StartScrn", "Second", "Third", "PauseMen", "MatchStats", "GmeScTool"})
        v.push_back({n, FrontEndFixture::ScreenScript(n)});
    return v;
}

std::vector<std::pair<std::string, std::string>> DefaultPanels()
{
    std::vector<std::pair<std::string, std::string>> v;
    for (const char *n : {"Popup_YN", "Popup_YNsm", "Popup_OK", "Popup_OKsm", "Popup_OYN", "Popup_MYN", "Popup_LOK",
                          "Popup_LYN", "Popup_LSP", "Popup_LS", "Tooltip"})
        v.push_back({n, std::string(n) + " = { wh = {200, 100}, resultmap = {\"SELECT\", \"1\", \"BACK\", \"0\"} }"});
    return v;
}
} // namespace

std::string FrontEndFixture::ScreenScript(const std::string &name)
{
    return name + " = { Panels = { Main = { Gadgets = {} } } }";
}

FrontEndFixture::FrontEndFixture() : FrontEndFixture(DefaultScreens(), DefaultPanels(), "MENUCOLOUR_FRIENDLY = {1, 0, 0, 1}") {}

FrontEndFixture::FrontEndFixture(const std::vector<std::pair<std::string, std::string>> &screens,
                                 const std::vector<std::pair<std::string, std::string>> &panels,
                                 const std::string &sprites)
{
    WriteBig(dir.File("frontend/screens.big"), screens);
    WriteBig(dir.File("frontend/panels.big"), panels);
    TestWriteFile(dir.File("frontend/sprites.lua"), sprites.data(), sprites.size());
    if (!File_IsInitialised()) {
        FileParams fp;
        File_GetDefaults(&fp);
        File_Init(&fp);
    }
    // The flag keeps "no folder was set" apart from a folder name, so the restore can pass null
    // again.
    if (const char *old = File_GetDataFolder()) {
        previousFolder = old;
        hadFolder = true;
    }
    File_SetDataFolder(dir.path.c_str());
    if (!BigFile_IsInitialised()) {
        BigFileParams bp;
        BigFile_GetDefaults(&bp);
        BigFile_Init(&bp);
    }
}

FrontEndFixture::~FrontEndFixture() { RestoreDataFolder(); }

// A second call sets the same folder again, so a test may restore early and still let the
// destructor run. The destructor's body runs before the member dir is destroyed, so the file layer
// has left the temp folder by then.
void FrontEndFixture::RestoreDataFolder() { File_SetDataFolder(hadFolder ? previousFolder.c_str() : nullptr); }
