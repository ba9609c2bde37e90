/*
 * Forwards each dialog to the one installed provider, kept in a file-local pointer; with none
 * installed, a message is dropped, an input box returns `value` and a question answers true.
 */
#include "platform/forms/Dialogs.h"

#include <utility>

namespace platform {
namespace {

DialogProvider* installed = nullptr;

}  // namespace

DialogProvider* installDialogProvider(DialogProvider* provider) {
    return std::exchange(installed, provider);
}

void ShowMessage(const std::string& text) {
    if (installed) installed->showMessage(text);
}

std::string InputBox(const std::string& caption, const std::string& prompt,
                     const std::string& value) {
    return installed ? installed->inputBox(caption, prompt, value) : value;
}

bool askYesNo(const std::string& question) {
    return installed ? installed->askYesNo(question) : true;
}

}  // namespace platform
