#pragma once

#include <string>
#include <vector>

#include "engine/GameHost.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/ImageControl.h"

namespace testing_support {

// Stands in for the windows: records what the engine asks of them.
class RecordingHost : public GameHost {
public:
    void setClockEnabled(bool enabled) override { clockEnabled = enabled; }
    void SetMenuState(const MenuState& state) override { menu = state; }
    void repaintBoard() override { ++repaints; }
    void showProgress() override { progressShown = true; }
    void hideProgress() override { progressShown = false; }
    void setProgressMax(int maximum) override { progressMax = maximum; }
    void setProgressPosition(int position) override { progressPositions.push_back(position); }
    platform::ImageControl& pictureImage() override { return picture; }

    bool clockEnabled = false;
    MenuState menu;
    int repaints = 0;
    bool progressShown = false;
    int progressMax = 100;
    std::vector<int> progressPositions;
    platform::ImageControl picture{"Imag"};
};

// Answers the platform's modal boxes: records every message and question and gives the queued
// answers to input boxes and questions in turn (the box's own default when none is queued).
// Installed while it lives.
class ScriptedDialogs : public platform::DialogProvider {
public:
    ScriptedDialogs() { previous_ = platform::installDialogProvider(this); }
    ~ScriptedDialogs() override { platform::installDialogProvider(previous_); }

    void showMessage(const std::string& text) override { messages.push_back(text); }
    std::string inputBox(const std::string& caption, const std::string& prompt,
                         const std::string& value) override {
        inputCaptions.push_back(caption);
        inputPrompts.push_back(prompt);
        if (answers.empty()) return value;
        std::string answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    }
    bool askYesNo(const std::string& question) override {
        questions.push_back(question);
        if (yesNoAnswers.empty()) return true;
        const bool answer = yesNoAnswers.front();
        yesNoAnswers.erase(yesNoAnswers.begin());
        return answer;
    }

    std::vector<std::string> messages;
    std::vector<std::string> inputCaptions;
    std::vector<std::string> inputPrompts;
    std::vector<std::string> answers;
    std::vector<std::string> questions;
    std::vector<bool> yesNoAnswers;

private:
    platform::DialogProvider* previous_ = nullptr;
};

}  // namespace testing_support
