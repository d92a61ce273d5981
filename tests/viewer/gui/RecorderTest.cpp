// The recorder and the record controls in a window drawn by the real viewer:
// the recorder's rules, the group "Запись AVI" built from its row, the start
// and stop handlers through real dialogs answered with real clicks, and the
// recording panels. Files are read back with ffprobe.

#include "viewer/GLAVIRecorder.h"

#include "platform/dialogs/CompressorDialog.h"
#include "platform/dialogs/SaveDialog.h"
#include "platform/render/SceneViewer.h"
#include "platform/skin/Controls.h"
#include "tests/platform/render/RenderWorld.h"
#include "tests/support/AviProbe.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/QtEnvironment.h"
#include "tests/support/TempFolder.h"
#include "viewer/ControlLayout.h"
#include "viewer/RecordingPanel.h"
#include "viewer/TFormMehanizm.h"
#include "viewer/UnitVideo.h"
#include "viewer/UnitVideo1.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

using namespace viewer;
namespace fs = std::filesystem;

namespace {

const ControlLayout kRecordControls[] = {
    recordGroup("bsSkinGroupBox2", "bsSkinGroupBox1", {8, 352, 137, 97},
                {{16, 48}, {80, 48}, "Сохранение файла AVI"}, 13),
};

FrameLayout recordingLayout(bool hasRecorder) {
    FrameLayout l;
    l.className = "TFormRecordTest";
    l.caption = "Запись";
    l.fpsCaption = "Запись.   Производительность видеокарты = %.1f FPS";
    l.clientSize = {862, 608};
    l.position = {20, 20};
    l.hasRecorder = hasRecorder;
    return l;
}
const FrameLayout kLayout = recordingLayout(true);
const FrameLayout kNoRecorder = recordingLayout(false);

// A window with the group as the five windows declare it.
class RecordingWindow : public TFormMehanizm {
public:
    RecordingWindow() : TFormMehanizm(kLayout) { viewer::buildControls(*this, kRecordControls); }
    skin::SkinButton* start() const { return control<skin::SkinButton>(*this, "bsSkinButton5"); }
    skin::SkinButton* stop() const { return control<skin::SkinButton>(*this, "bsSkinButton6"); }
    skin::SkinSaveDialog* dialog() const {
        return findChild<skin::SkinSaveDialog*>("bsSkinSaveDialog1");
    }
    void draw(int frames) {
        for (int i = 0; i < frames; ++i)
            GLSceneViewer1->renderOnce();
    }
    // Full frames without the compressor dialog, where the case is about the file.
    void fullFrames() {
        AVIRecorder1->ask.compressor = [](avi::Container) {
            return std::optional<avi::CompressorOptions>(avi::CompressorOptions{});
        };
    }
};

// Never a double click, however close the last click was.
void click(QWidget* button) {
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(),
                      QApplication::doubleClickInterval() + 1);
}

// The dialogs a start can open.
constexpr const char* kSave = "bsSkinSaveDialog1";
constexpr const char* kOwn = "AviFileSaveDialog";
constexpr const char* kConfirm = "confirmation";

class RecordingTest : public ::testing::Test {
protected:
    void freshFolder() { m_folder.empty(); }
    QString path(const char* name) const { return m_folder.file(name); }
    // Stops with a real click and checks the file is complete.
    void stopAndCheck(RecordingWindow& w, const QString& file) {
        click(w.stop());
        EXPECT_FALSE(w.RecordingActive);
        // Counted after the stop: a window on screen may draw once more on the way.
        const std::int64_t frames = w.AVIRecorder1->frameCounter();
        EXPECT_EQ(w.AVIRecorder1->framesKept(), frames);
        auto facts = avi_probe::probe(file.toStdString());
        EXPECT_EQ(facts["codec_type"], "video");
        EXPECT_EQ(facts["width"], "856");
        EXPECT_EQ(facts["height"], "608");
        EXPECT_EQ(facts["r_frame_rate"], "25/1");
        EXPECT_EQ(facts["nb_read_frames"], std::to_string(frames));
    }
    TempFolder m_folder{"recorder-test"};
    const fs::path& m_dir = m_folder.path();
};

