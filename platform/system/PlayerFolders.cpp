#include "platform/system/PlayerFolders.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace platform {

bool folderWritable(const std::string& folder) {
    std::string probe = folder + "/.vexlo-puzzle-XXXXXX";
    const int fd = ::mkstemp(probe.data());
    if (fd < 0) return false;
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

bool fileWritable(const std::string& path) {
    // Non-blocking, so that a pipe with no reader answers at once instead of waiting.
    const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

std::string homeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* account = ::getpwuid(::getuid()); account && account->pw_dir)
        return account->pw_dir;
    return "/";
}

namespace {

// A base folder of the XDG rules: the variable when it holds an absolute path (a relative one
// is not valid and is ignored), otherwise `fallback` under the home folder.
std::string baseFolder(const char* variable, const char* fallback) {
    if (const char* value = std::getenv(variable); value && *value == '/') return value;
    std::string home = homeFolder();
    if (home.size() > 1 && home.back() == '/') home.pop_back();
    return (home == "/" ? "" : home) + fallback;
}

}  // namespace

std::string playerDataHome() {
    return baseFolder("XDG_DATA_HOME", "/.local/share");
}

std::string playerStateHome() {
    return baseFolder("XDG_STATE_HOME", "/.local/state");
}

std::string playerConfigHome() {
    return baseFolder("XDG_CONFIG_HOME", "/.config");
}

int makePlayerFolders(const std::string& folder) {
    // Each folder from the top down; one that is there already is passed over, and a file
    // standing in the way shows at the next step or at the end.
    for (std::size_t end = folder.find('/', 1); end != std::string::npos;
         end = folder.find('/', end + 1)) {
        if (::mkdir(folder.substr(0, end).c_str(), 0700) != 0 && errno != EEXIST) return errno;
    }
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return errno;
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0) return errno;
    return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
}

}  // namespace platform
