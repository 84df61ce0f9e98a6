// The family's preference base driven through the headless host: the folders and the file at
// start-up, the first-launch welcome, the update-check keys as stored, and the saves.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "PrefsFixture.h"
#include "prefs/PrefsText.h"
#include "vx/vxBasePrefs.h"
#include "vxGlobals.h"

namespace {

using testing_support::readFile;
using testing_support::writeFile;

// The file the base alone writes at its first start.
std::string baseFile(int saveCount, const std::string& due = "2024-03-07") {
    return "{\n\t\"Prefs\":\n\t{\n\t\t\"SaveCount\":" + std::to_string(saveCount) +
           ",\n\t\t\"__vn\":0,\n\t\t\"__vs\":\"\",\n\t\t\"autoVCheck\":true,\n\t\t\"vCheckDue\":\"" + due +
           "\",\n\t\t\"vCheckFreq\":7\n\t}\n}";
}

constexpr const char* kToday = testing_support::PrefsTest::kToday;
const char* const kWelcome = "Welcome to the Railwright Tools plugin!";

// What the plug-in tells when a save of the file fails, and when a run cannot keep its settings.
std::string saveFailure(const std::filesystem::path& file, const std::string& reason) {
    return "Railwright Tools cannot save the preference file " + file.string() + ": " + reason;
}
std::string folderNotMade(const std::filesystem::path& folder) {
    return "Railwright Tools cannot make the folder " + folder.string() + ", so its settings will not be kept.";
}
std::string fileLeftAlone(const std::filesystem::path& file, const std::string& reason) {
    return "Railwright Tools leaves the preference file " + file.string() +
           " as it is: it can neither read it nor keep a copy of it (" + reason +
           "), so its settings will not be kept.";
}

class BasePrefs : public testing_support::PrefsTest {
protected:
    void TearDown() override {
        vxg.useFontCache = false;
        PrefsTest::TearDown();
    }
    vx::vxBasePrefs prefs;
};

TEST_F(BasePrefs, ConstructionHoldsTheValuesOfANewFile) {
    const vx::vxBasePrefs prefs;  // made on the fixed clock
    EXPECT_EQ(prefs.checkFrequency, 7);
    EXPECT_EQ(prefs.nextCheckDate, kToday);
    EXPECT_TRUE(prefs.checkDue);
    EXPECT_TRUE(prefs.autoCheck);
    EXPECT_FALSE(prefs.userInitiated);
    EXPECT_FALSE(prefs.firstLaunch);
    EXPECT_TRUE(prefs.prefsData.isEmpty());
    EXPECT_TRUE(prefs.prefsPath.empty());
    EXPECT_EQ(prefs.versionRequest, nullptr);
}

TEST_F(BasePrefs, FirstLaunchMakesBothFoldersWithExactBitsWelcomesAndWritesTheDefaults) {
    // A narrow mask shows that the folders' bits are set exactly, not as the mask leaves them.
    const mode_t mask = ::umask(077);
    prefs.startup();
    ::umask(mask);

    EXPECT_EQ(modeBits(makerFolder()), 0770u);
    EXPECT_EQ(modeBits(productFolder()), 0770u);
    EXPECT_TRUE(prefs.firstLaunch);
    EXPECT_EQ(prefs.prefsPath, prefsFile().string());
    EXPECT_EQ(alertTexts(), std::vector<std::string>{kWelcome});
    EXPECT_EQ(prefsText(), baseFile(1));
    EXPECT_FALSE(std::filesystem::exists(unreadableCopy()));
}

// The welcome comes once the folders are there and before the file with the defaults is written.
TEST_F(BasePrefs, TheFirstLaunchWelcomeComesBetweenTheFoldersAndTheFile) {
    bool foldersThere = false;
    bool fileThere = true;
    app().setAlertResponder([&](const host::AlertRecord&) {
        foldersThere = std::filesystem::is_directory(productFolder());
        fileThere = std::filesystem::exists(prefsFile());
    });
    prefs.startup();
    EXPECT_EQ(alertTexts(), std::vector<std::string>{kWelcome});
    EXPECT_TRUE(foldersThere);
    EXPECT_FALSE(fileThere);
    EXPECT_EQ(prefsText(), baseFile(1));
}

TEST_F(BasePrefs, AMissingPreferencesRootIsMadeForTheUserAlone) {
    const auto root = tmp / "config";
    app().setPreferencesRoot(root);
    prefs.startup();
    EXPECT_EQ(modeBits(root), 0700u);
    EXPECT_EQ(readFile(root / "Ondrel" / "Railwright Tools 16" / "Preferences"), baseFile(1));
}

TEST_F(BasePrefs, ExistingFoldersAreKeptAsTheyAre) {
    std::filesystem::create_directories(productFolder());
    std::filesystem::permissions(makerFolder(), std::filesystem::perms(0755));
    std::filesystem::permissions(productFolder(), std::filesystem::perms(0700));
    prefs.startup();
    EXPECT_EQ(modeBits(makerFolder()), 0755u);
    EXPECT_EQ(modeBits(productFolder()), 0700u);
    EXPECT_EQ(prefsText(), baseFile(1));
}

TEST_F(BasePrefs, ASecondStartReadsTheFileWithoutWelcomeAndCountsTheSave) {
    prefs.startup();
    app().reset();
    fixClock();
    vx::vxBasePrefs again;
    again.startup();
    EXPECT_FALSE(again.firstLaunch);
    EXPECT_TRUE(alertTexts().empty());
    EXPECT_EQ(prefsText(), baseFile(2));
}

struct StoredCase {
    const char* name;
    const char* member;   // the stored member, as the file holds it
    const char* written;  // the member as the start-up save writes it
    std::int32_t frequency;
    bool autoCheck;
    std::string due;
    bool checkDue;
};

void PrintTo(const StoredCase& c, std::ostream* os) { *os << c.name; }

class StoredValues : public BasePrefs, public testing::WithParamInterface<StoredCase> {};

// What start-up makes of the keys as stored, and that a value of another kind stays in the file.
TEST_P(StoredValues, AreReadByTheirKind) {
    const StoredCase& c = GetParam();
    putPrefsFile(std::string("{\"Prefs\":{") + c.member + "}}");
    prefs.startup();
    EXPECT_EQ(prefs.checkFrequency, c.frequency);
    EXPECT_EQ(prefs.autoCheck, c.autoCheck);
    EXPECT_EQ(prefs.nextCheckDate, c.due);
    EXPECT_EQ(prefs.checkDue, c.checkDue);
    EXPECT_TRUE(alertTexts().empty());
    const std::string text = prefsText();
    EXPECT_NE(text.find(std::string("\t\t") + c.written), std::string::npos) << text;
}

constexpr std::int32_t kMaxInt32 = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMinInt32 = std::numeric_limits<std::int32_t>::min();

INSTANTIATE_TEST_SUITE_P(
    BasePrefs, StoredValues,
    testing::Values(
        StoredCase{"FrequencyHalfRoundsUp", "\"vCheckFreq\":7.5", "\"vCheckFreq\":8", 8, true, kToday, true},
        StoredCase{"FrequencyAsTextTakesTheDefaultAndStays", "\"vCheckFreq\":\"weekly\"", "\"vCheckFreq\":\"weekly\"",
                   7, true, kToday, true},
        StoredCase{"FrequencyZeroIsKept", "\"vCheckFreq\":0", "\"vCheckFreq\":0", 0, true, kToday, true},
        StoredCase{"FrequencyFiveHundredIsKept", "\"vCheckFreq\":500", "\"vCheckFreq\":500", 500, true, kToday, true},
        StoredCase{"HugeFrequencyIsClamped", "\"vCheckFreq\":99999999999", "\"vCheckFreq\":2147483647", kMaxInt32, true,
                   kToday, true},
        StoredCase{"HugeNegativeFrequencyIsClamped", "\"vCheckFreq\":-99999999999.5", "\"vCheckFreq\":-2147483648",
                   kMinInt32, true, kToday, true},
        StoredCase{"AutoCheckAsNumberTakesTheDefaultAndStays", "\"autoVCheck\":0", "\"autoVCheck\":0", 7, true, kToday,
                   true},
        StoredCase{"AutoCheckOff", "\"autoVCheck\":FALSE", "\"autoVCheck\":false", 7, false, kToday, true},
        StoredCase{"DueTomorrowIsNotDue", "\"vCheckDue\":\"2024-03-08\"", "\"vCheckDue\":\"2024-03-08\"", 7, true,
                   "2024-03-08", false},
        StoredCase{"DueYesterdayIsDue", "\"vCheckDue\":\"2024-03-06\"", "\"vCheckDue\":\"2024-03-06\"", 7, true,
                   "2024-03-06", true},
        StoredCase{"DueNotADateIsDueAtOnce", "\"vCheckDue\":\"next week\"", "\"vCheckDue\":\"next week\"", 7, true,
                   "next week", true},
        StoredCase{"DueWithBlanksIsRead", "\"vCheckDue\":\" 2099-01-01 \"", "\"vCheckDue\":\" 2099-01-01 \"", 7, true,
                   " 2099-01-01 ", false}),
    [](const testing::TestParamInfo<StoredCase>& info) { return std::string(info.param.name); });

TEST_F(BasePrefs, UnknownMembersSurviveEverySave) {
    putPrefsFile("{\"Other\":{\"x\":1},\"Prefs\":{\"SaveCount\":4,\"zeta\":\"kept\",\"vCheckFreq\":3}}");
    prefs.startup();
    prefs.preShutdown();
    EXPECT_EQ(prefsText(),
              "{\n\t\"Other\":\n\t{\n\t\t\"x\":1\n\t},\n\t\"Prefs\":\n\t{\n\t\t\"SaveCount\":6,\n\t\t\"__vn\":0,"
              "\n\t\t\"__vs\":\"\",\n\t\t\"autoVCheck\":true,\n\t\t\"vCheckDue\":\"2024-03-07\",\n\t\t\"vCheckFreq\":3,"
              "\n\t\t\"zeta\":\"kept\"\n\t}\n}");
}

struct UnusableCase {
    const char* name;
    std::string content;
    bool kept;  // a copy lies beside the new file afterwards
};

// A file whose root holds, beside "Prefs", a member nesting arrays until the file holds that many
// containers in all, the root counted.
std::string fileNesting(std::size_t containers) {
    return "{\"Prefs\":{\"vCheckFreq\":3},\"deep\":" + std::string(containers - 1, '[') +
           std::string(containers - 1, ']') + "}";
}

// A file of the base's keys and a list of numbers, holding that many values in all: the root,
// "Prefs", its six keys, "list" and the numbers.
std::string fileOfValues(std::size_t values) {
    std::string text = "{\"Prefs\":{\"SaveCount\":4,\"__vn\":0,\"__vs\":\"\",\"autoVCheck\":true,"
                       "\"vCheckDue\":\"2024-03-07\",\"vCheckFreq\":3,\"list\":[1";
    for (std::size_t i = 10; i < values; ++i) text += ",1";
    return text + "]}}";
}

void PrintTo(const UnusableCase& c, std::ostream* os) { *os << c.name; }

class UnusableFile : public BasePrefs, public testing::WithParamInterface<UnusableCase> {};

// Start-up replaces what it cannot use with the defaults, silently; anything with content is kept
// as "Preferences.unreadable" first.
TEST_P(UnusableFile, IsReplacedWithTheDefaultsAndKeptUnlessEmpty) {
    const UnusableCase& c = GetParam();
    putPrefsFile(c.content);
    prefs.startup();
    EXPECT_FALSE(prefs.firstLaunch);
    EXPECT_TRUE(alertTexts().empty());
    EXPECT_EQ(prefsText(), baseFile(1));
    EXPECT_EQ(std::filesystem::exists(unreadableCopy()), c.kept);
    if (c.kept) {
        EXPECT_EQ(readFile(unreadableCopy()), c.content);
    }
}

INSTANTIATE_TEST_SUITE_P(BasePrefs, UnusableFile,
                         testing::Values(UnusableCase{"Empty", "", false}, UnusableCase{"OnlyAnArray", "[1, 2]", true},
                                         UnusableCase{"RootWithoutPrefs", "{\"Settings\":{\"vCheckFreq\":3}}", true},
                                         UnusableCase{"CutShort", "{\n\t\"Prefs\":\n\t{\n\t\t\"SaveCount\":3,", true},
                                         UnusableCase{"MismatchedBracket", "{\"Prefs\":{\"vCheckFreq\":3]}", true},
                                         UnusableCase{"Binary", "\x01\x02\xff", true},
                                         UnusableCase{"NestedOneLevelDeeperThanTheReaderTakes", fileNesting(33), true},
                                         UnusableCase{"NestedFiveHundredDeep", fileNesting(500), true},
                                         UnusableCase{"ValidTextThenANulAndMore",
                                                      std::string("{\"Prefs\":{\"vCheckFreq\":3}}\0garbage 7", 36),
                                                      true},
                                         UnusableCase{"MoreValuesThanTheReaderTakes", fileOfValues(host::kPrefsMaxValues + 1), true}),
                         [](const testing::TestParamInfo<UnusableCase>& info) { return std::string(info.param.name); });

TEST_F(BasePrefs, AFileNestedAsDeepAsTheReaderTakesIsReadAndKept) {
    putPrefsFile(fileNesting(32));
    prefs.startup();
    EXPECT_EQ(prefs.checkFrequency, 3);
    EXPECT_FALSE(std::filesystem::exists(unreadableCopy()));
    const std::string text = prefsText();
    EXPECT_NE(text.find("\"deep\":"), std::string::npos) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '['), 31);
}

