// What a student sees, through the program's own start-up and main window and
// with real clicks delivered by Qt: each window opens from its button with a
// true frame rate in its caption, read-outs show whole black figures on a
// light field and take no focus, every part's name fits its label, a marker is
// picked like a part, the recording groups show their own pictures, and the
// drive axle's caption stays empty on the display.
//
// A test program of its own: the windows must not have been shown before.

#include "app/Forms.h"
#include "app/UnitGlavn.h"
#include "mechanisms/ClockWindow.h"
#include "mechanisms/MechanismWindows.h"
#include "platform/render/SceneViewer.h"
#include "platform/scene/DummyCube.h"
#include "platform/scene/FreeForm.h"
#include "platform/scene/ProxyObject.h"
#include "platform/skin/Controls.h"
#include "platform/timing/WindowTimer.h"
#include "tests/mechanisms/gui/EndToEndSupport.h"
#include "tests/mechanisms/gui/WindowTestSupport.h"
#include "viewer/ButtonPictures.h"
#include "viewer/PickTools.h"
#include "viewer/UnitVideo.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using namespace mechanisms;
using window_tests::clickControl;
using window_tests::clickViewer;
using window_tests::drawFreshFrame;
using window_tests::ProgramEndToEnd;

using StudentView = ProgramEndToEnd;

// The main window's button that opens a window.
QWidget* mainButton(const char* name) {
    return app::FormGlavn->findChild<QWidget*>(name);
}

void open(viewer::TFormMehanizm& w, const char* button) {
    clickControl(mainButton(button));
    ASSERT_TRUE(w.isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
}

// The figure of a frame-rate caption, or none when the caption has none.
std::optional<double> captionFigure(const QWidget& w) {
    static const QRegularExpression figure(" = ([0-9]+[.,][0-9]) FPS$");
    const QRegularExpressionMatch m = figure.match(w.windowTitle());
    if (!m.hasMatch())
        return std::nullopt;
    return m.captured(1).replace(',', '.').toDouble();
}

int grey(QRgb c) {
    return qGray(c);
}

// No pixel in the `rim` columns at either side of the image passes `test`.
bool sidesFree(const QImage& image, int rim, const std::function<bool(QRgb)>& test) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const bool inRim = x < rim || x >= image.width() - rim;
            if (inRim && test(image.pixel(x, y)))
                return false;
        }
    return true;
}

struct WindowAt {
    const char* mainButton;
    viewer::TFormMehanizm* window;
};

std::vector<WindowAt> allWindows() {
    return {{"bsSkinButton1", FormMasterOpora}, {"bsSkinButton2", FormMehPerekl},
            {"bsSkinButton3", FormMehPrivZad},  {"bsSkinButton4", FormTyagaPered},
            {"bsSkinButton5", FormPrivSCbol},   {"bsSkinButton6", FormMost103},
            {"bsSkinButton7", FormSharnirGuka}, {"bsSkinButton8", FormOpora}};
}

// A frame rate no renderer reaches for a window of this size; a frame counted
// that was never drawn gave a million.
constexpr double kImpossibleRate = 10000.0;

TEST_F(StudentView, EveryWindowOpensWithATrueFrameRateInItsCaption) {
    ASSERT_TRUE(errors().messages.empty()) << errors().messages.front();
    for (const WindowAt& c : allWindows()) {
        viewer::TFormMehanizm& w = *c.window;
        SCOPED_TRACE(w.objectName().toStdString());
        ASSERT_FALSE(w.isVisible());
        open(w, c.mainButton);
        if (w.Timer3) {
            // The caption's second may end just after the window opens, before
            // its first frame is drawn.
            w.Timer3->tick();
            const auto first = captionFigure(w);
            ASSERT_TRUE(first.has_value()) << w.windowTitle().toStdString();
            EXPECT_LT(*first, kImpossibleRate) << w.windowTitle().toStdString();
            for (int i = 0; i < 3; ++i)
                drawFreshFrame(*w.GLSceneViewer1); // one window redraws only on changes
            w.Timer3->tick();
            const auto second = captionFigure(w);
            ASSERT_TRUE(second.has_value());
            EXPECT_GT(*second, 0.0) << w.windowTitle().toStdString();
            EXPECT_LT(*second, kImpossibleRate) << w.windowTitle().toStdString();
        } else {
            // The idle-time clock writes it, only while it runs.
            for (int i = 0; i < 3; ++i)
                drawFreshFrame(*w.GLSceneViewer1);
            if (const auto figure = captionFigure(w)) {
                EXPECT_LT(*figure, kImpossibleRate) << w.windowTitle().toStdString();
            }
        }
        w.hide();
    }
}

