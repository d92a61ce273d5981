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

ModalDriver::ModalDriver() {
    // Runs inside the dialogs' own event loops.
    m_timer.setInterval(10);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
    m_timer.start();
}

ModalDriver::~ModalDriver() { m_timer.stop(); }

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
        // seconds that the dialog stays, it is given again.
        if (m_lastAction && ++m_pollsSinceAnswer % 300 == 0)
            m_lastAction(dialog);
        return;
    }
    // Clicks reach a dialog once it is on screen.
    if (!dialog->windowHandle() || !dialog->windowHandle()->isExposed())
        return;
    m_current = dialog;
    m_pollsSinceAnswer = 0;
    m_lastAction = {};
    if (m_next < m_steps.size() && dialog->objectName() == m_steps[m_next].objectName) {
        m_answered << dialog->objectName();
        // The step may open the next dialog from inside itself; mark it first.
        m_lastAction = m_steps[m_next++].action;
        const Action action = m_lastAction;
        action(dialog);
        return;
    }
    m_unexpected << dialog->objectName();
    if (auto* d = qobject_cast<QDialog*>(dialog))
        d->reject();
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
        edit->clear();
        QTest::keyClicks(edit, name);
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
