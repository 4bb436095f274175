// Where the tests find what the build made and what the source tree holds:
// the folders are fixed when the tests are built (tests/CMakeLists.txt), so
// a test that needs a built file fails when it is missing instead of
// guessing another place or skipping.
#pragma once
#include <string>

// The source tree's root ("<source>"), without a trailing "/".
const std::string &TestPaths_SourceDir();
// The build tree's root ("<build>", where bin/ and vecta-test/ are made), without a trailing "/".
const std::string &TestPaths_BinaryDir();
// <source>/<relative> and <build>/<relative>.
std::string TestPaths_SourceFile(const std::string &relative);
std::string TestPaths_BuildFile(const std::string &relative);
