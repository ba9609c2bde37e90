#pragma once

#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "app/windows/FixedDialog.h"

// The About box: the program's name, version and icon. A new box is made for each showing and
// destroyed when it closes.
class AboutBox : public FixedDialog {
    Q_OBJECT
public:
    explicit AboutBox(QWidget* parent = nullptr);
    ~AboutBox() override;

    // Makes a box, shows it modally over `parent` and destroys it once it is closed.
    static void showAbout(QWidget* parent);
    // How many boxes exist at this moment.
    static int liveCount() { return liveCount_; }

    QFrame* panel;
    QLabel* iconLabel;
    QLabel* productName;
    QLabel* version;
    QLabel* copyright;
    QLabel* comments;
    QPushButton* okButton;

private:
    static int liveCount_;
};