// --- the recorder's own rules ---

TEST(AviRecorder, StartsWithTheDefaults) {
    TAVIRecorder r;
    EXPECT_EQ(r.fps(), 25);
    EXPECT_EQ(r.width(), 320);
    EXPECT_EQ(r.height(), 200);
    EXPECT_TRUE(r.filename().isEmpty());
    EXPECT_EQ(r.compressor(), acDefault);
    EXPECT_EQ(r.sizeRestriction(), srForceBlock8x8);
    EXPECT_EQ(r.imageRetrievalMode(), irmBitBlt);
    EXPECT_EQ(r.glSceneViewer(), nullptr);
    EXPECT_FALSE(r.recording());
    // The compressor settings the dialog is not asked for.
    EXPECT_EQ(TAVIRecorder::optionsFor(acDefault).encoder, "msvideo1");
    EXPECT_EQ(TAVIRecorder::optionsFor(acDefault).quality, 7500);
    EXPECT_EQ(TAVIRecorder::optionsFor(acDivX).encoder, "mpeg4");
    EXPECT_TRUE(TAVIRecorder::optionsFor(acShowDialog).fullFrames());
}

TEST(AviRecorder, SizesAreRoundedByTheRestrictionAndOddValuesIgnored) {
    struct Case {
        TAVISizeRestriction restriction;
        int set;
        int stored;
    };
    const Case cases[] = {
        {srForceBlock8x8, 862, 856}, {srForceBlock8x8, 608, 608}, {srForceBlock4x4, 862, 860},
        {srForceBlock2x2, 863, 862}, {srNoRestriction, 863, 863}, {srForceBlock8x8, 0, 320},
        {srForceBlock8x8, -8, 320},  {srForceBlock8x8, 320, 320},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        TAVIRecorder r;
        r.setSizeRestriction(c.restriction);
        r.setWidth(c.set);
        EXPECT_EQ(r.width(), c.stored);
    }
    // A new restriction rounds what is stored again.
    TAVIRecorder r;
    r.setSizeRestriction(srNoRestriction);
    r.setWidth(863);
    r.setHeight(607);
    r.setSizeRestriction(srForceBlock4x4);
    EXPECT_EQ(r.width(), 860);
    EXPECT_EQ(r.height(), 604);
}

TEST(AviRecorder, AppendingOrClosingWhileIdleIsAnError) {
    TAVIRecorder r;
    try {
        r.AppendFrame();
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Cannot add frame to AVI. AVI file not created.");
    }
    try {
        r.CloseAviFile(false);
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Cannot close AVI file. AVI file not created.");
    }
}

TEST_F(RecordingTest, AFailureWhileOpeningLeavesNoFileAndTheRecorderIdle) {
    RecordingWindow w;
    w.AVIRecorder1->setFilename(path("bad.avi"));
    w.AVIRecorder1->ask.compressor = [](avi::Container) {
        return std::optional<avi::CompressorOptions>(avi::CompressorOptions{"no-such-coder"});
    };
    CapturedErrors errors;
    ModalDriver driver; // the file name stays as set
    driver.then(kSave, ModalDriver::press(QDialogButtonBox::Cancel));
    click(w.start());
    EXPECT_TRUE(driver.done());
    ASSERT_EQ(errors.messages.size(), 1u);
    // The message of the step, then the file and the reason.
    EXPECT_EQ(errors.messages[0], "Cannot make compressed stream. No such compressor found (" +
                                      path("bad.avi").toStdString() +
                                      ": no encoder no-such-coder)");
    EXPECT_FALSE(w.RecordingActive);
    EXPECT_FALSE(w.AVIRecorder1->recording());
    EXPECT_TRUE(fs::is_empty(m_dir));
}

