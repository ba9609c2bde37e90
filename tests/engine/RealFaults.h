#pragma once

// Real failures of the file system for tests that run as root, where permission bits stop
// nothing: a small file system of its own size, mounted in a mount namespace private to the
// test process (so that a crash leaves no mount behind), and a switch to another user.

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "testkit/TempDir.h"

namespace testing_support {

// Once per process: mounts made from now on are seen by this process only.
inline bool privateMounts(std::string& why) {
    static const std::string failure = [] {
        if (::unshare(CLONE_NEWNS) != 0) return std::string("unshare: ") + std::strerror(errno);
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return std::string("mount --make-rprivate: ") + std::strerror(errno);
        return std::string();
    }();
    why = failure;
    return failure.empty();
}

// A tmpfs of `bytes` bytes (rounded up to pages) on a fresh folder, unmounted when the object
// goes. mounted() says whether the machine allowed it, and why not.
class SmallFileSystem {
public:
    explicit SmallFileSystem(std::size_t bytes) : path_(dir_.file("fs")) {
        std::filesystem::create_directory(path_);
        if (!privateMounts(why_)) return;
        const std::string options = "size=" + std::to_string((bytes + 1023) / 1024) + "k";
        if (::mount("tmpfs", path_.c_str(), "tmpfs", 0, options.c_str()) != 0) {
            why_ = std::string("mount -t tmpfs: ") + std::strerror(errno);
            return;
        }
        mounted_ = true;
    }
    ~SmallFileSystem() {
        if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& why() const { return why_; }
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

    // From now on every write fails with EROFS, for root too.
    bool makeReadOnly() {
        return ::mount(nullptr, path_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }
    bool makeWritable() {
        return ::mount(nullptr, path_.c_str(), nullptr, MS_REMOUNT, nullptr) == 0;
    }

    // Fills what is left with one file, so that the next write fails with ENOSPC.
    void fill() {
        std::ofstream out(file("filler"), std::ios::binary);
        const std::string block(4096, 'x');
        while (out.write(block.data(), std::streamsize(block.size()))) {
        }
    }

private:
    testkit::TempDir dir_;
    std::string path_;
    std::string why_;
    bool mounted_ = false;
};

#define SKIP_UNLESS_MOUNTED(fs) \
    if (!(fs).mounted()) GTEST_SKIP() << "no small file system here: " << (fs).why()

// While it lives, the file system sees the process as the user "nobody", for whom the
// permission bits count. A process that is not root already is such a user.
class AsAnotherUser {
public:
    AsAnotherUser() {
        if (::geteuid() != 0) return;
        switched_ = ::setegid(65534) == 0 && ::seteuid(65534) == 0;
    }
    ~AsAnotherUser() {
        if (!switched_) return;
        [[maybe_unused]] const int user = ::seteuid(0);
        [[maybe_unused]] const int group = ::setegid(0);
    }
    AsAnotherUser(const AsAnotherUser&) = delete;
    AsAnotherUser& operator=(const AsAnotherUser&) = delete;

private:
    bool switched_ = false;
};

}  // namespace testing_support
