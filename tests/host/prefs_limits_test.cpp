// The limits that make every saved preference file one that opens again: the nesting the reader
// takes, the values it counts and the size of file it reads, past which a save is refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "TempDir.h"
#include "hdi/core/Preferences.h"
#include "prefs/PrefsText.h"
#include "prefs_support.h"

namespace {

using hdi::core::NumberPref;
using hdi::core::Preferences;
using hdi::core::StringPref;
using prefs_support::describeRead;
using prefs_support::kFileSavedFiveTimes;
using prefs_support::kNewTreeSavedOnce;
using prefs_support::ProbeGuard;
using testing_support::readFile;
using testing_support::writeFile;

// Arrays nested around a 7, as the reader describes them.
std::string nestedArrays(std::size_t arrays) { return std::string(arrays, '[') + "7" + std::string(arrays, ']'); }

// A file whose root holds, beside "Prefs", a member nesting arrays until the file holds that many
// containers in all, the root counted.
std::string fileNesting(std::size_t containers) {
    return "{\"Prefs\":{\"radius\":24},\"deep\":" + nestedArrays(containers - 1) + "}";
}

class PrefsLimits : public testing::Test {
protected:
    std::string file() const { return (dir_ / "Preferences").string(); }

    // Saves, answering whether the save touched any file: made a temporary one, say.
    bool saveTouchedAFile(Preferences& prefs) {
        bool touched = false;
        ProbeGuard watching([&](host::AtomicWriteStep) {
            touched = true;
            return 0;
        });
        prefs.save(file());
        return touched;
    }

    std::size_t filesInFolder() const {
        std::size_t count = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir_.path())) ++count;
        return count;
    }

    testing_support::TempDir dir_;
};

TEST_F(PrefsLimits, AFileNestingThirtyTwoContainersIsReadAndWrittenBackWhole) {
    writeFile(file(), fileNesting(32));
    Preferences prefs;
    ASSERT_TRUE(Preferences::load(file(), prefs));
    EXPECT_TRUE(prefs.loadedFromFile());
    NumberPref radius;
    ASSERT_TRUE(prefs.getOrCreateFloatPref("radius", 1.0, radius));
    EXPECT_EQ(radius.floatValue(), 24.0);

    ASSERT_TRUE(prefs.save(file()));
    const std::string saved = readFile(file());
    EXPECT_EQ(describeRead(host::parsePrefsText(saved)),
              R"({"Prefs":{"SaveCount":1,"__vn":0,"__vs":"","radius":24},"deep":)" + nestedArrays(31) + "}");
    Preferences again;
    ASSERT_TRUE(Preferences::load(file(), again));
    EXPECT_TRUE(again.loadedFromFile());
}

struct DeepCase {
    const char* name;
    std::size_t containers;
};

void PrintTo(const DeepCase& c, std::ostream* os) { *os << c.name; }

class PrefsTooDeep : public PrefsLimits, public testing::WithParamInterface<DeepCase> {};

// Such a file reads as a new one, so a save writes the few lines of a new file: five hundred
// levels of indentation would have made a kibibyte of brackets hundreds of kilobytes of tabs.
TEST_P(PrefsTooDeep, IsUnreadableAndTheSaveWritesANewFile) {
    writeFile(file(), fileNesting(GetParam().containers));
    Preferences prefs;
    ASSERT_TRUE(Preferences::load(file(), prefs));
    EXPECT_FALSE(prefs.loadedFromFile());
    ASSERT_TRUE(prefs.save(file()));
    EXPECT_EQ(readFile(file()), kNewTreeSavedOnce);
}

INSTANTIATE_TEST_SUITE_P(Store, PrefsTooDeep,
                         testing::Values(DeepCase{"OneLevelTooDeep", 33}, DeepCase{"FiveHundredDeep", 500}),
                         [](const auto& info) { return std::string(info.param.name); });

// The file saved five times with a text key "notes" after a given number of saves.
std::string withNotes(int saveCount, const std::string& notes) {
    return "{\n\t\"Prefs\":\n\t{\n\t\t\"SaveCount\":" + std::to_string(saveCount) +
           ",\n\t\t\"__vn\":0,\n\t\t\"__vs\":\"\",\n\t\t\"notes\":\"" + notes + "\",\n\t\t\"radius\":30\n\t}\n}";
}