// Whatever the answers, what is not a regular file is never replaced, and the
// question is not even asked.
TEST_F(RecordingTest, WhatIsNotARegularFileIsNeverReplaced) {
    RecordingWindow w;
    w.fullFrames();
    ::mkfifo((m_dir / "pipe.avi").c_str(), 0666);
    w.AVIRecorder1->setFilename(path("pipe.avi"));
    CapturedErrors errors;
    ModalDriver driver; // the file name stays as set, and no question follows
    driver.then(kSave, ModalDriver::press(QDialogButtonBox::Cancel));
    click(w.start());
    EXPECT_TRUE(driver.done()) << driver.unexpected().join(", ").toStdString();
    EXPECT_FALSE(w.RecordingActive);
    ASSERT_EQ(errors.messages.size(), 1u);
    EXPECT_EQ(errors.messages[0], "Cannot create AVI file. Disk full or file in use? (" +
                                      path("pipe.avi").toStdString() +
                                      ": is a named pipe, not a file to replace)");
    EXPECT_TRUE(fs::is_fifo(m_dir / "pipe.avi"));
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()), 1);
}

// --- the group built from its row ---

TEST(RecordGroup, TheRowGivesTheGroupItsButtonsAndTheSaveDialog) {
    RecordingWindow w;
    auto* group = control<skin::SkinGroupBox>(w, "bsSkinGroupBox2");
    EXPECT_EQ(group->parentWidget()->objectName(), "bsSkinGroupBox1");
    EXPECT_EQ(group->geometry(), QRect(8, 352, 137, 97));
    EXPECT_EQ(group->title(), "Запись AVI");
    struct Expected {
        skin::SkinButton* button;
        QRect place;
        QString hint;
    };
    for (const Expected& e : {Expected{w.start(), {16, 48, 33, 33}, "Включить запись"},
                              Expected{w.stop(), {80, 48, 33, 33}, "Остановить запись"}}) {
        SCOPED_TRACE(e.hint.toStdString());
        EXPECT_EQ(e.button->parentWidget(), group);
        EXPECT_EQ(e.button->geometry(), e.place);
        EXPECT_EQ(e.button->toolTip(), e.hint);
        EXPECT_FALSE(e.button->icon().isNull());
    }
    ASSERT_NE(w.dialog(), nullptr);
    EXPECT_EQ(w.dialog()->title, "Сохранение файла AVI");
    EXPECT_EQ(w.dialog()->filter, "AVI (AVI)|*.avi|MP4 (*.mp4)|*.mp4");
    EXPECT_EQ(w.dialog()->fileName, "*.avi");
    EXPECT_EQ(w.dialog()->skinName, "Techno2.skn");
}

TEST(RecordGroup, AWindowWithoutARecorderHasNoneAndTakesNoGroup) {
    TFormMehanizm w(kNoRecorder);
    EXPECT_EQ(w.AVIRecorder1, nullptr);
    EXPECT_THROW(buildControls(w, kRecordControls), std::logic_error);
}

// --- the edge cases of starting, as a table ---

enum class Answer { Type, Cancel, Yes, No, PatternThenType };
struct DialogAnswer {
    const char* dialog;
    Answer answer;
    const char* name = "";
};

