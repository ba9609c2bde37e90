#pragma once

#include <QDialog>
#include <QSize>
#include <QString>

// The frame shared by the program's small windows: a fixed client size, a title bar whose only
// button is the close button, centred on the desktop each time it is shown. Its keys behave as
// those windows expect: Escape means nothing (none of them has a cancel button), and Enter
// presses the push button that has the focus, or else the window's default button if it has
// one. The close button still closes the window, as a rejection.
class FixedDialog : public QDialog {
    Q_OBJECT
public:
    FixedDialog(QWidget* parent, const QString& caption, QSize clientSize);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
