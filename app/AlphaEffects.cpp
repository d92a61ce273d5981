#include "app/AlphaEffects.h"

#include "platform/skin/WindowTimer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <utility>

namespace app {

namespace {

std::chrono::milliseconds steadyNow()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
}

// The frame timer: a 1 ms window timer whose first tick frees it and runs the
// step. Being the effect's child, it goes with the effect.
void scheduleOnWindowTimer(QObject* context, std::function<void()> step)
{
    auto* timer = new skin::WindowTimer(1, false, context);
    timer->onTimer = [timer, step = std::move(step)] {
        timer->setEnabled(false);
        timer->deleteLater();
        step();
    };
    timer->setEnabled(true);
}

} // namespace

// ---- AlphaFXLayer ------------------------------------------------------------

AlphaFXLayer::AlphaFXLayer(QWidget* target)
    // Owned by the target (a tool window stays just above its owner), not above
    // every window: other windows that cover the target go on covering the effect.
    : QWidget(target, Qt::FramelessWindowHint | Qt::Tool |
                          Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus),
      m_target(target)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setObjectName(QStringLiteral("AlphaFXLayer"));
    target->installEventFilter(this);
}

AlphaFXLayer* AlphaFXLayer::of(const QWidget* target)
{
    return target ? target->findChild<AlphaFXLayer*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

AlphaFXLayer* AlphaFXLayer::attach(QWidget* target)
{
    if (AlphaFXLayer* layer = of(target))
        return layer;
    return new AlphaFXLayer(target);
}

void AlphaFXLayer::UpdateLayered(const QImage& picture, QPoint destination)
{
    m_picture = picture;
    ++m_updates;
    setGeometry(QRect(destination, picture.deviceIndependentSize().toSize()));
    if (m_target->isVisible() && !isVisible())
        show();
    if (isVisible())
        repaint();
    if (!m_layered) {
        // The target goes see-through only once its picture is up, so the
        // change does not flicker where a compositor shows both.
        m_layered = true;
        if (m_target->isWindow()) {
            m_targetOpacity = m_target->windowOpacity();
            m_target->setWindowOpacity(0.0);
        }
    }
}

void AlphaFXLayer::removeLayeredStyle()
{
    if (!m_layered)
        return;
    m_layered = false;
    if (m_target->isWindow())
        m_target->setWindowOpacity(m_targetOpacity);
    hide();
}

void AlphaFXLayer::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPointF(0, 0), m_picture);
}

bool AlphaFXLayer::eventFilter(QObject* watched, QEvent* event)
{
    // A layered window's picture is the window: it shows and hides with it.
    if (watched == m_target) {
        if (event->type() == QEvent::Hide)
            hide();
        else if (event->type() == QEvent::Show && m_layered)
            show();
    }
    return QWidget::eventFilter(watched, event);
}

// ---- TAlphaFXBase ------------------------------------------------------------

TAlphaFXBase::TAlphaFXBase(QWidget* target, int duration, bool restoreAtEnd, bool fadeOut,
                           bool waitForEnd, TAlphaFXNotify onEffectStart,
                           TAlphaFXNotify onEffectEnd, AlphaFXHooks hooks)
    : m_target(target),
      m_duration(duration),
      m_restoreAtEnd(restoreAtEnd),
      m_fadeOut(fadeOut),
      m_waitForEnd(waitForEnd),
      m_onEffectStart(std::move(onEffectStart)),
      m_onEffectEnd(std::move(onEffectEnd)),
      m_hooks(std::move(hooks))
{
    if (!m_hooks.clock)
        m_hooks.clock = steadyNow;
    if (!m_hooks.schedule)
        m_hooks.schedule = scheduleOnWindowTimer;
}

TAlphaFXBase::~TAlphaFXBase() = default;

std::chrono::milliseconds TAlphaFXBase::now() const
{
    return m_hooks.clock();
}

