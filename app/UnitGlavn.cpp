#include "app/UnitGlavn.h"

#include "app/AlphaEffects.h"
#include "app/MemoryCaption.h"
#include "app/Pictures.h"
#include "platform/skin/Controls.h"
#include "platform/skin/Errors.h"
#include "platform/skin/Skins.h"
#include "platform/timing/WindowTimer.h"
#include "viewer/ControlLayout.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QScreen>
#include <QToolButton>

namespace app {

namespace {

using viewer::ControlKind;

// Where the ControlLayout fields stand: name, kind, parent, place, text, hint,
// hint shown, bold Arial pixel height.
const viewer::ControlLayout kControls[] = {
    {"bsSkinLabel1",
     ControlKind::Label,
     nullptr,
     {240, 23, 489, 33},
     "Выберите поджалуйста механизм для просмотра анимации:",
     "",
     true,
     15},
    {"bsSkinGroupBox1",
     ControlKind::GroupBox,
     nullptr,
     {16, 56, 433, 145},
     "Тросовый привод КПП",
     "",
     true,
     13},
    {"bsSkinGroupBox2",
     ControlKind::GroupBox,
     nullptr,
     {152, 216, 665, 161},
     "Тяговый привод КПП",
     "",
     true,
     13},
    {"bsSkinGroupBox3",
     ControlKind::GroupBox,
     nullptr,
     {16, 392, 433, 145},
     "Привода сцепления",
     "",
     true,
     13},
    {"bsSkinGroupBox4",
     ControlKind::GroupBox,
     nullptr,
     {472, 56, 433, 145},
     "Мосты ведущие",
     "",
     true,
     13},
    {"bsSkinGroupBox5",
     ControlKind::GroupBox,
     nullptr,
     {472, 392, 433, 145},
     "Шарниры",
     "",
     true,
     13},
    {"bsSkinButton1",
     ControlKind::Button,
     "bsSkinGroupBox1",
     {16, 32, 185, 97},
     "",
     "Передняя часть (рычаг водителя)"},
    {"bsSkinButton2",
     ControlKind::Button,
     "bsSkinGroupBox1",
     {240, 32, 169, 97},
     "",
     "Задняя часть (на КПП)"},
    {"bsSkinButton4",
     ControlKind::Button,
     "bsSkinGroupBox2",
     {16, 32, 177, 113},
     "",
     "Передняя часть (рычаг водителя)"},
    {"bsSkinButton3",
     ControlKind::Button,
     "bsSkinGroupBox2",
     {240, 32, 177, 113},
     "",
     "Задняя часть механич. привода КПП"},
    {"bsSkinButton8",
     ControlKind::Button,
     "bsSkinGroupBox2",
     {448, 32, 185, 113},
     "",
     "Опора тягового привода"},
    {"bsSkinButton5",
     ControlKind::Button,
     "bsSkinGroupBox3",
     {16, 32, 169, 113},
     "",
     "Привод сцепления гидропневматический (большой автобус)"},
    {"bsSkinButton6",
     ControlKind::Button,
     "bsSkinGroupBox4",
     {16, 32, 169, 105},
     "",
     "Мост ведущий МАЗ-103"},
    {"bsSkinButton7", ControlKind::Button, "bsSkinGroupBox5", {16, 40, 169, 89}, "", "Шарнир Гука"},
};

// The size of the picture each button carries, bsSkinButton1 ... bsSkinButton8.
const QSize kPictureSizes[] = {{175, 110}, {175, 110}, {175, 110}, {175, 110},
                               {175, 110}, {170, 88},  {243, 165}, {208, 113}};

QIcon menuIcon(bool about) {
    QPixmap icon(16, 16);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(about ? QColor(40, 110, 200) : QColor(60, 150, 70));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(1, 1, 14, 14));
    p.setPen(Qt::white);
    QFont f("Liberation Sans");
    f.setPixelSize(11);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, about ? "i" : "v");
    return QIcon(icon);
}

// `picture` scaled to cover `face` and trimmed to it about its centre.
QPixmap fillFace(const QPixmap& picture, QSize face) {
    const QPixmap covering =
        picture.scaled(face, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    return covering.copy((covering.width() - face.width()) / 2,
                         (covering.height() - face.height()) / 2, face.width(), face.height());
}

} // namespace

QSize TFormGlavn::pictureFace(int number) {
    const QByteArray name = "bsSkinButton" + QByteArray::number(number);
    for (const viewer::ControlLayout& c : kControls)
        if (name == c.name)
            return QSize(c.place.w, c.place.h) - QSize(8, 8);
    return {};
}

void showWindow(QWidget* window) {
    if (!window)
        return;
    window->show();
    window->raise();
    window->activateWindow();
}

