#pragma once

#include <string>

namespace platform {

// The platform's modal boxes. The windows install the real ones; tests install their own to
// answer them. With none installed a message is dropped and an input box or a question answers
// its default.
class DialogProvider {
public:
    virtual ~DialogProvider() = default;
    // A plain message box with one OK button, captioned with the application title.
    virtual void showMessage(const std::string& text) = 0;
    // An input box; OK gives the text as edited, Cancel or closing the box gives `value`.
    virtual std::string inputBox(const std::string& caption, const std::string& prompt,
                                 const std::string& value) = 0;
    // A question box captioned with the application title, with "Да" (the default) and "Нет".
    // True for "Да"; "Нет" or closing the box gives false.
    virtual bool askYesNo(const std::string& question) = 0;
};

// Installs the provider (not owned; null restores the default) and gives the previous one.
DialogProvider* installDialogProvider(DialogProvider* provider);

void ShowMessage(const std::string& text);
std::string InputBox(const std::string& caption, const std::string& prompt,
                     const std::string& value);
bool askYesNo(const std::string& question);

}  // namespace platform
