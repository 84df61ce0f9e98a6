// A fresh host whose clock is fixed, with the family's preference folders and file in the
// temporary preferences root, and helpers to put a file there and read it back.
#pragma once

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "HostFixture.h"

namespace testing_support {

class PrefsTest : public HostTest {
protected:
    // 2024-03-07 22:30:15 UTC, two hours east of Greenwich: the local day is already the next.
public:
    static constexpr const char* kToday = "2024-03-07";

protected:
    void SetUp() override {
        HostTest::SetUp();
        fixClock();
    }

    // Fixed again after every reset, as the host keeps it.
    static void fixClock() {
        using namespace std::chrono;
        app().setClock(sys_days{year{2024} / March / 7} + hours(22) + minutes(30) + seconds(15));
        app().setTimeZoneOffset(hours(2));
    }

    std::filesystem::path makerFolder() const { return tmp / "Ondrel"; }
    std::filesystem::path productFolder() const { return makerFolder() / "Railwright Tools 16"; }
    std::filesystem::path prefsFile() const { return productFolder() / "Preferences"; }
    std::filesystem::path unreadableCopy() const { return productFolder() / "Preferences.unreadable"; }

    void putPrefsFile(const std::string& text) const {
        std::filesystem::create_directories(productFolder());
        writeFile(prefsFile(), text);
    }
    std::string prefsText() const { return readFile(prefsFile()); }

    // The texts of the alerts shown so far.
    static std::vector<std::string> alertTexts() {
        std::vector<std::string> texts;
        for (const auto& alert : app().alerts()) texts.push_back(alert.text);
        return texts;
    }

    // The permission bits of a folder or file; 0 when nothing is there.
    static unsigned modeBits(const std::filesystem::path& path) {
        struct stat info {};
        return ::stat(path.c_str(), &info) == 0 ? static_cast<unsigned>(info.st_mode & 07777) : 0u;
    }
};

}  // namespace testing_support
