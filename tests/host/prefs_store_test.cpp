// The preference store over a real file: the first file of the plug-in, the tree of a new file
// for what cannot be used, the store's own members and what every save keeps.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "TempDir.h"
#include "hdi/core/Preferences.h"
#include "prefs_support.h"

namespace {

using hdi::core::BoolPref;
using hdi::core::NumberPref;
using hdi::core::Preferences;
using hdi::core::StringPref;
using testing_support::readFile;
using testing_support::writeFile;

// Today's date as YYYY-MM-DD from the system clock floored to whole days. Ten characters and the
// terminator fit the 16 bytes.
std::string todayText() {
    const std::chrono::year_month_day today{std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now())};
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(today.year()),
                  static_cast<unsigned>(today.month()), static_cast<unsigned>(today.day()));
    return text;
}

// Unlike the save fixture, no file is written in advance. Each test writes its own file or none.
class PrefsStore : public testing::Test {
protected:
    std::string file() const { return (dir_ / "Preferences").string(); }

    // Loads the file; fails the test when the store refuses.
    void load() { ASSERT_TRUE(Preferences::load(file(), prefs_)); }

    testing_support::TempDir dir_;
    Preferences prefs_;
};

// The plug-in's keys, got and then set back the way its preference objects do at start-up.
TEST_F(PrefsStore, NewTreeSavedOnceIsThePluginsFirstFile) {
    // Taken once and used both as the default and in the expected text, so the two always agree.
    const std::string today = todayText();
    // No file exists yet, so the load gives a new tree.
    load();
    StringPref vCheckDue;
    NumberPref vCheckFreq, scale, gauge, turnout, radius, curvature;
    BoolPref autoVCheck, showAnno;
    // Each key is missing from the new tree, so each getOrCreate adds it with its default. The
    // order of creation does not show in the file, which lists members sorted by name.
    EXPECT_TRUE(prefs_.getOrCreateStringPref("vCheckDue", today, vCheckDue));
    EXPECT_TRUE(prefs_.getOrCreateIntPref("vCheckFreq", 7, vCheckFreq));
    EXPECT_TRUE(prefs_.getOrCreateBoolPref("autoVCheck", true, autoVCheck));
    EXPECT_TRUE(prefs_.getOrCreateFloatPref("scale", 0.25, scale));
    EXPECT_TRUE(prefs_.getOrCreateFloatPref("gauge", 2.0, gauge));
    EXPECT_TRUE(prefs_.getOrCreateFloatPref("turnout", 6.0, turnout));
    EXPECT_TRUE(prefs_.getOrCreateFloatPref("radius", 30.0, radius));
    EXPECT_TRUE(prefs_.getOrCreateFloatPref("curvature", 90.0, curvature));
    EXPECT_TRUE(prefs_.getOrCreateBoolPref("showAnno", true, showAnno));
    // Setting each value to itself, as the plug-in does at start-up, leaves the text just as the
    // defaults would write it.
    showAnno.setBoolValue(showAnno.boolValue());
    for (NumberPref* number : {&scale, &gauge, &turnout, &radius, &curvature})
        number->setFloatValue(number->floatValue());
    vCheckDue.setStringValue(vCheckDue.stringValue());
    vCheckFreq.setIntValue(vCheckFreq.intValue());
    autoVCheck.setBoolValue(autoVCheck.boolValue());
    ASSERT_TRUE(prefs_.save(file()));

    // SaveCount is 1 after the first save, and __vn 0 and __vs "" are added beside the plug-in's
    // keys. Whole floating values print without a point (90, 2, 30, 6). The text ends at the
    // closing brace, with no final line feed.
    EXPECT_EQ(readFile(file()),
              "{\n"
              "\t\"Prefs\":\n"
              "\t{\n"
              "\t\t\"SaveCount\":1,\n"
              "\t\t\"__vn\":0,\n"
              "\t\t\"__vs\":\"\",\n"
              "\t\t\"autoVCheck\":true,\n"
              "\t\t\"curvature\":90,\n"
              "\t\t\"gauge\":2,\n"
              "\t\t\"radius\":30,\n"
              "\t\t\"scale\":0.25,\n"
              "\t\t\"showAnno\":true,\n"
              "\t\t\"turnout\":6,\n"
              "\t\t\"vCheckDue\":\"" +
                  today +
                  "\",\n"
                  "\t\t\"vCheckFreq\":7\n"
                  "\t}\n"
                  "}");

    // Read back at the next start, with numbers written without a point giving the same values.
    Preferences next;
    ASSERT_TRUE(Preferences::load(file(), next));
    NumberPref readTurnout, readScale;
    StringPref readDue;
    // The key exists, so its default 1.0 is ignored and "6" reads back as 6.0.
    EXPECT_TRUE(next.getOrCreateFloatPref("turnout", 1.0, readTurnout));
    EXPECT_TRUE(next.getOrCreateFloatPref("scale", 1.0, readScale));
    EXPECT_TRUE(next.getOrCreateStringPref("vCheckDue", "", readDue));
    EXPECT_EQ(readTurnout.floatValue(), 6.0);
    EXPECT_EQ(readScale.floatValue(), 0.25);
    EXPECT_EQ(readDue.stringValue(), today);
}

