/*
 * Runs a body in a forked child as a user who does not own the test's folders, and gives back what
 * the body returned. Under root, the child becomes uid and gid 65534 and checks that it cannot
 * regain root. Otherwise it stays the test's own user. Output comes through a pipe, and a failed
 * child makes run throw. give and letIn prepare paths for that user.
 */
#include "support/AsPlayer.h"

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <exception>
#include <stdexcept>

namespace testing_support {
namespace {

constexpr uid_t kNobody = 65534;

bool asRoot() {
    return ::geteuid() == 0;
}

void writeAll(int fd, const std::string& text) {
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) return;
        done += std::size_t(n);
    }
}

[[noreturn]] void runChild(int out, const std::function<std::string()>& body) {
    // setuid(0) succeeding would mean root could be regained, so that success counts as a failure
    // to drop root's rights.
    if (asRoot() && (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 ||
                     ::setuid(kNobody) != 0 || ::setuid(0) == 0)) {
        writeAll(out, "could not drop root's rights");
        ::_exit(2);
    }
    std::string result;
    try {
        result = body();
    } catch (const std::exception& error) {
        result = std::string("threw: ") + error.what();
    }
    writeAll(out, result);
    ::_exit(0);
}

}  // namespace

std::string AsPlayer::run(const std::function<std::string()>& body) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) throw std::runtime_error("pipe failed");
    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        ::close(pipeEnds[0]);
        runChild(pipeEnds[1], body);
    }
    ::close(pipeEnds[1]);
    std::string result;
    char chunk[512];
    // Reads until end of file, which comes once the child exits and its write end closes.
    for (ssize_t n; (n = ::read(pipeEnds[0], chunk, sizeof chunk)) > 0;)
        result.append(chunk, std::size_t(n));
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Any exit other than a normal exit with code 0 becomes an exception carrying whatever the
    // child wrote.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("the player's process failed: " + result);
    return result;
}

void AsPlayer::give(const std::string& path) {
    // Without root the test's user already owns the path, so nothing is changed.
    if (asRoot() && ::chown(path.c_str(), kNobody, kNobody) != 0)
        throw std::runtime_error("chown failed: " + path);
}

void AsPlayer::letIn(const std::string& path) {
    // 0755 gives the owner every right and lets others read and enter.
    if (::chmod(path.c_str(), 0755) != 0) throw std::runtime_error("chmod failed: " + path);
}

}  // namespace testing_support
