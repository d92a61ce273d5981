#pragma once

// Window transition effects: a window's picture drawn through a per-pixel
// alpha pattern that moves over it for a fixed time.

#include "app/AlphaEffectsPixels.h"

#include <QImage>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>

namespace app {

class TAlphaFXBase;

// Called with the effect object as sender. The sender is still running its
// step when this is called: release it later (deleteLater), not from here.
using TAlphaFXNotify = std::function<void(TAlphaFXBase* sender)>;

// Where an effect takes its time and its frame ticks from. Empty members use
// the defaults: std::chrono::steady_clock in milliseconds, and a one-shot 1 ms
// window timer (skin::WindowTimer) owned by the effect.
struct AlphaFXHooks {
    std::function<std::chrono::milliseconds()> clock;
    // Whether a compositor shows see-through windows (default: asks the
    // display). Without one the layer is opaque and draws its picture over a
    // capture of what lies behind the target.
    std::function<bool()> composited;
    // Arranges for step to run once, later, from the event loop; context is
    // the effect object, which outlives every step it schedules.
    std::function<void(QObject* context, std::function<void()> step)> schedule;
};

// The stand-in for a layered window: a frameless, translucent top-level window
// laid over the target's client area that shows a premultiplied picture. It
// belongs to the target (a child object of it), follows the target's
// visibility and stays after the effect object is gone, as a layered window
// keeps its last frame.
class AlphaFXLayer : public QWidget {
    Q_OBJECT
public:
    // The target's layer, or nullptr when it has none.
    static AlphaFXLayer* of(const QWidget* target);
    // The target's layer, created when missing; `composited` tells how it
    // shows through (see AlphaFXHooks).
    static AlphaFXLayer* attach(QWidget* target, bool composited);

    // Shows picture at destination (screen coordinates, the target's client
    // origin) and makes the target itself see-through: with a compositor by
    // its window opacity; without, the target is hidden once what lies behind
    // it has been captured, and the layer shows that capture under the picture.
    void UpdateLayered(const QImage& picture, QPoint destination);
    // Takes the layered style away: the target opaque (or shown) again, the
    // layer hidden.
    void removeLayeredStyle();

    bool composited() const { return m_composited; }
    // What lay behind the target, without a compositor; null otherwise.
    const QImage& backdrop() const { return m_backdrop; }

    bool layered() const { return m_layered; }
    const QImage& picture() const { return m_picture; }
    // How many pictures it has been given.
    int updates() const { return m_updates; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    AlphaFXLayer(QWidget* target, bool composited);
    void captureBehindTarget(const QRect& area);

    QWidget* m_target;
    bool m_composited;
    bool m_targetHidden = false; // by us, to capture what lies behind it
    QImage m_picture;
    QImage m_backdrop;
    bool m_layered = false;
    qreal m_targetOpacity = 1.0;
    int m_updates = 0;
};

// Captures the target window, plays the frames and ends. Derived classes draw.
class TAlphaFXBase : public QObject {
    Q_OBJECT
public:
    ~TAlphaFXBase() override;

    QWidget* target() const { return m_target; }
    int Duration() const { return m_duration; }
    bool RestoreAtEnd() const { return m_restoreAtEnd; }
    bool FadeOut() const { return m_fadeOut; }
    bool WaitForEnd() const { return m_waitForEnd; }
    bool Finished() const { return m_finished; }
    const QImage& capturedPicture() const { return m_captured; }
    const QImage& workPicture() const { return m_work; }
    const AlphaFXRanges& ranges() const { return m_ranges; }
    QPoint destination() const { return m_destination; }
    // The parameters of the last frame drawn by a frame step.
    const AlphaFXParams& lastParams() const { return m_lastParams; }
    int framesDrawn() const { return m_framesDrawn; }

    // One frame step: draws the frame for the time elapsed since the start and
    // schedules the next step, or finishes once the time is up.
    void AdvanceFrame();

protected:
    TAlphaFXBase(QWidget* target, int duration, bool restoreAtEnd, bool fadeOut, bool waitForEnd,
                 TAlphaFXNotify onEffectStart, TAlphaFXNotify onEffectEnd, AlphaFXHooks hooks);

    // Captures, prepares, starts and, with WaitForEnd, plays to the end. Run
    // by the most derived constructor, once the drawing operations exist.
    void play();

    virtual AlphaFXRanges PrepareEffect() = 0;
    virtual void RenderFrame(int X, int Y, int Angle, int Alpha) = 0;
    virtual void EndEffect();

    AlphaPicture workView();

private:
    std::chrono::milliseconds now() const;
    void show();

    QPointer<QWidget> m_target;
    QPointer<AlphaFXLayer> m_layer;
    int m_duration;
    bool m_restoreAtEnd;
    bool m_fadeOut;
    bool m_waitForEnd;
    bool m_finished = false;
    bool m_ended = false;
    QImage m_captured;
    QImage m_work;
    TAlphaFXNotify m_onEffectStart;
    TAlphaFXNotify m_onEffectEnd;
    AlphaFXHooks m_hooks;
    QPoint m_destination;
    std::chrono::milliseconds m_startTime{0};
    AlphaFXRanges m_ranges;
    AlphaFXParams m_lastParams;
    int m_framesDrawn = 0;
};

class TAlphaFX : public TAlphaFXBase {
    Q_OBJECT
public:
    // Plays the effect on owner; with waitForEnd it returns after the end.
    // For afxCustom an empty list stands for RandomEffectList(passCount).
    // A pass count below 1 counts as 1.
    TAlphaFX(QWidget* owner, TAlphaFXEffect effect, int passCount, int duration,
             TAlphaFXCustomEffect effects, bool restoreAtEnd, bool fadeOut, bool waitForEnd,
             TAlphaFXNotify onEffectStart = {}, TAlphaFXNotify onEffectEnd = {},
             AlphaFXHooks hooks = {});

    TAlphaFXEffect Effect() const { return m_effect; }
    int PassCount() const { return m_passCount; }
    const TAlphaFXCustomEffect& Effects() const { return m_effects; }
    // What draws the frames; exists once the effect has been prepared.
    const AlphaFXPainter* painter() const { return m_painter.get(); }

protected:
    AlphaFXRanges PrepareEffect() override;
    void RenderFrame(int X, int Y, int Angle, int Alpha) override;

private:
    TAlphaFXEffect m_effect;
    int m_passCount;
    TAlphaFXCustomEffect m_effects;
    std::unique_ptr<AlphaFXPainter> m_painter;
};

// Plays effects (afxCustom) over target and returns once the effect has
// ended; the application's events keep flowing meanwhile.
void PlayAlphaFX(QWidget* target, const TAlphaFXCustomEffect& effects, int passCount, int duration,
                 bool restoreAtEnd, bool fadeOut, TAlphaFXNotify onEffectStart,
                 TAlphaFXNotify onEffectEnd, const AlphaFXHooks& hooks = {});

} // namespace app
