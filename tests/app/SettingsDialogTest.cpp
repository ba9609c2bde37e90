#include <gtest/gtest.h>

#include <QApplication>
#include <QWindow>
#include <QtTest/QTest>
#include <functional>

#include "dialogs/SettingsDialog.h"
#include "engine/Game.h"
#include "support/EngineFixture.h"
#include "support/ModalAnswer.h"

namespace {

void pressWithFocus(QWidget* widget, Qt::Key key) {
    widget->setFocus();
    QTest::keyClick(widget, key);
}

// The title bar's close button: the window system asks the window to close.
void closeBox(QWidget& window) {
    window.windowHandle()->close();
}

// The settings dialog over a game record fresh from start-up (level 1, distance 20).
class SettingsDialogTest : public testing_support::EngineFixture {
protected:
    // Shows the dialog modally and runs `inside` in its loop once it is the active window;
    // `inside` must leave the dialog closed.
    void showAnd(const std::function<void()>& inside) {
        ModalAnswer answer([&](QWidget* modal) {
            ASSERT_EQ(modal, &dialog);
            dialog.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
            inside();
        });
        dialog.exec();
        EXPECT_TRUE(answer.answered());
        EXPECT_FALSE(dialog.isVisible());
    }

    // Moves every control away from what the game record holds.
    void moveTheControls() {
        QRadioButton* hard = dialog.RadioGroup1Items[2];
        QTest::mouseClick(hard, Qt::LeftButton, {}, QPoint(8, hard->height() / 2));
        dialog.TrackBar2->setFocus();
        QTest::keyClick(dialog.TrackBar2, Qt::Key_End);
        ASSERT_EQ(dialog.itemIndex(), 2);
        ASSERT_EQ(dialog.TrackBar2->value(), 100);
    }

