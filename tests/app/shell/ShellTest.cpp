/*
 * Drives the program's real windows inside the test process, after checking the memory caption on
 * fixed figures. The suite starts the application once in an empty folder, and its tests share the
 * global windows this creates, so what one test leaves open the next one finds. The check that
 * everything is still hidden therefore has to run before the tests that show windows. Recording
 * goes through both modal dialogs, answered by a driver set up beforehand, and the file is then
 * probed. Closing the main window ends the program, so that test runs in a child process.
 */
#include "app/Application.h"
#include "app/Forms.h"
#include "app/InformationWindows.h"
#include "app/MemoryCaption.h"
#include "app/Startup.h"
#include "app/UnitGlavn.h"
#include "app/UnitZastavka.h"
#include "mechanisms/MechanismWindows.h"
#include "platform/dialogs/CompressorDialog.h"
#include "platform/render/SceneViewer.h"
#include "platform/scene/FreeForm.h"
#include "platform/skin/Controls.h"
#include "platform/timing/WindowTimer.h"
#include "tests/support/AviProbe.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/QtEnvironment.h"
#include "viewer/GLAVIRecorder.h"
#include "viewer/UnitVideo.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

using namespace app;

TEST(MemoryCaption, TrueCountsInUnitsOf1024417Bytes) {
    // Whole units, rounded down: 2147483648 / 1024417 is 2096.3 and shows as 2096, while 1024416
    // bytes, one short of a unit, show as 0.
    struct Case {
        std::uint64_t total, available;
        const char* total_text;
        const char* free_text;
    };
    const Case cases[] = {
        {2147483648ull, 1073741824ull, "2096", "1048"},
        {25769803776ull, 8589934592ull, "25155", "8385"}, // 24 GiB: no 32-bit wrap
        {1024416ull, 0ull, "0", "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(memoryCaption({c.total, c.available}),
                  QString::fromUtf8("Анимация работы механизмов. (Общая оперативная память: ") +
                      c.total_text + QString::fromUtf8(" MGb. Осталось оперативной памяти: ") +
                      c.free_text + " MGb.)");
    const auto real = readPhysicalMemory();
    // The machine's figures cannot be known here, so only their relation is checked, once there is
    // a value to read.
    ASSERT_TRUE(real.has_value());
    EXPECT_GT(real->totalBytes, real->availableBytes);
}

// Start-up as the program runs it, once for the whole suite, in a folder with no
// models and none beside the test program: one error says where models were
// looked for, and every mechanism window still exists, without its parts.
class Shell : public ::testing::Test {
protected:
    // The order matters. The working folder changes first, as the models are looked for there; the
    // application must be prepared before any window exists; and the errors must be captured
    // before the windows are created, or the missing models would open a modal box that nobody
    // answers.
    static void SetUpTestSuite() {
        s_oldDir = std::filesystem::current_path();
        // The process id keeps test runs at the same time apart, including the child process of
        // the closing test, which starts up anew.
        s_emptyDir =
            std::filesystem::temp_directory_path() / ("shell-test-" + std::to_string(::getpid()));
        std::filesystem::create_directories(s_emptyDir);
        std::filesystem::current_path(s_emptyDir);
        prepareApplication();
        s_errors = new CapturedErrors; // in place of the modal error box
        createWindows();
    }
    static void TearDownTestSuite() {
        // Step out of the folder before deleting it, so the process does not stay in one that no
        // longer exists.
        std::filesystem::current_path(s_oldDir);
        std::filesystem::remove_all(s_emptyDir);
        delete s_errors;
    }
    // Made in the set-up and deleted in the tear-down; the tests only read it.
    static inline CapturedErrors* s_errors = nullptr;
    static inline std::filesystem::path s_oldDir;
    static inline std::filesystem::path s_emptyDir;
};

TEST_F(Shell, EveryWindowIsCreatedOnceAndTheSplashIsGone) {
    using namespace mechanisms;
    ASSERT_NE(FormGlavn, nullptr);
    EXPECT_FALSE(FormZastavka->isVisible());
    EXPECT_FALSE(FormGlavn->isVisible()); // the message loop shows it
    const QWidget* windows[] = {FormTyagaPered,  FormSharnirGuka, FormMehPrivZad, FormPrivSCbol,
                                FormMasterOpora, FormMehPerekl,   FormMost103,    FormOpora};
    for (const QWidget* w : windows) {
        ASSERT_NE(w, nullptr);
        EXPECT_FALSE(w->isVisible());
    }
    // No models anywhere: one error, naming this folder's ModeliAnimation first.
    ASSERT_EQ(s_errors->messages.size(), 1u);
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the message begins with the text.
    EXPECT_EQ(s_errors->messages[0].rfind("Cannot find the part models: none of these folders "
                                          "exists:\n" +
                                              (s_emptyDir / "ModeliAnimation").string() + "\n",
                                          0),
              0u)
        << s_errors->messages[0];
    EXPECT_TRUE(
        FormMasterOpora->object<scene::FreeForm>(FormMasterOpora->layout().models.front().freeForm)
            .meshObjects()
            .empty());
    // The splash is hidden but not destroyed, so its last text can still be read.
    EXPECT_EQ(FormZastavka->bsSkinGauge1->text(),
              QString::fromUtf8("Подождите пожалуйста. Идёт загрузка - 100%"));
}

TEST_F(Shell, GaugeAdvancesInCreationOrder) {
    TFormZastavka splash;
    std::vector<QString> seen;
    std::vector<CreationStep> steps;
    // Wraps each real step so that it notes the gauge's text just before its window is created;
    // the gauge value and `destroy` pass through unchanged. The wrapper holds its own copy of
    // `create`.
    for (const CreationStep& step : mechanismCreationSteps()) {
        steps.push_back({[&splash, &seen, create = step.create] {
                             seen.push_back(splash.bsSkinGauge1->text());
                             return create();
                         },
                         step.gaugeValue, step.destroy});
    }
    // The steps run again here, still without models, so their error has to be captured again.
    CapturedErrors errors;
    createMechanismWindows(splash, steps);
    const QString prefix = QString::fromUtf8("Подождите пожалуйста. Идёт загрузка - ");
    // What each of the eight steps finds on the gauge: 0% before the first, 96% before the last.
    // 100% appears only when all are done.
    const std::vector<QString> expected = {prefix + "0%",  prefix + "10%", prefix + "20%",
                                           prefix + "30%", prefix + "50%", prefix + "75%",
                                           prefix + "93%", prefix + "96%"};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(splash.bsSkinGauge1->text(), prefix + "100%");
}

TEST_F(Shell, ButtonsShowTheirWindows) {
    using namespace mechanisms;
    // In the order of the buttons, so button n belongs to entry n - 1. Keep it in step with the
    // main window's buttons.
    const QWidget* byButton[] = {FormMasterOpora, FormMehPerekl, FormMehPrivZad,  FormTyagaPered,
                                 FormPrivSCbol,   FormMost103,   FormSharnirGuka, FormOpora};
    FormGlavn->show();
    for (int n = 1; n <= 8; ++n) {
        skin::SkinButton* button = FormGlavn->buttons[n - 1];
        EXPECT_EQ(button->objectName(), QString("bsSkinButton%1").arg(n));
        EXPECT_TRUE(button->handCursor());
        EXPECT_FALSE(skin::hint(button).isEmpty());
        button->click();
        EXPECT_TRUE(byButton[n - 1]->isVisible()) << n;
        button->click(); // a second press shows the same window again
        EXPECT_TRUE(byButton[n - 1]->isVisible()) << n;
    }
    // Leaves the mechanism windows hidden for the tests that follow. The cast is needed because
    // the list holds pointers to const.
    for (const QWidget* w : byButton)
        const_cast<QWidget*>(w)->hide();
}

TEST_F(Shell, CaptionShowsTheMemoryEverySecondAfterTheWindowShows) {
    EXPECT_EQ(FormGlavn->Timer1->interval(), 1000);
    // An earlier test may have left the window open, and showing a visible window does nothing.
    // Hidden first, it really goes through being shown.
    FormGlavn->hide();
    FormGlavn->Timer1->setEnabled(false); // as before the first show
    FormGlavn->setWindowTitle(QString::fromUtf8("Анимация работы некоторых механизмов"));
    FormGlavn->show();
    QApplication::processEvents();
    EXPECT_TRUE(FormGlavn->Timer1->enabled());
    // The first tick is a whole second away: the design caption still stands.
    EXPECT_EQ(FormGlavn->windowTitle(), QString::fromUtf8("Анимация работы некоторых механизмов"));
    // Fires the timer's action directly, which saves waiting a second.
    FormGlavn->Timer1->tick();
    // Only the fixed start and end are compared, as the figures between them change from one
    // reading to the next.
    EXPECT_TRUE(FormGlavn->windowTitle().startsWith(
        QString::fromUtf8("Анимация работы механизмов. (Общая оперативная память: ")));
    EXPECT_TRUE(FormGlavn->windowTitle().endsWith(" MGb.)"));
}

TEST_F(Shell, InformationWindowsKeepTheirText) {
    FormGlavn->N_versii->trigger();
    ASSERT_TRUE(Form_versii->isVisible());
    EXPECT_EQ(Form_versii->bsSkinMemo1->toPlainText(),
              QString::fromUtf8("Версия 1.0 Разработка.\n                   10.01.2018г"));
    // Typed text has to outlive the closing, so the window must be hidden and shown again and not
    // rebuilt.
    Form_versii->bsSkinMemo1->appendPlainText("typed");
    Form_versii->close();
    EXPECT_FALSE(Form_versii->isVisible());
    FormGlavn->N_versii->trigger();
    EXPECT_TRUE(Form_versii->bsSkinMemo1->toPlainText().endsWith("typed"));

    FormGlavn->N_o_prilojenii->trigger();
    ASSERT_TRUE(Form_o_prilojenii->isVisible());
    EXPECT_TRUE(Form_o_prilojenii->bsSkinMemo21->isReadOnly());
    EXPECT_TRUE(Form_o_prilojenii->bsSkinMemo21->toPlainText().startsWith(
        QString::fromUtf8("Приложение для наглядного обучения работы некоторых мехенизмов\n")));
    Form_o_prilojenii->close();
    Form_versii->close();
}

// The way a teacher records: the window's button, the record button, the
// panel's start, the save dialog, the compressor dialog, the panel's stop, all
// with real clicks.
TEST_F(Shell, TheRecordButtonsPanelRecordsThroughBothDialogs) {
    using namespace mechanisms;
    FormGlavn->show();
    QTest::mouseClick(FormGlavn->buttons[0], Qt::LeftButton);
    ASSERT_TRUE(FormMasterOpora->isVisible());
    QTest::mouseClick(FormMasterOpora->bsSkinButton5, Qt::LeftButton);
    ASSERT_TRUE(viewer::FormVideo->isVisible());

    const std::string file = (s_emptyDir / "lesson.avi").string();
    // Has to stand ready before the click on start, because that click returns only after both
    // dialogs have been answered.
    ModalDriver driver;
    driver.then("bsSkinSaveDialog1", ModalDriver::typeAndSave(QString::fromStdString(file)))
        .then("CompressorDialog", [](QWidget* dialog) {
            auto* box = static_cast<avi::CompressorDialog*>(dialog)->compressorBox;
            // Chosen by the codec's name stored with the entry, so neither the order nor the
            // wording of the list matters.
            box->setCurrentIndex(box->findData(QStringLiteral("mjpeg")));
            ModalDriver::press(QDialogButtonBox::Ok)(dialog);
        });
    QTest::mouseClick(viewer::FormVideo->bsSkinButton1, Qt::LeftButton);
    EXPECT_TRUE(driver.done()) << driver.answered().join(", ").toStdString() << " | "
                               << driver.unexpected().join(", ").toStdString();
    // Nothing below makes sense unless the recording has really begun.
    ASSERT_TRUE(FormMasterOpora->RecordingActive);
    for (int i = 0; i < 5; ++i)
        FormMasterOpora->GLSceneViewer1->renderOnce();
    // Read before the stop, to be compared with the finished file. Other redraws may add frames to
    // the five drawn here, hence "at least", while the file must match this count exactly.
    const std::int64_t frames = FormMasterOpora->AVIRecorder1->frameCounter();
    EXPECT_GE(frames, 5);
    QTest::mouseClick(viewer::FormVideo->bsSkinButton2, Qt::LeftButton);
    EXPECT_FALSE(FormMasterOpora->RecordingActive);

    // Probed only after the stop, when the recording has ended.
    auto facts = avi_probe::probe(file);
    EXPECT_EQ(facts["codec_tag_string"], "MJPG");
    EXPECT_EQ(facts["nb_read_frames"], std::to_string(frames));
    viewer::FormVideo->close();
    FormMasterOpora->hide();
}

// Run in a child process, as closing the main window ends the program: a
// mechanism window opened from its button, then the main window closed, and
// during the closing effect the window's record start and a motion's start
// pressed. 0 when neither acted and no dialog opened.
int pressButtonsWhileTheMainWindowCloses() {
    using namespace mechanisms;
    FormGlavn->show();
    if (!QTest::qWaitForWindowExposed(FormGlavn))
        return 8;
    // The fourth button, which opens the window checked next.
    QTest::mouseClick(FormGlavn->buttons[3], Qt::LeftButton);
    if (!FormTyagaPered->isVisible() || !QTest::qWaitForWindowExposed(FormTyagaPered))
        return 2;
    auto* record = FormTyagaPered->findChild<QWidget*>("bsSkinButton5");
    auto* motion = FormTyagaPered->findChild<QWidget*>("bsSkinButton1");
    auto* motionTimer = FormTyagaPered->findChild<skin::WindowTimer*>("Timer1");
    if (!record || !motion || !motionTimer)
        return 3;
    ModalDriver driver; // expects no dialog: any that opens is noted and cancelled
    bool pressed = false;
    // Runs as soon as the effect's own event loop turns.
    QTimer::singleShot(0, [&] {
        QTest::mouseClick(record, Qt::LeftButton);
        QTest::mouseClick(motion, Qt::LeftButton);
        pressed = true;
    });
    FormGlavn->close(); // back once the effect has played
    // If the event loop never turned during the effect, no click was made and the checks below
    // would pass without proving anything.
    if (!pressed)
        return 4;
    for (const QString& dialog : driver.unexpected())
        std::fprintf(stderr, "dialog: %s\n", qPrintable(dialog));
    if (!driver.unexpected().isEmpty())
        return 5;
    // A started motion would show in its timer, a started recording in the flag.
    if (motionTimer->enabled() || FormTyagaPered->RecordingActive)
        return 6;
    return FormGlavn->isVisible() ? 7 : 0;
}

TEST_F(Shell, OnceTheMainWindowClosesNoWindowTakesCommands) {
    // In this style the child runs the test program afresh instead of continuing a fork, so it
    // does not share the parent's connection to the display and builds windows of its own.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto run = [] {
        const int code = pressButtonsWhileTheMainWindowCloses();
        // `_Exit` does not flush the streams, so the names of unexpected dialogs could be lost
        // without this. It also skips destructors and the suite's tear-down.
        std::fflush(nullptr);
        std::_Exit(code);
    };
    EXPECT_EXIT(run(), testing::ExitedWithCode(0), "");
}
