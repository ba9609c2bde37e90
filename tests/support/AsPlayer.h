#pragma once

#include <functional>
#include <string>

namespace testing_support {

// A player who is not the owner of the test's folders, so that a folder closed with chmod is
// closed to them. Under root, which writes anywhere, the player is nobody (uid and gid 65534)
// in a forked child that drops root's rights for good; otherwise the player is the test's own
// user in a forked child. The child keeps the parent's environment changes to itself.
class AsPlayer {
public:
    // Runs `body` in the child and gives what it returned, or "threw: <text>" for an exception.
    static std::string run(const std::function<std::string()>& body);
    // Gives `path` to the player, so that they may write in it.
    static void give(const std::string& path);
    // Lets the player reach and read `path` (a temporary folder is made closed to others).
    static void letIn(const std::string& path);
};

}  // namespace testing_support
