#pragma once

#include <memory>

class MainWindow;
class PictureWindow;
class ProgressWindow;
class SettingsDialog;
class ChampionsWindow;

// The program's windows, each made once at start-up and kept until the end.
extern MainWindow* mainWindow;
extern PictureWindow* pictureWindow;
extern SettingsDialog* settingsDialog;
extern ChampionsWindow* championsWindow;
extern ProgressWindow* progressWindow;

// Creates the windows in their order: the main window, the picture window, the settings
// dialog, the champions window and the progress window, then resumes the game a run before
// kept. Destroying it destroys them in the reverse order.
class ProgramWindows {
public:
    ProgramWindows();
    ~ProgramWindows();
    ProgramWindows(const ProgramWindows&) = delete;
    ProgramWindows& operator=(const ProgramWindows&) = delete;

    MainWindow& main() { return *mainWindow_; }

private:
    std::unique_ptr<MainWindow> mainWindow_;
    std::unique_ptr<PictureWindow> pictureWindow_;
    std::unique_ptr<SettingsDialog> settingsDialog_;
    std::unique_ptr<ChampionsWindow> championsWindow_;
    std::unique_ptr<ProgressWindow> progress_;
};

// Sets up the application object: title, translations of the standard dialogs, dialogs, and
// the readers of the picture formats the platform does not decode itself.
void initializeApplication();