AlphaPicture TAlphaFXBase::workView()
{
    return {m_work.bits(), m_work.width(), m_work.height(), m_work.bytesPerLine()};
}

void TAlphaFXBase::play()
{
    // The captured picture: the client area, opaque, in device pixels.
    if (m_target) {
        m_layer = AlphaFXLayer::attach(m_target);
        m_captured = m_target->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        m_destination = m_target->mapToGlobal(QPoint(0, 0));
    }
    if (m_captured.isNull())
        m_captured = QImage(0, 0, QImage::Format_ARGB32_Premultiplied);

    m_ranges = {};
    m_work = m_captured.copy();
    m_ranges = PrepareEffect();
    if (m_onEffectStart)
        m_onEffectStart(this);
    m_startTime = now();
    show();
    AdvanceFrame();

    if (m_waitForEnd) {
        while (!m_finished)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        EndEffect();
    }
}

void TAlphaFXBase::show()
{
    if (m_layer)
        m_layer->UpdateLayered(m_work, m_destination);
}

void TAlphaFXBase::AdvanceFrame()
{
    if (m_finished)
        return;
    const long long elapsed = (now() - m_startTime).count();
    m_finished = elapsed > m_duration;
    if (m_finished) {
        if (!m_waitForEnd)
            EndEffect();
        return;
    }
    // A fresh work picture each frame: the layer keeps the one it was shown.
    m_work = m_captured.copy();
    m_lastParams = FrameParams(m_ranges, elapsed, m_duration);
    RenderFrame(m_lastParams.X, m_lastParams.Y, m_lastParams.Angle, m_lastParams.Alpha);
    ++m_framesDrawn;
    show();
    m_hooks.schedule(this, [this] { AdvanceFrame(); });
}

void TAlphaFXBase::EndEffect()
{
    if (m_ended)
        return;
    m_ended = true;
    if (m_onEffectEnd)
        m_onEffectEnd(this);
    if (m_restoreAtEnd && m_layer) {
        m_work = m_captured.copy();
        show();
        m_layer->removeLayeredStyle();
    }
}

// ---- TAlphaFX ----------------------------------------------------------------

TAlphaFX::TAlphaFX(QWidget* owner, TAlphaFXEffect effect, int passCount, int duration,
                   TAlphaFXCustomEffect effects, bool restoreAtEnd, bool fadeOut, bool waitForEnd,
                   TAlphaFXNotify onEffectStart, TAlphaFXNotify onEffectEnd, AlphaFXHooks hooks)
    : TAlphaFXBase(owner, duration, restoreAtEnd, fadeOut, waitForEnd, std::move(onEffectStart),
                   std::move(onEffectEnd), std::move(hooks)),
      m_effect(effect),
      m_passCount(std::max(passCount, 1))
{
    if (m_effect == afxCustom)
        m_effects = effects.empty() ? RandomEffectList(m_passCount) : std::move(effects);
    play();
}

AlphaFXRanges TAlphaFX::PrepareEffect()
{
    const AlphaPicture work = workView();
    m_painter = std::make_unique<AlphaFXPainter>(work.width, work.height, m_effect, m_passCount,
                                                 m_effects, FadeOut());
    return m_painter->PrepareEffect(work);
}

void TAlphaFX::RenderFrame(int X, int Y, int Angle, int Alpha)
{
    m_painter->RenderFrame(workView(), X, Y, Angle, Alpha);
}

// ---- PlayAlphaFX -------------------------------------------------------------

void PlayAlphaFX(QWidget* target, const TAlphaFXCustomEffect& effects, int passCount,
                 int duration, bool restoreAtEnd, bool fadeOut, TAlphaFXNotify onEffectStart,
                 TAlphaFXNotify onEffectEnd, const AlphaFXHooks& hooks)
{
    TAlphaFX effect(target, afxCustom, passCount, duration, effects, restoreAtEnd, fadeOut, true,
                    std::move(onEffectStart), std::move(onEffectEnd), hooks);
}

} // namespace app
