// The driver that answers the recorder's dialogs must never hang a test: a
// dialog an answer opens is answered too, and one that will not close is
// recorded and closed.

#include "tests/support/ModalDriver.h"

#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A question whose Yes asks a second question before it closes, as a file
// dialog does when its name is refused.
class AskingTwice : public QMessageBox {
public:
    AskingTwice()
        : QMessageBox(QMessageBox::Question, "first", "first?",
                      QMessageBox::Yes | QMessageBox::No) {
        setObjectName("first");
        connect(button(QMessageBox::Yes), &QPushButton::clicked, this, [this] {
            QMessageBox second(QMessageBox::Question, "second", "second?",
                               QMessageBox::Yes | QMessageBox::No, this);
            second.setObjectName("second");
            secondAnswer = second.exec();
        });
    }
    int secondAnswer = -1;
};

// Never lets itself be cancelled.
class Stubborn : public QDialog {
public:
    void reject() override {}
};

} // namespace

TEST(ModalDriver, AnswersADialogOpenedFromInsideAnAnswer) {
    ModalDriver driver;
    driver.then("first", ModalDriver::press(QDialogButtonBox::Yes))
        .then("second", ModalDriver::press(QDialogButtonBox::No));
    AskingTwice first;
    EXPECT_EQ(first.exec(), QMessageBox::Yes);
    EXPECT_EQ(first.secondAnswer, QMessageBox::No);
    EXPECT_TRUE(driver.done()) << driver.answered().join(", ").toStdString();
}

TEST(ModalDriver, GivesUpOnADialogThatStaysOpen) {
    ModalDriver driver(500);
    driver.then("stubborn", ModalDriver::press(QDialogButtonBox::Ok)); // it has no Ok
    Stubborn dialog;
    dialog.setObjectName("stubborn");
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_FALSE(driver.done());
    EXPECT_EQ(driver.unexpected(), QStringList{"stubborn (stayed open)"});
}
