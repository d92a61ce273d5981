#include "tests/support/ModalDriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QWindow>

ModalDriver::ModalDriver(int patienceMs) : m_pollsBeforeGivingUp(patienceMs / kPollMs) {
    // Runs inside the dialogs' own event loops.
    m_timer.setInterval(kPollMs);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
    m_timer.start();
}

ModalDriver::~ModalDriver() {
    m_timer.stop();
}

ModalDriver& ModalDriver::then(const QString& objectName, Action action) {
    m_steps.push_back({objectName, std::move(action)});
    return *this;
}

void ModalDriver::poll() {
    QWidget* dialog = QApplication::activeModalWidget();
    if (!dialog)
        return;
    if (dialog == m_current) {
        // An answer given while the dialog was not yet ready for it is lost
        // (seen in slow, sanitized builds and on a loaded machine): every three
        // seconds that the dialog stays, it is given again. A dialog that
        // outlasts every try is recorded and closed: the test fails, never hangs.
        if (++m_pollsSinceAnswer >= m_pollsBeforeGivingUp) {
            m_unexpected << dialog->objectName() + QStringLiteral(" (stayed open)");
            m_pollsSinceAnswer = 0;
            dismiss(dialog);
        } else if (m_lastAction && m_pollsSinceAnswer % kPollsBetweenTries == 0) {
            answerLater(dialog, m_lastAction);
        }
        return;
    }
    // Clicks reach a dialog once it is on screen; one that never says so is
    // answered all the same after a while.
    const bool exposed = dialog->windowHandle() && dialog->windowHandle()->isExposed();
    if (!exposed && ++m_pollsUnexposed < kPollsBetweenTries)
        return;
    m_pollsUnexposed = 0;
    m_current = dialog;
    m_pollsSinceAnswer = 0;
    m_lastAction = {};
    if (m_next < m_steps.size() && dialog->objectName() == m_steps[m_next].objectName) {
        m_answered << dialog->objectName();
        m_lastAction = m_steps[m_next++].action;
        answerLater(dialog, m_lastAction);
        return;
    }
    m_unexpected << dialog->objectName();
    dismiss(dialog);
}

void ModalDriver::answerLater(QWidget* dialog, const Action& action) {
    // Not from inside this poll: a timer never fires again while its own
    // handler runs, so a dialog the answer opens (a warning, a question) would
    // wait for ever in its own event loop.
    QTimer::singleShot(0, dialog, [dialog, action] { action(dialog); });
}

void ModalDriver::dismiss(QWidget* dialog) {
    if (auto* d = qobject_cast<QDialog*>(dialog))
        d->done(QDialog::Rejected); // not reject(), which a dialog may refuse
    else
        dialog->close();
}

namespace {

QAbstractButton* buttonOf(QWidget* dialog, QDialogButtonBox::StandardButton which) {
    for (QDialogButtonBox* box : dialog->findChildren<QDialogButtonBox*>())
        if (QAbstractButton* b = box->button(which))
            return b;
    return nullptr;
}

// Each click's time stamp lies a double-click interval after the last one:
// two dialogs' buttons at the same place, or an answer given again, must not
// make a double click that no button takes.
void click(QAbstractButton* button) {
    if (button)
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(),
                          QApplication::doubleClickInterval() + 1);
}

} // namespace

ModalDriver::Action ModalDriver::typeAndSave(const QString& name) {
    return [name](QWidget* dialog) {
        auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
        if (!edit)
            return;
        // The name box must hold the keyboard focus, as it does for a user who
        // types there: typing a path selects each folder on the way in the
        // dialog's file list, and only a focused box lets go of them again. A
        // window of another program on the same display can take the focus
        // away, and a folder left selected is what the Save button opens.
        QApplication::setActiveWindow(dialog);
        edit->setFocus(Qt::OtherFocusReason);
        edit->clear();
        QTest::keyClicks(edit, name);
        // A name that matches a file opens the name box's completion list, a
        // popup that is no part of the answer.
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        QAbstractButton* save = buttonOf(dialog, QDialogButtonBox::Save);
        click(save ? save : buttonOf(dialog, QDialogButtonBox::Open));
    };
}

ModalDriver::Action ModalDriver::press(QDialogButtonBox::StandardButton which) {
    return [which](QWidget* dialog) {
        if (auto* box = qobject_cast<QMessageBox*>(dialog))
            click(box->button(static_cast<QMessageBox::StandardButton>(which)));
        else
            click(buttonOf(dialog, which));
    };
}
