#pragma once

#include <QWidget>

class QPlainTextEdit;
class QScrollBar;

namespace app {

// "О приложении": what the program is for, read-only.
class TForm_o_prilojenii : public QWidget {
    Q_OBJECT
public:
    explicit TForm_o_prilojenii(QWidget* parent = nullptr);
    QPlainTextEdit* bsSkinMemo21 = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
};

// "Версии": the version, in a memo the user may type into for the session.
class TForm_versii : public QWidget {
    Q_OBJECT
public:
    explicit TForm_versii(QWidget* parent = nullptr);
    QPlainTextEdit* bsSkinMemo1 = nullptr;
    QScrollBar* bsSkinScrollBar1 = nullptr;
};

} // namespace app