// Three saves by prefs_ give 3, and a new store loaded from that file goes on to 4. The count
// therefore lives in the file, not in the store object.
TEST_F(PrefsStore, EverySaveCountsOneMore) {
    load();
    ASSERT_TRUE(prefs_.save(file()));
    ASSERT_TRUE(prefs_.save(file()));
    ASSERT_TRUE(prefs_.save(file()));
    Preferences next;
    ASSERT_TRUE(Preferences::load(file(), next));
    ASSERT_TRUE(next.save(file()));
    EXPECT_NE(readFile(file()).find("\"SaveCount\":4,"), std::string::npos) << readFile(file());
}

// One kind of file the store cannot use. The name also becomes the generated test's name.
struct ForeignFile {
    const char* name;
    const char* content;  // null: no file at all
};

class PrefsStoreForeignFile : public PrefsStore, public testing::WithParamInterface<ForeignFile> {};

// Every case loads as a new tree, and its first save writes exactly kNewTreeSavedOnce. Even the
// cut-short file's SaveCount 3 is lost, giving 1.
TEST_P(PrefsStoreForeignFile, GivesTheTreeOfANewFile) {
    // A null content is the "missing" case, where no file is written at all.
    if (GetParam().content) writeFile(file(), GetParam().content);
    load();
    EXPECT_FALSE(prefs_.isEmpty());
    ASSERT_TRUE(prefs_.save(file()));
    EXPECT_EQ(readFile(file()), prefs_support::kNewTreeSavedOnce);
}

// The lambda uses each case's name as the test-name suffix, so names must be unique and made only
// of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Store, PrefsStoreForeignFile,
                         testing::Values(ForeignFile{"missing", nullptr}, ForeignFile{"empty", ""},
                                         ForeignFile{"blanks", " \r\n\t"}, ForeignFile{"only_an_array", "[1,2,3]"},
                                         ForeignFile{"only_a_text", "\"Prefs\""},
                                         ForeignFile{"root_without_prefs", "{\"Other\":{\"SaveCount\":9}}"},
                                         ForeignFile{"cut_short", "{\n\t\"Prefs\":\n\t{\n\t\t\"SaveCount\":3,"},
                                         ForeignFile{"stray_colon", "{\"Prefs\":{\"a\":1}, :}"},
                                         ForeignFile{"unmatched_closer", "{\"Prefs\":{\"a\":1}}}"},
                                         ForeignFile{"binary", "\x89PNG\r\n\x1a\n"}),
                         [](const auto& info) { return std::string(info.param.name); });

