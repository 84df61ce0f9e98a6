// The session reader: what each verb takes, comments and blank lines, and the "FILE:LINE: what is
// wrong" of every line it cannot read.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "PlayerFixture.h"
#include "hdi/core/Types.h"
#include "player/Session.h"

namespace player_test {
namespace {

using namespace std::string_literals;
using namespace std::string_view_literals;

using player::Verb;

player::Session read(const std::string& text, std::vector<player::SessionError>& errors) {
    return player::parseSession(text, "s.session", errors);
}

TEST(SessionReader, ReadsEveryVerbWithWhatItTakes) {
    std::vector<player::SessionError> errors;
    const player::Session s = read(
        "# a plan\n"
        "\n"
        "new Yard Plan\r\n"
        "   path 0,0 100,0 100,100 closed\n"
        "tool crossover\n"
        "down 1.5,-2 shift control\n"
        "drag 3e1,4\n"
        "up 5,6 option command\n"
        "key left\n"
        "diameter -\n"
        "field gauge 6 1/2\n"
        "choose radius 11 (22)\n"
        "flyout 3\n"
        "button Defaults\n"
        "menu About Ondrel Plugins > Railwright Tools...\n"
        "respond Update Railwright Tools: replace 8{backspace}9; end; click Not Now\n"
        "clock 2024-03-07 22:30\n"
        "server status 503 busy now\n"
        "zoom 2 10,20\n"
        "show art\n",
        errors);
    ASSERT_TRUE(errors.empty()) << errors.front().text();
    ASSERT_EQ(s.actions.size(), 18u);
    const auto& a = s.actions;
    EXPECT_EQ(a[0].verb, Verb::New);
    EXPECT_EQ(a[0].text, "Yard Plan");
    EXPECT_EQ(a[0].line, 3);
    EXPECT_EQ(a[1].verb, Verb::Path);
    EXPECT_EQ(a[1].points.size(), 3u);
    EXPECT_TRUE(a[1].flag);
    EXPECT_EQ(a[2].word, "crossover");
    EXPECT_EQ(a[3].points[0], hdi::core::ArtboardPoint(1.5, -2));
    EXPECT_EQ(a[3].keys, hdi::core::ShiftModifierKey | hdi::core::ControlModifierKey);
    EXPECT_EQ(a[4].points[0], hdi::core::ArtboardPoint(30, 4));
    EXPECT_EQ(a[4].keys, 0u);
    EXPECT_EQ(a[5].keys, hdi::core::OptionModifierKey | hdi::core::CommandModifierKey);
    EXPECT_EQ(a[6].word, "left");
    EXPECT_EQ(a[7].word, "-");
    EXPECT_EQ(a[8].word, "gauge");
    EXPECT_EQ(a[8].text, "6 1/2");
    EXPECT_EQ(a[9].text, "11 (22)");
    EXPECT_EQ(a[10].word, "3");
    EXPECT_EQ(a[11].text, "Defaults");
    EXPECT_EQ(a[12].title, "About Ondrel Plugins");
    EXPECT_EQ(a[12].text, "Railwright Tools...");
    EXPECT_EQ(a[13].title, "Update Railwright Tools");
    ASSERT_EQ(a[13].steps.size(), 3u);
    EXPECT_EQ(a[13].steps[0].kind, player::DialogStep::Replace);
    EXPECT_EQ(a[13].steps[0].text, "8{backspace}9");
    EXPECT_EQ(a[13].steps[1].kind, player::DialogStep::EndEditing);
    EXPECT_EQ(a[13].steps[2].text, "Not Now");
    EXPECT_EQ(a[14].seconds, 1709850600);  // 2024-03-07 22:30 UTC
    EXPECT_EQ(a[15].number, 503);
    EXPECT_EQ(a[15].text, "busy now");
    EXPECT_EQ(a[16].number, 2);
    EXPECT_EQ(a[16].points[0], hdi::core::ArtboardPoint(10, 20));
    EXPECT_EQ(a[17].word, "art");
}

TEST(SessionReader, TheHostsSettingsAreTheVerbsThatMaySetItUpBeforeStartUp) {
    for (Verb v : {Verb::Respond, Verb::Constrain, Verb::Snap, Verb::Clock, Verb::User, Verb::Organisation,
                   Verb::HostVersion, Verb::Server})
        EXPECT_TRUE(player::setsUpHost(v));
    for (Verb v : {Verb::New, Verb::Zoom, Verb::Tool, Verb::Down, Verb::Menu, Verb::Show})
        EXPECT_FALSE(player::setsUpHost(v));
}

struct BadLine {
    std::string_view line;  // a NUL byte may be part of it
    const char* error;
};

class SessionReaderErrors : public testing::TestWithParam<BadLine> {};

TEST_P(SessionReaderErrors, NameTheFileTheLineAndWhatIsWrong) {
    std::vector<player::SessionError> errors;
    read("new\n# fine so far\n" + std::string(GetParam().line) + "\nclose\n", errors);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].text(), std::string("s.session:3: ") + GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, SessionReaderErrors,
    testing::Values(
        BadLine{"jump 3,4", "unknown verb \"jump\""}, BadLine{"down 3,x", "bad number \"x\""},
        BadLine{"down 3", "bad point \"3\": write it X,Y"},
        BadLine{"down 100, 200", "bad point \"100,\": write it X,Y"},
        BadLine{"path 0,0 ,5", "bad point \",5\": write it X,Y"},
        BadLine{"down 3,4 alt", "bad modifier key \"alt\": expected shift|option|command|control"},
        BadLine{"drag", "expected: down|drag|up X,Y [shift] [option] [command] [control]"},
        BadLine{"move 1e999,0", "bad number \"1e999\""}, BadLine{"move nan,0", "bad number \"nan\""},
        BadLine{"move +-3,0", "bad number \"+-3\""},
        BadLine{"tool brush", "bad tool \"brush\": expected turnout|crossover|curve|line|stub"},
        BadLine{"key 7", "bad key \"7\": expected 4|5|6|8|left|right|up|down"},
        BadLine{"diameter ++", "bad diameter command \"++\": expected +|-"},
        BadLine{"field length 3", "bad field \"length\": expected turnout|scale|gauge|radius|curvature"},
        BadLine{"choose radius", "choose which entry? expected: choose FIELD TEXT"},
        BadLine{"flyout 6", "bad flyout item \"6\": expected 1|2|3|4|5"},
        BadLine{"path closed", "a path needs at least one point: path X,Y X,Y ... [closed]"},
        BadLine{"open", "which file? expected: open FILE"},
        BadLine{"layer delete", "bad layer action \"delete\": expected lock|unlock|hide|show"},
        BadLine{"menu Tool Palettes", "expected: menu GROUP > ITEM"},
        BadLine{"respond About Railwright Tools", "expected: respond TITLE: STEP; STEP ..."},
        BadLine{"respond About: click OK;", "an empty step in the dialog's response"},
        BadLine{"respond About: press OK",
                "bad dialog step \"press\": expected click|type|replace|end|return|command-period"},
        BadLine{"clock 2024-02-30", "bad date \"2024-02-30\": write it YYYY-MM-DD [HH:MM[:SS]]"},
        BadLine{"clock 2024-03-07 noon", "bad date \"2024-03-07 noon\": write it YYYY-MM-DD [HH:MM[:SS]]"},
        BadLine{"clock 2024-03-07 10:00 UTC", "bad date \"2024-03-07 10:00 UTC\": write it YYYY-MM-DD [HH:MM[:SS]]"},
        BadLine{"snap off 3", "expected: snap on [PIXELS] | snap off"},
        BadLine{"server status 99 x", "bad status \"99\": a whole number from 100 to 599"},
        BadLine{"host-version 17.5", "bad host version \"17.5\": a whole number from 1 to 999"},
        BadLine{"show everything", "bad thing to show \"everything\": expected panel|annotation|cursor|art"},
        BadLine{"close now", "expected: close"}, BadLine{"save X\0Y.json"sv, "a file name cannot hold a NUL byte"},
        BadLine{"open real.json\0whatever"sv, "a file name cannot hold a NUL byte"},
        BadLine{"export \0plan.svg"sv, "a file name cannot hold a NUL byte"}),
    [](const auto& info) { return "Line" + std::to_string(info.index); });

// What a document could never carry is refused where the session is read, not at the save after
// it was drawn: a point beyond the coordinates the drawing's arithmetic holds, a view or snapping
// reach that would take a length past them, and a text that is not UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Bounds, SessionReaderErrors,
    testing::Values(BadLine{"down -1e308,0", "bad point \"-1e308,0\": a coordinate lies beyond ±1,000,000,000 points"},
                    BadLine{"drag 0,1000000000.5",
                            "bad point \"0,1000000000.5\": a coordinate lies beyond ±1,000,000,000 points"},
                    BadLine{"up 1e10,0 shift", "bad point \"1e10,0\": a coordinate lies beyond ±1,000,000,000 points"},
                    BadLine{"move 0,-2e9", "bad point \"0,-2e9\": a coordinate lies beyond ±1,000,000,000 points"},
                    BadLine{"path 0,0 -1.7e308,0 1.7e308,0",
                            "bad point \"-1.7e308,0\": a coordinate lies beyond ±1,000,000,000 points"},
                    BadLine{"zoom 2 1e12,0", "bad point \"1e12,0\": a coordinate lies beyond ±1,000,000,000 points"},
                    BadLine{"zoom 0", "bad zoom \"0\": from 0.001 to 1,000 pixels per point"},
                    BadLine{"zoom -2", "bad zoom \"-2\": from 0.001 to 1,000 pixels per point"},
                    BadLine{"zoom 1e-300", "bad zoom \"1e-300\": from 0.001 to 1,000 pixels per point"},
                    BadLine{"zoom 1000.5", "bad zoom \"1000.5\": from 0.001 to 1,000 pixels per point"},
                    BadLine{"snap on 0", "bad snapping tolerance \"0\": above 0 and at most 1,000 pixels"},
                    BadLine{"snap on 1e300", "bad snapping tolerance \"1e300\": above 0 and at most 1,000 pixels"},
                    BadLine{"constrain 1e300", "bad constrain angle \"1e300\": from -360 to 360 degrees"},
                    BadLine{"constrain -360.5", "bad constrain angle \"-360.5\": from -360 to 360 degrees"},
                    BadLine{"new Plan\xff", "the text is not UTF-8: \"Plan\\xff\""},
                    BadLine{"user Ann \xc3", "the text is not UTF-8: \"Ann \\xc3\""},
                    BadLine{"organisation \xed\xa0\x80", "the text is not UTF-8: \"\\xed\\xa0\\x80\""},
                    BadLine{"field scale 1/4\x9b", "the text is not UTF-8: \"1/4\\x9b\""},
                    BadLine{"choose radius 24\xfe", "the text is not UTF-8: \"24\\xfe\""},
                    BadLine{"button Defaults\xc0\xaf", "the text is not UTF-8: \"Defaults\\xc0\\xaf\""},
                    BadLine{"menu Tool Palettes > Rail\xff", "the text is not UTF-8: \"Tool Palettes > Rail\\xff\""},
                    BadLine{"respond About\xff: return", "the text is not UTF-8: \"About\\xff\""},
                    BadLine{"respond About: click O\xff", "the text is not UTF-8: \"O\\xff\""},
                    BadLine{"respond About: type 8\xff; end", "the text is not UTF-8: \"8\\xff\""},
                    BadLine{"respond About: replace \xf8; end", "the text is not UTF-8: \"\\xf8\""}),
    [](const auto& info) { return "Line" + std::to_string(info.index); });

