// Text boxes: word wrap and the cut with "...", keywords, owned buffers and
// copying.
#include "game/ui/gadgets/TextBox.h"
#include "tests/game/ui/gadgets/GadgetTestSupport.h"

#include <cstring>
#include <string>

namespace {
std::string Wrap(const char *text, int32_t limit, int32_t capacity = TEXTBOX_WRAP_BUFFER)
{
    std::string out((size_t)capacity, '#');
    TextBox_Wrap(text, limit, GadgetTest_Measure10, nullptr, out.data(), capacity);
    return std::string(out.c_str());
}

std::string Cut(const char *text, float limit, int32_t capacity = TEXTBOX_CUT_BUFFER, int32_t *cut = nullptr)
{
    std::string out((size_t)capacity, '#');
    int32_t r = TextBox_Cut(text, limit, GadgetTest_Measure10, nullptr, out.data(), capacity);
    if (cut) *cut = r;
    return std::string(out.c_str());
}
} // namespace

// Every character is 10 wide; a box of width w wraps at w - 16.
TEST(TextWrap, TokensFillALineUntilTheLimitAndTheLastOneMovesOn)
{
    struct Case {
        const char *text;
        int32_t limit;
        const char *wrapped;
    } cases[] = {
        {"aaaaa bbbbbb", 100, "aaaaa \nbbbbbb"},                         // two tokens of 60 at 100
        {"aaaa cccccccccccccc dd", 100, "aaaa \ncccccccccccccc \ndd"},  // 150 stands alone
        {"cccccccccccccccc", 100, "cccccccccccccccc\n"},                 // a lone overlong token ends its line
        {"ab\n cd ef", 100, "ab\n cd ef"},    // newline then a space: not a line end for the wrap
        {"abc\nde fg", 40, "abc\nde \nfg"},   // a token ending in a newline starts a new line
        {"aa bb", 100, "aa bb"},
        {"", 100, ""},
        {"ab cd ef", 0, "ab \ncd \nef\n"},    // a box 16 or less wide: one token a line
        {"ab cd", -50, "ab \ncd\n"},
        {"   ", 100, "   "},
    };
    for (const Case &c : cases) EXPECT_EQ(Wrap(c.text, c.limit), c.wrapped) << c.text << " @" << c.limit;
}

TEST(TextWrap, NeverWritesPastItsBuffer)
{
    std::string longText;
    for (int i = 0; i < 2000; i++) longText += "word ";
    for (int32_t cap : {1, 2, 7, 64, TEXTBOX_WRAP_BUFFER}) {
        for (int32_t limit : {-5, 0, 40, 100000}) {
            std::string out((size_t)cap + 16, '#');
            const int32_t n = TextBox_Wrap(longText.c_str(), limit, GadgetTest_Measure10, nullptr, out.data(), cap);
            EXPECT_LT(n, cap);
            EXPECT_EQ(out[(size_t)n], 0);
            EXPECT_EQ(out.substr((size_t)cap), std::string(16, '#')) << cap << " " << limit;
        }
    }
    EXPECT_EQ(TextBox_Wrap(nullptr, 10, GadgetTest_Measure10, nullptr, nullptr, 0), 0);
}

// "..." is 30 wide here.
TEST(TextCut, LongestBeginningThatFitsWithDots)
{
    struct Case {
        const char *text;
        float limit;
        const char *shown;
        int32_t cut;
    } cases[] = {
        {"abcdefg", 100, "abcdefg", 0},       // 70 fits within 100 - 30
        {"abcdefgh", 100, "abcdefg...", 1},   // 80 does not
        {"", 100, "", 0},
        {"abc", 20, "...", 1},                // nothing fits: the dots alone
        {"abc", -1, "...", 1},                // a negative width cuts everything
    };
    for (const Case &c : cases) {
        int32_t cut = -1;
        EXPECT_EQ(Cut(c.text, c.limit, TEXTBOX_CUT_BUFFER, &cut), c.shown) << c.text;
        EXPECT_EQ(cut, c.cut) << c.text;
    }
    // A text longer than the buffer is cut to it, with the dots.
    const std::string longText(500, 'x');
    std::string shown = Cut(longText.c_str(), 1e9f);
    EXPECT_EQ(shown.size(), (size_t)TEXTBOX_CUT_BUFFER - 1);
    EXPECT_EQ(shown.substr(shown.size() - 3), "...");
    std::string small(8, '#');
    TextBox_Cut("abcdefghij", 1e9f, GadgetTest_Measure10, nullptr, small.data(), 4);
    EXPECT_STREQ(small.c_str(), "...");
}