TFormGlavn::TFormGlavn(Targets targets, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      m_targets(std::move(targets)) {
    setObjectName("FormGlavn");
    setWindowTitle(QString::fromUtf8("Анимация работы некоторых механизмов"));
    setFixedSize(934, 567);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    skin::applySkin(this, "Air.skn");
    setFont(skin::layoutFont("MS Sans Serif", 13, true));

    // The menu bar shows each item's picture beside its caption, as the skinned
    // menu bar did; a plain QMenuBar would show the picture alone.
    bsSkinMainMenuBar1 = new QWidget(this);
    bsSkinMainMenuBar1->setObjectName("bsSkinMainMenuBar1");
    bsSkinMainMenuBar1->setGeometry(0, 0, 934, 22);
    auto* menuLayout = new QHBoxLayout(bsSkinMainMenuBar1);
    menuLayout->setContentsMargins(4, 0, 4, 0);
    menuLayout->setSpacing(2);
    auto addItem = [&](const char* name, const char* caption, bool about) {
        auto* action = new QAction(menuIcon(about), QString::fromUtf8(caption), this);
        action->setObjectName(name);
        auto* item = new QToolButton(bsSkinMainMenuBar1);
        item->setDefaultAction(action);
        item->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        item->setAutoRaise(true);
        item->setFont(skin::layoutFont("MS Sans Serif", 13, false));
        menuLayout->addWidget(item);
        return action;
    };
    N_o_prilojenii = addItem("N_o_prilojenii", "О приложении", true);
    N_versii = addItem("N_versii", "Версии", false);
    menuLayout->addStretch();
    connect(N_o_prilojenii, &QAction::triggered, this,
            [this] { skin::runGuarded([this] { N_o_prilojeniiClick(); }); });
    connect(N_versii, &QAction::triggered, this,
            [this] { skin::runGuarded([this] { N_versiiClick(); }); });

    viewer::buildControls(*this, kControls);
    bsSkinLabel1 = viewer::control<skin::SkinLabel>(*this, "bsSkinLabel1");
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const QByteArray name = "bsSkinGroupBox" + QByteArray::number(int(i + 1));
        groups[i] = viewer::control<skin::SkinGroupBox>(*this, name.constData());
    }
    for (int number = 1; number <= 8; ++number) {
        const QByteArray name = "bsSkinButton" + QByteArray::number(number);
        auto* button = viewer::control<skin::SkinButton>(*this, name.constData());
        button->setHandCursor(true);
        // The stored picture has the layout's size; the button shows it whole,
        // scaled into its face.
        // The stored picture has the layout's size; it fills the button's face,
        // trimmed at two edges where the shapes differ (the pictures keep their
        // mechanism inside the face's shape).
        const QPixmap picture = storedPicture("button" + QString::number(number),
                                              kPictureSizes[number - 1], skin::hint(button));
        button->setPicture(fillFace(picture, pictureFace(number)));
        button->onClick = [this, number] { bsSkinButtonClick(number); };
        buttons[number - 1] = button;
    }

    // Started when the window shows, so the design caption stands a second first.
    Timer1 = new skin::WindowTimer(1000, false, this);
    Timer1->onTimer = [this] { Timer1Timer(); };
    qApp->installEventFilter(this); // blocks input once the closing effect plays
}

void TFormGlavn::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    Timer1->setEnabled(true);
}

void TFormGlavn::bsSkinButtonClick(int number) {
    if (number >= 1 && number <= 8 && m_targets.buttons[number - 1])
        showWindow(m_targets.buttons[number - 1]());
}

void TFormGlavn::N_o_prilojeniiClick() {
    if (m_targets.about)
        showWindow(m_targets.about());
}

void TFormGlavn::N_versiiClick() {
    if (m_targets.versions)
        showWindow(m_targets.versions());
}

void TFormGlavn::Timer1Timer() {
    if (const auto memory = readPhysicalMemory())
        setWindowTitle(memoryCaption(*memory));
}

void TFormGlavn::FormClose() {
    // No window takes more input. This one is not greyed out the way
    // setEnabled(false) would: the effect plays over the picture as the user
    // last saw it.
    m_inputBlocked = true;
    PlayAlphaFX(this, MakeEffectList({afxRadarRandom}), 1, 500, false, true, {},
                [this](TAlphaFXBase*) { OnEnd(); });
    QApplication::quit();
}

void TFormGlavn::OnEnd() {
    hide();
}

bool TFormGlavn::eventFilter(QObject* watched, QEvent* event) {
    // Once the program is ending no window takes new commands: a button
    // pressed during the effect would open its dialogs inside the effect, and
    // the program would wait on them, half faded, instead of ending.
    if (m_inputBlocked && watched->isWidgetType()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::ContextMenu:
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TFormGlavn::closeEvent(QCloseEvent* event) {
    // The effect runs a local event loop; a second close meanwhile changes nothing.
    if (!m_closing) {
        m_closing = true;
        skin::runGuarded([this] { FormClose(); });
        if (isVisible()) { // the effect failed: end all the same
            hide();
            QApplication::quit();
        }
    }
    event->accept();
}

} // namespace app
