#pragma once

#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "dialogs/FixedDialog.h"

// The About box: the program's name, version and icon. A new box is made for each showing and
// destroyed when it closes.
class TAboutBox : public FixedDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);
    ~TAboutBox() override;

    // Makes a box, shows it modally over `parent` and destroys it once it is closed.
    static void showAbout(QWidget* parent);
    // How many boxes exist at this moment.
    static int liveCount() { return liveCount_; }

    QFrame* Panel1;
    QLabel* ProgramIcon;
    QLabel* ProductName;
    QLabel* Version;
    QLabel* Copyright;
    QLabel* Comments;
    QPushButton* OKButton;

private:
    static int liveCount_;
};