TEST_F(GadgetTest, TextKeywordsAndWhatTheyLeaveAlone)
{
    TextBox t;
    EXPECT_EQ(t.textJustifyH, GADGET_JUSTIFY_CENTRE);
    EXPECT_EQ(t.textColour, 0xFFFFFFFFu);
    Key(t, "text", "''");
    ASSERT_NE(t.GetText(), nullptr);
    EXPECT_STREQ(t.GetText(), ""); // no string lookup for the empty key
    Key(t, "textformat", "'wrap'");
    EXPECT_EQ(t.textFormat, TEXTBOX_FORMAT_WRAP);
    Key(t, "textformat", "'sideways'");
    EXPECT_EQ(t.textFormat, TEXTBOX_FORMAT_WRAP);
    Key(t, "textcolour", "{0, 1, 0, 0.5}");
    EXPECT_EQ(t.textColour, 0x7F00FF00u);
    Key(t, "justifytext", "{'right', 'bottom'}");
    EXPECT_EQ(t.textJustifyH, GADGET_JUSTIFY_RIGHT);
    EXPECT_EQ(t.textJustifyV, GADGET_JUSTIFY_BOTTOM);
    Key(t, "maxtextwidth", "'wide'");
    EXPECT_FALSE(t.HasMaxWidth());
    Key(t, "maxtextwidth", "88");
    EXPECT_TRUE(t.HasMaxWidth());
    EXPECT_FLOAT_EQ(t.maxTextWidth, 88.0f);
    for (const char *bad : {"0", "-3", "'ten'", "{}"}) {
        Key(t, "textspace", bad);
        EXPECT_FALSE(t.OwnsText()) << bad;
    }
    Key(t, "textspace", "1e12"); // held to what the capacity field keeps
    EXPECT_TRUE(t.OwnsText());
    EXPECT_EQ(t.bufferCapacity, INT16_MAX);
    Key(t, "textspace", "5");
    EXPECT_EQ(t.bufferCapacity, 5);
    Key(t, "pos", "{7, 8}"); // passed down to the root
    EXPECT_FLOAT_EQ(t.x, 7.0f);
    Key(t, "font", "'NoSuchFont'");
    EXPECT_EQ(t.font, nullptr);
}

TEST_F(GadgetTest, OwnedBufferCutsTextAndCopiesGetTheirOwn)
{
    TextBox a;
    a.AllocateText(5);
    ASSERT_TRUE(a.OwnsText());
    a.SetText("Fulchester");
    EXPECT_STREQ(a.GetText(), "Fulch");
    EXPECT_EQ(a.GetTextLength(), 10); // the length of the text given
    a.SetMaxTextWidth(50);
    a.textFormat = TEXTBOX_FORMAT_CLIP;
    TextBox b;
    b.CopyFrom(&a);
    EXPECT_TRUE(b.OwnsText());
    EXPECT_NE(b.GetText(), a.GetText());
    EXPECT_STREQ(b.GetText(), "Fulch");
    EXPECT_FLOAT_EQ(b.maxTextWidth, 50.0f);
    EXPECT_FALSE(b.HasMaxWidth()); // a grid copy prints its text uncut
    EXPECT_EQ(b.textFormat, TEXTBOX_FORMAT_CLIP);
    EXPECT_STREQ(b.GetDisplayText(), "Fulch");
    a.Release();
    EXPECT_FALSE(a.OwnsText());
    EXPECT_EQ(a.GetText(), nullptr);
    // Without an owned buffer the box keeps the caller's pointer.
    const char *kept = "Kept";
    a.SetText(kept);
    EXPECT_EQ(a.GetText(), kept);
    a.SetText(nullptr);
    EXPECT_EQ(a.GetTextLength(), 0);
}
