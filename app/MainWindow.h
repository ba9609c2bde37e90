#pragma once

#include <QAction>
#include <QMainWindow>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <functional>

#include "app/BoardView.h"
#include "engine/GameHost.h"
#include "platform/Container.h"

class QFileDialog;
class HelpViewer;

// The main window: the board in its scroll box, the menu, the play clock in the caption.
class TForm1 : public QMainWindow, public GameHost {
    Q_OBJECT
    platform::Container board_;  // first: the pieces live in it

public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // GameHost
    void setClockEnabled(bool enabled) override;
    void SetMenuState(const MenuState& state) override;
    void repaintBoard() override;
    void showProgress() override;
    void hideProgress() override;
    void setProgressMax(int maximum) override;
    void setProgressPosition(int position) override;
    platform::ImageControl& pictureImage() override;

    MenuState menuState() const;
    platform::Container& board() { return board_; }
    BoardView* boardView() const { return boardView_; }

    QScrollArea* ScrollBox1;
    QTimer Timer1;

    QAction* New1;
    QAction* StartGame1;
    QAction* StopGame1;
    QAction* Open1;
    QAction* Save1;
    QAction* N6;
    QAction* N4;
    QAction* N7;
    QAction* mnuHelpHelp;
    QAction* mnuHelpChamps;
    QAction* mnuHelpAbout;

    // The folder the saved-game open dialog starts in: the program's folder.
    QString openDialogFolder;
    // The help file, looked for in the program's folder.
    QString helpFile;

    // Runs a file dialog and gives the file chosen, or an empty name on cancel. Tests answer
    // the dialogs through it.
    std::function<QString(QFileDialog&)> runFileDialog = execFileDialog;
    static QString execFileDialog(QFileDialog& dialog);

public slots:
    void New1Click();
    void StartGame1Click();
    void StopGame1Click();
    void Open1Click();
    void Save1Click();
    void N6Click();
    void N4Click();
    void N7Click();
    void mnuHelpHelpClick();
    void mnuHelpChampsClick();
    void mnuHelpAboutClick();
    void Timer1Timer();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void FormCreate();
    void buildMenu();
    QAction* addItem(QMenu* menu, const QString& caption, const QKeySequence& shortcut,
                     void (TForm1::*handler)());

    BoardView* boardView_;
    QPointer<HelpViewer> helpViewer_;
};
