/*
 * Plays a timed transition over a widget by showing a changing picture of it in a separate layer
 * window. play() grabs the target and has the derived class draw the first frame; AdvanceFrame()
 * then copies the capture, computes the parameters from the elapsed time, draws, hands the result
 * to the layer and schedules itself again. EndEffect() takes effect once and can give the target
 * back its normal look. With a compositor the layer makes the target transparent; without one it
 * hides the target and paints over a screen capture.
 */
#include "app/AlphaEffects.h"

#include "platform/timing/WindowTimer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace app {

namespace {

std::chrono::milliseconds steadyNow() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
}

// The frame timer: a 1 ms window timer whose first tick frees it and runs the
// step. Being the effect's child, it goes with the effect.
// An X11 compositor owns the selection _NET_WM_CM_S<screen>. Other platforms
// compose windows themselves.
bool compositorRunning() {
#if QT_CONFIG(xcb)
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return true;
    xcb_connection_t* c = x11->connection();
    QByteArray screen = "0";
    const QByteArray display = qgetenv("DISPLAY");
    // DISPLAY has the form host:display.screen, so the dot is searched from the colon on and dots
    // in a host name do not count. For :0.1 the colon is at 0 and the dot at 2, which gives screen
    // 1.
    const int colon = display.lastIndexOf(':');
    const int dot = display.indexOf('.', colon);
    if (colon >= 0 && dot > colon)
        screen = display.mid(dot + 1);
    const QByteArray name = "_NET_WM_CM_S" + screen;
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<uint16_t>(name.size()), name.constData()), nullptr);
    if (!atom)
        return true;
    xcb_get_selection_owner_reply_t* owner =
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atom->atom), nullptr);
    const bool running = owner && owner->owner != XCB_NONE;
    std::free(owner);
    std::free(atom);
    return running;
#else
    return true;
#endif
}

// Lets the display act on what was asked of it (a window hidden) and the
// windows it uncovers repaint: ours here, other programs' in the time given.
void letUncoveredWindowsRepaint() {
#if QT_CONFIG(xcb)
    // Requests to the X server are queued; waiting for a reply ensures that the server has handled
    // the earlier hide before the clock starts.
    if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
        xcb_connection_t* c = x11->connection();
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr)); // round trip
    }
