#pragma once

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <array>

#include "app/windows/FixedDialog.h"

// The settings dialog: the level and the snapping distance of the one game record. It keeps
// no values of its own between displays: every showing reads them from Game again.
class SettingsDialog : public FixedDialog {
    Q_OBJECT
public:
    explicit SettingsDialog(QWidget* parent = nullptr);

    // The radio group's chosen item, 0 "лёгкий" .. 2 "сложный"; -1 while none is chosen.
    int levelIndex() const;
    void setLevelIndex(int index);

    QGroupBox* levelGroup;
    std::array<QRadioButton*, 3> levelButtons;
    QGroupBox* snapGroup;
    QLabel* snapMinLabel;
    QLabel* snapMaxLabel;
    QSlider* snapSlider;
    QLabel* snapLabel;
    QPushButton* okButton;
    QPushButton* cancelButton;

public slots:
    void onOk();
    void onCancel();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showGameSettings();
    void fitCaption();
    void arrangeItems();

    QButtonGroup items_;
};
