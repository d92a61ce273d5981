// The real program under the test's display: it starts, shows its main window,
// rewrites the caption, and ends cleanly when asked to close.
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>

namespace {

// Titles of the top-level windows on the display, from the X server itself.
QString windowTitles() {
    QProcess xwininfo;
    xwininfo.start("xwininfo", {"-root", "-tree"});
    xwininfo.waitForFinished(10000);
    return QString::fromUtf8(xwininfo.readAllStandardOutput());
}

// Polls the display until the text shows up among the window titles.
bool waitForTitle(const QString& text, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        if (windowTitles().contains(text))
            return true;
        QThread::msleep(100);
    }
    return false;
}

} // namespace

TEST(EndToEnd, StartsShowsTheMainWindowAndClosesCleanly) {
    QProcess program;
    program.setWorkingDirectory(TM_PROGRAM_DIR);
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(TM_PROGRAM_PATH, {});
    ASSERT_TRUE(program.waitForStarted(10000));

    const bool shown = waitForTitle(QString::fromUtf8("Анимация работы"), 120000);
    EXPECT_TRUE(shown) << windowTitles().toStdString();
    // After its first second the caption carries the memory figures.
    EXPECT_TRUE(waitForTitle(QString::fromUtf8("Общая оперативная память: "), 10000));

    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    // The closing effect takes half a second; the program must be gone within two.
    EXPECT_TRUE(program.waitForFinished(2000));
    if (program.state() != QProcess::NotRunning) {
        program.kill();
        program.waitForFinished(5000);
    }
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}
