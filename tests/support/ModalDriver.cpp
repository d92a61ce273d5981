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
    if (!dialog || dialog == m_current)
        return;
    // Clicks reach a dialog once it is on screen; half a second is enough
    // for that, exposed or not.
    const bool exposed = dialog->windowHandle() && dialog->windowHandle()->isExposed();
    if (dialog != m_waitingFor) {
        m_waitingFor = dialog;
        m_waitedPolls = 0;
    }
    if (!exposed && ++m_waitedPolls < 50)
        return;
    m_current = dialog;
    if (m_next < m_steps.size() && dialog->objectName() == m_steps[m_next].objectName) {
        m_answered << dialog->objectName();
        // The step may open the next dialog from inside itself; mark it first.
        const Action action = m_steps[m_next++].action;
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

void click(QAbstractButton* button) {
    if (button)
        QTest::mouseClick(button, Qt::LeftButton);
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