// The bounds themselves are taken, and so are a file's name and a web server's answer of any
// bytes: a file name on Linux may be any bytes but NUL, and the update check drops what is not
// UTF-8.
TEST(SessionReader, TakesEveryValueUpToTheBoundsAndAnyBytesWhereNoTextIsKept) {
    std::vector<player::SessionError> errors;
    const player::Session s = read(
        "path -1e9,1e9 1e9,-1e9\n"
        "down -1000000000,0\n"
        "zoom 0.001 1e9,-1e9\n"
        "zoom 1000\n"
        "snap on 1000\n"
        "constrain -360\n"
        "constrain 360\n"
        "new Gleis 7 \xc2\xb0 \xe2\x86\x92\n"
        "save plan\xff.json\n"
        "server answer 17.0 \xff\xfe\n",
        errors);
    ASSERT_TRUE(errors.empty()) << errors.front().text();
    ASSERT_EQ(s.actions.size(), 10u);
    EXPECT_EQ(s.actions[0].points[1], hdi::core::ArtboardPoint(1e9, -1e9));
    EXPECT_EQ(s.actions[2].number, 0.001);
    EXPECT_EQ(s.actions[5].number, -360);
    EXPECT_EQ(s.actions[8].text, "plan\xff.json");
    EXPECT_EQ(s.actions[9].text, "17.0 \xff\xfe");
}