TEST_F(RecordingTest, StartingThroughTheDialogs) {
    struct Case {
        const char* name;
        const char* earlier;  // a recording made before, through the dialog
        const char* existing; // a file there before
        std::vector<DialogAnswer> answers;
        const char* recordsInto; // nullptr: nothing starts
    };
    const Case cases[] = {
        {"cancel before any file: the recorder asks, cancel again",
         nullptr,
         nullptr,
         {{kSave, Answer::Cancel}, {kOwn, Answer::Cancel}},
         nullptr},
        {"cancel before any file, then name one in the recorder's dialog",
         nullptr,
         nullptr,
         {{kSave, Answer::Cancel}, {kOwn, Answer::Type, "own.avi"}},
         "own.avi"},
        {"cancel after a recording, overwrite it",
         "earlier.avi",
         nullptr,
         {{kSave, Answer::Cancel}, {kConfirm, Answer::Yes}},
         "earlier.avi"},
        {"cancel after a recording, keep it",
         "earlier.avi",
         nullptr,
         {{kSave, Answer::Cancel}, {kConfirm, Answer::No}},
         nullptr},
        {"an existing file, overwrite it",
         nullptr,
         "old.avi",
         {{kSave, Answer::Type, "old.avi"}, {kConfirm, Answer::Yes}},
         "old.avi"},
        {"an existing file, keep it",
         nullptr,
         "old.avi",
         {{kSave, Answer::Type, "old.avi"}, {kConfirm, Answer::No}},
         nullptr},
        {"a name without extension",
         nullptr,
         nullptr,
         {{kSave, Answer::Type, "plain"}},
         "plain.avi"},
        {"a pattern is not a name",
         nullptr,
         nullptr,
         {{kSave, Answer::PatternThenType, "named.avi"}},
         "named.avi"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshFolder();
        RecordingWindow w;
        w.fullFrames();
        if (c.earlier) {
            ModalDriver earlier;
            earlier.then(kSave, ModalDriver::typeAndSave(path(c.earlier)));
            click(w.start());
            w.draw(2);
            click(w.stop());
            ASSERT_TRUE(earlier.done());
        }
        if (c.existing)
            std::ofstream(m_dir / c.existing) << "old";
        const auto sizeBefore = [&](const char* name) {
            return name && fs::exists(m_dir / name) ? fs::file_size(m_dir / name) : 0;
        };
        const auto earlierSize = sizeBefore(c.earlier), existingSize = sizeBefore(c.existing);

        ModalDriver driver;
        for (const DialogAnswer& a : c.answers) {
            const QString name = path(a.name);
            switch (a.answer) {
            case Answer::Type:
                driver.then(a.dialog, ModalDriver::typeAndSave(name));
                break;
            case Answer::Cancel:
                driver.then(a.dialog, ModalDriver::press(QDialogButtonBox::Cancel));
                break;
            case Answer::Yes:
                driver.then(a.dialog, ModalDriver::press(QDialogButtonBox::Yes));
                break;
            case Answer::No:
                driver.then(a.dialog, ModalDriver::press(QDialogButtonBox::No));
                break;
            case Answer::PatternThenType:
                driver.then(a.dialog, [name](QWidget* dialog) {
                    auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
                    edit->clear();
                    QTest::keyClicks(edit, "*.avi");
                    QTest::keyClick(edit, Qt::Key_Return);
                    EXPECT_TRUE(dialog->isVisible()); // not accepted
                    ModalDriver::typeAndSave(name)(dialog);
                });
                break;
            }
        }
        click(w.start());
        EXPECT_TRUE(driver.done()) << driver.answered().join(", ").toStdString() << " | "
                                   << driver.unexpected().join(", ").toStdString();
        EXPECT_EQ(w.RecordingActive, c.recordsInto != nullptr);
        if (c.recordsInto) {
            EXPECT_EQ(w.AVIRecorder1->fileNameInUse(), path(c.recordsInto));
            w.draw(3);
            stopAndCheck(w, path(c.recordsInto));
        } else {
            EXPECT_EQ(sizeBefore(c.earlier), earlierSize);
            EXPECT_EQ(sizeBefore(c.existing), existingSize);
            EXPECT_EQ(fs::exists(m_dir / "*.avi"), false);
        }
    }
}

// The second file type of the save dialog, picked from its list: a name
// typed without extension becomes an MP4 file of H.264, and no compressor
// is asked for.
TEST_F(RecordingTest, ChoosingMp4InTheSaveDialogRecordsH264WithoutTheCompressorDialog) {
    RecordingWindow w;
    ModalDriver driver;
    // The driver answers again while the dialog stays (a completion list
    // popping up late under load can take the first click): by then the
    // type is already chosen.
    bool firstAnswer = true;
    driver.then(kSave, [name = path("lesson"), &firstAnswer](QWidget* dialog) {
        auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
        ASSERT_NE(types, nullptr);
        if (std::exchange(firstAnswer, false)) {
            ASSERT_EQ(types->currentIndex(), 0) << "AVI comes first";
        }
        // As the combo box reports a choice from its list.
        types->setCurrentIndex(1);
        emit types->activated(1);
        ASSERT_EQ(types->currentText(), "MP4 (*.mp4)");
        ModalDriver::typeAndSave(name)(dialog);
    });
    click(w.start());
    EXPECT_TRUE(driver.done()) << driver.unexpected().join(", ").toStdString();
    EXPECT_TRUE(driver.unexpected().isEmpty()) << driver.unexpected().join(", ").toStdString();
    ASSERT_TRUE(w.RecordingActive);
    EXPECT_EQ(w.AVIRecorder1->fileNameInUse(), path("lesson.mp4"));
    w.draw(3);
    stopAndCheck(w, path("lesson.mp4"));
    auto facts = avi_probe::probe(path("lesson.mp4").toStdString());
    EXPECT_EQ(facts["codec_name"], "h264");
    EXPECT_EQ(facts["pix_fmt"], "yuv420p");
}

TEST_F(RecordingTest, TheSaveDialogOpensInTheProgramsFolderThenInTheLastFilesFolder) {
    RecordingWindow w;
    w.fullFrames();
    QString firstFolder, firstName, laterFolder, laterName;
    const auto look = [](QString& folder, QString& name) {
        return [&folder, &name](QWidget* dialog) {
            folder = qobject_cast<QFileDialog*>(dialog)->directory().absolutePath();
            name = dialog->findChild<QLineEdit*>("fileNameEdit")->text();
            ModalDriver::press(QDialogButtonBox::Cancel)(dialog);
        };
    };
    ModalDriver driver;
    driver.then(kSave, look(firstFolder, firstName))
        .then(kOwn, ModalDriver::press(QDialogButtonBox::Cancel))
        .then(kSave, ModalDriver::typeAndSave(path("first.avi")))
        .then(kSave, look(laterFolder, laterName))
        .then(kConfirm, ModalDriver::press(QDialogButtonBox::No));
    click(w.start()); // cancelled twice
    click(w.start()); // records
    w.draw(1);
    click(w.stop());
    click(w.start()); // cancelled: the same file again, kept
    EXPECT_TRUE(driver.done()) << driver.unexpected().join(", ").toStdString();
    EXPECT_EQ(firstFolder, QCoreApplication::applicationDirPath());
    EXPECT_EQ(firstName, "*.avi");
    EXPECT_EQ(laterFolder, QString::fromStdString(m_dir.string()));
    EXPECT_EQ(laterName, "first.avi");
}

// --- the other edge cases ---

TEST_F(RecordingTest, StartWhileRecordingDoesNothing) {
    RecordingWindow w;
    w.fullFrames();
    w.AVIRecorder1->setFilename(path("one.avi"));
    w.startRecording(nullptr);
    ASSERT_TRUE(w.RecordingActive);
    w.draw(2);
    ModalDriver noDialog;
    click(w.start());
    EXPECT_TRUE(noDialog.done()) << noDialog.unexpected().join(", ").toStdString();
    EXPECT_TRUE(w.RecordingActive);
    EXPECT_EQ(w.AVIRecorder1->fileNameInUse(), path("one.avi"));
    w.draw(2);
    stopAndCheck(w, path("one.avi"));
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()), 1);
}

