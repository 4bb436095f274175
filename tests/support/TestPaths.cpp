/*
 * Joins relative paths to two folders compiled in as macros. Each folder string is a
 * function-local static, built on first use, so other static initialisers can call these functions
 * too.
 */
#include "tests/support/TestPaths.h"

#if !defined(TW_TEST_SOURCE_DIR) || !defined(TW_TEST_BINARY_DIR)
#error "tests/CMakeLists.txt defines TW_TEST_SOURCE_DIR and TW_TEST_BINARY_DIR for the test support library"
#endif

const std::string &TestPaths_SourceDir()
{
    static const std::string dir = TW_TEST_SOURCE_DIR;
    return dir;
}

const std::string &TestPaths_BinaryDir()
{
    static const std::string dir = TW_TEST_BINARY_DIR;
    return dir;
}

std::string TestPaths_SourceFile(const std::string &relative) { return TestPaths_SourceDir() + "/" + relative; }
std::string TestPaths_BuildFile(const std::string &relative) { return TestPaths_BinaryDir() + "/" + relative; }