// What the display holds as a window's caption, as `xprop` prints it.
QString displayedCaption(const QWidget& w) {
    QProcess xprop;
    xprop.start("xprop", {"-id", QString::number(w.winId()), "_NET_WM_NAME", "WM_NAME"});
    xprop.waitForFinished(10000);
    return QString::fromUtf8(xprop.readAllStandardOutput()).trimmed();
}

TEST_F(StudentView, TheDriveAxleCaptionStaysEmptyOnTheDisplayUntilItsFirstStart) {
    viewer::TFormMehanizm& w = *FormMost103;
    open(w, "bsSkinButton6");
    window_tests::waitForFrames(*w.GLSceneViewer1, 2);
    EXPECT_EQ(w.windowTitle(), QString());
    // xprop shows an empty text as nothing after the equals sign.
    const QStringList shown = displayedCaption(w).split('\n');
    ASSERT_EQ(shown.size(), 2) << shown.join('|').toStdString();
    EXPECT_EQ(shown[0].trimmed(), QString("_NET_WM_NAME(UTF8_STRING) ="));
    EXPECT_EQ(shown[1].trimmed(), QString("WM_NAME(STRING) ="));
    // Started, the clock writes the frame rate there; stopped, it stays.
    clickControl(FormMost103->bsSkinButton1);
    window_tests::waitForFrames(*w.GLSceneViewer1, 3);
    clickControl(FormMost103->bsSkinButton2);
    EXPECT_TRUE(captionFigure(w).has_value()) << w.windowTitle().toStdString();
    EXPECT_TRUE(displayedCaption(w).contains("Производительность видеокарты"));
    w.hide();
}

TEST_F(StudentView, ReadOutsShowWholeBlackFiguresOnALightFieldAndTakeNoFocus) {
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::Russian));
    const WindowAt windows[] = {{"bsSkinButton2", FormMehPerekl},
                                {"bsSkinButton3", FormMehPrivZad},
                                {"bsSkinButton4", FormTyagaPered},
                                {"bsSkinButton5", FormPrivSCbol}};
    for (const WindowAt& c : windows) {
        viewer::TFormMehanizm& w = *c.window;
        SCOPED_TRACE(w.objectName().toStdString());
        open(w, c.mainButton);
        if (&w == FormPrivSCbol) {
            // The pedal pressed past -10 degrees: its box shows "-16,500".
            QTest::mouseClick(FormPrivSCbol->bsSkinButton1, Qt::LeftButton);
            for (int i = 0; i < 33; ++i)
                FormPrivSCbol->Timer1->tick();
            QTest::mouseClick(FormPrivSCbol->bsSkinButton2, Qt::LeftButton);
        }
        w.Timer7->tick();
        const auto boxes = w.findChildren<skin::SkinNumericEdit*>();
        ASSERT_GE(boxes.size(), 3);
        for (skin::SkinNumericEdit* box : boxes) {
            SCOPED_TRACE(box->objectName().toStdString());
            clickControl(box);
            EXPECT_NE(QApplication::focusWidget(), box);
            EXPECT_EQ(box->focusPolicy(), Qt::NoFocus);
            EXPECT_TRUE(box->isReadOnly()); // no caret
            // The whole figure in the text's room, in a font fitted to it.
            EXPECT_LE(QFontMetrics(box->font()).horizontalAdvance(box->text()), box->textRoom())
                << box->text().toStdString();
            const QImage look = box->grab().toImage();
            EXPECT_GT(grey(look.pixel(look.width() / 2, 2)), 200); // a light field
            int darkest = 255;
            for (int x = 0; x < look.width(); ++x)
                darkest = std::min(darkest, grey(look.pixel(x, look.height() / 2)));
            EXPECT_LT(darkest, 60); // black figures
        }
        if (&w == FormPrivSCbol) {
            EXPECT_EQ(FormPrivSCbol->bsSkinNumericEdit1->text(), QString("-16,500"));
        }
        w.hide();
    }
    QLocale::setDefault(saved);
}

