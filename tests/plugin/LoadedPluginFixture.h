// A fresh host into which the plug-in is loaded through its two set-up hooks, as a host loads it,
// with a returning user's preference file (no welcome, no update check at start-up), and helpers
// to act in the track panel as the user would.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "FakePlugin.h"
#include "PrefsFixture.h"
#include "hdi/core/Plugin.h"
#include "host/Plugins.h"
#include "host/Ui.h"
#include "panel/Plugin.h"
#include "vxGlobals.h"

namespace plugin_test {

inline constexpr const char* kPanel = "Railwright Tools";

// The panel's widgets in the order they are added.
enum PanelWidget {
    kTurnoutLabel,
    kTurnoutCombo,
    kScaleLabel,
    kScaleCombo,
    kGaugeLabel,
    kGaugeCombo,
    kRadiusLabel,
    kRadiusCombo,
    kCurvatureLabel,
    kCurvatureCombo,
    kDefaultsButton,
};

// What a test reads from standard output while it lives.
class StdoutCapture {
public:
    StdoutCapture() : old_(std::cout.rdbuf(out_.rdbuf())) {}
    ~StdoutCapture() { std::cout.rdbuf(old_); }
    StdoutCapture(const StdoutCapture&) = delete;
    StdoutCapture& operator=(const StdoutCapture&) = delete;
    std::string text() const { return out_.str(); }

private:
    std::ostringstream out_;
    std::streambuf* old_;
};

class LoadedPluginTest : public testing_support::PrefsTest {
protected:
    void SetUp() override {
        PrefsTest::SetUp();
        vxg = vxGlobals();
        putPrefsFile("{\"Prefs\":{\"autoVCheck\":false}}");
    }
    void TearDown() override {
        PrefsTest::TearDown();  // the host's reset takes the plug-in through shutdown and unload
        testing_support::FakePlugin::forgetAll();
        vxg = vxGlobals();
    }

    static host::Plugins& plugins() { return host::plugins(); }
    static host::Ui& ui() { return host::ui(); }
    static panel::Plugin& self() { return *panel::Plugin::instance(); }

    // Adds the plug-in to the host's load order, known only by its hooks.
    host::PluginSlot load() {
        slot = plugins().load({&hdi::core::pluginSetup, &hdi::core::pluginDestroy}, "RailwrightTools");
        return slot;
    }
    // Loaded, started and running, with the panel shown and no alert left over.
    void start() {
        load();
        plugins().startUp();
        showPanel();
        app().clearAlerts();
        ui().clearLog();
    }
    static void showPanel() {
        if (!self().trackPanel.visible()) ui().chooseMenuItem("Tool Palettes", "Railwright Tools");
    }

    static const host::UiWindow* panelWindow() { return ui().findWindow(kPanel); }
    static const host::UiWidget* widget(int index) {
        const host::UiWindow* w = panelWindow();
        return w ? ui().findWidget(*w, host::WidgetQuery::index(index)) : nullptr;
    }
    static std::string text(int index) {
        const host::UiWidget* w = widget(index);
        return w ? w->text : "(no widget)";
    }
    // The five fields' texts in panel order: turnout, scale, gauge, radius, curvature.
    static std::vector<std::string> fieldTexts() {
        return {text(kTurnoutCombo), text(kScaleCombo), text(kGaugeCombo), text(kRadiusCombo), text(kCurvatureCombo)};
    }

    // The user replaces the field's text and ends the edit.
    static void enter(int field, const std::string& typed) {
        const host::WidgetQuery target = host::WidgetQuery::index(field);
        // Typing nothing leaves the text; a backspace over the selected text empties it.
        ui().perform(kPanel, host::UiAction::type(target, typed.empty() ? host::keys::Backspace : typed,
                                                  host::UiAction::ReplaceAll));
        ui().perform(kPanel, host::UiAction::endEditing(target));
    }
    static void endEditing(int field) {
        ui().perform(kPanel, host::UiAction::endEditing(host::WidgetQuery::index(field)));
    }
    static void choose(int field, const std::string& entry) {
        ui().perform(kPanel, host::UiAction::choose(host::WidgetQuery::index(field), entry));
    }
    static bool hasFocus(int index) {
        const host::UiWidget* w = widget(index);
        return w && ui().focusedWidget() == w;
    }
    // The panel itself holds the focus: a field gave it up.
    static bool panelHasFocus() { return !ui().focusedWidget() && ui().focusedWindow() == panelWindow(); }

    // The alerts shown since the last clear, as the UI log writes them ("error: ...", "beep").
    static std::vector<std::string> alertLines() {
        std::vector<std::string> lines;
        for (const host::UiLogEntry& e : ui().log())
            if (e.kind == host::UiLogEntry::Error || e.kind == host::UiLogEntry::Message ||
                e.kind == host::UiLogEntry::Beep)
                lines.push_back(e.line());
        return lines;
    }

    host::PluginSlot slot = host::kNoPlugin;
    std::vector<std::string> journal;  // what sibling plug-ins heard, up to the host's reset
};

}  // namespace plugin_test