// SaveCount goes from 41 to 42, __vn 3 stays as read, and __vs is added as "". The Extra member,
// outside Prefs, is kept and sorts before Prefs. Empty containers hold one empty line, and an
// array element that is a container follows a line of indent only.
TEST_F(PrefsStore, AddsItsOwnMembersWhereMissingAndKeepsEverythingElse) {
    writeFile(file(), R"({"Prefs":{"zeta":"z","__vn":3,"SaveCount":41,"list":[1,{}]},"Extra":{"k":[]}})");
    load();
    ASSERT_TRUE(prefs_.save(file()));
    EXPECT_EQ(readFile(file()),
              "{\n"
              "\t\"Extra\":\n\t{\n\t\t\"k\":\n\t\t[\n\n\t\t]\n\t},\n"
              "\t\"Prefs\":\n\t{\n"
              "\t\t\"SaveCount\":42,\n"
              "\t\t\"__vn\":3,\n"
              "\t\t\"__vs\":\"\",\n"
              "\t\t\"list\":\n\t\t[\n\t\t\t1,\n\t\t\t\n\t\t\t{\n\n\t\t\t}\n\t\t],\n"
              "\t\t\"zeta\":\"z\"\n"
              "\t}\n"
              "}");
}

// Prefs is an array, so getOrCreateIntPref has no object to add to. It returns false, and the
// handle gives its default 7 and keeps the 30 set on it. No SaveCount is added, so both saves
// write the tree as read.
TEST_F(PrefsStore, PrefsThatIsNotAnObjectStaysAndKeysRunOnDefaults) {
    // Prefs sorts before x although the file read gives it second.
    const std::string written = "{\n\t\"Prefs\":\n\t[\n\t\t1,\n\t\t\"two\"\n\t],\n\t\"x\":true\n}";
    writeFile(file(), R"({"x":true,"Prefs":[1,"two"]})");
    load();
    NumberPref freq;
    EXPECT_FALSE(prefs_.getOrCreateIntPref("vCheckFreq", 7, freq));
    EXPECT_EQ(freq.intValue(), 7);
    EXPECT_TRUE(freq.setIntValue(30));
    EXPECT_EQ(freq.intValue(), 30);
    ASSERT_TRUE(prefs_.save(file()));
    EXPECT_EQ(readFile(file()), written);
    ASSERT_TRUE(prefs_.save(file()));
    EXPECT_EQ(readFile(file()), written);
}

TEST_F(PrefsStore, CarriageReturnsAreDroppedAndTheNextSaveWritesLineFeedsOnly) {
    // The carriage returns are dropped at load. The save writes line feeds only, adds __vn and
    // __vs, and takes SaveCount from 1 to 2.
    writeFile(file(), "{\r\n\t\"Prefs\":\r\n\t{\r\n\t\t\"SaveCount\":1,\r\n\t\t\"b\":\"x\"\r\n\t}\r\n}\r\n");
    load();
    StringPref b;
    EXPECT_TRUE(prefs_.getOrCreateStringPref("b", "", b));
    EXPECT_EQ(b.stringValue(), "x");
    ASSERT_TRUE(prefs_.save(file()));
    EXPECT_EQ(
        readFile(file()),
        "{\n\t\"Prefs\":\n\t{\n\t\t\"SaveCount\":2,\n\t\t\"__vn\":0,\n\t\t\"__vs\":\"\",\n\t\t\"b\":\"x\"\n\t}\n}");
}

TEST_F(PrefsStore, FirstOfTwoMembersOfOneNameCountsAndTheSaveWritesOnlyIt) {
    // Of the duplicated name, the first value (8) is the one read. The save writes only that one,
    // so the 4 disappears.
    writeFile(file(), R"({"Prefs":{"turnout":8,"turnout":4,"SaveCount":0,"__vn":0,"__vs":""}})");
    load();
    NumberPref turnout;
    EXPECT_TRUE(prefs_.getOrCreateFloatPref("turnout", 6.0, turnout));
    EXPECT_EQ(turnout.floatValue(), 8.0);
    ASSERT_TRUE(prefs_.save(file()));
    const std::string text = readFile(file());
    EXPECT_NE(text.find("\"turnout\":8"), std::string::npos) << text;
    EXPECT_EQ(text.find("\"turnout\":4"), std::string::npos) << text;
}