// A NUL is an ordinary byte of its line: it ends neither the line nor the file, so what follows
// it is read, to the file's end.
TEST(SessionReader, ANulEndsNothing) {
    const testing_support::TempDir tmp;
    const std::filesystem::path file = tmp / "nul.session";
    testing_support::writeFile(file, "new A\0B\njump\nkey 9\0 \n\0"s);
    std::vector<player::SessionError> errors;
    const std::optional<player::Session> s = player::readSession(file, errors);
    ASSERT_TRUE(s);
    ASSERT_EQ(s->actions.size(), 1u);
    EXPECT_EQ(s->actions[0].text, "A\0B"s);
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0].text(), file.string() + ":2: unknown verb \"jump\"");
    EXPECT_EQ(errors[1].text(), file.string() + ":3: bad key \"9\\u0000\": expected 4|5|6|8|left|right|up|down");
    EXPECT_EQ(errors[2].text(), file.string() + ":4: unknown verb \"\\u0000\"");
}

// A session saved by an editor that marks its text as UTF-8 reads as the same session.
TEST(SessionReader, AByteOrderMarkBeforeTheFirstLineIsNotPartOfIt) {
    std::vector<player::SessionError> errors;
    const player::Session s = read("\xEF\xBB\xBFnew Plan\r\ntool line\r\n", errors);
    ASSERT_TRUE(errors.empty()) << errors.front().text();
    ASSERT_EQ(s.actions.size(), 2u);
    EXPECT_EQ(s.actions[0].verb, Verb::New);
    EXPECT_EQ(s.actions[0].text, "Plan");
    EXPECT_EQ(s.actions[0].line, 1);
}

