/*
 * Tests the settings dialog: that each call to choose shows the settings passed in, that only OK
 * gives the moved controls back, the fixed layout and its texts, the tab order, the list of sizes
 * built from the picture's dimensions, and the Russian count-noun helper. The fixture runs the
 * modal dialog through ModalAnswer, whose callback runs once the modal window appears and must
 * close the dialog so that choose returns. GameSettings is given as level index, snap distance and
 * rows, where 0 rows means the "по уровню" entry.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QStandardItemModel>
#include <QWindow>
#include <QtTest/QTest>
#include <functional>
#include <optional>

#include "app/CountedNoun.h"
#include "app/windows/SettingsDialog.h"
#include "support/ModalAnswer.h"

namespace {

// Focus goes to the widget first, so the key is handled as a press on that widget.
void pressWithFocus(QWidget* widget, Qt::Key key) {
    widget->setFocus();
    QTest::keyClick(widget, key);
}

// The title bar's close button: the window system asks the window to close.
void closeBox(QWidget& window) {
    // Closing through the window handle acts like the title bar's close button, not a call to the
    // dialog's own close.
    window.windowHandle()->close();
}

// The settings dialog, given the settings of start-up (level 1, distance 20) unless a test
// gives others.
class SettingsDialogTest : public ::testing::Test {
protected:
    // Shows the dialog modally with `current` and runs `inside` in its loop once it is the
    // active window; `inside` must leave the dialog closed. Gives the dialog's answer.
    std::optional<GameSettings> showAnd(const std::function<void()>& inside,
                                        const GameSettings& current = {1, 20, 0},
                                        platform::Size picture = {0, 0}) {
        ModalAnswer answer([&](QWidget* modal) {
            ASSERT_EQ(modal, &dialog);
            // Activating the dialog and waiting for it ensures that later key clicks reach it.
            dialog.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
            inside();
        });
        // choose runs the modal loop and returns only after `inside` has closed the dialog; an
        // empty optional means nothing was accepted.
        const std::optional<GameSettings> chosen = dialog.choose(current, picture);
        // Both checks confirm that the callback really ran and left the dialog hidden.
        EXPECT_TRUE(answer.answered());
        EXPECT_FALSE(dialog.isVisible());
        return chosen;
    }

    // Moves every control away from the settings given: "сложный", 12 rows, 100.
    void moveTheControls() {
        QRadioButton* hard = dialog.levelButtons[2];
        // Clicks 8 pixels from the left edge at half height instead of at the button's centre.
        QTest::mouseClick(hard, Qt::LeftButton, {}, QPoint(8, hard->height() / 2));
        dialog.sizeBox->setFocus();
        // Five Down presses from "по уровню" at index 0 pass 8, 9, 10 and 11 and stop at index 5,
        // "12 рядов".
        for (int step = 0; step < 5; ++step) QTest::keyClick(dialog.sizeBox, Qt::Key_Down);
        dialog.snapSlider->setFocus();
        // End moves the slider to its maximum, 100.
        QTest::keyClick(dialog.snapSlider, Qt::Key_End);
        ASSERT_EQ(dialog.levelIndex(), 2);
        ASSERT_EQ(dialog.chosenRows(), 12);
        ASSERT_EQ(dialog.snapSlider->value(), 100);
    }

    // The items of the size list, a disabled one in brackets.
    QStringList sizeItems() const {
        QStringList items;
        // The disabled state is read from QStandardItemModel items, the combo box's default model.
        const auto* model = qobject_cast<const QStandardItemModel*>(dialog.sizeBox->model());
        for (int index = 0; index < dialog.sizeBox->count(); ++index) {
            const QString text = dialog.sizeBox->itemText(index);
            items << (model->item(index)->isEnabled() ? text : "[" + text + "]");
        }
        return items;
    }

    SettingsDialog dialog;
};

// The first showing moves every control and is closed without accepting. The second, given {0, 1,
// 9}, must show those values and not the moved ones, so the dialog takes its state from `current`
// each time.
TEST_F(SettingsDialogTest, EveryShowingShowsTheSettingsGiven) {
    showAnd([&] {
        EXPECT_EQ(dialog.levelIndex(), 1);
        EXPECT_EQ(dialog.levelButtons[1]->text(), "средний");
        EXPECT_EQ(dialog.snapSlider->value(), 20);
        moveTheControls();
        closeBox(dialog);
    });

    showAnd(
        [&] {
            EXPECT_EQ(dialog.levelIndex(), 0);
            EXPECT_EQ(dialog.snapSlider->value(), 1);
            EXPECT_EQ(dialog.chosenRows(), 9);
            EXPECT_EQ(dialog.sizeBox->currentText(), "9 рядов");
            closeBox(dialog);
        },
        {0, 1, 9});
}

// writes tells whether this way out should return the moved settings {2, 100, 12}; every other way
// must return nullopt.
struct WayOut {
    const char* name;
    std::function<void(SettingsDialog&)> act;
    bool writes;
};
// Lets gtest print the case by its name when a parameterised test fails.
void PrintTo(const WayOut& way, std::ostream* out) {
    *out << way.name;
}

class SettingsDialogWayOut : public SettingsDialogTest,
                             public ::testing::WithParamInterface<WayOut> {};

// However the controls were moved, only OK gives them back.
TEST_P(SettingsDialogWayOut, OnlyOkGivesTheLevelAndTheDistance) {
    const std::optional<GameSettings> chosen = showAnd([&] {
        moveTheControls();
        GetParam().act(dialog);
    });
    if (GetParam().writes) {
        EXPECT_EQ(chosen, (GameSettings{2, 100, 12}));
    } else {
        EXPECT_EQ(chosen, std::nullopt);
    }
}

// Seven ways out; only a click on OK and Return with OK focused accept. The last lambda names each
// test after its case.
INSTANTIATE_TEST_SUITE_P(
    Exits, SettingsDialogWayOut,
    ::testing::Values(
        WayOut{"OkClicked",
               [](SettingsDialog& d) { QTest::mouseClick(d.okButton, Qt::LeftButton); }, true},
        WayOut{"EnterOnOk", [](SettingsDialog& d) { pressWithFocus(d.okButton, Qt::Key_Return); },
               true},
        WayOut{"CancelClicked",
               [](SettingsDialog& d) { QTest::mouseClick(d.cancelButton, Qt::LeftButton); }, false},
        WayOut{"EnterOnCancel",
               [](SettingsDialog& d) { pressWithFocus(d.cancelButton, Qt::Key_Enter); }, false},
        WayOut{"CloseBox", [](SettingsDialog& d) { closeBox(d); }, false},
        // Escape and an Enter away from the buttons mean nothing: the dialog stays open.
        WayOut{"EscapeThenCloseBox",
               [](SettingsDialog& d) {
                   // Escape is tried both on the slider and on a radio button, and neither closes
                   // the dialog.
                   pressWithFocus(d.snapSlider, Qt::Key_Escape);
                   pressWithFocus(d.levelButtons[2], Qt::Key_Escape);
                   EXPECT_TRUE(d.isVisible());
                   closeBox(d);
               },
               false},
        WayOut{"EnterOnTheTrackBarThenCloseBox",
               [](SettingsDialog& d) {
                   // Return on the slider does not accept, which fits with no button being default
                   // or auto-default.
                   pressWithFocus(d.snapSlider, Qt::Key_Return);
                   EXPECT_TRUE(d.isVisible());
                   closeBox(d);
               },
               false}),
    [](const ::testing::TestParamInfo<WayOut>& test) { return std::string(test.param.name); });

TEST_F(SettingsDialogTest, LayoutAndTexts) {
    EXPECT_EQ(dialog.windowTitle(), "Настройки");
    // The size group below the level group makes the dialog 60 pixels taller than its 263 x 238;
    // the controls below it keep their places relative to each other.
    EXPECT_EQ(dialog.minimumSize(), QSize(263, 298));
    EXPECT_EQ(dialog.maximumSize(), QSize(263, 298));
    EXPECT_TRUE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(dialog.windowFlags() &
                 (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));

    // An entry of the expected layout: the parent, the geometry relative to that parent, and the
    // caption, title or text that is checked by widget kind.
    struct Place {
        QWidget* widget;
        QWidget* parent;
        QRect geometry;  // an empty size: the widget fits its text
        QString text;
    };
    const Place places[] = {
        {dialog.levelGroup, &dialog, {8, 8, 249, 81}, "Уровень сложности (требуется перезапуск)"},
        {dialog.sizeGroup, &dialog, {8, 96, 249, 53}, "Размер (требуется перезапуск)"},
        {dialog.snapGroup, &dialog, {8, 156, 249, 105}, "Дополнительно"},
        {dialog.snapMinLabel, dialog.snapGroup, {16, 16, 0, 0}, "0"},
        {dialog.snapMaxLabel, dialog.snapGroup, {216, 16, 0, 0}, "100"},
        {dialog.snapSlider, dialog.snapGroup, {8, 40, 233, 31}, {}},
        {dialog.snapLabel,
         dialog.snapGroup,
         {24, 70, 201, 33},
         "Максимальное расстояние сцепления (пикселей)"},
        {dialog.okButton, &dialog, {8, 268, 75, 25}, "OK"},
        {dialog.cancelButton, &dialog, {184, 268, 75, 25}, "Отмена"},
    };
    for (const Place& place : places) {
        // The slider has no text, so its name for failure messages is given here.
        const QString name = place.text.isEmpty() ? "snapSlider" : place.text;
        EXPECT_EQ(place.widget->parentWidget(), place.parent) << name.toStdString();
        // For labels with an empty expected size only the top-left corner is compared, because
        // they size themselves to their text.
        if (place.geometry.isEmpty()) {
            EXPECT_EQ(place.widget->pos(), place.geometry.topLeft()) << name.toStdString();
        } else {
            EXPECT_EQ(place.widget->geometry(), place.geometry) << name.toStdString();
        }
        if (auto* label = qobject_cast<QLabel*>(place.widget)) {
            EXPECT_EQ(label->text(), place.text);
        }
        if (auto* box = qobject_cast<QGroupBox*>(place.widget)) {
            EXPECT_EQ(box->title(), place.text);
        }
        if (auto* button = qobject_cast<QPushButton*>(place.widget)) {
            EXPECT_EQ(button->text(), place.text);
            // With no default or auto-default button, an Enter pressed elsewhere presses no
            // button.
            EXPECT_FALSE(button->isDefault());
            EXPECT_FALSE(button->autoDefault());
        }
    }
    EXPECT_TRUE(dialog.snapLabel->wordWrap());
    EXPECT_EQ(dialog.snapLabel->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);

    QStringList items;
    for (const QRadioButton* item : dialog.levelButtons) {
        items << item->text();
        // Each radio button keeps the dialog's font size and lies wholly inside the level group.
        EXPECT_EQ(item->font().pointSizeF(), dialog.font().pointSizeF());
        EXPECT_TRUE(dialog.levelGroup->rect().contains(item->geometry()))
            << item->text().toStdString();
    }
    EXPECT_EQ(items, QStringList({"лёгкий", "средний", "сложный"}));
    // The caption is shown whole within the group's width.
    EXPECT_LE(QFontMetrics(dialog.levelGroup->font()).horizontalAdvance(dialog.levelGroup->title()),
              dialog.levelGroup->width() - 16);

    EXPECT_EQ(dialog.snapSlider->orientation(), Qt::Horizontal);
    EXPECT_EQ(dialog.snapSlider->minimum(), 1);
    EXPECT_EQ(dialog.snapSlider->maximum(), 100);
    // The range 1 to 100 with a tick every 4 pixels; the tick position only has to be something
    // other than none.
    EXPECT_EQ(dialog.snapSlider->tickInterval(), 4);
    EXPECT_NE(dialog.snapSlider->tickPosition(), QSlider::NoTicks);
}

TEST_F(SettingsDialogTest, TabVisitsTheLevelTheSizeTheDistanceCancelAndOk) {
    showAnd([&] {
        QWidget* chosen = dialog.levelButtons[1];
        // The level button that matches level 1 from `current` holds the focus first.
        EXPECT_EQ(QApplication::focusWidget(), chosen);
        // The radio group is one stop, whichever of its items holds the focus.
        const auto stop = [&](const QWidget* widget) {
            return widget->parentWidget() == dialog.levelGroup ? QStringLiteral("levelGroup")
                                                               : widget->objectName();
        };
        QStringList visited;
        // Five Tabs go round the whole order and come back to the level group.
        for (int step = 0; step < 5; ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << stop(QApplication::focusWidget());
        }
        EXPECT_EQ(visited,
                  QStringList({"sizeBox", "snapSlider", "cancelButton", "okButton", "levelGroup"}));
        closeBox(dialog);
    });
}

// "по уровню" first and by default, then 8 to 16 rows with the pieces they give the picture;
// what the picture cannot give is listed, disabled, without a count.
struct SizeListCase {
    // name labels the case in test names; items is the expected list, with disabled entries in
    // brackets.
    const char* name;
    platform::Size picture;
    QStringList items;
};
void PrintTo(const SizeListCase& c, std::ostream* out) {
    *out << c.name;
}

class SizeList : public SettingsDialogTest, public ::testing::WithParamInterface<SizeListCase> {};

TEST_P(SizeList, ListsTheSizesOfThePicture) {
    // Each case opens with rows 0 and the case's picture, so "по уровню" at index 0 must be
    // chosen.
    showAnd(
        [&] {
            EXPECT_EQ(sizeItems(), GetParam().items);
            EXPECT_EQ(dialog.sizeBox->currentIndex(), 0);
            EXPECT_EQ(dialog.chosenRows(), 0);
            closeBox(dialog);
        },
        {1, 20, 0}, GetParam().picture);
}

// The picture's shape sets how many sizes it can give: 4:3 enables 8 to 12 rows, 16:9 only 8 and
// 9, square all nine. With {0, 0} every entry is enabled and none has a count.
INSTANTIATE_TEST_SUITE_P(
    Pictures, SizeList,
    ::testing::Values(
        SizeListCase{"FourByThree",
                     {1312, 985},
                     {"по уровню", "8 рядов — 88 деталей", "9 рядов — 108 деталей",
                      "10 рядов — 130 деталей", "11 рядов — 165 деталей", "12 рядов — 192 детали",
                      "[13 рядов]", "[14 рядов]", "[15 рядов]", "[16 рядов]"}},
        SizeListCase{
            "SixteenByNine",
            {1920, 1080},
            {"по уровню", "8 рядов — 112 деталей", "9 рядов — 144 детали", "[10 рядов]",
             "[11 рядов]", "[12 рядов]", "[13 рядов]", "[14 рядов]", "[15 рядов]", "[16 рядов]"}},
        SizeListCase{
            "Square",
            {1024, 1024},
            {"по уровню", "8 рядов — 64 детали", "9 рядов — 72 детали", "10 рядов — 100 деталей",
             "11 рядов — 121 деталь", "12 рядов — 144 детали", "13 рядов — 169 деталей",
             "14 рядов — 196 деталей", "15 рядов — 225 деталей", "16 рядов — 256 деталей"}},
        SizeListCase{"NoPicture",
                     {0, 0},
                     {"по уровню", "8 рядов", "9 рядов", "10 рядов", "11 рядов", "12 рядов",
                      "13 рядов", "14 рядов", "15 рядов", "16 рядов"}}),
    [](const auto& test) { return std::string(test.param.name); });

// A size the picture cannot give stays chosen when it was, and is given back as it was.
TEST_F(SettingsDialogTest, AChosenSizeThePictureCannotGiveStaysChosen) {
    // 16 rows is disabled for 1920 x 1080, yet it must still be current and come back unchanged
    // after OK.
    const std::optional<GameSettings> chosen = showAnd(
        [&] {
            EXPECT_EQ(dialog.sizeBox->currentText(), "16 рядов");
            QTest::mouseClick(dialog.okButton, Qt::LeftButton);
        },
        {1, 20, 16}, {1920, 1080});
    EXPECT_EQ(chosen, (GameSettings{1, 20, 16}));
}

TEST(CountedNoun, TakesTheRussianFormOfTheCount) {
    // The table keeps the rule: 1, 21, 81 and 121 take the first form; 2, 4, 22, 64 and 192 the
    // second; 5, 11 to 14, 111, 112 and 256 the third.
    const std::pair<int, const char*> cases[] = {
        {1, "1 деталь"},      {2, "2 детали"},     {4, "4 детали"},     {5, "5 деталей"},
        {11, "11 деталей"},   {12, "12 деталей"},  {14, "14 деталей"},  {21, "21 деталь"},
        {22, "22 детали"},    {64, "64 детали"},   {81, "81 деталь"},   {111, "111 деталей"},
        {112, "112 деталей"}, {121, "121 деталь"}, {192, "192 детали"}, {256, "256 деталей"}};
    for (const auto& [count, text] : cases)
        EXPECT_EQ(countedNoun(count, "деталь", "детали", "деталей"), QString::fromUtf8(text));
    // The same rule with another noun: 3 takes the second form and 12 the third.
    EXPECT_EQ(countedNoun(3, "ряд", "ряда", "рядов"), "3 ряда");
    EXPECT_EQ(countedNoun(12, "ряд", "ряда", "рядов"), "12 рядов");
}

}  // namespace