    TForm3 dialog;
};

TEST_F(SettingsDialogTest, EveryShowingReadsTheGameRecord) {
    showAnd([&] {
        EXPECT_EQ(dialog.itemIndex(), 1);
        EXPECT_EQ(dialog.RadioGroup1Items[1]->text(), "средний");
        EXPECT_EQ(dialog.TrackBar2->value(), 20);
        moveTheControls();
        closeBox(dialog);
    });

    Game.Level = 0;
    Game.SnapDistance = 1;
    showAnd([&] {
        EXPECT_EQ(dialog.itemIndex(), 0);
        EXPECT_EQ(dialog.TrackBar2->value(), 1);
        closeBox(dialog);
    });
}

struct WayOut {
    const char* name;
    std::function<void(TForm3&)> act;
    bool writes;
};
void PrintTo(const WayOut& way, std::ostream* out) {
    *out << way.name;
}

class SettingsDialogWayOut : public SettingsDialogTest,
                             public ::testing::WithParamInterface<WayOut> {};

// However the controls were moved, only OK writes them into the game record.
TEST_P(SettingsDialogWayOut, OnlyOkWritesTheLevelAndTheDistance) {
    showAnd([&] {
        moveTheControls();
        GetParam().act(dialog);
    });
    if (GetParam().writes) {
        EXPECT_EQ(Game.Level, 2);
        EXPECT_EQ(Game.SnapDistance, 100);
    } else {
        EXPECT_EQ(Game.Level, 1);
        EXPECT_EQ(Game.SnapDistance, 20);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Exits, SettingsDialogWayOut,
    ::testing::Values(
        WayOut{"OkClicked", [](TForm3& d) { QTest::mouseClick(d.btnOK, Qt::LeftButton); }, true},
        WayOut{"EnterOnOk", [](TForm3& d) { pressWithFocus(d.btnOK, Qt::Key_Return); }, true},
        WayOut{"CancelClicked", [](TForm3& d) { QTest::mouseClick(d.btnCancel, Qt::LeftButton); },
               false},
        WayOut{"EnterOnCancel", [](TForm3& d) { pressWithFocus(d.btnCancel, Qt::Key_Enter); },
               false},
        WayOut{"CloseBox", [](TForm3& d) { closeBox(d); }, false},
        // Escape and an Enter away from the buttons mean nothing: the dialog stays open.
        WayOut{"EscapeThenCloseBox",
               [](TForm3& d) {
                   pressWithFocus(d.TrackBar2, Qt::Key_Escape);
                   pressWithFocus(d.RadioGroup1Items[2], Qt::Key_Escape);
                   EXPECT_TRUE(d.isVisible());
                   closeBox(d);
               },
               false},
        WayOut{"EnterOnTheTrackBarThenCloseBox",
               [](TForm3& d) {
                   pressWithFocus(d.TrackBar2, Qt::Key_Return);
                   EXPECT_TRUE(d.isVisible());
                   closeBox(d);
               },
               false}),
    [](const ::testing::TestParamInfo<WayOut>& info) { return std::string(info.param.name); });

TEST_F(SettingsDialogTest, LayoutAndTexts) {
    EXPECT_EQ(dialog.windowTitle(), "Настройки");
    EXPECT_EQ(dialog.minimumSize(), QSize(263, 238));
    EXPECT_EQ(dialog.maximumSize(), QSize(263, 238));
    EXPECT_TRUE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(dialog.windowFlags() &
                 (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));

    struct Place {
        QWidget* widget;
        QWidget* parent;
        QRect geometry;  // an empty size: the widget fits its text
        QString text;
    };
    const Place places[] = {
        {dialog.RadioGroup1, &dialog, {8, 8, 249, 81}, "Уровень сложности (требуется перезапуск)"},
        {dialog.GroupBox2, &dialog, {8, 96, 249, 105}, "Дополнительно"},
        {dialog.Label4, dialog.GroupBox2, {16, 16, 0, 0}, "0"},
        {dialog.Label5, dialog.GroupBox2, {216, 16, 0, 0}, "100"},
        {dialog.TrackBar2, dialog.GroupBox2, {8, 40, 233, 31}, {}},
        {dialog.Label6,
         dialog.GroupBox2,
         {24, 70, 201, 33},
         "Максимальное расстояние сцепления (пикселей)"},
        {dialog.btnOK, &dialog, {8, 208, 75, 25}, "OK"},
        {dialog.btnCancel, &dialog, {184, 208, 75, 25}, "Отмена"},
    };
    for (const Place& place : places) {
        const QString name = place.text.isEmpty() ? "TrackBar2" : place.text;
        EXPECT_EQ(place.widget->parentWidget(), place.parent) << name.toStdString();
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
            EXPECT_FALSE(button->isDefault());
            EXPECT_FALSE(button->autoDefault());
        }
    }
    EXPECT_TRUE(dialog.Label6->wordWrap());
    EXPECT_EQ(dialog.Label6->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);

    QStringList items;
    for (const QRadioButton* item : dialog.RadioGroup1Items) {
        items << item->text();
        EXPECT_EQ(item->font().pointSizeF(), dialog.font().pointSizeF());
        EXPECT_TRUE(dialog.RadioGroup1->rect().contains(item->geometry()))
            << item->text().toStdString();
    }
    EXPECT_EQ(items, QStringList({"лёгкий", "средний", "сложный"}));
    // The caption is shown whole within the group's width.
    EXPECT_LE(
        QFontMetrics(dialog.RadioGroup1->font()).horizontalAdvance(dialog.RadioGroup1->title()),
        dialog.RadioGroup1->width() - 16);

    EXPECT_EQ(dialog.TrackBar2->orientation(), Qt::Horizontal);
    EXPECT_EQ(dialog.TrackBar2->minimum(), 1);
    EXPECT_EQ(dialog.TrackBar2->maximum(), 100);
    EXPECT_EQ(dialog.TrackBar2->tickInterval(), 4);
    EXPECT_NE(dialog.TrackBar2->tickPosition(), QSlider::NoTicks);
}

TEST_F(SettingsDialogTest, TabVisitsTheLevelTheDistanceCancelAndOk) {
    showAnd([&] {
        QWidget* chosen = dialog.RadioGroup1Items[1];
        EXPECT_EQ(QApplication::focusWidget(), chosen);
        // The radio group is one stop, whichever of its items holds the focus.
        const auto stop = [&](const QWidget* widget) {
            return widget->parentWidget() == dialog.RadioGroup1 ? QStringLiteral("RadioGroup1")
                                                                : widget->objectName();
        };
        QStringList visited;
        for (int step = 0; step < 4; ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << stop(QApplication::focusWidget());
        }
        EXPECT_EQ(visited, QStringList({"TrackBar2", "btnCancel", "btnOK", "RadioGroup1"}));
        closeBox(dialog);
    });
}

}  // namespace