TEST_F(PrefsStore, SaveCountOfAnotherKindIsLeftAlone) {
    // A count that is text is written unchanged. A floating count of 2.5 is written as 3.5. The
    // largest int64 comes out as 9223372036854775808, which is 2^63.
    writeFile(file(), R"({"Prefs":{"SaveCount":"many"}})");
    load();
    ASSERT_TRUE(prefs_.save(file()));
    EXPECT_NE(readFile(file()).find("\"SaveCount\":\"many\","), std::string::npos);

    writeFile(file(), R"({"Prefs":{"SaveCount":2.5}})");
    // reload reads the file again into the already loaded store. It needs an earlier load (see the
    // missing-folder test).
    ASSERT_TRUE(prefs_.reload(file()));
    ASSERT_TRUE(prefs_.save(file()));
    EXPECT_NE(readFile(file()).find("\"SaveCount\":3.5,"), std::string::npos);

    writeFile(file(), R"({"Prefs":{"SaveCount":9223372036854775807}})");
    ASSERT_TRUE(prefs_.reload(file()));
    ASSERT_TRUE(prefs_.save(file()));
    EXPECT_NE(readFile(file()).find("\"SaveCount\":9223372036854775808,"), std::string::npos);
}

TEST_F(PrefsStore, WithoutItsFolderTheLoadFailsAndNothingIsWritten) {
    const std::string inMissingFolder = (dir_ / "missing" / "Preferences").string();
    // A failed load leaves the store empty. An empty store neither saves, so no file is created,
    // nor reloads.
    EXPECT_FALSE(Preferences::load(inMissingFolder, prefs_));
    EXPECT_TRUE(prefs_.isEmpty());
    EXPECT_FALSE(prefs_.save(file()));
    EXPECT_FALSE(std::filesystem::exists(file()));
    EXPECT_FALSE(prefs_.reload(file())) << "reload needs a tree loaded first";
    EXPECT_TRUE(prefs_.isEmpty());
}

TEST_F(PrefsStore, ReloadReplacesTheTreeAndOldHandlesNoLongerReachTheFile) {
    writeFile(file(), R"({"Prefs":{"radius":30}})");
    load();
    NumberPref oldRadius;
    ASSERT_TRUE(prefs_.getOrCreateFloatPref("radius", 1.0, oldRadius));
    writeFile(file(), R"({"Prefs":{"radius":24}})");
    ASSERT_TRUE(prefs_.reload(file()));
    // After the reload the old handle still keeps its own value (99) but no longer reaches the
    // tree. The new lookup gives 24, and the save writes 24, not 99.
    oldRadius.setFloatValue(99.0);
    EXPECT_EQ(oldRadius.floatValue(), 99.0);
    NumberPref radius;
    ASSERT_TRUE(prefs_.getOrCreateFloatPref("radius", 1.0, radius));
    EXPECT_EQ(radius.floatValue(), 24.0);
    ASSERT_TRUE(prefs_.save(file()));
    EXPECT_NE(readFile(file()).find("\"radius\":24"), std::string::npos);
}

TEST_F(PrefsStore, AFolderInThePlaceOfTheFileGivesANewTreeButCannotBeSavedOver) {
    // A folder at the file's path loads as a new tree. The save cannot replace a folder, so it
    // fails and the folder stays.
    std::filesystem::create_directory(file());
    load();
    EXPECT_FALSE(prefs_.isEmpty());
    EXPECT_FALSE(prefs_.save(file()));
    EXPECT_TRUE(std::filesystem::is_directory(file()));
}

}  // namespace