TEST_F(BasePrefs, AFileOfAsManyValuesAsTheReaderTakesIsReadAndKept) {
    putPrefsFile(fileOfValues(host::kPrefsMaxValues));
    prefs.startup();
    EXPECT_EQ(prefs.checkFrequency, 3);
    EXPECT_FALSE(std::filesystem::exists(unreadableCopy()));
    const std::string text = prefsText();
    EXPECT_NE(text.find("\"SaveCount\":5"), std::string::npos);
    EXPECT_EQ(std::count(text.begin(), text.end(), '1'), host::kPrefsMaxValues - 10 + 1) << "every number of the list";
}

TEST_F(BasePrefs, AnOlderUnreadableCopyIsReplaced) {
    putPrefsFile("{damaged");
    writeFile(unreadableCopy(), "an older copy");
    prefs.startup();
    EXPECT_EQ(readFile(unreadableCopy()), "{damaged");
    EXPECT_EQ(prefsText(), baseFile(1));
}

TEST_F(BasePrefs, AnUnreadableCopyIsNeverWrittenThroughALink) {
    putPrefsFile("{damaged");
    writeFile(tmp / "elsewhere", "untouched");
    std::filesystem::create_symlink(tmp / "elsewhere", unreadableCopy());
    prefs.startup();
    EXPECT_EQ(readFile(tmp / "elsewhere"), "untouched");
    EXPECT_FALSE(std::filesystem::is_symlink(unreadableCopy()));
    EXPECT_EQ(readFile(unreadableCopy()), "{damaged");
}

