// The host's own preference file saves through the same atomic routine as the preference store:
// flushed before it replaces the old file, and never half written.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "TempDir.h"
#include "host/Application.h"
#include "host/AtomicFile.h"
#include "prefs_support.h"

namespace {

using host::AtomicWriteStep;
using prefs_support::folderListing;
using prefs_support::ProbeGuard;
using testing_support::readFile;

class HostPreferencesSave : public testing::Test {
protected:
    std::filesystem::path file() const { return dir_ / "Host" / "Preferences.json"; }

    testing_support::TempDir dir_;
    host::HostPreferences prefs_;
};

TEST_F(HostPreferencesSave, GoesThroughEveryStepOfTheAtomicSave) {
    prefs_.load(file());
    std::string steps;
    {
        ProbeGuard counting([&](AtomicWriteStep step) {
            steps += prefs_support::stepName(step) + " ";
            return 0;
        });
        ASSERT_TRUE(prefs_.set("Vx", "baseT", std::int32_t{17}));
    }
    EXPECT_EQ(steps, "created written flushed closed ");
    EXPECT_EQ(readFile(file()), "{\n\t\"Vx\": {\n\t\t\"baseT\": 17\n\t}\n}");
}

TEST_F(HostPreferencesSave, AFailedSaveKeepsTheOldFileAndLeavesNothingBehind) {
    prefs_.load(file());
    ASSERT_TRUE(prefs_.set("", "constrain/angle", 30.0));
    const std::string old = readFile(file());
    {
        ProbeGuard failing([](AtomicWriteStep step) { return step == AtomicWriteStep::Flushed ? EIO : 0; });
        EXPECT_FALSE(prefs_.set("Vx", "baseT", std::int32_t{17}));
    }
    EXPECT_EQ(readFile(file()), old);
    EXPECT_EQ(folderListing(file().parent_path()), "Preferences.json ");

    // The value stays in memory and reaches the file with the next save.
    ASSERT_NE(prefs_.find("Vx", "baseT"), nullptr);
    ASSERT_TRUE(prefs_.set("", "constrain/angle", 45.0));
    host::HostPreferences next;
    next.load(file());
    ASSERT_NE(next.find("Vx", "baseT"), nullptr);
    EXPECT_EQ(std::get<std::int32_t>(*next.find("Vx", "baseT")), 17);
}

// The host tells a failed save of its own file with its error alert, once for each reason in a
// run (from one load to the next), whoever set the value.
TEST_F(HostPreferencesSave, AFailedSaveIsToldOncePerRunAndReason) {
    host::Application& app = host::Application::instance();
    app.clearAlerts();
    const auto told = [&](const std::string& reason) {
        return std::string(host::kHostName) + " cannot save its preference file " + file().string() + ": " + reason;
    };
    const auto alertTexts = [&] {
        std::vector<std::string> texts;
        for (const host::AlertRecord& alert : app.alerts()) {
            EXPECT_EQ(alert.kind, host::AlertRecord::Error);
            texts.push_back(alert.text);
        }
        return texts;
    };
    prefs_.load(file());
    ASSERT_TRUE(prefs_.set("Vx", "baseT", std::int32_t{17}));
    EXPECT_TRUE(alertTexts().empty()) << "a save that succeeds says nothing";

    // Read-only: refused, even for root.
    std::filesystem::permissions(file(), std::filesystem::perms::owner_read);
    EXPECT_FALSE(prefs_.set("Vx", "baseT", std::int32_t{0}));
    EXPECT_FALSE(prefs_.set("", "constrain/angle", 15.0));
    EXPECT_EQ(alertTexts(), std::vector<std::string>{told("the file is write-protected")});

    // Another reason is told as well; after the next load, the first again.
    std::filesystem::permissions(file(), std::filesystem::perms::owner_all);
    std::filesystem::remove(file());
    std::filesystem::create_directory(file());
    EXPECT_FALSE(prefs_.set("Vx", "baseT", std::int32_t{0}));
    std::filesystem::remove(file());
    testing_support::writeFile(file(), "{}");
    std::filesystem::permissions(file(), std::filesystem::perms::owner_read);
    prefs_.load(file());
    EXPECT_FALSE(prefs_.set("Vx", "baseT", std::int32_t{0}));
    EXPECT_EQ(alertTexts(), (std::vector<std::string>{told("the file is write-protected"), told("not a regular file"),
                                                      told("the file is write-protected")}));
    std::filesystem::permissions(file(), std::filesystem::perms::owner_all);
    app.clearAlerts();
}

TEST_F(HostPreferencesSave, ThroughASymbolicLinkTheTargetIsWritten) {
    std::filesystem::create_directories(file().parent_path());
    std::filesystem::create_symlink("Real.json", file());
    prefs_.load(file());
    ASSERT_TRUE(prefs_.set("Vx", "baseT", std::int32_t{3}));
    EXPECT_TRUE(std::filesystem::is_symlink(file()));
    EXPECT_EQ(readFile(file().parent_path() / "Real.json"), "{\n\t\"Vx\": {\n\t\t\"baseT\": 3\n\t}\n}");
}

// The JSON writer throws on a name that is not UTF-8; the save must not pass that on.
TEST_F(HostPreferencesSave, ANameThatIsNotUtf8IsSavedWithoutThrowing) {
    prefs_.load(file());
    ASSERT_TRUE(prefs_.set("Vx", "baseT", std::int32_t{5}));
    bool saved = false;
    EXPECT_NO_THROW(saved = prefs_.set("Vx", "bad\xff", std::int32_t{1}));
    EXPECT_TRUE(saved);
    host::HostPreferences next;
    next.load(file());
    ASSERT_NE(next.find("Vx", "baseT"), nullptr);
    EXPECT_EQ(std::get<std::int32_t>(*next.find("Vx", "baseT")), 5);
    EXPECT_NE(next.find("Vx", "bad\xEF\xBF\xBD"), nullptr) << "written with the replacement character";
}

// Only what the host's file can hold is read: numbers under a prefix and a name. Deep or long
// arrays and values of other kinds beside them are passed over, and the numbers stay.
TEST_F(HostPreferencesSave, ANumberBesideWhatTheHostNeverWritesIsStillRead) {
    std::filesystem::create_directories(file().parent_path());
    std::string longList = "1";
    for (int i = 0; i < 100000; ++i) longList += ",1";
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    testing_support::writeFile(file(), R"({"Vx":{"baseT":3,"deep":)" + deep + R"(,"name":"x","list":[1,2]},"long":[)" +
                                           longList + R"(],"constrain":{"angle":15.5}})");
    prefs_.load(file());
    ASSERT_NE(prefs_.find("Vx", "baseT"), nullptr);
    EXPECT_EQ(std::get<std::int32_t>(*prefs_.find("Vx", "baseT")), 3);
    ASSERT_NE(prefs_.find("constrain", "angle"), nullptr);
    EXPECT_EQ(std::get<double>(*prefs_.find("constrain", "angle")), 15.5);
    for (const char* name : {"deep", "name", "list"}) EXPECT_EQ(prefs_.find("Vx", name), nullptr) << name;
}

// A NUL byte is valid nowhere in JSON, but the JSON library takes one for the end of its input.
// A file whose text goes on after one is damaged like any file with trailing text: the host
// starts afresh, and its next save replaces it.
TEST_F(HostPreferencesSave, TextAfterANulByteMakesTheFileDamaged) {
    using namespace std::string_literals;
    std::filesystem::create_directories(file().parent_path());
    const std::string valid = R"({"Vx":{"baseT":3}})";
    for (const std::string& text : {valid + "\0garbage"s, valid + "\0"s, valid + " garbage"s, "{\"Vx\":{\"baseT\":3\0}}"s}) {
        SCOPED_TRACE(testing::PrintToString(text));
        testing_support::writeFile(file(), text);
        prefs_.load(file());
        EXPECT_EQ(prefs_.find("Vx", "baseT"), nullptr);
    }
    ASSERT_TRUE(prefs_.set("Vx", "other", std::int32_t{4}));
    EXPECT_EQ(readFile(file()), "{\n\t\"Vx\": {\n\t\t\"other\": 4\n\t}\n}");

    testing_support::writeFile(file(), valid);
    prefs_.load(file());
    ASSERT_NE(prefs_.find("Vx", "baseT"), nullptr);
    EXPECT_EQ(std::get<std::int32_t>(*prefs_.find("Vx", "baseT")), 3);
}

}  // namespace
