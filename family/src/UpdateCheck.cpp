// vxBasePrefs's update check: the request to the maker's update server, its two answers, the
// schedule of automatic checks, and the update dialog with the download page.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "hdi/core/Alerts.h"
#include "hdi/core/Button.h"
#include "hdi/core/Callback.h"
#include "hdi/core/Date.h"
#include "hdi/core/Duration.h"
#include "hdi/core/Illustrator.h"
#include "vx/NumberText.h"
#include "vx/Product.h"
#include "vx/vxBasePrefs.h"

namespace vx {

namespace {

using hdi::core::Checkbox;
using Bound = hdi::core::__Callback<vxBasePrefs>;

constexpr std::int32_t kDefaultFrequency = 7;
constexpr double kRecommendedLongest = 7.0;
constexpr std::int32_t kFewestDays = 1;
constexpr std::int32_t kMostDays = 90;

std::string productName() { return product::kName; }

std::string checkAddress() {
    return std::string("https://") + product::kUpdateServer + "/check/currentversion.php?p=" + product::kProductCode;
}

std::string downloadPage(int hostMajorVersion) {
    return std::string(product::kWebSite) + "software/" + "plugins/" + "mac/" + product::kBundleName +
           product::kMajorVersionText + "-" + formatNumber(hostMajorVersion, 0) + "Mac" + ".zip";
}

std::string failureMessage() {
    return "Software update check for " + productName() + " plugin failed. Please check " + product::kWebSiteName +
           " web site for a product update, then contact " + product::kSupportAddress + " if this problem persists.";
}

std::string offlinePrefix() {
    return "Unable to establish internet connection to check for " + productName() + " plugin update: ";
}

std::string recommendation() {
    return "Update checks to this version of " + productName() + " are recommended at least every 7 days.";
}

// Only a good answer counts: an error page (a status outside 2xx, or a text that does not begin
// with a number) would otherwise read as version 0 and tell the user all is up to date. The
// number is read as atof reads it, leading blanks skipped, but only in decimal form.
bool readVersion(int status, const std::string& body, double& version) {
    if (status < 200 || status > 299) return false;
    if (body.size() <= 1) return false;
    return scanNumber(body, version);
}

// The length of the UTF-8 character that starts text, with its code, or 0 when the bytes there
// are not one (a stray continuation byte, a cut or overlong sequence, a surrogate, or past
// U+10FFFF).
std::size_t utf8Length(std::string_view text, char32_t& code) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) length = 2, code = lead & 0x1F;
    else if (lead >= 0xE0 && lead <= 0xEF) length = 3, code = lead & 0x0F;
    else if (lead >= 0xF0 && lead <= 0xF4) length = 4, code = lead & 0x07;
    else return 0;
    if (text.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(i) & 0x3F);
    }
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    if (overlong || surrogate || code > 0x10FFFF) return 0;
    return length;
}

// Characters that would break the line or act on the text around it rather than show: the C0
// and C1 controls and delete, the line and paragraph separators, and the bidirectional
// embeddings, overrides and isolates (which could turn the rest of the line around).
bool isControl(char32_t code) {
    return code < 0x20 || (code >= 0x7F && code <= 0x9F) || code == 0x2028 || code == 0x2029 ||
           (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069);
}

bool isBlank(char32_t code) {
    return code == ' ' || code == 0xA0 || code == 0x1680 || (code >= 0x2000 && code <= 0x200A) || code == 0x202F ||
           code == 0x205F || code == 0x3000;
}

constexpr std::size_t kLongestAnswerShown = 200;

// The server's answer as the dialog's line shows it: the words after the number stay, but not
// what a label cannot show as text. Controls are dropped, and so are bytes that are not UTF-8: a
// label takes UTF-8, and a guess at another encoding could show other words than were sent.
// Blanks at the end go, and the text ends after 200 characters, never inside one.
std::string shownAnswer(std::string_view body) {
    std::string shown;
    std::size_t characters = 0;
    std::size_t endOfText = 0;  // the size of shown without its trailing blanks
    while (!body.empty() && characters < kLongestAnswerShown) {
        char32_t code = 0;
        const std::size_t length = utf8Length(body, code);
        if (length == 0) {
            body.remove_prefix(1);
            continue;
        }
        if (!isControl(code)) {
            shown.append(body.substr(0, length));
            ++characters;
            if (!isBlank(code)) endOfText = shown.size();
        }
        body.remove_prefix(length);
    }
    shown.resize(endOfText);
    return shown;
}

}  // namespace

void vxBasePrefs::GETversion(bool userAsked) {
    // One check at a time: the one in flight answers for both, and for the user when either
    // was theirs.
    if (versionRequest) {
        userInitiated = userInitiated || userAsked;
        return;
    }
    userInitiated = userAsked;
    versionRequest = hdi::core::InternetGET::Async(checkAddress(), Bound(this, &vxBasePrefs::verifyVersionOKCB),
                                                   Bound(this, &vxBasePrefs::verifyVersionFailCB))
                         .release();
    if (versionRequest) versionRequest->run();
}