// A copy of a file too large for the store could be as large as the disk (a sparse file copies
// as zeros): such a file is moved aside whole, holes and all, and the defaults take its place.
TEST_F(BasePrefs, AFileTooLargeToReadIsMovedAsideNotCopied) {
    putPrefsFile("");
    const std::uintmax_t size = (std::uintmax_t{1} << 30) + 1;  // 1 GiB and a byte, sparse
    std::filesystem::resize_file(prefsFile(), size);
    writeFile(unreadableCopy(), "an older copy");
    prefs.startup();
    EXPECT_EQ(prefsText(), baseFile(1));
    ASSERT_EQ(std::filesystem::file_size(unreadableCopy()), size);
    struct stat info {};
    ASSERT_EQ(::stat(unreadableCopy().c_str(), &info), 0);
    EXPECT_LT(info.st_blocks * 512, 1 << 20) << "the holes were filled";
}

TEST_F(BasePrefs, AFileTooLargeToReadThatIsWriteProtectedIsLeftAlone) {
    putPrefsFile("");
    std::filesystem::resize_file(prefsFile(), (std::uintmax_t{1} << 30) + 1);
    std::filesystem::permissions(prefsFile(), std::filesystem::perms::owner_read);
    prefs.startup();
    prefs.preShutdown();
    EXPECT_EQ(std::filesystem::file_size(prefsFile()), (std::uintmax_t{1} << 30) + 1);
    EXPECT_FALSE(std::filesystem::exists(unreadableCopy()));
    EXPECT_EQ(alertTexts(), std::vector<std::string>{fileLeftAlone(prefsFile(), "the file is write-protected")});
}

