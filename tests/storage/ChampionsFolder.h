#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/system/ProgramFolder.h"
#include "testkit/TempDir.h"

namespace testing_support {

// "Неизвестный солдат" as the champions file holds it, in Windows-1251.
inline const std::string kUnknownSoldier1251 =
    "\xCD\xE5\xE8\xE7\xE2\xE5\xF1\xF2\xED\xFB\xE9 \xF1\xEE\xEB\xE4\xE0\xF2";
inline const std::string kDefaultLine1251 = "86400 24:59:59 " + kUnknownSoldier1251 + "\r\n";

// Points the program's folder at a fresh temporary folder for the length of a test.
class ChampionsFolder : public ::testing::Test {
protected:
    void SetUp() override { platform::setProgramFolder(dir.path()); }
    void TearDown() override { platform::setProgramFolder(""); }

    std::string resultsFile() const { return dir.file("result.txt"); }
    std::string fileText() const {
        const auto bytes = testkit::readFile(resultsFile());
        return {bytes.begin(), bytes.end()};
    }

    testkit::TempDir dir;
};

}  // namespace testing_support
