// The screens' title header: where the hyphen and subtitle go, the one-text
// cases, measuring again after a change, the logo box.
#include "game/screens/InMatch.h"
#include "game/ui/TextResource.h"
#include "game/ui/frontend/FeFont.h"
#include "game/ui/gadgets/TextBox.h"
#include "tests/Core/graphics/TextureFixture.h"
#include "tests/game/screens/ScreenTestSupport.h"
#include "tests/support/TestFonts.h"

#include <gtest/gtest.h>

namespace {

// Lays out a title header on one screen and a look-alike text box on a headerless one, then calls
// the in-match header functions directly and reads the gadgets back. The boxes start at these
// positions, so a test can tell a box that was moved from one left alone. Font, boxes and screens
// are built anew for each test, and the box pointers hold only until the screen set is freed.
constexpr float kTitleX = 32.0f, kTitleY = 22.0f;
constexpr float kSubtitleX = 46.0f, kSubtitleY = 48.0f;
constexpr float kHyphenWidth = 12.0f;

class HeaderTest : public TextureFixture {
protected:
    TestTempDir dir;
    // The fonts start before any box is made, because Box sets a font by name and the title's
    // measured width depends on it. TearDown runs the other way round, freeing the screens while
    // the fonts still exist.
    void SetUp() override
    {
        TextureFixture::SetUp();
        ASSERT_EQ(TestFonts_Start(dir.path), 0);
        ASSERT_NE(FeFont_Find("SwissLi_13"), nullptr);
        screens.Make({"Base", "Titled", "Plain"});
        header = screens.AddPanel("Titled", "Header");
        title = Box("TitleText", kTitleX, kTitleY, 400.0f);
        hyphen = Box("HyphenText", 32.0f, 48.0f, kHyphenWidth);
        hyphen->SetText("-");
        subtitle = Box("SubtitleText", kSubtitleX, kSubtitleY, 400.0f);
        logo = screens.Add<TextBox>(header, "LogoBox");
        screen = Screen_FindByName("Titled");
        // A screen without a header: its own "TitleText" stays as it is.
        other = Screen_FindByName("Plain");
        Panel *body = screens.AddPanel("Plain", "Body");
        otherTitle = screens.Add<TextBox>(body, "TitleText");
        otherTitle->SetPosition(5.0f, 6.0f);
    }
    void TearDown() override
    {
        screens.Free();
        TestFonts_Stop();
        TextureFixture::TearDown();
    }
    TextBox *Box(const char *name, float x, float y, float w)
    {
        TextBox *b = screens.Add<TextBox>(header, name);
        b->SetPosition(x, y);
        b->SetSize(w, 20.0f);
        b->SetFont("SwissLi_13");
        return b;
    }
    ScreenSet screens;
    Panel *header = nullptr;
    TextBox *title = nullptr, *hyphen = nullptr, *subtitle = nullptr, *logo = nullptr, *otherTitle = nullptr;
    Screen *screen = nullptr, *other = nullptr;
};

TEST_F(HeaderTest, TheHyphenAndSubtitleFollowTheTitle)
{
    screen->title = "LEAGUE";
    screen->subtitle = "round";
    InMatch_SetHeaderTitles(screen);
    EXPECT_STREQ(title->GetText(), "LEAGUE");
    EXPECT_STREQ(subtitle->GetText(), "round");
    EXPECT_FALSE(hyphen->IsHidden());
    // A width of zero would let the position checks below pass without any text having been
    // measured.
    ASSERT_GT(title->textWidth, 0.0f);
    // The gap is half a hyphen on each side: with a text width of 100 the hyphen lands at 32 + 100
    // + 6 = 138 and the subtitle at 138 + 18 = 156.
    EXPECT_FLOAT_EQ(hyphen->x, kTitleX + title->textWidth + 0.5f * kHyphenWidth);
    EXPECT_FLOAT_EQ(hyphen->y, kTitleY);
    EXPECT_FLOAT_EQ(subtitle->x, hyphen->x + 1.5f * kHyphenWidth);
    // One font for both: the subtitle sits on the title's line.
    EXPECT_FLOAT_EQ(subtitle->y, kTitleY);
    EXPECT_FLOAT_EQ(title->x, kTitleX);

    // A longer title measured again pushes both to the right.
    const float before = subtitle->x;
    screen->title = "LEAGUE TABLES";
    InMatch_SetHeaderTitles(screen);
    EXPECT_GT(subtitle->x, before);
    EXPECT_FLOAT_EQ(hyphen->x, kTitleX + title->textWidth + 0.5f * kHyphenWidth);
}

TEST_F(HeaderTest, OneTextAloneHidesTheHyphenAndMovesNothing)
{
    const struct {
        const char *title, *subtitle;
    } cases[] = {{"LEAGUE", nullptr}, {nullptr, "round"}, {nullptr, nullptr}};
    for (const auto &c : cases) {
        // Both boxes go back to their start in each round, so a move in one case cannot spill into
        // the next.
        subtitle->SetPosition(kSubtitleX, kSubtitleY);
        hyphen->SetPosition(32.0f, 48.0f);
        screen->title = c.title;
        screen->subtitle = c.subtitle;
        InMatch_SetHeaderTitles(screen);
        EXPECT_TRUE(hyphen->IsHidden());
        EXPECT_FLOAT_EQ(subtitle->x, kSubtitleX);
        EXPECT_FLOAT_EQ(subtitle->y, kSubtitleY);
        EXPECT_FLOAT_EQ(hyphen->x, 32.0f);
    }
    // No header panel: nothing is touched.
    other->title = "X";
    InMatch_SetHeaderTitles(other);
    EXPECT_EQ(otherTitle->GetText(), nullptr);
    EXPECT_FLOAT_EQ(otherTitle->x, 5.0f);
    InMatch_SetHeaderTitles(nullptr);
}

TEST_F(HeaderTest, NoLogoHidesTheLogoOnEveryEntry)
{
    screen->title = "T";
    const struct {
        int noLogo;
        // Only the value 1 hides the logo; 2 shows it like 0. Going from 1 to 0 and back to 1
        // proves that entering also unhides.
        bool hidden;
    } cases[] = {{1, true}, {0, false}, {2, false}, {1, true}};
    for (const auto &c : cases) {
        header->noLogo = c.noLogo;
        InMatch_HeaderEnter(header);
        EXPECT_EQ(logo->IsHidden(), c.hidden) << c.noLogo;
    }
    EXPECT_STREQ(title->GetText(), "T");
    // A panel without a screen is left alone.
    header->owner = nullptr;
    header->noLogo = 0;
    // Hidden beforehand with noLogo at 0, the logo would reappear if the ownerless panel were
    // handled after all.
    logo->SetHidden(true);
    InMatch_HeaderEnter(header);
    EXPECT_TRUE(logo->IsHidden());
}

} // namespace