#endif
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 40)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Runs step from the first tick of a timer that belongs to context, so deleting context before
// then cancels the step. The timer is disabled first, because step may process events and be
// ticked again; deleteLater() keeps the timer, and the closure being executed, alive until control
// is back in the event loop.
void scheduleOnWindowTimer(QObject* context, std::function<void()> step) {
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

AlphaFXLayer::AlphaFXLayer(QWidget* target, bool composited)
    // Owned by the target (a tool window stays just above its owner), not above
    // every window: other windows that cover the target go on covering the effect.
    : QWidget(target, Qt::FramelessWindowHint | Qt::Tool | Qt::WindowTransparentForInput |
                          Qt::WindowDoesNotAcceptFocus),
      m_target(target), m_composited(composited) {
    // Without a compositor a see-through window shows black where it is
    // see-through: the layer is opaque then and shows a capture instead.
    if (m_composited)
        setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setObjectName(QStringLiteral("AlphaFXLayer"));
    target->installEventFilter(this);
}

AlphaFXLayer* AlphaFXLayer::of(const QWidget* target) {
    return target ? target->findChild<AlphaFXLayer*>(QString(), Qt::FindDirectChildrenOnly)
                  : nullptr;
}

AlphaFXLayer* AlphaFXLayer::attach(QWidget* target, bool composited) {
    if (AlphaFXLayer* layer = of(target))
        return layer;
    return new AlphaFXLayer(target, composited);
}

void AlphaFXLayer::captureBehindTarget(const QRect& area) {
    // Set before hide(), because the Hide event reaches eventFilter() during that call and would
    // hide the layer as well.
    m_targetHidden = true;
    m_target->hide();
    letUncoveredWindowsRepaint();
    if (QScreen* screen = m_target->screen())
        m_backdrop = screen->grabWindow(0, area.x(), area.y(), area.width(), area.height())
                         .toImage()
                         .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// On the first call the capture comes before show(), or the layer could appear in its own
// backdrop. repaint() draws at once instead of queueing, so the picture is painted before the
// opacity drops. Later calls replace the picture only, until removeLayeredStyle() makes the next
// one a first call again.
void AlphaFXLayer::UpdateLayered(const QImage& picture, QPoint destination) {
    m_picture = picture;
    ++m_updates;
    const QRect area(destination, picture.deviceIndependentSize().toSize());
    setGeometry(area);
    const bool first = !m_layered;
    if (first && !m_composited && m_target->isWindow() && m_target->isVisible())
        captureBehindTarget(area);
    if ((m_target->isVisible() || m_targetHidden) && !isVisible())
        show();
    if (isVisible())
        repaint();
    if (first) {
        // With a compositor the target goes see-through only once its picture
        // is up, so the change does not flicker.
        m_layered = true;
        if (m_composited && m_target->isWindow()) {
            // Read on the first update only: a later read would return the 0 set here, and
            // removeLayeredStyle() would leave the target invisible.
            m_targetOpacity = m_target->windowOpacity();
            m_target->setWindowOpacity(0.0);
        }
    }
}

void AlphaFXLayer::removeLayeredStyle() {
    if (!m_layered)
        return;
    // Cleared before the target is shown, since eventFilter() shows the layer on a Show event
    // while m_layered is set.
    m_layered = false;
    if (m_targetHidden) {
        m_targetHidden = false;
        m_target->show();
    } else if (m_composited && m_target->isWindow()) {
        m_target->setWindowOpacity(m_targetOpacity);
    }
    m_backdrop = QImage();
    hide();
}

void AlphaFXLayer::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    // Source mode writes the picture's alpha into the window instead of blending with what was
    // there. A backdrop is copied this way first, and the picture is then blended over it.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    if (!m_backdrop.isNull()) {
        painter.drawImage(rect(), m_backdrop);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    painter.drawImage(QPointF(0, 0), m_picture);
}

bool AlphaFXLayer::eventFilter(QObject* watched, QEvent* event) {
    // A layered window's picture is the window: it shows and hides with it
    // (but for the hiding that lets the layer capture what lies behind).
    if (watched == m_target) {
        if (event->type() == QEvent::Hide && !m_targetHidden)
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
    : m_target(target), m_duration(duration), m_restoreAtEnd(restoreAtEnd), m_fadeOut(fadeOut),
      m_waitForEnd(waitForEnd), m_onEffectStart(std::move(onEffectStart)),
      m_onEffectEnd(std::move(onEffectEnd)), m_hooks(std::move(hooks)) {
    if (!m_hooks.clock)
        m_hooks.clock = steadyNow;
    if (!m_hooks.schedule)
        m_hooks.schedule = scheduleOnWindowTimer;
    if (!m_hooks.composited)
        m_hooks.composited = compositorRunning;
}

TAlphaFXBase::~TAlphaFXBase() = default;

std::chrono::milliseconds TAlphaFXBase::now() const {
    return m_hooks.clock();
}

// bits() detaches m_work from the data the layer shares, so drawing leaves the shown picture
// alone. The view points into m_work and holds only until m_work is assigned again, which is why
// each frame asks for a new one.
AlphaPicture TAlphaFXBase::workView() {
    return {m_work.bits(), m_work.width(), m_work.height(), m_work.bytesPerLine()};
}

void TAlphaFXBase::play() {
    // The captured picture: the client area, opaque, in device pixels.
    if (m_target) {
        m_layer = AlphaFXLayer::attach(m_target, m_hooks.composited());
        m_captured =
            m_target->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        m_destination = m_target->mapToGlobal(QPoint(0, 0));
    }
    if (m_captured.isNull())
        m_captured = QImage(0, 0, QImage::Format_ARGB32_Premultiplied);

    m_ranges = {};
    m_work = m_captured.copy();
    m_ranges = PrepareEffect();
    if (m_onEffectStart)
        m_onEffectStart(this);
    // The clock starts after the preparation and the start callback, so neither takes time from
    // the effect.
    m_startTime = now();
    show();
    AdvanceFrame();

    if (m_waitForEnd) {
        // Sleeps until the next event each time; a scheduled AdvanceFrame() sets m_finished. In
        // this mode AdvanceFrame() does not call EndEffect(), so the ending happens here, outside
        // the frame step.
        while (!m_finished)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        EndEffect();
    }
}

void TAlphaFXBase::show() {
    if (m_layer)
        m_layer->UpdateLayered(m_work, m_destination);
}

void TAlphaFXBase::AdvanceFrame() {
    if (m_finished)
        return;
    const long long elapsed = (now() - m_startTime).count();
    // Strictly greater, so a tick at exactly the duration still draws the end values: with 500 ms,
    // 500 draws and 501 ends.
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

void TAlphaFXBase::EndEffect() {
    if (m_ended)
        return;
    // Set before the callback so that a nested call returns at once. The callback runs before the
    // restoring below and still finds the layer with its last frame.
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
      m_effect(effect), m_passCount(std::max(passCount, 1)) {
    if (m_effect == afxCustom)
        m_effects = effects.empty() ? RandomEffectList(m_passCount) : std::move(effects);
    // Called here because virtual calls from the base constructor would not reach this class's
    // PrepareEffect() and RenderFrame(). With waitForEnd the constructor returns only after the
    // effect has ended.
    play();
}

AlphaFXRanges TAlphaFX::PrepareEffect() {
    const AlphaPicture work = workView();
    m_painter = std::make_unique<AlphaFXPainter>(work.width, work.height, m_effect, m_passCount,
                                                 m_effects, FadeOut());
    return m_painter->PrepareEffect(work);
}

void TAlphaFX::RenderFrame(int X, int Y, int Angle, int Alpha) {
    m_painter->RenderFrame(workView(), X, Y, Angle, Alpha);
}

// ---- PlayAlphaFX -------------------------------------------------------------

void PlayAlphaFX(QWidget* target, const TAlphaFXCustomEffect& effects, int passCount, int duration,
                 bool restoreAtEnd, bool fadeOut, TAlphaFXNotify onEffectStart,
                 TAlphaFXNotify onEffectEnd, const AlphaFXHooks& hooks) {
    // A local object is enough because waitForEnd is true: once the effect has finished, no
    // further step is scheduled that could reach it.
    TAlphaFX effect(target, afxCustom, passCount, duration, effects, restoreAtEnd, fadeOut, true,
                    std::move(onEffectStart), std::move(onEffectEnd), hooks);
}

} // namespace app