// Every free form of the window that has a name, and the label that shows it.
struct NamedParts {
    const char* mainButton;
    viewer::TFormMehanizm* window;
    const char* nameLabel;
    const char* slider;
};

std::vector<scene::FreeForm*> namedParts(viewer::TFormMehanizm& w) {
    std::vector<scene::FreeForm*> parts;
    std::function<void(scene::SceneObject&)> walk = [&](scene::SceneObject& o) {
        if (auto* form = dynamic_cast<scene::FreeForm*>(&o); form && !form->hint().empty())
            parts.push_back(form);
        for (const auto& child : o.children())
            walk(*child);
    };
    walk(*w.Scene);
    return parts;
}

// Shows only `part` of the window's parts (and of the proxies' copies), so a
// click can reach it wherever it lies in the assembly; a part hung from
// another keeps that one shown, since hiding it would hide the part too.
void showOnly(viewer::TFormMehanizm& w, const scene::SceneObject* part) {
    const auto holds = [part](const scene::SceneObject& o) {
        for (const scene::SceneObject* p = part; p; p = p->parent())
            if (p == &o)
                return true;
        return false;
    };
    std::function<void(scene::SceneObject&)> walk = [&](scene::SceneObject& o) {
        if (dynamic_cast<scene::FreeForm*>(&o) || dynamic_cast<scene::ProxyObject*>(&o))
            o.setVisible(part == nullptr || holds(o));
        for (const auto& child : o.children())
            walk(*child);
    };
    walk(*w.Scene);
}

TEST_F(StudentView, EveryPartsNameFitsItsLabelWhole) {
    const NamedParts windows[] = {
        {"bsSkinButton1", FormMasterOpora, "bsSkinLabel6", "bsSkinSlider1"},
        {"bsSkinButton5", FormPrivSCbol, "bsSkinLabel3", "bsSkinSlider1"},
        {"bsSkinButton6", FormMost103, "bsSkinLabel6", "bsSkinSlider1"},
        {"bsSkinButton7", FormSharnirGuka, "bsSkinLabel6", "bsSkinSlider1"},
        {"bsSkinButton8", FormOpora, "bsSkinLabel6", "bsSkinSlider1"},
    };
    for (const NamedParts& c : windows) {
        viewer::TFormMehanizm& w = *c.window;
        SCOPED_TRACE(w.objectName().toStdString());
        auto* label = w.findChild<skin::SkinLabel*>(c.nameLabel);
        auto* slider = w.findChild<QWidget*>(c.slider);
        ASSERT_TRUE(label && slider);
        open(w, c.mainButton);
        const std::vector<scene::FreeForm*> parts = namedParts(w);
        ASSERT_FALSE(parts.empty());
        for (scene::FreeForm* part : parts) {
            const QString name = QString::fromStdString(part->hint());
            SCOPED_TRACE(name.toStdString());
            showOnly(w, part);
            drawFreshFrame(*w.GLSceneViewer1);
            auto at = window_tests::pickablePixel(w, *part);
            const glm::vec4 startPlace = w.Scene->position();
            if (!at) {
                // Out of the start view (the drive axle's sun at the far wheel
                // end): the model slid to bring the part to the middle.
                const glm::vec4 centre =
                    part->localToAbsolute(glm::vec4(part->localBounds().center(), 1.0f));
                w.Scene->setPosition(glm::vec3(startPlace - centre));
                drawFreshFrame(*w.GLSceneViewer1);
                at = window_tests::pickablePixel(w, *part);
            }
            ASSERT_TRUE(at.has_value());
            clickViewer(*w.GLSceneViewer1, *at);
            ASSERT_EQ(label->text(), name);

            // The name on one line, or each line the label breaks it into,
            // fits the label's room.
            const QFontMetrics metrics(label->font());
            const QRect room = label->contentsRect();
            if (label->wordWrap()) {
                const QRect needed =
                    metrics.boundingRect(room, Qt::TextWordWrap | Qt::AlignCenter, name);
                EXPECT_LE(needed.width(), room.width()) << label->font().pixelSize();
                EXPECT_LE(needed.height(), room.height()) << label->font().pixelSize();
            } else {
                EXPECT_LE(metrics.horizontalAdvance(name), room.width());
                EXPECT_LE(metrics.height(), room.height() + 2);
            }
            EXPECT_GE(label->font().pixelSize(), 8);
            // On screen: no letter reaches the label's frame at either side.
            QApplication::processEvents();
            EXPECT_TRUE(
                sidesFree(label->grab().toImage(), 3, [](QRgb p) { return grey(p) > 150; }));
            // A taller label stays clear of the slider below it.
            EXPECT_FALSE(label->geometry().intersects(slider->geometry()));
            w.Scene->setPosition(glm::vec3(startPlace));
        }
        showOnly(w, nullptr);
        w.hide();
    }
}