TEST_F(RecordingTest, StopWhileIdleSaysSoAndLeavesTheFlagClear) {
    RecordingWindow w;
    CapturedErrors errors;
    click(w.stop());
    ASSERT_EQ(errors.messages.size(), 1u);
    EXPECT_EQ(errors.messages[0], "Cannot close AVI file. AVI file not created.");
    EXPECT_FALSE(w.RecordingActive);
}

// Every frame drawn comes back whole, in order and the right way up, however it
// was read: hidden (read at once), on screen (read before the next frame), and
// through the frame bitmap when a handler works on it.
TEST_F(RecordingTest, FullFramesAreTheFramesDrawn) {
    enum class Way { Hidden, Shown, PostProcessed };
    for (Way way : {Way::Hidden, Way::Shown, Way::PostProcessed}) {
        SCOPED_TRACE(static_cast<int>(way));
        freshFolder();
        RecordingWindow w;
        w.fullFrames();
        // Something off centre, that moves, so that a frame turned over or out
        // of turn shows.
        scene::FreeForm& square =
            rendertest::addSquare(*w.Scene, "Square", 0.0f, 60.0f, {1.0f, 0.8f, 0.1f, 1.0f});
        if (way != Way::Hidden) {
            w.show();
            QApplication::processEvents();
        }
        if (way == Way::PostProcessed)
            w.AVIRecorder1->OnPostProcessEvent = [](TAVIRecorder&, QImage&) {};
        std::vector<QImage> drawn;
        render::SceneViewer& viewer = *w.GLSceneViewer1;
        const auto record = viewer.onPostRender;
        viewer.onPostRender = [&] {
            if (w.RecordingActive)
                drawn.push_back(viewer.grabFrame().copy(0, 0, 856, 608));
            record();
        };
        w.AVIRecorder1->setFilename(path("drawn.avi"));
        w.startRecording(nullptr);
        for (int i = 0; i < 4; ++i) {
            square.setPosition({-120.0f + 50.0f * i, 90.0f - 20.0f * i, 0.0f});
            w.draw(1);
            QApplication::processEvents(); // on screen, Qt paints too
        }
        w.stopRecording();
        viewer.onPostRender = record;
        const auto frames = avi_probe::decodeFrames(path("drawn.avi").toStdString(), 856, 608);
        ASSERT_EQ(frames.size(), drawn.size());
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            SCOPED_TRACE(i);
            const QImage& expected = drawn[i];
            ASSERT_EQ(expected.format(), QImage::Format_RGB888);
            bool same = true;
            for (int y = 0; y < 608 && same; ++y)
                same = std::memcmp(expected.constScanLine(y), frames[i].data() + y * 856 * 3,
                                   856 * 3) == 0;
            EXPECT_TRUE(same);
        }
        EXPECT_NE(drawn.front(), drawn.back()); // the square moved
    }
}

