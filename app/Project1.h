#pragma once

#include <memory>

class TForm1;
class TForm2;
class TfrmProgress;

// The program's windows, each made once at start-up and kept until the end.
extern TForm1* Form1;
extern TForm2* Form2;
extern TfrmProgress* frmProgress;

// Creates the windows in their order: the main window first, then the picture window and the
// progress window. Destroying it destroys them in the reverse order.
class ProgramWindows {
public:
    ProgramWindows();
    ~ProgramWindows();
    ProgramWindows(const ProgramWindows&) = delete;
    ProgramWindows& operator=(const ProgramWindows&) = delete;

    TForm1& main() { return *form1_; }

private:
    std::unique_ptr<TForm1> form1_;
    std::unique_ptr<TForm2> form2_;
    std::unique_ptr<TfrmProgress> progress_;
};

// Sets up the application object: title, translations of the standard dialogs, dialogs.
void InitializeApplication();
