// The command line of the clutch-drive and support windows: the clutch window
// records its pedal by default, the support window has nothing to record.

#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

app::CommandLine parse(std::vector<const char*> args) {
    args.insert(args.begin(), "transmission");
    return app::parseCommandLine(static_cast<int>(args.size()), args.data());
}

TEST(CommandLine, TheClutchWindowRecordsThePedalByDefaultOrItsViewRotation) {
    struct Case {
        std::vector<const char*> args;
        const char* motion;
    };
    for (const Case& c : {Case{{"--record", "TFormPrivSCbol", "a.avi"}, "pedal"},
                          Case{{"--record", "TFormPrivSCbol", "a.avi", "--motion", "rotation"},
                               "rotation"}}) {
        const app::CommandLine line = parse(c.args);
        ASSERT_EQ(line.kind, app::CommandLine::Kind::Record) << line.error;
        EXPECT_EQ(line.record.motion, c.motion);
    }
    const app::CommandLine wrong = parse({"--record", "TFormPrivSCbol", "a.avi", "--motion", "x"});
    EXPECT_EQ(wrong.kind, app::CommandLine::Kind::Invalid);
    EXPECT_NE(wrong.error.find("its motions: pedal rotation"), std::string::npos) << wrong.error;
}

TEST(CommandLine, TheSupportWindowHasNoRecorderAndSaysSo) {
    const app::CommandLine line = parse({"--record", "TFormOpora", "a.avi"});
    EXPECT_EQ(line.kind, app::CommandLine::Kind::Invalid);
    EXPECT_EQ(line.error.rfind("TFormOpora has no recorder; recording windows: ", 0), 0u)
        << line.error;
    EXPECT_NE(line.error.find("TFormPrivSCbol"), std::string::npos);
    EXPECT_EQ(line.error.find("TFormOpora", 1), std::string::npos);
}

TEST(CommandLine, HelpListsTheClutchMotionsAndNotTheSupport) {
    const std::string help = app::helpText();
    EXPECT_NE(help.find("TFormPrivSCbol: pedal rotation\n"), std::string::npos) << help;
    EXPECT_EQ(help.find("TFormOpora"), std::string::npos);
}

} // namespace