TEST_F(StudentView, AClickOnAMarkerPicksTheMarker) {
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::Russian));
    viewer::TFormMehanizm& w = *FormMost103;
    open(w, "bsSkinButton6");
    drawFreshFrame(*w.GLSceneViewer1);
    auto& part = w.object<scene::FreeForm>("Moskorpreduk");
    const auto at = window_tests::pickablePixel(w, part);
    ASSERT_TRUE(at.has_value());
    clickControl(FormMost103->bsSkinButton7);
    clickViewer(*w.GLSceneViewer1, *at);
    EXPECT_EQ(FormMost103->bsSkinLabel6->text(), QString::fromStdString(part.hint()));
    ASSERT_TRUE(w.object("O_T1").visible());
    drawFreshFrame(*w.GLSceneViewer1);
    clickViewer(*w.GLSceneViewer1, *at); // on the red marker now standing there
    EXPECT_EQ(FormMost103->pickTools().pickedObject(), &w.object("O_T1"));
    EXPECT_EQ(FormMost103->bsSkinLabel6->text(), QString());
    EXPECT_EQ(FormMost103->bsSkinLabel2->text(), QString("10,00 mm")); // to its surface
    w.hide();
    QLocale::setDefault(saved);
}

TEST_F(StudentView, RecordingShowsItsOwnPicturesInEveryWindowThatRecords) {
    const QImage group = viewer::recordGroupPicture().toImage();
    const QImage start = viewer::recordStartPicture().toImage();
    const QImage stop = viewer::recordStopPicture().toImage();
    EXPECT_EQ(group.size(), QSize(29, 29));
    EXPECT_EQ(start.size(), QSize(31, 34));
    EXPECT_EQ(stop.size(), QSize(32, 32));
    const QImage motionStart = viewer::startPicture().toImage();
    const QImage motionStop = viewer::stopPicture().toImage();
    auto icon = [](const QWidget* button) {
        const auto* b = qobject_cast<const QPushButton*>(button);
        return b ? b->icon().pixmap(b->iconSize()).toImage() : QImage();
    };
    for (viewer::TFormMehanizm* w : {static_cast<viewer::TFormMehanizm*>(FormTyagaPered),
                                     static_cast<viewer::TFormMehanizm*>(FormMehPrivZad),
                                     static_cast<viewer::TFormMehanizm*>(FormPrivSCbol),
                                     static_cast<viewer::TFormMehanizm*>(FormMost103),
                                     static_cast<viewer::TFormMehanizm*>(FormSharnirGuka)}) {
        SCOPED_TRACE(w->objectName().toStdString());
        const auto* recordGroup = w->findChild<QWidget*>("bsSkinGroupBox2");
        ASSERT_NE(recordGroup, nullptr);
        const auto* picture = recordGroup->findChild<QLabel*>("recordGroupPicture");
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->pixmap().toImage(), group);
        const QWidget* startButton = recordGroup->findChild<QWidget*>("bsSkinButton5");
        const QWidget* stopButton = recordGroup->findChild<QWidget*>("bsSkinButton6");
        EXPECT_EQ(icon(startButton), start);
        EXPECT_EQ(icon(stopButton), stop);
        EXPECT_NE(icon(startButton), motionStart);
        EXPECT_NE(icon(stopButton), motionStop);
        // Between the two buttons, overlapping neither.
        EXPECT_FALSE(picture->geometry().intersects(startButton->geometry()));
        EXPECT_FALSE(picture->geometry().intersects(stopButton->geometry()));
        EXPECT_TRUE(recordGroup->rect().contains(picture->geometry()));
    }
    // The recording panels start and stop with the same pictures.
    EXPECT_EQ(icon(viewer::FormVideo->bsSkinButton1), start);
    EXPECT_EQ(icon(viewer::FormVideo->bsSkinButton2), stop);
}

} // namespace
