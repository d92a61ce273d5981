/*
 * Builds two small text windows, each skinned, centred on the primary screen and holding a
 * plain-text memo with its own style sheet. The about window's memo follows the window's size. The
 * versions window has a fixed size and shows a separate vertical scroll bar in place of the memo's
 * own, the two kept in step by signals in both directions. The child widgets are deleted with
 * their window.
 */
#include "app/InformationWindows.h"

#include "platform/skin/Controls.h"
#include "platform/skin/Skins.h"

#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>

namespace app {

namespace {

// CustomizeWindowHint drops the default title-bar hints, leaving just the title and the close
// button requested.
constexpr Qt::WindowFlags kCloseOnly =
    Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

void centre(QWidget* window) {
    // Without a primary screen the window stays where it is. The offset comes from rect(), so the
    // window must have its size before this call.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window->move(screen->availableGeometry().center() - window->rect().center());
}

const char* const kAboutText =
    "Приложение для наглядного обучения работы некоторых мехенизмов\n"
    " автомобиля и автобуса.\n"
    " Работает в OS Windows. Есть возможность записи в формате\n"
    "AVI процессса . Можно изменять прозрачность и посмотреть что внутри.\n"
    "\n"
    "Разработка: учебная лаборатория трансмиссий.\n"
    "Вопросы и предложения: через преподавателя, ведущего занятие.\n"
    "Свободно для учебного использования.";

const char* const kVersionsText = "Версия 1.0 Разработка.\n"
                                  "                   10.01.2018г";

} // namespace

TForm_o_prilojenii::TForm_o_prilojenii(QWidget* parent) : QWidget(parent, kCloseOnly) {
    setObjectName("Form_o_prilojenii");
    setWindowTitle(QString::fromUtf8("Окно о приложении."));
    resize(744, 190);
    centre(this);
    skin::applySkin(this, "Techno.skn");
    bsSkinMemo21 = new QPlainTextEdit(this);
    bsSkinMemo21->setObjectName("bsSkinMemo21");
    bsSkinMemo21->setReadOnly(true);
    bsSkinMemo21->setLineWrapMode(QPlainTextEdit::NoWrap);
    bsSkinMemo21->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    bsSkinMemo21->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    bsSkinMemo21->setFont(skin::layoutFont("Arial", 19, true));
    // Its own colours, not the skin's: blue text on the scroll-bar grey.
    bsSkinMemo21->setStyleSheet("QPlainTextEdit { color: blue; background: #c8c8c8; }");
    bsSkinMemo21->setPlainText(QString::fromUtf8(kAboutText));
    bsSkinMemo21->setGeometry(rect());
}

// The memo is used without a null check: resize() in the constructor runs while the window is
// hidden, and Qt holds the resize event back until showing, when the memo exists.
void TForm_o_prilojenii::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    bsSkinMemo21->setGeometry(rect());
}

TForm_versii::TForm_versii(QWidget* parent) : QWidget(parent, kCloseOnly) {
    setObjectName("Form_versii");
    setWindowTitle(QString::fromUtf8("Окно версий"));
    setFixedSize(648, 452);
    centre(this);
    skin::applySkin(this, "Air.skn");
    bsSkinMemo1 = new QPlainTextEdit(this);
    bsSkinMemo1->setObjectName("bsSkinMemo1");
    bsSkinMemo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    bsSkinMemo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Though hidden, this bar still holds the memo's scroll range and value, which the separate
    // bar mirrors.
    bsSkinMemo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    bsSkinMemo1->setFont(skin::layoutFont("Arial", 19, true));
    bsSkinMemo1->setStyleSheet(
        "QPlainTextEdit { color: white; background: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
        " stop:0 #5a7fb0, stop:1 #2c4368); }");
    bsSkinMemo1->setPlainText(QString::fromUtf8(kVersionsText));
    skin::place(bsSkinMemo1, 0, 0, 624, 449);
    // The memo's vertical scroll bar stands apart, disabled at start.
    bsSkinScrollBar1 = new QScrollBar(Qt::Vertical, this);
    bsSkinScrollBar1->setObjectName("bsSkinScrollBar1");
    skin::place(bsSkinScrollBar1, 622, 3, 25, 444);
    bsSkinScrollBar1->setEnabled(false);
    QScrollBar* own = bsSkinMemo1->verticalScrollBar();
    connect(own, &QScrollBar::rangeChanged, bsSkinScrollBar1, [this](int min, int max) {
        bsSkinScrollBar1->setRange(min, max);
        // Enabled while there is something to scroll: a range of 0 to 0 disables it, 0 to 3
        // enables it.
        bsSkinScrollBar1->setEnabled(max > min);
    });
    // The two-way link cannot loop, as setValue emits nothing for an unchanged value: one bar
    // moving to 2 sets the other to 2, and the echo stops there.
    connect(own, &QScrollBar::valueChanged, bsSkinScrollBar1, &QScrollBar::setValue);
    connect(bsSkinScrollBar1, &QScrollBar::valueChanged, own, &QScrollBar::setValue);
}

} // namespace app