// Where no copy of a damaged file can be made beside it, the run leaves the file alone, says so
// once at start-up, and then saves nothing and says nothing more.
TEST_F(BasePrefs, AFileThatCannotBeKeptIsLeftAloneAndTheRunSaysItKeepsNothing) {
    putPrefsFile("{damaged");
    // A folder with something in it cannot make way for the copy, not even for root.
    std::filesystem::create_directories(unreadableCopy() / "inside");
    prefs.startup();
    EXPECT_EQ(prefs.checkFrequency, 7);
    ASSERT_EQ(alertTexts().size(), 1u);
    EXPECT_EQ(app().alerts().front().kind, host::AlertRecord::Error);
    prefs.preShutdown();
    EXPECT_EQ(prefsText(), "{damaged");
    EXPECT_EQ(alertTexts(), std::vector<std::string>{fileLeftAlone(prefsFile(), "Directory not empty")});
}

// The same for a folder that takes no new file, which only a user who is not root meets.
TEST_F(BasePrefs, ADamagedFileInAFolderThatTakesNoNewFileIsLeftAloneAndTheRunSaysSo) {
    if (::geteuid() == 0) GTEST_SKIP() << "root may create files in any folder";
    putPrefsFile("{damaged");
    std::filesystem::permissions(productFolder(), std::filesystem::perms(0555));
    prefs.startup();
    prefs.preShutdown();
    std::filesystem::permissions(productFolder(), std::filesystem::perms(0700));
    EXPECT_EQ(prefsText(), "{damaged");
    EXPECT_EQ(alertTexts(), std::vector<std::string>{fileLeftAlone(prefsFile(), "Permission denied")});
}

