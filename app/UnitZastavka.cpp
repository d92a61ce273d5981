/*
 * Lays out a frameless splash of fixed size, centred in the primary screen's available area: a
 * picture over the whole window, a title on top of it and a progress gauge near the bottom. The
 * gauge starts at 0 and is moved from outside through the public bsSkinGauge1.
 */
#include "app/UnitZastavka.h"

#include "app/Pictures.h"
#include "platform/skin/Controls.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

namespace app {

TFormZastavka::TFormZastavka(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
    setObjectName("FormZastavka");
    setFixedSize(482, 371);
    // With the size fixed above, rect().center() is (240, 185); taking it from the screen's centre
    // gives the window's top-left corner.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    Image1 = new QLabel(this);
    Image1->setObjectName("Image1");
    Image1->setGeometry(rect());
    Image1->setScaledContents(true);
    Image1->setPixmap(storedPicture("splash", size(), QString()));

    // Later siblings stack above earlier ones, so the title and the gauge must be created after
    // the picture.
    Label1 = new QLabel(QString::fromUtf8("3D работы некоторых механизмов v1.0"), this);
    Label1->setObjectName("Label1");
    Label1->setFont(skin::layoutFont("MS Sans Serif", 16, true));
    Label1->setStyleSheet("color: red; background: transparent;");
    skin::place(Label1, 8, 8, 329, 20);

    bsSkinGauge1 = new skin::SkinGauge(this);
    bsSkinGauge1->setObjectName("bsSkinGauge1");
    bsSkinGauge1->setRange(0, 100);
    bsSkinGauge1->setValue(0);
    bsSkinGauge1->setProgressText(QString::fromUtf8("Подождите пожалуйста. Идёт загрузка - "));
    bsSkinGauge1->setShowProgressText(true);
    bsSkinGauge1->setShowPercent(true);
    bsSkinGauge1->setFont(skin::layoutFont("Arial", 13, true));
    bsSkinGauge1->setStyleSheet(
        "QProgressBar { color: red; border: 1px solid #707070; background: #e8e8e8;"
        " text-align: center; }"
        "QProgressBar::chunk { background: #9cc3ee; }");
    skin::place(bsSkinGauge1, 16, 336, 449, 25);
}

} // namespace app
