/*
 * Runs a check function in a forked child that, under root, drops to user and group "nobody", and
 * passes its string result back through a pipe. The child writes one report that starts with a
 * tag: 'R' when the check ran and 'S' when the switch of user failed. The parent reads until end
 * of file, waits for the child, and turns the report into a NobodyRun. giveToNobody prepares files
 * for such a check: it changes the owner only under root and always sets the mode.
 */
#include "support/AsNobody.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <stdexcept>

namespace testing_support {

namespace {

// Retries writes interrupted by a signal. On any other failure it stops without reporting it.
void writeAll(int fd, const std::string& text) {
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += std::size_t(n);
    }
}

// Returns once read hits end of file, after every write end is closed, or on an error other than
// EINTR.
std::string readAll(int fd) {
    std::string text;
    char chunk[4096];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return text;
        text.append(chunk, std::size_t(n));
    }
}

// The child's side: becomes "nobody", runs the check, and reports on `fd` with a first letter
// that says whether it ran ('R') or could not become "nobody" ('S').
[[noreturn]] void runInChild(int fd, const std::function<std::string()>& check) {
    std::string report;
    // Groups are cleared and the gid is set before the uid, because once the uid is nobody, the
    // process may no longer change them. A process that is not root skips all three calls.
    if (::geteuid() == 0 &&
        (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
        report = std::string("S") + std::strerror(errno);
    } else {
        try {
            report = "R" + check();
        } catch (const std::exception& error) {
            report = std::string("Rexception: ") + error.what();
        }
    }
    writeAll(fd, report);
    // No destructors or exit handlers: they belong to the parent (its temporary folders).
    ::_exit(0);
}

}  // namespace

NobodyRun runAsNobody(const std::function<std::string()>& check) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return {false, {}, std::string("pipe: ") + std::strerror(errno)};
    // Flushes every stdio stream before the fork, so the child's copy of the buffers holds no
    // pending output that the check could write a second time.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) {
        const int error = errno;
        ::close(ends[0]);
        ::close(ends[1]);
        return {false, {}, std::string("fork: ") + std::strerror(error)};
    }
    if (child == 0) {
        ::close(ends[0]);
        runInChild(ends[1], check);
    }
    ::close(ends[1]);
    // The parent closed its own write end first. Otherwise this read would never see end of file.
    const std::string report = readAll(ends[0]);
    ::close(ends[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // Covers death by a signal, a non-zero exit, and a child that wrote nothing.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || report.empty())
        return {true, "the check ended abnormally", {}};
    if (report[0] == 'S') return {false, {}, "setuid to nobody: " + report.substr(1)};
    // Drops the tag letter.
    return {true, report.substr(1), {}};
}

void giveToNobody(const std::string& path, unsigned mode) {
    if (::geteuid() == 0 && ::chown(path.c_str(), kNobody, kNobody) != 0)
        throw std::runtime_error("chown " + path + ": " + std::strerror(errno));
    if (::chmod(path.c_str(), mode) != 0)
        throw std::runtime_error("chmod " + path + ": " + std::strerror(errno));
}

}  // namespace testing_support
