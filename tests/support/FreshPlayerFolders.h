#pragma once

#include <string>

#include "support/ScopedVariable.h"
#include "testkit/TempDir.h"

namespace testing_support {

// The player's state and config folders, empty and of this object alone while it lives: the
// windows made meanwhile resume no game and read no settings another test left, and keep theirs
// where neither another test nor the player will find them.
class FreshPlayerFolders {
public:
    std::string stateHome() const { return folder_.file("state"); }
    std::string configHome() const { return folder_.file("config"); }

private:
    testkit::TempDir folder_;
    ScopedVariable state_{"XDG_STATE_HOME", folder_.file("state")};
    ScopedVariable config_{"XDG_CONFIG_HOME", folder_.file("config")};
};

}  // namespace testing_support
