#pragma once

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <array>
#include <optional>

#include "app/windows/FixedDialog.h"
#include "platform/forms/Geometry.h"

// What the settings dialog shows and gives back: the level (0 "лёгкий" .. 2 "сложный"), the
// snapping distance in pixels (1..100) and the size, as the rows of the pieces (0 "по уровню",
// else 8..16).
struct GameSettings {
    int level = 1;
    int snapDistance = 20;
    int rows = 0;
    friend bool operator==(const GameSettings&, const GameSettings&) = default;
};

// The settings dialog: the level, the size and the snapping distance. It keeps no values of
// its own between displays: every showing shows the settings it is given, and the sizes of
// the picture it is given.
class SettingsDialog : public FixedDialog {
    Q_OBJECT
public:
    explicit SettingsDialog(QWidget* parent = nullptr);

    // Shows the dialog modally with `current` and gives the player's choice when "OK" closes
    // it; nothing when "Отмена" or the close box does. The size list counts the pieces of
    // `picture` and disables the sizes it cannot give; without a picture (a side of 0) it
    // lists the row counts alone.
    std::optional<GameSettings> choose(const GameSettings& current, platform::Size picture);

    // The rows of the chosen size item: 0 for "по уровню".
    int chosenRows() const;

    // The radio group's chosen item, 0 "лёгкий" .. 2 "сложный"; -1 while none is chosen.
    int levelIndex() const;
    void setLevelIndex(int index);

    QGroupBox* levelGroup;
    std::array<QRadioButton*, 3> levelButtons;
    QGroupBox* sizeGroup;
    QComboBox* sizeBox;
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
    void listSizes();
    void fitCaption();
    void arrangeItems();

    QButtonGroup items_;
    GameSettings shown_;
    platform::Size picture_;
    std::optional<GameSettings> chosen_;
};