// The frame keeps its size; where a smaller viewer no longer covers it, it
// shows the viewer's background, not what an earlier frame left there.
TEST_F(RecordingTest, ResizingWhileRecordingKeepsTheFramesSizeAndNoStalePicture) {
    RecordingWindow w;
    w.fullFrames();
    // Something bright all over the view, so that a stale strip shows.
    rendertest::addSquare(*w.Scene, "Square", 0.0f, 2000.0f, {1.0f, 0.8f, 0.1f, 1.0f});
    w.show();
    QApplication::processEvents();
    w.AVIRecorder1->setFilename(path("resized.avi"));
    w.startRecording(nullptr);
    ASSERT_EQ(w.AVIRecorder1->width(), 856);
    w.draw(2);
    // On screen Qt draws as well: which frames came at which size is counted.
    const std::int64_t shrunk = w.AVIRecorder1->frameCounter();
    w.resize(700, 500);
    QApplication::processEvents();
    const QSize small = w.GLSceneViewer1->size();
    ASSERT_LT(small.width(), 856);
    ASSERT_LT(small.height(), 608);
    w.draw(3);
    const std::int64_t grown = w.AVIRecorder1->frameCounter();
    w.resize(1000, 700);
    QApplication::processEvents();
    w.draw(2);
    EXPECT_EQ(w.AVIRecorder1->width(), 856);
    EXPECT_EQ(w.AVIRecorder1->height(), 608);
    stopAndCheck(w, path("resized.avi"));

    const QColor background = w.GLSceneViewer1->backgroundColor();
    const auto frames = avi_probe::decodeFrames(path("resized.avi").toStdString(), 856, 608);
    ASSERT_EQ(frames.size(), static_cast<std::size_t>(w.AVIRecorder1->framesKept()));
    const auto pixel = [&](std::size_t frame, int x, int y) {
        const std::uint8_t* p = frames[frame].data() + (static_cast<std::size_t>(y) * 856 + x) * 3;
        return QColor(p[0], p[1], p[2]);
    };
    const auto isBackground = [&](const QColor& c) {
        return std::abs(c.red() - background.red()) <= 1 &&
               std::abs(c.green() - background.green()) <= 1 &&
               std::abs(c.blue() - background.blue()) <= 1;
    };
    EXPECT_FALSE(isBackground(pixel(0, 850, 600))) << "the square covers the corner at first";
    for (auto f = static_cast<std::size_t>(shrunk); f < static_cast<std::size_t>(grown); ++f) {
        SCOPED_TRACE(f);
        for (const QPoint& p : {QPoint(small.width() + 2, 10), QPoint(850, 300),
                                QPoint(10, small.height() + 2), QPoint(850, 600)})
            EXPECT_TRUE(isBackground(pixel(f, p.x(), p.y()))) << p.x() << "," << p.y();
        EXPECT_FALSE(isBackground(pixel(f, small.width() / 2, small.height() / 2)));
    }
    EXPECT_FALSE(isBackground(pixel(frames.size() - 1, 850, 600))) << "covered again once larger";
}