// Old Mac text ends its lines with a carriage return alone; Windows text with one before the line
// feed. Either way a line is a line, and its number counts as an editor shows it.
TEST(SessionReader, ACarriageReturnAloneEndsALine) {
    std::vector<player::SessionError> errors;
    const player::Session s = read("new Plan\rtool line\r\rkey 9\r\nshow art\r", errors);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].text(), "s.session:4: bad key \"9\": expected 4|5|6|8|left|right|up|down");
    ASSERT_EQ(s.actions.size(), 3u);
    EXPECT_EQ(s.actions[0].text, "Plan");
    EXPECT_EQ(s.actions[1].line, 2);
    EXPECT_EQ(s.actions[2].verb, Verb::Show);
    EXPECT_EQ(s.actions[2].line, 5);
}

TEST(SessionReader, EveryBadLineIsReported) {
    std::vector<player::SessionError> errors;
    const player::Session s = read("new\njump\nmove 1,2\nkey 9\n", errors);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].line, 2);
    EXPECT_EQ(errors[1].line, 4);
    EXPECT_EQ(s.actions.size(), 2u);
}

// A file of bad lines gives a screenful of errors, not one for each of its lines: the first 100,
// then "too many errors" at the line where the reader stopped.
struct ManyBadLines {
    int bad;              // lines, each "jump N", after a first line "new"
    std::size_t errors;   // reported, "too many errors" included
    const char* last;     // the last of them
    std::size_t actions;  // read
};

class SessionReaderStops : public testing::TestWithParam<ManyBadLines> {};

TEST_P(SessionReaderStops, AfterAHundredBadLines) {
    std::string text = "new\n";
    for (int i = 0; i < GetParam().bad; ++i) text += "jump " + std::to_string(i) + "\n";
    text += "close\n";
    std::vector<player::SessionError> errors;
    const player::Session s = read(text, errors);
    ASSERT_EQ(errors.size(), GetParam().errors);
    EXPECT_EQ(errors[0].text(), "s.session:2: unknown verb \"jump\"");
    EXPECT_EQ(errors[99].text(), "s.session:101: unknown verb \"jump\"");
    EXPECT_EQ(errors.back().text(), GetParam().last);
    EXPECT_EQ(s.actions.size(), GetParam().actions);
    // One copy of the file's name, whatever the number of its errors.
    for (const player::SessionError& e : errors) EXPECT_EQ(e.file.get(), errors[0].file.get());
}

INSTANTIATE_TEST_SUITE_P(Counts, SessionReaderStops,
                         testing::Values(ManyBadLines{100, 100, "s.session:101: unknown verb \"jump\"", 2},
                                         ManyBadLines{101, 101, "s.session:102: too many errors", 1},
                                         ManyBadLines{150, 101, "s.session:102: too many errors", 1}),
                         [](const auto& info) { return "Bad" + std::to_string(info.param.bad); });