TEST_F(BasePrefs, AFileTheUserMayNotReadIsLeftAlone) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads a file whatever its permission bits";
    putPrefsFile("{\"Prefs\":{\"vCheckFreq\":3}}");
    std::filesystem::permissions(prefsFile(), std::filesystem::perms::none);
    prefs.startup();
    prefs.preShutdown();
    std::filesystem::permissions(prefsFile(), std::filesystem::perms::owner_read);
    EXPECT_EQ(prefsText(), "{\"Prefs\":{\"vCheckFreq\":3}}");
    EXPECT_FALSE(std::filesystem::exists(unreadableCopy()));
    EXPECT_EQ(alertTexts(), std::vector<std::string>{fileLeftAlone(prefsFile(), "Permission denied")});
}

// A save that fails is told with the file and the system's reason, once for each reason in a run;
// the values in memory stay, and writePrefs still answers false.
TEST_F(BasePrefs, AFailedSaveIsToldOncePerRunAndReason) {
    putPrefsFile("{\"Prefs\":{\"vCheckFreq\":3}}");
    // Read-only: refused, even for root.
    std::filesystem::permissions(prefsFile(), std::filesystem::perms::owner_read);
    const std::string protectedFile = saveFailure(prefsFile(), "the file is write-protected");
    prefs.startup();
    EXPECT_EQ(alertTexts(), std::vector<std::string>{protectedFile});
    EXPECT_EQ(app().alerts().front().kind, host::AlertRecord::Error);
    prefs.checkFrequency = 30;
    EXPECT_FALSE(prefs.writePrefs());
    prefs.preShutdown();
    EXPECT_EQ(alertTexts(), std::vector<std::string>{protectedFile});
    EXPECT_EQ(prefsText(), "{\"Prefs\":{\"vCheckFreq\":3}}");
    EXPECT_EQ(prefs.checkFrequency, 30);

    // A folder in the file's place: another reason, told once more.
    std::filesystem::permissions(prefsFile(), std::filesystem::perms::owner_all);
    std::filesystem::remove(prefsFile());
    std::filesystem::create_directory(prefsFile());
    EXPECT_FALSE(prefs.writePrefs());
    EXPECT_FALSE(prefs.writePrefs());
    // A save that succeeds says nothing.
    std::filesystem::remove(prefsFile());
    EXPECT_TRUE(prefs.writePrefs());
    EXPECT_EQ(alertTexts(), (std::vector<std::string>{protectedFile, saveFailure(prefsFile(), "not a regular file")}));

    // The next run tells it anew.
    std::filesystem::permissions(prefsFile(), std::filesystem::perms::owner_read);
    vx::vxBasePrefs next;
    next.startup();
    EXPECT_EQ(alertTexts().back(), protectedFile);
    EXPECT_EQ(alertTexts().size(), 3u);
}

