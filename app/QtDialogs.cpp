/*
 * Provides the platform's dialogs as modal Qt boxes over the active window, converting the
 * engine's UTF-8 strings on the way in and out. It also shows error boxes and runs commands so
 * that a std::exception ends only the command, not the program.
 */
#include "app/QtDialogs.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <exception>

#include "app/ApplicationTitle.h"
#include "app/QtText.h"

void QtDialogProvider::showMessage(const std::string& text) {
    QMessageBox box(QMessageBox::NoIcon, kApplicationTitle, qs(text), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

std::string QtDialogProvider::inputBox(const std::string& caption, const std::string& prompt,
                                       const std::string& value) {
    QInputDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(qs(caption));
    dialog.setLabelText(qs(prompt));
    dialog.setTextValue(qs(value));
    // The text is capped at 255 characters and preselected, so typing replaces it. If no line edit
    // is found, neither applies.
    if (auto* edit = dialog.findChild<QLineEdit*>()) {
        edit->setMaxLength(255);
        edit->selectAll();
    }
    // On cancel or close the starting value comes back unchanged, the same as accepting it
    // untouched.
    return dialog.exec() == QDialog::Accepted ? ss(dialog.textValue()) : value;
}

bool QtDialogProvider::askYesNo(const std::string& question) {
    // A size stays on one line when the box wraps the question: "W × H" never parts at its "×".
    QString text = qs(question);
    text.replace(QStringLiteral(" × "), QStringLiteral("\u00A0×\u00A0"));
    QMessageBox box(QMessageBox::Question, kApplicationTitle, text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    QPushButton* yes = box.addButton(QStringLiteral("Да"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("Нет"), QMessageBox::NoRole);
    // Enter picks Да, while Escape or closing the box counts as Нет.
    box.setDefaultButton(yes);
    box.setEscapeButton(no);
    box.exec();
    // Closing the box reports the escape button as clicked, so anything but Да gives false.
    return box.clickedButton() == yes;
}

void showErrorBox(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Critical, kApplicationTitle, text, QMessageBox::Ok, parent);
    box.exec();
}

void runCommand(QWidget* parent, const std::function<void()>& command) {
    try {
        command();
    } catch (const std::bad_alloc&) {
        showErrorBox(parent, QStringLiteral("Недостаточно памяти"));
    } catch (const std::exception& error) {
        // Other standard exceptions show their what() text read as UTF-8. Exceptions of any other
        // type are not caught here.
        showErrorBox(parent, QString::fromUtf8(error.what()));
    }
}
