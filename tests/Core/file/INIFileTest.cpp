/*
 * Checks the INI document code through its public calls: parsing, value typing, lookup, editing,
 * writing and freeing. The fixture starts the engine, installs an error callback and zeroes one
 * document before each test. Load fills that document from a string and Write turns it back into
 * one, and several tests feed the written text to Load again. Error codes arrive through the
 * callback in a file-level list, which a test clears when earlier steps may have added to it. A
 * loaded document has to be freed before the next load, because neither helper does that.
 */
#include "Core/file/INIFile.h"
#include "Core/system/Heap.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// File-level, because the callback gets two integers and no pointer to a test object. Codes stay
// in the order they were reported.
std::vector<int32_t> g_errors;

void RecordError(int32_t code, int32_t) { g_errors.push_back(code); }

class INIFileTest : public ::testing::Test {
protected:
    // The defaults are read first so that fields not set here keep the module's own values. The
    // list is emptied after INIFile_Init, so a code reported during start-up cannot count against
    // a test. Zeroing the document gives TearDown a null buckets pointer to test if nothing gets
    // loaded.
    void SetUp() override
    {
        TestEngine_Start();
        INIFileParams p;
        INIFile_GetDefaults(&p);
        p.errorCallback = RecordError;
        INIFile_Init(&p);
        g_errors.clear();
        memset(&doc, 0, sizeof doc);
    }
    // A null buckets pointer marks a document that was not made or failed to load. Freeing such a
    // document reports error 0, hence the check. The document goes before the engine it was made
    // under is stopped.
    void TearDown() override
    {
        if (doc.buckets) INIFile_Free(&doc);
        TestEngine_Stop();
    }
    bool Load(const std::string &text, uint32_t arena = 0)
    {
        return INIFile_Load(&doc, text.data(), (uint32_t)text.size(), arena) == 1;
    }
    // The buffer belongs to the caller, so it is copied and then returned to the heap. "<null>"
    // keeps a failed write apart from an empty document, which writes "". Comparing strlen with
    // the length shows that the terminator is not counted and that no zero byte lies inside the
    // text.
    std::string Write()
    {
        uint32_t len = 0;
        char *out = INIFile_Write(&doc, &len);
        if (!out) return "<null>";
        std::string s(out, len);
        EXPECT_EQ(strlen(out), len);
        Heap_Free(out);
        return s;
    }
    IniDocument doc;
};

Vector4 *AsVector(float *v) { return reinterpret_cast<Vector4 *>(v); }
Matrix *AsMatrix(float *m) { return reinterpret_cast<Matrix *>(m); }

TEST_F(INIFileTest, TypesKeysByTheirValues)
{
    ASSERT_TRUE(Load("[a]\r\nx=1\r\ny = 2.5 \r\nz=hello world\r\n"));
    int32_t i = 0;
    float f = 0;
    const char *s = nullptr;
    EXPECT_EQ(INIFile_GetInt(&doc, &i, "a", "x"), 1);
    EXPECT_EQ(i, 1);
    EXPECT_EQ(INIFile_GetFloat(&doc, &f, "a", "y"), 1);
    EXPECT_EQ(f, 2.5f);
    EXPECT_EQ(INIFile_GetString(&doc, &s, "a", "z"), 1);
    EXPECT_STREQ(s, "hello world");
    EXPECT_EQ(INIFile_GetString(&doc, &s, "a", "x"), 1);
    EXPECT_STREQ(s, "1");
    // Reading x as text just before does not change its type: it can still be read as a number,
    // here turned from integer 1 into 1.0.
    EXPECT_EQ(INIFile_GetFloat(&doc, &f, "a", "x"), 1);
    EXPECT_EQ(f, 1.0f);
    EXPECT_EQ(INIFile_GetString(&doc, &s, "a", "y"), 1);
    EXPECT_STREQ(s, "2.5");
    EXPECT_EQ(INIFile_GetKeyCount(&doc), 3);
    EXPECT_TRUE(g_errors.empty());

    // A float is not an integer, and asking says nothing.
    i = 77;
    EXPECT_EQ(INIFile_GetInt(&doc, &i, "a", "y"), 0);
    EXPECT_EQ(i, 77);
    EXPECT_TRUE(g_errors.empty());
    // A text is not a float; missing keys are errors for float and text.
    EXPECT_EQ(INIFile_GetFloat(&doc, &f, "a", "z"), 0);
    EXPECT_EQ(INIFile_GetString(&doc, &s, "a", "nope"), 0);
    EXPECT_EQ(INIFile_GetString(&doc, &s, "b", "x"), 0);
    EXPECT_EQ(g_errors, (std::vector<int32_t>{2, 2, 2}));
}