TEST_F(PrefsLimits, ASaveWhoseTextWouldPassSixteenMebibytesIsRefusedAndTheOldFileStays) {
    writeFile(file(), kFileSavedFiveTimes);
    Preferences prefs;
    ASSERT_TRUE(Preferences::load(file(), prefs));
    StringPref notes;
    ASSERT_TRUE(prefs.getOrCreateStringPref("notes", "", notes));
    const std::size_t largest = host::kPrefsMaxFileSize - withNotes(6, "").size();

    ASSERT_TRUE(notes.setStringValue(std::string(largest + 1, 'n')));
    EXPECT_FALSE(prefs.save(file()));
    EXPECT_EQ(readFile(file()), kFileSavedFiveTimes);
    EXPECT_EQ(filesInFolder(), 1u);
    EXPECT_EQ(notes.stringValue().size(), largest + 1) << "the values in memory stay";

    // One byte less is a file of exactly the size the store still reads; the refused save was
    // not counted.
    ASSERT_TRUE(notes.setStringValue(std::string(largest, 'n')));
    ASSERT_TRUE(prefs.save(file()));
    EXPECT_EQ(std::filesystem::file_size(file()), host::kPrefsMaxFileSize);
    EXPECT_TRUE(readFile(file()) == withNotes(6, std::string(largest, 'n')));
    Preferences again;
    ASSERT_TRUE(Preferences::load(file(), again));
    EXPECT_TRUE(again.loadedFromFile());
    StringPref reread;
    ASSERT_TRUE(again.getOrCreateStringPref("notes", "", reread));
    EXPECT_EQ(reread.stringValue().size(), largest);
}

// Double quotes are written with a backslash each, so they count twice: a text whose escaped
// form ends the file exactly at the limit is saved, and one quote more is refused. The text is
// measured before it is written, so a measure that left the escapes out would fail the first.
TEST_F(PrefsLimits, EscapedQuotesCountTowardsTheSize) {
    writeFile(file(), kFileSavedFiveTimes);
    Preferences prefs;
    ASSERT_TRUE(Preferences::load(file(), prefs));
    StringPref notes;
    ASSERT_TRUE(prefs.getOrCreateStringPref("notes", "", notes));
    const std::size_t largest = host::kPrefsMaxFileSize - withNotes(6, "").size();
    const std::string fits = std::string(largest % 2, 'n') + std::string(largest / 2, '"');

    ASSERT_TRUE(notes.setStringValue(fits + '"'));
    EXPECT_FALSE(saveTouchedAFile(prefs));
    EXPECT_EQ(readFile(file()), kFileSavedFiveTimes);

    ASSERT_TRUE(notes.setStringValue(fits));
    ASSERT_TRUE(prefs.save(file()));
    EXPECT_EQ(std::filesystem::file_size(file()), host::kPrefsMaxFileSize);
    Preferences again;
    ASSERT_TRUE(Preferences::load(file(), again));
    EXPECT_TRUE(again.loadedFromFile());
    StringPref reread;
    ASSERT_TRUE(again.getOrCreateStringPref("notes", "", reread));
    EXPECT_TRUE(reread.stringValue() == fits);
}

// n numbers separated by commas.
std::string numbers(std::size_t n) {
    std::string text;
    text.reserve(2 * n);
    for (std::size_t i = 0; i < n; ++i) text += i == 0 ? "1" : ",1";
    return text;
}

// The file saved five times with a list of n numbers: 7 + n values.
std::string withList(std::size_t n) {
    return R"({"Prefs":{"SaveCount":5,"__vn":0,"__vs":"","list":[)" + numbers(n) + R"(],"radius":30}})";
}