// A path line holds at most the anchors a path of the host holds; a longer one is a bad line, not
// an empty path.
TEST(SessionReader, APathOfMoreAnchorsThanTheHostHoldsIsABadLine) {
    struct Case {
        std::size_t points;
        const char* tail;
        bool read;
    };
    for (const Case& c : {Case{32767, "", true}, Case{32767, " closed", true}, Case{32768, "", false},
                          Case{32768, " closed", false}, Case{100000, "", false}}) {
        std::string line = "path";
        for (std::size_t i = 0; i < c.points; ++i) line += " " + std::to_string(i % 100) + ",1";
        std::vector<player::SessionError> errors;
        const player::Session s = read("new\n" + line + c.tail + "\nclose\n", errors);
        if (c.read) {
            ASSERT_TRUE(errors.empty()) << c.points << c.tail;
            ASSERT_EQ(s.actions.size(), 3u);
            EXPECT_EQ(s.actions[1].points.size(), c.points);
            EXPECT_EQ(s.actions[1].flag, *c.tail != '\0');
        } else {
            ASSERT_EQ(errors.size(), 1u) << c.points << c.tail;
            EXPECT_EQ(errors[0].text(), "s.session:2: a path holds at most 32,767 anchors");
            EXPECT_EQ(s.actions.size(), 2u);
        }
    }
}

// The host's clock counts nanoseconds since 1970 in 64 bits; a date it cannot hold is a bad line,
// not a clock wrapped round to another century.
TEST(SessionReader, AClockLineTakesTheDatesTheHostsClockHolds) {
    const std::pair<const char*, std::int64_t> held[] = {
        {"1677-09-21 00:12:44", -9223372036}, {"1678-01-01", -9214560000},         {"1970-01-01", 0},
        {"2262-04-11", 9223286400},           {"2262-04-11 23:47:16", 9223372036},
    };
    for (const auto& [date, seconds] : held) {
        std::vector<player::SessionError> errors;
        const player::Session s = read(std::string("clock ") + date + "\n", errors);
        ASSERT_TRUE(errors.empty()) << errors.front().text();
        EXPECT_EQ(s.actions.at(0).seconds, seconds) << date;
    }
    for (const char* date : {"0000-01-01", "1677-09-21", "1677-09-21 00:12:43", "2262-04-11 23:47:17", "2262-04-12",
                             "2300-01-01", "9999-12-31 23:59:59"}) {
        std::vector<player::SessionError> errors;
        const player::Session s = read(std::string("clock ") + date + "\n", errors);
        ASSERT_EQ(errors.size(), 1u) << date;
        EXPECT_EQ(errors[0].text(), std::string("s.session:1: bad date \"") + date +
                                        "\": the host's clock holds 1677-09-21 00:12:44 to 2262-04-11 23:47:16 UTC");
        EXPECT_TRUE(s.actions.empty());
    }
}

// A bad line's text reaches the terminal escaped and cut short: no escape sequence or bell acts
// on it, and a word of a megabyte gives a message of a line.
TEST(SessionReader, ABadLineIsQuotedEscapedAndCutShort) {
    const std::pair<std::string, std::string> cases[] = {
        {"\x1b[31mjump\x07 3,4", "unknown verb \"\\u001b[31mjump\\u0007\""},
        {"key " + std::string(1 << 20, 'x'),
         "bad key \"" + std::string(80, 'x') + "\"...: expected 4|5|6|8|left|right|up|down"},
        {"move 3,\x1b[2J", "bad number \"\\u001b[2J\""},
        {"move \xff\xfe,1", "bad number \"\\xff\\xfe\""},
        {"clock 2024-03-07\x07", "bad date \"2024-03-07\\u0007\": write it YYYY-MM-DD [HH:MM[:SS]]"},
    };
    for (const auto& [line, error] : cases) {
        std::vector<player::SessionError> errors;
        player::parseSession("new\n" + line + "\n", "in\x1b]0;x\x07.session", errors);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].text(), "in\\u001b]0;x\\u0007.session:2: " + error);
    }
}

TEST(SessionReader, AFileThatIsNotThereIsNamed) {
    std::vector<player::SessionError> errors;
    EXPECT_FALSE(player::readSession("/no/such/dir/plan.session", errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].text(), "/no/such/dir/plan.session: no such file");
}

// A session file of gigabytes is refused by its size, before anything of it is read.
TEST(SessionReader, AFileTooLargeForASessionIsRefusedUnread) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "rw-huge.session";
    { std::ofstream(file).put('\n'); }
    std::filesystem::resize_file(file, std::uintmax_t{2} << 30);  // sparse: costs no disk
    std::vector<player::SessionError> errors;
    EXPECT_FALSE(player::readSession(file, errors));
    std::filesystem::remove(file);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].text(), file.string() + ": too large for a session file (over 16 MiB)");
}

}  // namespace
}  // namespace player_test