// Loads each value as the only key and compares the type it is given. A minus sign is accepted and
// a plus is not, even in an exponent: "1E-1" is a float, "1e+5" is text. An exponent makes a float
// without a point, as 5e2 = 5 * 100 = 500. 2147483647 is the largest integer; one more stays text
// instead of wrapping or becoming a float.
TEST_F(INIFileTest, ValueTypingTable)
{
    struct Case {
        const char *value;
        int type;
        int32_t i;
        float f;
    } cases[] = {
        {"5e2", INIFILE_TYPE_FLOAT, 0, 500.0f},
        {"-3", INIFILE_TYPE_INT, -3, 0},
        {"+3", INIFILE_TYPE_STRING, 0, 0},
        {"1e", INIFILE_TYPE_STRING, 0, 0},
        {"1e+5", INIFILE_TYPE_STRING, 0, 0},
        {"1E-1", INIFILE_TYPE_FLOAT, 0, 0.1f},
        {"-2.5e1", INIFILE_TYPE_FLOAT, 0, -25.0f},
        {"1.25e-2", INIFILE_TYPE_FLOAT, 0, 0.0125f},
        {"3.0", INIFILE_TYPE_FLOAT, 0, 3.0f},
        {"-0.75", INIFILE_TYPE_FLOAT, 0, -0.75f},
        {"007", INIFILE_TYPE_INT, 7, 0},
        {"0", INIFILE_TYPE_INT, 0, 0},
        {"2147483647", INIFILE_TYPE_INT, 2147483647, 0},
        {"-2147483648", INIFILE_TYPE_INT, INT32_MIN, 0},
        {"2147483648", INIFILE_TYPE_STRING, 0, 0},
        {"-", INIFILE_TYPE_STRING, 0, 0},
        {"", INIFILE_TYPE_STRING, 0, 0},
        {"12abc", INIFILE_TYPE_STRING, 0, 0},
        {"1 2", INIFILE_TYPE_STRING, 0, 0},
        {"--1", INIFILE_TYPE_STRING, 0, 0},
        {"e5", INIFILE_TYPE_STRING, 0, 0},
        {"0x10", INIFILE_TYPE_STRING, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        ASSERT_TRUE(Load(std::string("[s]\nk=") + c.value + "\n"));
        int32_t type = 0;
        void *value = nullptr;
        // Access by index gives the stored type, where the typed getters may convert. value points
        // at the stored value, so it is read before INIFile_Free.
        ASSERT_EQ(INIFile_GetKeyByIndex(&doc, 0, &type, &value, nullptr, nullptr), 1);
        EXPECT_EQ(type, c.type);
        if (c.type == INIFILE_TYPE_INT) {
            EXPECT_EQ(*static_cast<int32_t *>(value), c.i);
        } else if (c.type == INIFILE_TYPE_FLOAT) {
            EXPECT_EQ(*static_cast<float *>(value), c.f);
        } else {
            EXPECT_STREQ(*static_cast<const char **>(value), c.value);
        }
        INIFile_Free(&doc);
    }
}

TEST_F(INIFileTest, KeysBeforeAnySectionBelongToTheEmptyName)
{
    ASSERT_TRUE(Load("x=1\n[a]\ny=2\n"));
    int32_t v = 0;
    EXPECT_EQ(INIFile_GetInt(&doc, &v, "", "x"), 1);
    EXPECT_EQ(v, 1);
    EXPECT_EQ(INIFile_GetInt(&doc, &v, "a", "x"), 0);
}

TEST_F(INIFileTest, CommentsBlanksAndNamesAsWritten)
{
    ASSERT_TRUE(Load("; top comment\n\t [ sp ] k = v ; not a comment\n;x=1\n[a]y=2\n"));
    const char *s = nullptr;
    // The section name keeps its blanks; text after "]" is a further item.
    EXPECT_EQ(INIFile_GetString(&doc, &s, " sp ", "k"), 1);
    EXPECT_STREQ(s, "v ; not a comment");
    int32_t v = 0;
    EXPECT_EQ(INIFile_GetInt(&doc, &v, "a", "y"), 1);
    EXPECT_EQ(v, 2);
    EXPECT_EQ(INIFile_GetKeyCount(&doc), 2);
}

TEST_F(INIFileTest, LoadFailures)
{
    // Section names and keys may have up to 254 characters, so these two sit on either side of the
    // limit.
    const std::string longName(255, 'n');
    const std::string maxName(254, 'n');
    struct Case {
        std::string text;
        bool ok;
    } cases[] = {
        {"[a]\r\nx=1\r\nx=2\r\n", false}, // duplicate key
        {"[a]\nx=1\n[b]\nx=1\n[a]\nx=3\n", false}, // duplicate across blocks of one section
        {"[a]\nx=1\n[b]\nx=1\n[a]\ny=3\n", true},
        {"[]\n", false},
        {"x\n", false},
        {"x", false},
        {"=5\n", false},
        {"  =5\n", false},
        {"[a\n]\n", false},
        {"[a", false},
        {"[a[b]\n", false},
        {"[" + longName + "]\n", false},
        {"[" + maxName + "]\nk=1", true},
        {longName + "=1\n", false},
        {maxName + "=1\n", true},
        {"k=" + std::string(255, 'v') + "\n", false},
        {"k=" + std::string(254, 'v') + "\n", true},
        {"k=" + std::string(255, 'v'), true}, // one more at the end of the text
        {"k=" + std::string(256, 'v'), false},
        {"", true},
        {"\r\n;only a comment", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        g_errors.clear();
        bool ok = Load(c.text);
        EXPECT_EQ(ok, c.ok);
        if (ok) {
            INIFile_Free(&doc);
        } else {
            // Each kind of bad text gives the same single code 1. The failed load also frees what
            // it had built, so only the successful branch calls INIFile_Free.
            EXPECT_EQ(g_errors, std::vector<int32_t>{1});
            EXPECT_EQ(doc.buckets, nullptr);
            EXPECT_EQ(doc.keyCount, 0);
        }
    }
}

TEST_F(INIFileTest, NeedsNoTerminator)
{
    // Eight bytes cover "[a]" (3), the newline (1) and "k=12" (4). The value would come out as
    // 12345 if the loader looked past the given length.
    const char text[] = "[a]\nk=12345";
    // Only "k=12" is given.
    ASSERT_EQ(INIFile_Load(&doc, text, 8, 0), 1);
    int32_t v = 0;
    EXPECT_EQ(INIFile_GetInt(&doc, &v, "a", "k"), 1);
    EXPECT_EQ(v, 12);
}

TEST_F(INIFileTest, ZeroByteEndsTheText)
{
    // sizeof text - 1 drops only the literal's own terminator, so the length reaches past both
    // inner zero bytes. The count of 1 shows that loading stops at the first of them, without
    // failing.
    const char text[] = "[a]\nk=1\n\0[\0b]\nj=2\n";
    ASSERT_EQ(INIFile_Load(&doc, text, sizeof text - 1, 0), 1);
    EXPECT_EQ(INIFile_GetKeyCount(&doc), 1);
    int32_t v = 0;
    EXPECT_EQ(INIFile_GetInt(&doc, &v, "a", "k"), 1);
}

TEST_F(INIFileTest, VectorsAndMatrices)
{
    ASSERT_TRUE(Load("[v]\na=V4(1, 2.5 ,3,4)\nb= V4 \t(-1e1,0,0.5,-2)\nc=V4(1,2,3)\nd=V4(1,2,3,4,5)\ne=V4(1,x,3,4)\n"));
    float v[4] = {9, 9, 9, 9};
    EXPECT_EQ(INIFile_GetVector4(&doc, AsVector(v), "v", "a"), 1);
    EXPECT_EQ(v[0], 1.0f);
    EXPECT_EQ(v[1], 2.5f);
    EXPECT_EQ(v[2], 3.0f);
    EXPECT_EQ(v[3], 4.0f);
    EXPECT_EQ(INIFile_GetVector4(&doc, AsVector(v), "v", "b"), 1);
    EXPECT_EQ(v[0], -10.0f);
    EXPECT_EQ(v[3], -2.0f);

    g_errors.clear();
    // The sevens show that a failed read leaves the caller's vector alone. c has too few numbers,
    // d too many, and e a word in place of one.
    float keep[4] = {7, 7, 7, 7};
    for (const char *key : {"c", "d", "e", "missing"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(INIFile_GetVector4(&doc, AsVector(keep), "v", key), 0);
        EXPECT_EQ(keep[0], 7.0f);
        EXPECT_EQ(keep[3], 7.0f);
    }
    EXPECT_EQ(g_errors, (std::vector<int32_t>{2, 2, 2, 2}));

    // Nothing may follow the ")".
    ASSERT_EQ(INIFile_SetString(&doc, "V4(1,2,3,4) ", "v", "f"), 1);
    EXPECT_EQ(INIFile_GetVector4(&doc, AsVector(keep), "v", "f"), 0);
    EXPECT_EQ(keep[0], 7.0f);

    float m[16], back[16];
    // Runs from -3 to 4.5 in steps of 0.5. Six decimals hold each value exactly, so the round trip
    // can be compared byte by byte.
    for (int i = 0; i < 16; i++) m[i] = (float)i * 0.5f - 3.0f;
    ASSERT_EQ(INIFile_SetMatrix(&doc, AsMatrix(m), "m", "x"), 1);
    const char *text = nullptr;
    ASSERT_EQ(INIFile_GetString(&doc, &text, "m", "x"), 1);
    EXPECT_EQ(std::string(text).rfind("M(-3.000000,-2.500000,", 0), 0u);
    ASSERT_EQ(INIFile_GetMatrix(&doc, AsMatrix(back), "m", "x"), 1);
    EXPECT_EQ(memcmp(m, back, sizeof m), 0);
    // A vector text is no matrix.
    EXPECT_EQ(INIFile_GetMatrix(&doc, AsMatrix(back), "v", "a"), 0);

    float w[4] = {0.25f, -1, 2, 1e6f};
    ASSERT_EQ(INIFile_SetVector4(&doc, AsVector(w), "v", "g"), 1);
    ASSERT_EQ(INIFile_GetString(&doc, &text, "v", "g"), 1);
    EXPECT_STREQ(text, "V4(0.250000,-1.000000,2.000000,1000000.000000)");
}

TEST_F(INIFileTest, WriterLayout)
{
    ASSERT_EQ(INIFile_Create(&doc, 0), 1);
    // "a" hashes to bucket 97 % 7 = 6, "b" to 98 % 7 = 0: b is written first.
    ASSERT_EQ(INIFile_SetInt(&doc, 1, "a", "x"), 1);
    ASSERT_EQ(INIFile_SetFloat(&doc, 1.5f, "a", "y"), 1);
    ASSERT_EQ(INIFile_SetString(&doc, "hi there", "b", "z"), 1);
    ASSERT_EQ(INIFile_SetInt(&doc, -42, "b", "w"), 1);
    // Within a section the key set last is written first, so x then y comes out as y, x, and z
    // then w as w, z. Loaded keys, in the next test, keep the order of the text.
    EXPECT_EQ(Write(), "[b]\r\n\r\nw=-42\r\nz=hi there\r\n"
                       "\r\n[a]\r\n\r\ny=1.500000\r\nx=1\r\n");
}

TEST_F(INIFileTest, WriterKeepsTextOrderAndSectionsPerBucket)
{
    // "h" (104 % 7 = 6) and "a" (97 % 7 = 6) share a bucket: the later section comes first.
    ASSERT_TRUE(Load("[a]\nk1=1\nk2=2.0\n[h]\nk3=t\n"));
    EXPECT_EQ(Write(), "[h]\r\n\r\nk3=t\r\n\r\n[a]\r\n\r\nk1=1\r\nk2=2.000000\r\n");
    const char *section = nullptr, *key = nullptr;
    // The index follows the writer's order across sections: 0 is k3 in h, 1 is k1 and 2 is k2 in
    // a. With three keys, 3 and -1 are out of range.
    ASSERT_EQ(INIFile_GetKeyByIndex(&doc, 1, nullptr, nullptr, &section, &key), 1);
    EXPECT_STREQ(section, "a");
    EXPECT_STREQ(key, "k1");
    EXPECT_EQ(INIFile_GetKeyByIndex(&doc, 3, nullptr, nullptr, &section, &key), 0);
    EXPECT_EQ(INIFile_GetKeyByIndex(&doc, -1, nullptr, nullptr, &section, &key), 0);
}

TEST_F(INIFileTest, WrittenTextLoadsBack)
{
    ASSERT_TRUE(Load("[video]\nwidth=640\ngamma=1.25\nname=Main Screen\n[audio]\nvol=200\n"));
    std::string text = Write();
    INIFile_Free(&doc);
    ASSERT_TRUE(Load(text));
    int32_t v = 0;
    float f = 0;
    const char *s = nullptr;
    EXPECT_EQ(INIFile_GetInt(&doc, &v, "video", "width"), 1);
    EXPECT_EQ(v, 640);
    EXPECT_EQ(INIFile_GetFloat(&doc, &f, "video", "gamma"), 1);
    EXPECT_EQ(f, 1.25f);
    EXPECT_EQ(INIFile_GetString(&doc, &s, "video", "name"), 1);
    EXPECT_STREQ(s, "Main Screen");
    EXPECT_EQ(INIFile_GetKeyCount(&doc), 4);
}

TEST_F(INIFileTest, KeysBeforeAnySectionAreWrittenSoTheyLoadBack)
{
    ASSERT_TRUE(Load("top=7\n[a]\ny=2\n"));
    std::string text = Write();
    // The loader rejects "[]", so the nameless section must be written with no header, and first,
    // or its keys would load into the section above them.
    EXPECT_EQ(text.find("[]"), std::string::npos) << text;
    EXPECT_EQ(text.rfind("top=7\r\n", 0), 0u) << text;
    INIFile_Free(&doc);
    ASSERT_TRUE(Load(text));
    int32_t v = 0;
    EXPECT_EQ(INIFile_GetInt(&doc, &v, "", "top"), 1);
    EXPECT_EQ(v, 7);
    EXPECT_EQ(INIFile_GetInt(&doc, &v, "a", "y"), 1);
    EXPECT_EQ(v, 2);
}

TEST_F(INIFileTest, SettingAnExistingKeyReplacesIt)
{
    ASSERT_TRUE(Load("[a]\nx=1\ny=2\n"));
    ASSERT_EQ(INIFile_SetInt(&doc, 5, "a", "x"), 1);
    ASSERT_EQ(INIFile_SetString(&doc, "text", "a", "y"), 1);
    ASSERT_EQ(INIFile_SetFloat(&doc, 0.5f, "a", "x"), 1);
    EXPECT_EQ(INIFile_GetKeyCount(&doc), 2);
    float f = 0;
    EXPECT_EQ(INIFile_GetFloat(&doc, &f, "a", "x"), 1);
    EXPECT_EQ(f, 0.5f);
    // The replaced key moves to the front, as a delete and set would put it.
    std::string text = Write();
    // The order goes from x, y as loaded to x, y after setting x, then y, x after setting y, and
    // back to x, y when x is set again.
    EXPECT_EQ(text, "[a]\r\n\r\nx=0.500000\r\ny=text\r\n");
    // The written text must stay loadable (a doubled key would not be).
    INIFile_Free(&doc);
    EXPECT_TRUE(Load(text));
}

TEST_F(INIFileTest, DeletingKeysAndSections)
{
    ASSERT_TRUE(Load("[a]\nx=1\n[b]\ny=2\nz=3\n"));
    EXPECT_EQ(INIFile_DeleteKey(&doc, "a", "x"), 1);
    EXPECT_EQ(INIFile_GetKeyCount(&doc), 2);
    // The section went with its last key.
    EXPECT_EQ(Write(), "[b]\r\n\r\ny=2\r\nz=3\r\n");
    g_errors.clear();
    EXPECT_EQ(INIFile_DeleteKey(&doc, "a", "x"), 0);
    EXPECT_EQ(INIFile_DeleteKey(&doc, "b", "q"), 0);
    EXPECT_EQ(INIFile_DeleteSection(&doc, "a"), 0);
    EXPECT_EQ(g_errors, (std::vector<int32_t>{3, 3, 3}));
    EXPECT_EQ(INIFile_DeleteSection(&doc, "b"), 1);
    EXPECT_EQ(INIFile_GetKeyCount(&doc), 0);
    EXPECT_EQ(Write(), "");
    // Section and key names match exactly.
    ASSERT_EQ(INIFile_SetInt(&doc, 1, "Sec", "Key"), 1);
    int32_t v;
    EXPECT_EQ(INIFile_GetInt(&doc, &v, "sec", "Key"), 0);
    EXPECT_EQ(INIFile_GetInt(&doc, &v, "Sec", "key"), 0);
}

TEST_F(INIFileTest, KeyByIndexPointsAtValues)
{
    ASSERT_TRUE(Load("[s]\ni=3\nf=0.25\nt=abc\n"));
    int32_t type = 0;
    void *value = nullptr;
    ASSERT_EQ(INIFile_GetKeyByIndex(&doc, 0, &type, &value, nullptr, nullptr), 1);
    EXPECT_EQ(type, INIFILE_TYPE_INT);
    EXPECT_EQ(*static_cast<int32_t *>(value), 3);
    ASSERT_EQ(INIFile_GetKeyByIndex(&doc, 1, &type, &value, nullptr, nullptr), 1);
    EXPECT_EQ(type, INIFILE_TYPE_FLOAT);
    EXPECT_EQ(*static_cast<float *>(value), 0.25f);
    ASSERT_EQ(INIFile_GetKeyByIndex(&doc, 2, &type, &value, nullptr, nullptr), 1);
    EXPECT_EQ(type, INIFILE_TYPE_STRING);
    EXPECT_STREQ(*static_cast<const char **>(value), "abc");
}

TEST_F(INIFileTest, PrivateArena)
{
    ASSERT_TRUE(Load("[a]\nx=1\ny=hello\n", 4096));
    EXPECT_GT(INIFile_GetArenaUsed(&doc), 0u);
    EXPECT_LE(INIFile_GetArenaUsed(&doc), 4096u);
    uint32_t before = INIFile_GetArenaUsed(&doc);
    ASSERT_EQ(INIFile_SetInt(&doc, 2, "b", "z"), 1);
    EXPECT_GT(INIFile_GetArenaUsed(&doc), before);
    int32_t v = 0;
    EXPECT_EQ(INIFile_GetInt(&doc, &v, "b", "z"), 1);
    EXPECT_EQ(v, 2);
    INIFile_Free(&doc);
    EXPECT_EQ(INIFile_GetArenaUsed(&doc), 0u);

    // An arena too small for the text: the load fails and nothing leaks.
    HeapStats *st = Heap_GetStats(0, 1);
    uint32_t used = st->usedBlocks;
    g_errors.clear();
    // Running out of arena is not reported as an error code, unlike malformed text; the caller
    // learns of it from the return value alone.
    EXPECT_FALSE(Load("[a]\nx=1\ny=hello\nz=more text here\n", 96));
    EXPECT_EQ(Heap_GetStats(0, 1)->usedBlocks, used);
    EXPECT_TRUE(g_errors.empty());

    // A full arena refuses new keys and keeps the old ones.
    ASSERT_EQ(INIFile_Create(&doc, 128), 1);
    // set is the next key number, its value and the count of keys stored. The cap of 100 ends the
    // loop if the arena never refuses.
    int set = 0;
    while (set < 100 && INIFile_SetInt(&doc, set, "s", ("k" + std::to_string(set)).c_str())) set++;
    EXPECT_LT(set, 100);
    EXPECT_EQ(INIFile_GetKeyCount(&doc), set);
    EXPECT_LE(INIFile_GetArenaUsed(&doc), 128u);
}

TEST_F(INIFileTest, FreeingLeavesTheArenaAsItWas)
{
    HeapStats *st = Heap_GetStats(0, 1);
    // The baseline is taken before the load, so the blocks used by the edits in between have to
    // come back too.
    uint32_t used = st->usedBlocks;
    ASSERT_TRUE(Load("[a]\nx=1\n[b]\ny=2.5\nz=t\n"));
    INIFile_SetInt(&doc, 3, "a", "x");
    INIFile_DeleteKey(&doc, "b", "z");
    INIFile_Free(&doc);
    EXPECT_EQ(Heap_GetStats(0, 1)->usedBlocks, used);
    // A document that failed to load is freed already.
    EXPECT_FALSE(Load("[a]\nx=1\nx=2\n"));
    EXPECT_EQ(Heap_GetStats(0, 1)->usedBlocks, used);
}

TEST_F(INIFileTest, UnpreparedDocumentsReportErrorZero)
{
    // The zeroed document has no buckets. Free, set and write each report code 0 for it, which
    // makes the three zeros below.
    INIFile_Free(&doc);
    EXPECT_EQ(INIFile_SetInt(&doc, 1, "a", "b"), 0);
    EXPECT_EQ(INIFile_Write(&doc, nullptr), nullptr);
    EXPECT_EQ(g_errors, (std::vector<int32_t>{0, 0, 0}));
}

TEST_F(INIFileTest, PowRaisesFloats)
{
    EXPECT_EQ(INIFile_Pow(2.0f, 10.0f), 1024.0f);
    // The comparison is exact, so the result has to be the same float as the literal 0.1f, not
    // just close to it.
    EXPECT_EQ(INIFile_Pow(10.0f, -1.0f), 0.1f);
}

} // namespace
