#pragma once

// What the whole-program probes share: the player's folders of their own, letting the windows
// settle, the process's memory as the kernel tells it, and answers to the program's boxes.
#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <fstream>
#include <string>

#include "platform/forms/Dialogs.h"

namespace probe {

// The player's state and config folders in a temporary folder of the probe's own, while it
// lives: the probe starts as a first run does, resumes no game of the player's and keeps its
// own games and settings where the player will not find them.
class OwnPlayerFolders {
public:
    OwnPlayerFolders() {
        qputenv("XDG_STATE_HOME", (folder_.path() + QStringLiteral("/state")).toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (folder_.path() + QStringLiteral("/config")).toLocal8Bit());
    }

private:
    QTemporaryDir folder_;
};

inline void settle() {
    for (int k = 0; k < 5; ++k) QCoreApplication::processEvents();
}

// A line of /proc/self/status in bytes: VmRSS now, VmHWM the peak since the last reset.
inline long long statusBytes(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0) return std::stoll(line.substr(std::string(key).size())) * 1024;
    return -1;
}

// Answers every question of the game with `yes`, keeps an input box's value and prints the
// messages and questions to the error output.
class ScriptedAnswers : public platform::DialogProvider {
public:
    explicit ScriptedAnswers(bool yes) : yes_(yes) {}

    void showMessage(const std::string& text) override {
        std::fprintf(stderr, "%s\n", text.c_str());
    }
    std::string inputBox(const std::string&, const std::string&,
                         const std::string& value) override {
        return value;
    }
    bool askYesNo(const std::string& question) override {
        std::fprintf(stderr, "%s: %s\n", question.c_str(), yes_ ? "Да" : "Нет");
        return yes_;
    }

private:
    bool yes_;
};

}  // namespace probe
