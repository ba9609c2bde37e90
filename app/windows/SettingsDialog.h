#pragma once

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <array>
#include <optional>

#include "app/windows/FixedDialog.h"

// What the settings dialog shows and gives back: the level (0 "лёгкий" .. 2 "сложный") and the
// snapping distance in pixels (1..100).
struct GameSettings {
    int level = 1;
    int snapDistance = 20;
    friend bool operator==(const GameSettings&, const GameSettings&) = default;
};

// The settings dialog: the level and the snapping distance. It keeps no values of its own
// between displays: every showing shows the settings it is given.
class SettingsDialog : public FixedDialog {
    Q_OBJECT
public:
    explicit SettingsDialog(QWidget* parent = nullptr);

    // Shows the dialog modally with `current` and gives the player's choice when "OK" closes
    // it; nothing when "Отмена" or the close box does.
    std::optional<GameSettings> choose(const GameSettings& current);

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
    void showSettings();
    void fitCaption();
    void arrangeItems();

    QButtonGroup items_;
    GameSettings shown_;
    std::optional<GameSettings> chosen_;
};
