// The real program under the test's display: it starts, shows its main window,
// rewrites the caption, and ends cleanly when asked to close.
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>

namespace {

QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(10000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Titles of the windows on the display that belong to the process, from the X
// server itself (other test programs may show windows of the same name).
QStringList windowTitlesOf(qint64 pid) {
    QStringList titles;
    static const QRegularExpression line(R"re(^\s*(0x[0-9a-f]+) "(.*)":)re");
    for (const QString& entry : run("xwininfo", {"-root", "-tree"}).split('\n')) {
        const QRegularExpressionMatch m = line.match(entry);
        if (m.hasMatch() &&
            run("xprop", {"-id", m.captured(1), "_NET_WM_PID"}).contains(QString(" = %1").arg(pid)))
            titles << m.captured(2);
    }
    return titles;
}

// Polls the display until one of the process's windows has the text in its title.
bool waitForTitle(qint64 pid, const QString& text, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        for (const QString& title : windowTitlesOf(pid))
            if (title.contains(text))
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

    const qint64 pid = program.processId();
    const bool shown = waitForTitle(pid, QString::fromUtf8("Анимация работы"), 120000);
    EXPECT_TRUE(shown) << windowTitlesOf(pid).join(" | ").toStdString();
    // After its first second the caption carries the memory figures.
    EXPECT_TRUE(waitForTitle(pid, QString::fromUtf8("Общая оперативная память: "), 10000));

    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    // It ends by itself (how soon is the start-up benchmark's business: a
    // sanitized build takes seconds over its leak check).
    EXPECT_TRUE(program.waitForFinished(30000));
    if (program.state() != QProcess::NotRunning) {
        program.kill();
        program.waitForFinished(5000);
    }
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}

// The two windows whose motions run on the idle-time clock record theirs
// without dialogs: the axle's gear train started by its button, the joint set
// through its radio group and slider (it has no start button). --help names both.
TEST(EndToEnd, RecordsTheClockWindowsDefaultMotions) {
    const QString help = run(TM_PROGRAM_PATH, {"--help"});
    EXPECT_TRUE(help.contains("TFormMost103: train")) << help.toStdString();
    EXPECT_TRUE(help.contains("TFormSharnirGuka: turning")) << help.toStdString();

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char* window : {"TFormMost103", "TFormSharnirGuka"}) {
        SCOPED_TRACE(window);
        const QString file = dir.filePath(QString(window) + ".avi");
        QProcess program;
        program.setWorkingDirectory(TM_PROGRAM_DIR);
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(TM_PROGRAM_PATH, {"--record", window, file, "--frames", "12"});
        ASSERT_TRUE(program.waitForFinished(120000));
        EXPECT_EQ(program.exitCode(), 0);
        const QString frames =
            run("ffprobe", {"-v", "error", "-count_frames", "-select_streams", "v:0",
                            "-show_entries", "stream=nb_read_frames", "-of", "csv=p=0", file});
        EXPECT_EQ(frames.trimmed(), "12");
    }
}
