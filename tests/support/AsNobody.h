#pragma once

#include <functional>
#include <string>

namespace testing_support {

// The user and group "nobody".
inline constexpr unsigned kNobody = 65534;

// What a check run as "nobody" gave back.
struct NobodyRun {
    bool ran = false;    // false when the machine would not let a process become "nobody"
    std::string answer;  // what the check returned
    std::string why;     // why it did not run
};

// Runs `check` in a child process that has given up root for good and become the user and
// group "nobody", for whom the permission bits count as for any player: root's override is
// gone. The child shares the files, not the memory: what the check finds comes back as its
// answer, and a test looks at the files afterwards. A process that is not root runs the check
// as itself, already without the override. An exception escaping the check, or a crash, is
// the answer "exception: ..." or "the check ended abnormally".
NobodyRun runAsNobody(const std::function<std::string()>& check);

// Gives a file or folder to "nobody", with the mode given.
void giveToNobody(const std::string& path, unsigned mode);

}  // namespace testing_support

#define SKIP_UNLESS_RAN_AS_NOBODY(run) \
    if (!(run).ran) GTEST_SKIP() << "cannot run as another user here: " << (run).why
