// The command line read strictly: what each form gives, and every malformed
// one refused with the reason.

#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using app::CommandLine;

// Feeds lists of words to the command-line parser and checks the result: its kind first, then the
// error text or the fields of the record or snapshot request. The helper builds the argument array
// that main would get, so the cases list just the words after the program name. One test walks a
// table of refused lines, the next goes through accepted lines and the defaults they fill in, and
// the last looks for fixed pieces of the help text.
CommandLine parse(std::vector<std::string> words) {
    // Word 0 is the program's own name, so parse({}) passes a count of 1. This must come before
    // the pointers are taken, since inserting can move the strings.
    words.insert(words.begin(), "transmission");
    std::vector<const char*> argv;
    // The loop variable has to be a reference: c_str() of a copy would dangle after each turn. The
    // pointers last until words is destroyed on return, so the result must own its text.
    for (const std::string& w : words)
        argv.push_back(w.c_str());
    // Unlike main's argv, this array has no closing null pointer, so the parser must stop by the
    // count.
    return app::parseCommandLine(static_cast<int>(argv.size()), argv.data());
}

TEST(CommandLine, MalformedLinesAreUsageErrorsWithTheReason) {
    struct Case {
        std::vector<std::string> words;
        // A fragment to be found anywhere in the message. The full range is spelled out in one row
        // per numeric option, and the other rows match just its start.
        const char* error;
    };
    // Above the largest unsigned 64-bit value, 18446744073709551615, so a conversion that wrapped
    // or failed to notice overflow would show up here.
    const std::string big = "99999999999999999999";
    // The numeric rows sit just outside the limits: 0 and 900001 frames, 36001 seconds, width
    // 8193. At the 25 frames per second seen in the next test, 36000 seconds is exactly 900000
    // frames, so the two limits agree. For --size, "0x100" reads as width 0 and height 100, not as
    // a hexadecimal number.
    const Case cases[] = {
        {{"--recrod", "TFormMasterOpora", "a.avi"}, "unknown option '--recrod'"},
        {{"lesson.avi"}, "unexpected argument 'lesson.avi'"},
        {{"--help", "extra"}, "--help takes nothing after it"},
        {{"--record"}, "--record needs a window and a file"},
        {{"--record", "TFormMasterOpora"}, "--record needs a window and a file"},
        {{"--record", "TFormMasterOpora", "--frames", "5"}, "--record needs a window and a file"},
        {{"--record", "TFormMasterOpora", "a.avi", "--frames"}, "--frames needs a value"},
        {{"--record", "TFormMasterOpora", "a.avi", "--frames", "--motion"},
         "--frames needs a value"},
        {{"--record", "TFormMasterOpora", "a.avi", "--compressor", ""},
         "--compressor needs a value"},
        {{"--record", "TFormMasterOpora", "a.avi", "--frames", big},
         "--frames needs a whole number from 1 to 900000"},
        {{"--record", "TFormMasterOpora", "a.avi", "--frames", " 7"},
         "--frames needs a whole number"},
        {{"--record", "TFormMasterOpora", "a.avi", "--frames", "7 "},
         "--frames needs a whole number"},
        {{"--record", "TFormMasterOpora", "a.avi", "--frames", "+7"},
         "--frames needs a whole number"},
        {{"--record", "TFormMasterOpora", "a.avi", "--frames", "-7"},
         "--frames needs a whole number"},
        {{"--record", "TFormMasterOpora", "a.avi", "--frames", "0"},
         "--frames needs a whole number"},
        {{"--record", "TFormMasterOpora", "a.avi", "--frames", "0x10"},
         "--frames needs a whole number"},
        {{"--record", "TFormMasterOpora", "a.avi", "--frames", "900001"},
         "--frames needs a whole number"},
        {{"--record", "TFormMasterOpora", "a.avi", "--seconds", "36001"},
         "--seconds needs a whole number from 1 to 36000"},
        {{"--record", "TFormMasterOpora", "a.avi", "--seconds", "1.5"},
         "--seconds needs a whole number"},
        {{"--record", "TFormMasterOpora", "a.avi", "--frames", "5", "--seconds", "2"}, "not both"},
        {{"--record", "TFormMasterOpora", "a.avi", "--frames", "5", "--frames", "6"},
         "--frames is given twice"},
        {{"--record", "TFormMasterOpora", "a.avi", "--size", "10x10"}, "unknown option '--size'"},
        {{"--record", "TFormMasterOpora", "a.avi", "stray"}, "unexpected argument 'stray'"},
        {{"--record", "TFormMasterOpora", "a.mov"}, "FILE must end in .avi, .mp4 or .webm: a.mov"},
        {{"--record", "TFormMasterOpora", ".avi"}, "FILE must end in"},
        {{"--record", "TFormMasterOpora", "a.mp4", "--compressor", "mjpeg"},
         "a .mp4 file cannot hold mjpeg; .mp4 takes: libx264"},
        {{"--record", "TFormMasterOpora", "a.mp4", "--compressor", "raw"},
         "a .mp4 file cannot hold raw"},
        {{"--record", "TFormMasterOpora", "a.webm", "--compressor", "libx264"},
         "a .webm file cannot hold libx264"},
        {{"--record", "TFormMasterOpora", "a.avi", "--compressor", "libvpx-vp9"},
         "a .avi file cannot hold libvpx-vp9"},
        {{"--record", "TFormMasterOpora", "a.avi", "--compressor", "nope"},
         "unknown compressor nope"},
        {{"--record", "TFormOpora", "a.avi"}, "TFormOpora has no recorder"},
        {{"--snapshot", "TFormNone", "a.png"}, "unknown window TFormNone; windows: "},
        {{"--snapshot", "TFormMost103", "a.jpg"}, "FILE must end in .png"},
        {{"--snapshot", "TFormMost103", "a.png", "--size", "8193x100"},
         "--size needs WIDTHxHEIGHT, each from 1 to 8192"},
        {{"--snapshot", "TFormMost103", "a.png", "--size", "100"}, "--size needs WIDTHxHEIGHT"},
        {{"--snapshot", "TFormMost103", "a.png", "--size", "0x100"}, "--size needs WIDTHxHEIGHT"},
        {{"--snapshot", "TFormMost103", "a.png", "--motion", "train"}, "--motion needs --seconds"},
        {{"--snapshot", "TFormMost103", "a.png", "--motion", "dance", "--seconds", "1"},
         "unknown motion dance of TFormMost103"},
        {{"--snapshot", "TFormMost103", "a.png", "--frames", "3"}, "unknown option '--frames'"},
        {{"--snapshot", "TFormOpora", "a.png", "--seconds", "3"}, "TFormOpora has no motions"},
    };
    for (const Case& c : cases) {
        // Brackets make blanks visible in a failure: " 7" prints as [ 7] and an empty word as [].
        std::string line;
        for (const std::string& w : c.words)
            line += "[" + w + "] ";
        SCOPED_TRACE(line);
        const CommandLine parsed = parse(c.words);
        // EXPECT rather than ASSERT, so one failing row doesn't hide the rows after it.
        EXPECT_EQ(parsed.kind, CommandLine::Kind::Invalid);
        EXPECT_NE(parsed.error.find(c.error), std::string::npos) << parsed.error;
    }
}

