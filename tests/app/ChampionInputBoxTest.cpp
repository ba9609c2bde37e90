// The input box of a new champion as the player meets it: the real Qt dialog, answered through
// its own controls.
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>

#include "WindowsFixture.h"
#include "app/QtDialogs.h"
#include "engine/Game.h"
#include "platform/forms/Dialogs.h"
#include "storage/Champions.h"
#include "support/ModalAnswer.h"

namespace {

class ChampionInputBoxTest : public testing_support::WindowsFixture {
protected:
    void SetUp() override {
        WindowsFixture::SetUp();
        previous_ = platform::installDialogProvider(&real_);
        form->show();
    }
    void TearDown() override {
        platform::installDialogProvider(previous_);
        WindowsFixture::TearDown();
    }

    static void closeUnexpected(QWidget* modal) {
        ADD_FAILURE() << "the modal window is no input box";
        modal->close();
    }
    // Types `text` key by key; QTest's own typing knows only Latin letters.
    static void type(QWidget* widget, const QString& text) {
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    // The edit field and the buttons of the input box.
    static QLineEdit& edit(QInputDialog& box) { return *box.findChild<QLineEdit*>(); }
    static QPushButton& button(QInputDialog& box, QDialogButtonBox::StandardButton which) {
        return *box.findChild<QDialogButtonBox*>()->button(which);
    }

private:
    QtDialogProvider real_;
    platform::DialogProvider* previous_ = nullptr;
};

TEST_F(ChampionInputBoxTest, AsksWithThePresetNameChosenCancelKeepsItAndOkTakes255Characters) {
    ModalAnswer cancel([&](QWidget* modal) {
        auto* box = qobject_cast<QInputDialog*>(modal);
        if (!box) return closeUnexpected(modal);
        EXPECT_EQ(box->windowTitle(), "Новый чемпион!");
        EXPECT_EQ(box->labelText(), "Эй, чемпион, назови своё имя!");
        EXPECT_EQ(edit(*box).text(), "Неизвестный солдат");
        EXPECT_EQ(edit(*box).selectedText(), "Неизвестный солдат");
        // Chosen whole, the preset name goes at the first key.
        type(&edit(*box), "Вася");
        EXPECT_EQ(edit(*box).text(), "Вася");
        QTest::mouseClick(&button(*box, QDialogButtonBox::Cancel), Qt::LeftButton);
    });
    CheckChampion(Game.Results, 1, 100);
    ASSERT_TRUE(cancel.answered());
    EXPECT_EQ(Game.Results.Names[1], " 00:01:40 Неизвестный солдат");

    ModalAnswer typed([&](QWidget* modal) {
        auto* box = qobject_cast<QInputDialog*>(modal);
        if (!box) return closeUnexpected(modal);
        type(&edit(*box), QString(300, QChar(u'я')));
        EXPECT_EQ(edit(*box).text().size(), 255);
        QTest::mouseClick(&button(*box, QDialogButtonBox::Ok), Qt::LeftButton);
    });
    CheckChampion(Game.Results, 1, 99);
    ASSERT_TRUE(typed.answered());
    EXPECT_EQ(QString::fromStdString(Game.Results.Names[1]),
              " 00:01:39 " + QString(255, QChar(u'я')));
}

}  // namespace
