// The program's windows over a fresh game, with the program's folder (and so result.txt) and
// the player's data, state and config folders in temporary folders, and the message boxes
// answered from a script.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "app/ProgramWindows.h"
#include "app/windows/MainWindow.h"
#include "engine/EngineState.h"
#include "platform/system/ProgramFolder.h"
#include "support/FreshPlayerFolders.h"
#include "support/RecordingHost.h"
#include "support/ScopedVariable.h"
#include "testkit/TempDir.h"

namespace testing_support {

class WindowsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        platform::setProgramFolder(folder.path());
        ResetEngine();
        windows = std::make_unique<ProgramWindows>();
        form = &windows->main();
    }
    // The windows go before the folder they were told of.
    void TearDown() override {
        windows.reset();
        ResetEngine();
        platform::setProgramFolder("");
    }

    testkit::TempDir folder;
    ScopedVariable dataHome{"XDG_DATA_HOME", folder.file("data")};
    FreshPlayerFolders playerFolders;
    ScriptedDialogs dialogs;
    std::unique_ptr<ProgramWindows> windows;
    MainWindow* form = nullptr;
};

}  // namespace testing_support