TEST(CommandLine, WellFormedLinesGiveTheirRequest) {
    EXPECT_EQ(parse({}).kind, CommandLine::Kind::Program);
    EXPECT_EQ(parse({"--help"}).kind, CommandLine::Kind::Help);
    EXPECT_EQ(parse({"-h"}).kind, CommandLine::Kind::Help);

    // The ending matches in capitals too. With no motion or compressor named, both are filled in,
    // and 10 seconds becomes 10 * 25 = 250 frames.
    CommandLine line = parse({"--record", "TFormMost103", "a.AVI", "--seconds", "10"});
    // ASSERT stops the test here if the line was refused, before fields of the wrong request are
    // compared, and prints the parser's reason.
    ASSERT_EQ(line.kind, CommandLine::Kind::Record) << line.error;
    EXPECT_EQ(line.record.frames, 250);
    EXPECT_EQ(line.record.motion, "train");
    EXPECT_EQ(line.record.compressor, "mjpeg");
    EXPECT_EQ(line.record.container, avi::Container::Avi);

    // The upper limit itself is accepted. The file ending picks the container, which in turn picks
    // the default compressor.
    line = parse({"--record", "TFormMost103", "a.mp4", "--frames", "900000"});
    ASSERT_EQ(line.kind, CommandLine::Kind::Record) << line.error;
    EXPECT_EQ(line.record.frames, 900000);
    EXPECT_EQ(line.record.compressor, "libx264");
    EXPECT_EQ(line.record.container, avi::Container::Mp4);

    line = parse({"--record", "TFormMost103", "a.webm", "--compressor", "libvpx"});
    ASSERT_EQ(line.kind, CommandLine::Kind::Record) << line.error;
    EXPECT_EQ(line.record.container, avi::Container::WebM);
    EXPECT_EQ(parse({"--record", "TFormMost103", "a.webm"}).record.compressor, "libvpx-vp9");
    EXPECT_EQ(parse({"--record", "TFormMost103", "a.avi", "--compressor", "raw"}).kind,
              CommandLine::Kind::Record);

    // This window is refused for --record and for --seconds, yet a still picture of it is allowed;
    // 0 seconds is what a snapshot without --seconds carries.
    line = parse({"--snapshot", "TFormOpora", "slide.png", "--size", "8192x4096"});
    ASSERT_EQ(line.kind, CommandLine::Kind::Snapshot) << line.error;
    EXPECT_EQ(line.snapshot.width, 8192);
    EXPECT_EQ(line.snapshot.height, 4096);
    EXPECT_EQ(line.snapshot.seconds, 0);
    // --seconds alone is enough, while --motion without it is refused in the table above.
    line = parse({"--snapshot", "TFormMost103", "slide.png", "--seconds", "3"});
    ASSERT_EQ(line.kind, CommandLine::Kind::Snapshot) << line.error;
    EXPECT_EQ(line.snapshot.motion, "train") << "the window's first motion";
    EXPECT_EQ(line.snapshot.seconds, 3);
}

TEST(CommandLine, HelpSaysWhichCompressorsEachContainerTakes) {
    const std::string help = app::helpText();
    // Spacing and order count in these matches. The .mp4 and .webm texts end in a newline, so a
    // compressor added to either list fails the test, while the .avi text leaves the rest of its
    // line open.
    for (const char* text :
         {"--seconds S", "--snapshot WINDOW FILE.png", "  .avi   mjpeg raw ", "  .mp4   libx264\n",
          "  .webm  libvpx-vp9 libvpx\n", "TFormOpora: (--snapshot only)"})
        EXPECT_NE(help.find(text), std::string::npos) << text;
}

} // namespace
