#pragma once

// Answers the modal dialogs a handler opens, one step per dialog in the order
// they appear, with real key presses and clicks. Dialogs are found by Qt's
// modal stack, so the test needs no window manager. A dialog nobody expected,
// or one that stays open whatever it is told, is recorded and cancelled, so a
// test never hangs on it.

#include <QDialogButtonBox>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <vector>

class QWidget;

class ModalDriver {
public:
    using Action = std::function<void(QWidget* dialog)>;

    // A dialog still open `patienceMs` after its answer is given up on.
    explicit ModalDriver(int patienceMs = 30000);
    ~ModalDriver();

    // The next dialog is to be named `objectName`; `action` answers it.
    ModalDriver& then(const QString& objectName, Action action);

    // Every expected dialog was answered, and no other appeared.
    bool done() const { return m_next == m_steps.size() && m_unexpected.isEmpty(); }
    // Names of the dialogs answered, then of those that were not expected.
    QStringList answered() const { return m_answered; }
    QStringList unexpected() const { return m_unexpected; }

    // --- answers ---
    // Types a name into a file dialog's name box and presses its accept button.
    static Action typeAndSave(const QString& name);
    // Presses a standard button (Yes, No, Ok, Cancel) of a message box or of
    // a dialog's button box.
    static Action press(QDialogButtonBox::StandardButton button);

private:
    static constexpr int kPollMs = 10;
    static constexpr int kPollsBetweenTries = 3000 / kPollMs;

    void poll();
    static void answerLater(QWidget* dialog, const Action& action);
    static void dismiss(QWidget* dialog);

    struct Step {
        QString objectName;
        Action action;
    };
    std::vector<Step> m_steps;
    std::size_t m_next = 0;
    QPointer<QWidget> m_current; // answered, not yet closed
    Action m_lastAction;         // the current dialog's answer
    int m_pollsSinceAnswer = 0;
    int m_pollsUnexposed = 0;
    const int m_pollsBeforeGivingUp;
    QStringList m_answered;
    QStringList m_unexpected;
    QTimer m_timer;
};