TEST_F(RecordingTest, AnUnfinishedRecordingGoesWithItsWindowAStoppedOneStays) {
    {
        RecordingWindow w;
        w.fullFrames();
        w.AVIRecorder1->setFilename(path("stopped.avi"));
        w.startRecording(nullptr);
        w.draw(2);
        w.stopRecording();
        w.AVIRecorder1->setFilename(path("unfinished.avi"));
        w.startRecording(nullptr);
        w.draw(2);
        // Until it is complete the file is written under a name that says so.
        ASSERT_TRUE(fs::exists(m_dir / "unfinished.avi.unfinished"));
        EXPECT_FALSE(fs::exists(m_dir / "unfinished.avi"));
    }
    EXPECT_FALSE(fs::exists(m_dir / "unfinished.avi"));
    EXPECT_FALSE(fs::exists(m_dir / "unfinished.avi.unfinished"));
    EXPECT_EQ(avi_probe::probe(path("stopped.avi").toStdString())["nb_read_frames"], "2");
}

TEST_F(RecordingTest, ACancelledCompressorDialogRecordsFullFrames) {
    RecordingWindow w;
    w.AVIRecorder1->setFilename(path("full.avi"));
    ModalDriver driver;
    driver.then("CompressorDialog", ModalDriver::press(QDialogButtonBox::Cancel));
    w.startRecording(nullptr);
    EXPECT_TRUE(driver.done()) << driver.unexpected().join(", ").toStdString();
    ASSERT_TRUE(w.RecordingActive);
    w.draw(2);
    w.stopRecording();
    auto facts = avi_probe::probe(path("full.avi").toStdString());
    EXPECT_EQ(facts["codec_name"], "rawvideo");
    EXPECT_EQ(facts["codec_tag_string"], "[0][0][0][0]");
    EXPECT_EQ(facts["nb_read_frames"], "2");
}

// In a child process whose files may not grow past 3,000,000 bytes: the
// second frame of 1,561,344 bytes does not fit. The error box says so once,
// with the file and the reason, though the window goes on drawing while it is
// open and after it closed: the recording takes no more frames. The stop keeps
// the frame before it as a whole file and says so.
int recordPastTheLimit(const std::string& file) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{3'000'000, 3'000'000};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    RecordingWindow w;
    w.fullFrames();
    w.AVIRecorder1->setFilename(QString::fromStdString(file));
    int boxes = 0;
    skin::setErrorHandler([&](const std::exception& e) {
        ++boxes;
        std::fprintf(stderr, "box: %s\n", e.what());
        for (int i = 0; i < 20; ++i) { // the box is open: the window keeps drawing
            w.draw(1);
            QCoreApplication::processEvents();
        }
    });
    w.startRecording(nullptr);
    for (int i = 0; i < 60; ++i) {
        w.draw(1);
        QCoreApplication::processEvents();
    }
    if (boxes != 1)
        return 10 + boxes;
    if (!w.RecordingActive || !w.AVIRecorder1->recording())
        return 9;
    skin::setErrorHandler({});
    try {
        w.stopRecording();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "stop: %s\n", e.what());
        std::fprintf(stderr, "decode: [%s]\n", avi_probe::decodeErrors(file).c_str());
        std::fprintf(stderr, "frames: %s\n", avi_probe::probe(file)["nb_read_frames"].c_str());
        fs::remove_all(fs::path(file).parent_path());
        return w.RecordingActive ? 8 : 3;
    }
    return 7;
}

