#pragma once

#include <memory>

class TForm1;
class TForm2;
class TfrmProgress;
class TForm3;
class TForm5;

// The program's windows, each made once at start-up and kept until the end.
extern TForm1* Form1;
extern TForm2* Form2;
extern TForm3* Form3;
extern TForm5* Form5;
extern TfrmProgress* frmProgress;

// Creates the windows in their order: the main window, the picture window, the settings
// dialog, the champions window and the progress window. Destroying it destroys them in the reverse
// order.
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
    std::unique_ptr<TForm3> form3_;
    std::unique_ptr<TForm5> form5_;
    std::unique_ptr<TfrmProgress> progress_;
};

// Sets up the application object: title, translations of the standard dialogs, dialogs.
void InitializeApplication();
