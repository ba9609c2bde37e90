#include "app/windows/FixedDialog.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>

FixedDialog::FixedDialog(QWidget* parent, const QString& caption, QSize clientSize)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
    setWindowTitle(caption);
    setFixedSize(clientSize);
}

void FixedDialog::showEvent(QShowEvent* event) {
    // Centred on the desktop, not on the window that opened it.
    if (const QScreen* desktop = screen())
        move(desktop->availableGeometry().center() - rect().center());
    QDialog::showEvent(event);
}

void FixedDialog::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Escape:
            event->accept();
            return;
        case Qt::Key_Enter:
        case Qt::Key_Return:
            // A button that is not a default button leaves Enter to its window.
            if (auto* button = qobject_cast<QPushButton*>(focusWidget());
                button && button->isEnabled() &&
                (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
                button->click();
                event->accept();
                return;
            }
            break;
        default:
            break;
    }
    QDialog::keyPressEvent(event);
}