TEST_F(RecordingTest, AFailingWriteIsShownOnceAndTheFramesBeforeItAreKept) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string file = path("limited.avi").toStdString();
    // The window is gone before the child exits, with the whole failure behind it.
    const auto run = [&file] {
        const int code = recordPastTheLimit(file);
        std::fflush(nullptr);
        std::_Exit(code);
    };
    // The child re-runs the test, in a folder named by its own id.
    EXPECT_EXIT(
        run(), testing::ExitedWithCode(3),
        "box: Add Frame Error \\([^)]*/limited\\.avi: File too large\\)\\. No more frames are "
        "recorded\\.\n"
        "stop: Add Frame Error \\([^)]*/limited\\.avi: File too large\\)\\. The frames written "
        "before it are kept in [^ ]*/limited\\.avi \\(frames: 1\\)\\.\n"
        "decode: \\[decoded\n\\]\nframes: 1\n");
}

// --- the recording panels ---

TEST(RecordingPanels, AreSmallFixedAlwaysOnTopAndOnlyHideWhenClosed) {
    for (const char* name : {"TFormVideo", "TFormVideo1"}) {
        SCOPED_TRACE(name);
        std::unique_ptr<RecordingPanel> panel;
        if (std::string(name) == "TFormVideo")
            panel = std::make_unique<TFormVideo>(nullptr);
        else
            panel = std::make_unique<TFormVideo1>(nullptr);
        EXPECT_EQ(panel->objectName(), name);
        EXPECT_EQ(panel->windowTitle(), "Панель управления записью");
        EXPECT_EQ(panel->size(), QSize(353, 70));
        EXPECT_EQ(panel->minimumSize(), panel->maximumSize());
        EXPECT_TRUE(panel->windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_FALSE(panel->windowFlags() & Qt::WindowMinimizeButtonHint);
        EXPECT_FALSE(panel->windowFlags() & Qt::WindowMaximizeButtonHint);
        EXPECT_EQ(panel->bsSkinButton1->geometry(), QRect(64, 8, 49, 49));
        EXPECT_EQ(panel->bsSkinButton2->geometry(), QRect(200, 8, 49, 49));
        EXPECT_TRUE(panel->bsSkinButton1->toolTip().isEmpty());
        EXPECT_TRUE(panel->bsSkinButton2->toolTip().isEmpty());
        EXPECT_EQ(panel->bsSkinSaveDialog1->title, "Save file");
        EXPECT_EQ(panel->bsSkinSaveDialog1->fileName, "*.avi");
        EXPECT_EQ(panel->bsSkinSaveDialog1->filter, "AVI (AVI)|*.avi|MP4 (*.mp4)|*.mp4");

        panel->showPanel();
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        EXPECT_EQ(panel->geometry().center(), screen.center());
        panel->close();
        EXPECT_FALSE(panel->isVisible());
        EXPECT_FALSE(panel->testAttribute(Qt::WA_DeleteOnClose));
    }
}

TEST_F(RecordingTest, APanelRecordsItsBoundWindowAndGoesOnWhenClosed) {
    RecordingWindow w;
    w.fullFrames();
    TFormVideo1 panel([&w] { return &w; });
    panel.showPanel();
    ModalDriver driver;
    driver.then(kSave, ModalDriver::typeAndSave(path("panel.avi")));
    click(panel.bsSkinButton1);
    EXPECT_TRUE(driver.done()) << driver.unexpected().join(", ").toStdString();
    ASSERT_TRUE(w.RecordingActive);
    panel.close(); // the recording goes on
    w.draw(3);
    const std::int64_t frames = w.AVIRecorder1->frameCounter();
    EXPECT_GE(frames, 3);
    panel.showPanel();
    click(panel.bsSkinButton2);
    EXPECT_FALSE(w.RecordingActive);
    EXPECT_EQ(avi_probe::probe(path("panel.avi").toStdString())["nb_read_frames"],
              std::to_string(frames));
}

} // namespace
