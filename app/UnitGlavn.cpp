#include "app/UnitGlavn.h"

#include "app/AlphaEffects.h"
#include "app/MemoryCaption.h"
#include "app/Pictures.h"
#include "platform/skin/Controls.h"
#include "platform/skin/Errors.h"
#include "platform/skin/Skins.h"
#include "platform/skin/WindowTimer.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QToolButton>
#include <QPainter>
#include <QScreen>

namespace app {

namespace {

struct GroupLayout {
    const char* name;
    int left, top, width, height;
    const char* caption;
};
const GroupLayout kGroups[] = {
    {"bsSkinGroupBox1", 16, 56, 433, 145, "Тросовый привод КПП"},
    {"bsSkinGroupBox2", 152, 216, 665, 161, "Тяговый привод КПП"},
    {"bsSkinGroupBox3", 16, 392, 433, 145, "Привода сцепления"},
    {"bsSkinGroupBox4", 472, 56, 433, 145, "Мосты ведущие"},
    {"bsSkinGroupBox5", 472, 392, 433, 145, "Шарниры"},
};

struct ButtonLayout {
    int number;
    int group; // index into kGroups
    int left, top, width, height;
    const char* hint;
    QSize picture;
};
const ButtonLayout kButtons[] = {
    {1, 0, 16, 32, 185, 97, "Передняя часть (рычаг водителя)", {175, 110}},
    {2, 0, 240, 32, 169, 97, "Задняя часть (на КПП)", {175, 110}},
    {4, 1, 16, 32, 177, 113, "Передняя часть (рычаг водителя)", {175, 110}},
    {3, 1, 240, 32, 177, 113, "Задняя часть механич. привода КПП", {175, 110}},
    {8, 1, 448, 32, 185, 113, "Опора тягового привода", {208, 113}},
    {5, 2, 16, 32, 169, 113, "Привод сцепления гидропневматический (большой автобус)", {175, 110}},
    {6, 3, 16, 32, 169, 105, "Мост ведущий МАЗ-103", {170, 88}},
    {7, 4, 16, 40, 169, 89, "Шарнир Гука", {243, 165}},
};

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

} // namespace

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

    bsSkinLabel1 = new skin::SkinLabel(
        QString::fromUtf8("Выберите поджалуйста механизм для просмотра анимации:"), this);
    bsSkinLabel1->setObjectName("bsSkinLabel1");
    bsSkinLabel1->setAlignment(Qt::AlignCenter);
    bsSkinLabel1->setFont(skin::layoutFont("Arial", 15, true));
    skin::place(bsSkinLabel1, 240, 23, 489, 33);

    for (std::size_t i = 0; i < std::size(kGroups); ++i) {
        const GroupLayout& g = kGroups[i];
        groups[i] = new skin::SkinGroupBox(QString::fromUtf8(g.caption), this);
        groups[i]->setObjectName(g.name);
        groups[i]->setFont(skin::layoutFont("Arial", 13, true));
        skin::place(groups[i], g.left, g.top, g.width, g.height);
    }
    for (const ButtonLayout& b : kButtons) {
        auto* button = new skin::SkinButton(groups[b.group]);
        button->setObjectName(QString("bsSkinButton%1").arg(b.number));
        skin::place(button, b.left, b.top, b.width, b.height);
        skin::setHint(button, QString::fromUtf8(b.hint));
        button->setHandCursor(true);
        // The stored picture has the layout's size; the button shows it whole,
        // scaled into its face.
        const QPixmap picture = storedPicture(QString("button%1").arg(b.number), b.picture,
                                              QString::fromUtf8(b.hint));
        button->setPicture(picture.scaled(QSize(b.width - 8, b.height - 8), Qt::KeepAspectRatio,
                                          Qt::SmoothTransformation));
        const int number = b.number;
        button->onClick = [this, number] { bsSkinButtonClick(number); };
        buttons[b.number - 1] = button;
    }

    Timer1 = new skin::WindowTimer(1000, true, this);
    Timer1->onTimer = [this] { Timer1Timer(); };
    qApp->installEventFilter(this); // blocks input while the closing effect plays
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
    // The window takes no more input. It is not greyed out the way setEnabled(false)
    // would: the effect plays over the picture as the user last saw it.
    m_inputBlocked = true;
    PlayAlphaFX(this, MakeEffectList({afxRadarRandom}), 1, 500, false, true, {},
                [this](TAlphaFXBase*) { OnEnd(); });
    QApplication::quit();
}

void TFormGlavn::OnEnd() { hide(); }

bool TFormGlavn::eventFilter(QObject* watched, QEvent* event) {
    if (m_inputBlocked && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == this) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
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