TEST_F(PrefsLimits, AFileOfAsManyValuesAsTheReaderTakesIsReadAndSavedOneMoreIsUnreadable) {
    const std::size_t limit = host::kPrefsMaxValues;
    writeFile(file(), withList(limit - 7));
    Preferences prefs;
    ASSERT_TRUE(Preferences::load(file(), prefs));
    EXPECT_TRUE(prefs.loadedFromFile());
    ASSERT_TRUE(prefs.save(file()));
    Preferences again;
    ASSERT_TRUE(Preferences::load(file(), again));
    EXPECT_TRUE(again.loadedFromFile());
    NumberPref radius;
    ASSERT_TRUE(again.getOrCreateFloatPref("radius", 1.0, radius));
    EXPECT_EQ(radius.floatValue(), 30.0);

    writeFile(file(), withList(limit - 6));
    ASSERT_TRUE(Preferences::load(file(), prefs));
    EXPECT_FALSE(prefs.loadedFromFile());
    ASSERT_TRUE(prefs.save(file()));
    EXPECT_EQ(readFile(file()), kNewTreeSavedOnce);
}

// A small file the reader takes whole, but which the store's own members would take past the
// count, so that no save could write it: it reads as a new file, as one too large to save does.
TEST_F(PrefsLimits, AFileThatTheStoresMembersWouldTakePastTheCountIsUnreadable) {
    const std::string text = R"({"Prefs":{"list":[)" + numbers(host::kPrefsMaxValues - 3) + "]}}";
    ASSERT_LT(text.size(), host::kPrefsMaxFileSize / 64) << "smaller than any file that could swell past the size";
    ASSERT_NE(host::parsePrefsText(text), nullptr);
    writeFile(file(), text);
    Preferences prefs;
    ASSERT_TRUE(Preferences::load(file(), prefs));
    EXPECT_FALSE(prefs.loadedFromFile());
    ASSERT_TRUE(prefs.save(file()));
    EXPECT_EQ(readFile(file()), kNewTreeSavedOnce);
}

// A plug-in may add any number of keys, but no save writes more values than the reader takes.
TEST_F(PrefsLimits, ASaveOfMoreValuesThanTheReaderTakesIsRefusedAndTheOldFileStays) {
    writeFile(file(), kFileSavedFiveTimes);
    Preferences prefs;
    ASSERT_TRUE(Preferences::load(file(), prefs));
    // The file holds six values: the root, "Prefs", the store's three members and "radius".
    NumberPref key;
    for (std::size_t i = 6; i < host::kPrefsMaxValues; ++i)
        ASSERT_TRUE(prefs.getOrCreateIntPref("key" + std::to_string(i), 1, key));
    ASSERT_TRUE(prefs.save(file()));
    const std::string full = readFile(file());
    Preferences again;
    ASSERT_TRUE(Preferences::load(file(), again));
    EXPECT_TRUE(again.loadedFromFile());

    ASSERT_TRUE(prefs.getOrCreateIntPref("oneMore", 1, key));
    EXPECT_FALSE(prefs.save(file()));
    EXPECT_FALSE(saveTouchedAFile(prefs));
    EXPECT_TRUE(readFile(file()) == full);
    EXPECT_EQ(filesInFolder(), 1u);
}

// A file the reader takes but whose text no save could write (empty arrays read in two bytes each
// and written on lines indented 32 deep) reads as a new file: otherwise every save would be
// refused while it lies there, and the user's settings would never be kept again.
TEST_F(PrefsLimits, AFileThatWouldSwellPastTheLimitWhenSavedIsUnreadable) {
    const std::size_t arrays = 300000;
    std::string text = "{\"Prefs\":{\"radius\":24},\"deep\":" + std::string(30, '[');
    for (std::size_t i = 0; i < arrays; ++i) text += "[]";
    text += std::string(30, ']') + "}";
    ASSERT_LT(text.size(), host::kPrefsMaxFileSize / 16);
    writeFile(file(), text);

    Preferences prefs;
    ASSERT_TRUE(Preferences::load(file(), prefs));
    EXPECT_FALSE(prefs.loadedFromFile());
    NumberPref radius;
    ASSERT_TRUE(prefs.getOrCreateFloatPref("radius", 30.0, radius));
    EXPECT_EQ(radius.floatValue(), 30.0);
    ASSERT_TRUE(prefs.save(file()));
    EXPECT_LT(std::filesystem::file_size(file()), 200u);
}

}  // namespace