void vxBasePrefs::verifyVersionOKCB() {
    std::string body;
    int status = 0;
    if (versionRequest) {
        body = versionRequest->content();
        status = versionRequest->status();
    }
    delete versionRequest;
    versionRequest = nullptr;

    double newest = 0.0;
    if (!readVersion(status, body, newest)) {
        if (userInitiated) hdi::core::alerts::message(failureMessage());
        userInitiated = false;
        return;
    }

    bool show = false;
    if (newest <= product::kVersionNumber && userInitiated) {
        updateLabel.setText("Your " + productName() + " plugin is up to date.");
        show = true;
    }
    if (newest > product::kVersionNumber) {
        updateLabel.setText("An update to version " + shownAnswer(body) + " for " + productName() +
                            " plugin is available.");
        show = true;
    }
    if (!show) return;

    frequencyField.setText(lastFrequencyText);
    autoCheckBox.setState(autoCheck ? Checkbox::OnState : Checkbox::OffState);
    if (autoCheck) frequencyField.focus();
    else frequencyField.blur();
    updateDialog.show();
    processVersionCheck();
    // A check started while the dialog showed keeps its own flag.
    if (!versionRequest) userInitiated = false;
}

void vxBasePrefs::verifyVersionFailCB() {
    std::string text = offlinePrefix();
    if (versionRequest) text += versionRequest->error();
    delete versionRequest;
    versionRequest = nullptr;
    if (userInitiated && text.find("Internet appears to be offline.") != std::string::npos)
        hdi::core::alerts::message(text);
    userInitiated = false;
}

void vxBasePrefs::incrementVersCheck() {
    hdi::core::Date next = hdi::core::Date::Current();
    checkFrequency = std::clamp(checkFrequency, kFewestDays, kMostDays);
    next += hdi::core::Duration::Days(checkFrequency);
    nextCheckDate = next.format("Y-m-d");
    checkDue = false;
    writePrefs();
}

void vxBasePrefs::processVersionCheck() {
    incrementVersCheck();
    checkDue = false;
}

void vxBasePrefs::__buildUpdateBox() {
    using namespace hdi::core;
    updateDialog = ModalDialog("Update " + productName(), Size(320, 150));

    updateLabel = Label(Point(20, 20), "An update to " + productName() + " plugin is available.", 270);
    updateLabel.setHeight(36);
    updateLabel.setBold(true);

    autoCheckBox =
        Checkbox(Point(20, 76), "Check for updates every", 165, autoCheck ? Checkbox::OnState : Checkbox::OffState);
    autoCheckBox.setClickCallback(Bound(this, &vxBasePrefs::__autoVCheckChkCB));

    lastFrequencyText = formatNumber(checkFrequency, 0);
    frequencyField = TextField(Point(184, 74), lastFrequencyText, 40);
    frequencyField.setAlignment(CenterAlignment);
    frequencyField.setEnabled(autoCheck);
    frequencyField.setValueChangedCallback(Bound(this, &vxBasePrefs::__autoVCheckTxtCB));
    frequencyField.setValueChangingCallback(Bound(this, &vxBasePrefs::__autoVcheckTxtChangingCB));

    Label days(Point(frequencyField.frame().topRight().x + 4, 76), "days", 36);

    Button notNow(Point(20, 108), "Not Now", 135);
    notNow.setStyle(CancelStyleType);
    notNow.setClickCallback(Bound(this, &vxBasePrefs::__cancelDLGbtnCB));

    Button getUpdate(Point(165, 108), "Get Update", 135);
    getUpdate.setStyle(DefaultStyleType);
    getUpdate.setClickCallback(Bound(this, &vxBasePrefs::__updateOKBtnCB));

    updateDialog.addWidget(updateLabel);
    updateDialog.addWidget(autoCheckBox);
    updateDialog.addWidget(frequencyField);
    updateDialog.addWidget(days);
    updateDialog.addWidget(notNow);
    updateDialog.addWidget(getUpdate);
}

void vxBasePrefs::__autoVcheckTxtChangingCB() {
    const std::string typed = frequencyField.lastCharTyped();
    // Without a typed character there is nothing to judge: the text as it was stays.
    const unsigned char first = typed.empty() ? 0 : static_cast<unsigned char>(typed.front());
    const bool accepted = (first >= '0' && first <= '9') || first == 0x7F || first == 0xEF;
    if (accepted) lastFrequencyText = frequencyField.text();
    else frequencyField.setText(lastFrequencyText);
}

void vxBasePrefs::__autoVCheckTxtCB() { frequencyField.blur(); }

void vxBasePrefs::__autoVCheckChkCB() {
    autoCheck = autoCheckBox.state() == Checkbox::OnState;
    frequencyField.setEnabled(autoCheck);
    if (autoCheck) {
        frequencyField.focus();
        return;
    }
    frequencyField.blur();
    hdi::core::alerts::message("Are you sure you want to disable this? " + recommendation());
}

// The steps both buttons share: the frequency from the field, the next check scheduled and saved,
// and the check box's state.
namespace {

void takeFrequency(vxBasePrefs& prefs) {
    double days = 0.0;
    if (scanNumber(prefs.frequencyField.text(), days)) {
        if (days > kRecommendedLongest) hdi::core::alerts::message(recommendation());
        // Held to the schedule's bounds before it becomes an integer, so a long run of digits
        // cannot overflow it.
        prefs.checkFrequency = static_cast<std::int32_t>(std::clamp<double>(days, kFewestDays, kMostDays));
    } else {
        prefs.checkFrequency = kDefaultFrequency;
    }
    prefs.incrementVersCheck();
    prefs.autoCheck = prefs.autoCheckBox.state() == Checkbox::OnState;
}

}  // namespace

void vxBasePrefs::__cancelDLGbtnCB() {
    takeFrequency(*this);
    writePrefs();
    updateDialog.dismiss();
}

void vxBasePrefs::__updateOKBtnCB() {
    takeFrequency(*this);
    updateDialog.dismiss();
    writePrefs();
    hdi::core::Illustrator* host = hdi::core::Illustrator::instance();
    host->openURL(downloadPage(host->majorVersion()));
}

}  // namespace vx
