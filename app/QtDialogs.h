#pragma once

#include <QString>
#include <functional>

#include "platform/forms/Dialogs.h"

class QWidget;

// The platform's message box, input box and question box, as Qt dialogs.
class QtDialogProvider final : public platform::DialogProvider {
public:
    void showMessage(const std::string& text) override;
    std::string inputBox(const std::string& caption, const std::string& prompt,
                         const std::string& value) override;
    bool askYesNo(const std::string& question) override;
};

// The default handling of an error that ends a command: an error box with the error's text,
// captioned with the application title. The program goes on.
void showErrorBox(QWidget* parent, const QString& text);

// Runs a window command; what escapes it is shown in an error box.
void runCommand(QWidget* parent, const std::function<void()>& command);