TEST_F(BasePrefs, NoFolderMeansBuiltInValuesOneMessageAndSavesThatWriteNothing) {
    // The preferences root is a file, so no folder can be made below it.
    writeFile(tmp / "root-file", "");
    app().setPreferencesRoot(tmp / "root-file");
    prefs.checkFrequency = 12;
    prefs.startup();
    EXPECT_TRUE(prefs.prefsData.isEmpty());
    EXPECT_FALSE(prefs.firstLaunch);
    const std::vector<std::string> told{folderNotMade(tmp / "root-file" / "Ondrel")};
    EXPECT_EQ(alertTexts(), told);
    EXPECT_EQ(prefs.checkFrequency, 12);
    EXPECT_FALSE(prefs.writePrefs());
    prefs.preShutdown();
    EXPECT_EQ(readFile(tmp / "root-file"), "");
    EXPECT_EQ(alertTexts(), told) << "said once, at start-up";

    // Asked for its keys again, the base gives their defaults rather than an empty handle's.
    prefs.autoCheck = false;
    prefs.nextCheckDate = "2030-01-01";
    prefs.getPrefs();
    EXPECT_EQ(prefs.checkFrequency, 7);
    EXPECT_TRUE(prefs.autoCheck);
    EXPECT_EQ(prefs.nextCheckDate, kToday);
    EXPECT_TRUE(prefs.checkDue);
}

TEST_F(BasePrefs, AProductFolderThatCannotBeMadeLeavesTheMakerFolder) {
    std::filesystem::create_directories(makerFolder());
    writeFile(productFolder(), "a file where the folder belongs");
    prefs.startup();
    EXPECT_TRUE(prefs.prefsData.isEmpty());
    prefs.preShutdown();
    EXPECT_EQ(readFile(productFolder()), "a file where the folder belongs");
    EXPECT_EQ(alertTexts(), std::vector<std::string>{folderNotMade(productFolder())});
}

TEST_F(BasePrefs, ShutDownWritesTheUpdateScheduleInMemory) {
    prefs.startup();
    prefs.checkFrequency = 30;
    prefs.autoCheck = false;
    prefs.nextCheckDate = "2024-04-06";
    prefs.preShutdown();
    prefs.shutdown();
    EXPECT_EQ(prefsText(),
              "{\n\t\"Prefs\":\n\t{\n\t\t\"SaveCount\":2,\n\t\t\"__vn\":0,\n\t\t\"__vs\":\"\",\n\t\t"
              "\"autoVCheck\":false,\n\t\t\"vCheckDue\":\"2024-04-06\",\n\t\t\"vCheckFreq\":30\n\t}\n}");
}

TEST_F(BasePrefs, ReadPrefsLoadsOrReloadsTheFile) {
    prefs.startup();
    putPrefsFile("{\"Prefs\":{\"vCheckFreq\":21}}");
    EXPECT_TRUE(prefs.readPrefs());
    prefs.getPrefs();
    EXPECT_EQ(prefs.checkFrequency, 21);
}

TEST_F(BasePrefs, InitRestoresTheScheduleOfANewFile) {
    prefs.checkFrequency = 40;
    prefs.nextCheckDate = "2030-01-01";
    prefs.checkDue = false;
    prefs.userInitiated = true;
    prefs.init();
    EXPECT_EQ(prefs.checkFrequency, 7);
    EXPECT_EQ(prefs.nextCheckDate, kToday);
    EXPECT_TRUE(prefs.checkDue);
    EXPECT_FALSE(prefs.userInitiated);
}

TEST_F(BasePrefs, FontCacheFollowsTheRecordsFlag) {
    prefs.startup();
    prefs.preShutdown();
    EXPECT_EQ(app().appInfo().fontCacheBuilds, 0);
    EXPECT_EQ(app().appInfo().fontCacheClears, 0);

    vxg.useFontCache = true;
    prefs.startup();
    EXPECT_EQ(app().appInfo().fontCacheBuilds, 1);
    prefs.preShutdown();
    EXPECT_EQ(app().appInfo().fontCacheClears, 1);
}

TEST_F(BasePrefs, LocalDateAndTimeAddTheZoneOffset) {
    // 22:30:15 UTC is 00:30:15 two hours east; the date adds only whole days of the offset.
    EXPECT_EQ(prefs.currentLocalDate("d.m.Y"), "07.03.2024");
    EXPECT_EQ(prefs.currentLocalTime("H:M:S"), "00:30:15");
    app().setTimeZoneOffset(std::chrono::hours(-5));
    EXPECT_EQ(prefs.currentLocalTime("H.M"), "17.30");
}

}  // namespace
