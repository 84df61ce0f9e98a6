// The plug-in loaded through its set-up hooks: each step of its life cycle and what exists after
// it, the tools and their place in the palette (with the family's tool-group hand-off), the
// cursors, the annotator, the Tool Palettes item and the document notifiers, and the state after
// shutdown and unload.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "LoadedPluginFixture.h"
#include "hdi/core/Tool.h"
#include "host/Dictionary.h"
#include "host/Document.h"
#include "vx/About.h"
#include "vx/toolSet.h"
#include "vx/vxPrefs.h"

namespace plugin_test {
namespace {

using testing_support::FakePlugin;

// The preference file's save count, or -1 when there is none.
int saveCount(const std::string& prefsText) {
    // Reads the first SaveCount number in the file text, or -1 when the key is missing.
    std::smatch m;
    return std::regex_search(prefsText, m, std::regex("\"SaveCount\":(\\d+)")) ? std::stoi(m[1]) : -1;
}

// findTool's result is dereferenced unchecked, so every number passed must belong to a registered
// tool.
std::vector<std::string> titles(const std::vector<std::int16_t>& numbers) {
    std::vector<std::string> out;
    for (std::int16_t n : numbers) out.push_back(host::plugins().findTool(n)->title);
    return out;
}

// Null when the Tool Palettes menu has no Railwright Tools item, as after shutdown.
const _t_AIMenuItemOpaque* paletteItem() { return host::ui().findMenuItem("Tool Palettes", "Railwright Tools"); }

using PluginLife = LoadedPluginTest;

// Drives load, start-up, application start, pre-shutdown, shutdown and unload one at a time,
// checking what each step leaves.
TEST_F(PluginLife, EachStepOfTheLifeCycleLeavesWhatItMakes) {
    load();
    EXPECT_EQ(panel::Plugin::instance(), nullptr);  // nothing runs before start-up

    // Set-up and start-up.
    plugins().sendStartup();
    ASSERT_NE(panel::Plugin::instance(), nullptr);
    // The panel object holds the same framework object as the host's slot for this plug-in.
    EXPECT_EQ(self().plugin, plugins().plugin(slot)->framework.get());
    EXPECT_EQ(plugins().plugin(slot)->stage, host::PluginStage::Started);
    EXPECT_EQ(plugins().plugin(slot)->name, "RailwrightTools");
    EXPECT_TRUE(plugins().plugin(slot)->snapsToArt);
    ASSERT_NE(myAbout, nullptr);
    ASSERT_NE(myPrefs, nullptr);
    EXPECT_EQ(myAbout->prefs, myPrefs);
    // At start-up the file is read and written back once, raising the save count to 1.
    EXPECT_EQ(saveCount(prefsText()), 1);  // read and written back at start-up
    EXPECT_NE(ui().findMenuItem("About Ondrel Plugins", "Railwright Tools..."), nullptr);
    ASSERT_NE(paletteItem(), nullptr);
    EXPECT_FALSE(paletteItem()->checked);
    EXPECT_EQ(plugins().tools().size(), 5u);
    EXPECT_EQ(plugins().notifiersOf(slot), (std::vector<int>{200, 220, 190}));
    // During start-up the family's base tool is this plug-in's turnout tool. Sending
    // application-started resets it to -2 below.
    EXPECT_EQ(vx::toolSet::getBaseTool(), self().turnoutToolNumber);
    EXPECT_TRUE(ui().panels().empty());  // the panel comes with the application's start
    EXPECT_TRUE(ui().dialogs().empty());

    // The application has started.
    plugins().sendApplicationStarted();
    EXPECT_EQ(vx::toolSet::getBaseTool(), -2);
    ASSERT_NE(panelWindow(), nullptr);
    EXPECT_FALSE(panelWindow()->visible);
    EXPECT_NE(ui().findWindow("About Railwright Tools"), nullptr);
    // After the application starts, the panel exists but is hidden, and the About box and update
    // dialog are open.
    EXPECT_EQ(ui().dialogs().size(), 2u);  // the About box and the update dialog

    // About to quit: the file is written twice and the dialogs go.
    plugins().sendPreShutdown();
    // Pre-shutdown writes the file twice more, taking the count from 1 to 3, and closes both
    // dialogs but not the panel.
    EXPECT_EQ(saveCount(prefsText()), 3);
    EXPECT_TRUE(ui().dialogs().empty());
    EXPECT_NE(panelWindow(), nullptr);

    // Shut-down: every framework object goes, and so do the preferences and the About box.
    plugins().sendShutdown();
    EXPECT_EQ(panelWindow(), nullptr);
    EXPECT_EQ(paletteItem(), nullptr);
    EXPECT_EQ(ui().findMenuItem("About Ondrel Plugins", "Railwright Tools..."), nullptr);
    EXPECT_TRUE(plugins().tools().empty());
    ASSERT_EQ(plugins().annotators().size(), 1u);
    EXPECT_FALSE(plugins().annotators()[0]->registered);
    EXPECT_FALSE(plugins().annotators()[0]->alive);
    EXPECT_EQ(myAbout, nullptr);
    EXPECT_EQ(myPrefs, nullptr);
    // Shutdown removes every framework object and deletes the preferences and About box, but the
    // plug-in object itself lives on until unload.
    EXPECT_NE(panel::Plugin::instance(), nullptr);
    EXPECT_EQ(saveCount(prefsText()), 3);

    // Unload.
    plugins().unload();
    EXPECT_EQ(panel::Plugin::instance(), nullptr);
    // Unloading clears both the accessor and the static member behind it.
    EXPECT_EQ(panel::Plugin::__instance, nullptr);
    EXPECT_EQ(plugins().plugin(slot)->stage, host::PluginStage::Unloaded);
    EXPECT_TRUE(ui().failures().empty());
}

// Leftover record values are planted before loading. Construction must reset them before the
// preference file is read, so only the file's turnout changes from the defaults.
TEST_F(PluginLife, ConstructionResetsTheRecordBeforeThePreferencesAreRead) {
    vxg.sliceCount = 5;
    vxg.refPathPlace = 3;
    vxg.annoText = "left over";
    vxg.tooManyPoints = true;
    vxg.curveRadius = 99;
    putPrefsFile("{\"Prefs\":{\"autoVCheck\":false,\"turnout\":8}}");
    load();
    plugins().sendStartup();
    EXPECT_EQ(vxg.sliceCount, 1);
    EXPECT_EQ(vxg.refPathPlace, 0);
    EXPECT_EQ(vxg.annoText, "");
    EXPECT_FALSE(vxg.tooManyPoints);
    EXPECT_EQ(vxg.turnoutNumber, 8.0);
    EXPECT_EQ(vxg.panelTurnout, 8.0);
    // The file has no radius key, so 30 comes from the key's default rather than the planted 99.
    EXPECT_EQ(vxg.curveRadius, 30.0);  // the key's default
}

TEST_F(PluginLife, TheFirstLaunchWelcomesTheUserDuringStartUp) {
    // Removing the file makes start-up treat this as a first launch, which shows exactly one
    // welcome alert.
    std::filesystem::remove(prefsFile());
    load();
    plugins().sendStartup();
    EXPECT_EQ(alertTexts(), std::vector<std::string>{"Welcome to the Railwright Tools plugin!"});
}

// --- Tools -----------------------------------------------------------------------------------

struct ToolRow {
    // One row per tool, giving its expected title, number, icons, options and whether it has the
    // diameter commands.
    const char* title;
    std::int16_t number;  // in order of creation
    std::int16_t lightIcon, darkIcon;
    std::uint32_t options;
    bool diameterCommands;
};

// Tool numbers follow creation order 1 to 5. Only the Turnout, Crossover and Curve tools carry
// increase and decrease diameter callbacks. With each tool selected in turn, the host's diameter
// commands report handled only for those three.
TEST_F(PluginLife, TheFiveToolsWithTheirNumbersIconsOptionsAndCallbacks) {
    start();
    const ToolRow rows[] = {
        {"Turnout Tool", 1, 17000, 17020, 33, true}, {"Crossover Tool", 2, 17002, 17022, 33, true},
        {"Curve Tool", 3, 17004, 17024, 33, true},   {"Line Tool", 4, 17008, 17028, 1, false},
        {"Stub Tool", 5, 17006, 17026, 1, false},
    };
    for (const ToolRow& row : rows) {
        SCOPED_TRACE(row.title);
        const host::HostTool* tool = plugins().findTool(row.title);
        ASSERT_NE(tool, nullptr);
        EXPECT_EQ(tool->number, row.number);
        EXPECT_EQ(tool->tip, row.title);
        EXPECT_EQ(tool->internalName, std::string("RailwrightTools:") + row.title);
        EXPECT_EQ(tool->lightIconID, row.lightIcon);
        EXPECT_EQ(tool->darkIconID, row.darkIcon);
        EXPECT_EQ(tool->options, row.options);
        EXPECT_EQ(tool->plugin, slot);
        EXPECT_TRUE(tool->selection && tool->track && tool->mouseDown && tool->drag && tool->mouseUp);
        EXPECT_EQ(tool->increaseDiameter != nullptr, row.diameterCommands);
        EXPECT_EQ(tool->decreaseDiameter != nullptr, row.diameterCommands);

        // Only the first three hear the host's diameter commands.
        ASSERT_TRUE(plugins().selectTool(row.title));
        EXPECT_EQ(plugins().increaseDiameter(), row.diameterCommands);
        EXPECT_EQ(plugins().decreaseDiameter(), row.diameterCommands);
    }
    EXPECT_EQ(self().turnoutToolNumber, 1);
    EXPECT_EQ(self().crossoverToolNumber, 2);
    EXPECT_EQ(self().curveToolNumber, 3);
    EXPECT_EQ(self().lineToolNumber, 4);
    EXPECT_EQ(self().stubToolNumber, 5);
}

TEST_F(PluginLife, TheToolsShareOneGroupAndOneToolsetInPaletteOrder) {
    start();
    // All five tools sit in one group and one toolset, in the order the palette lists them.
    const auto palette = plugins().palette();
    ASSERT_EQ(palette.size(), 1u);
    ASSERT_EQ(palette[0].toolsets.size(), 1u);
    EXPECT_EQ(titles(palette[0].toolsets[0].tools),
              (std::vector<std::string>{"Turnout Tool", "Crossover Tool", "Curve Tool", "Line Tool", "Stub Tool"}));
}

// Before any selection, selectedToolNumber already names the turnout tool while selectedTool still
// reports -2.
TEST_F(PluginLife, UntilAToolIsSelectedTheTurnoutToolCountsAsSelected) {
    start();
    EXPECT_EQ(self().selectedToolNumber, self().turnoutToolNumber);
    EXPECT_EQ(self().selectedTool.number(), -2);
}

// The host keeps numbering across loads: run 1 gets tools 1 to 5, run 2 gets 5 × (2 - 1) + 1 = 6
// onwards. Each run's base tool is its own turnout tool until application start. Each run's tools
// sit in a group numbered by the run.
TEST_F(PluginLife, TheHandOffLastsOneStartUpOfTheHost) {
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        load();
        plugins().sendStartup();
        // Tool numbers are never reused by the host: the second run's tools follow the first's.
        const std::int16_t first = static_cast<std::int16_t>(5 * (run - 1) + 1);
        EXPECT_EQ(self().turnoutToolNumber, first);
        EXPECT_EQ(vx::toolSet::getBaseTool(), first);
        plugins().sendApplicationStarted();
        EXPECT_EQ(vx::toolSet::getBaseTool(), -2);
        // Each run opened a group of its own.
        EXPECT_EQ(plugins().palette().size(), 1u);
        EXPECT_EQ(plugins().findTool(first)->group, run);
        plugins().shutDown();
        EXPECT_EQ(panel::Plugin::instance(), nullptr);
    }
}

TEST_F(PluginLife, ASiblingThatStartedEarlierGivesItsGroup) {
    // The sibling registers its tool and sets it as the base tool at start-up, then clears it at
    // post-start-up. This plug-in must add its toolset to the sibling's group instead of opening a
    // new one.
    FakePlugin& sibling = FakePlugin::load("Ondrel Sibling", journal);
    std::int16_t siblingTool = -2;
    sibling.atStartup = [&] {
        hdi::core::Tool tool(-2, -2, "Sibling Tool", "Sibling Tool", 1, 2, hdi::core::Tool::DefaultToolOptions);
        siblingTool = tool.number();
        vx::toolSet::setBaseTool(siblingTool);
    };
    sibling.atPostStartup = [] { vx::toolSet::clearBaseTool(); };
    load();

    plugins().sendStartup();
    // The sibling starts first and so receives tool number 1.
    ASSERT_EQ(siblingTool, 1);
    // Unchanged by this plug-in until the application has started.
    EXPECT_EQ(vx::toolSet::getBaseTool(), siblingTool);
    const auto palette = plugins().palette();
    ASSERT_EQ(palette.size(), 1u);
    ASSERT_EQ(palette[0].toolsets.size(), 2u);
    EXPECT_EQ(titles(palette[0].toolsets[0].tools), std::vector<std::string>{"Sibling Tool"});
    EXPECT_EQ(titles(palette[0].toolsets[1].tools),
              (std::vector<std::string>{"Turnout Tool", "Crossover Tool", "Curve Tool", "Line Tool", "Stub Tool"}));

    plugins().sendApplicationStarted();
    EXPECT_EQ(vx::toolSet::getBaseTool(), -2);
    // The journal records only the sibling's steps; this plug-in adds no entries to it.
    EXPECT_EQ(journal, (std::vector<std::string>{"Ondrel Sibling setup", "Ondrel Sibling startup",
                                                 "Ondrel Sibling postStartup"}));
}

// --- Cursors and annotator -------------------------------------------------------------------

TEST_F(PluginLife, TheFifteenToolCursorsAndTheDragCursor) {
    // Enabling each cursor must give the host an image cursor with its own image and hot spot (7,
    // 7). The drag cursor is the host's built-in cursor 20 with no hot spot.
    load();
    plugins().sendStartup();
    panel::Plugin& p = self();
    const std::pair<const hdi::core::Cursor*, std::int16_t> images[] = {
        {&p.turnoutCursor, 16000},   {&p.turnoutSegmentCursor, 16010},   {&p.turnoutAnchorCursor, 16020},
        {&p.crossoverCursor, 16002}, {&p.crossoverSegmentCursor, 16012}, {&p.crossoverAnchorCursor, 16022},
        {&p.curveCursor, 16004},     {&p.curveSegmentCursor, 16014},     {&p.curveAnchorCursor, 16024},
        {&p.stubCursor, 16006},      {&p.stubSegmentCursor, 16016},      {&p.stubAnchorCursor, 16026},
        {&p.lineCursor, 16008},      {&p.lineSegmentCursor, 16018},      {&p.lineAnchorCursor, 16028},
    };
    for (const auto& [cursor, image] : images) {
        cursor->enable();
        EXPECT_EQ(plugins().cursor(), (host::CursorRecord{host::CursorRecord::Image, image, {7, 7}})) << image;
    }
    p.dragCursor.enable();
    EXPECT_EQ(plugins().cursor(), (host::CursorRecord{host::CursorRecord::Builtin, 20, {}}));
}

TEST_F(PluginLife, TheAnnotatorIsRegisteredAndInactive) {
    start();
    ASSERT_EQ(plugins().annotators().size(), 1u);
    const host::HostAnnotator& a = *plugins().annotators()[0];
    EXPECT_EQ(a.name, "AnnoSampleAnnotatorID");
    EXPECT_EQ(a.plugin, slot);
    EXPECT_TRUE(a.registered);
    EXPECT_FALSE(a.active);
}

// --- The Tool Palettes item ------------------------------------------------------------------

TEST_F(PluginLife, TheToolPalettesItemTogglesThePanelAndItsCheckmarkFollowsAtMenuUpdate) {
    // Only start-up is sent here, and the check mark changes only at a menu update, never at the
    // choice itself. Showing or hiding the panel by any route is picked up by the next update.
    load();
    plugins().startUp();
    ASSERT_NE(paletteItem(), nullptr);
    ui().updateMenus();
    EXPECT_FALSE(paletteItem()->checked);

    ASSERT_TRUE(ui().chooseMenuItem("Tool Palettes", "Railwright Tools"));
    EXPECT_TRUE(panelWindow()->visible);
    EXPECT_FALSE(paletteItem()->checked);  // only a menu update sets it
    ui().updateMenus();
    EXPECT_TRUE(paletteItem()->checked);

    ASSERT_TRUE(ui().chooseMenuItem("Tool Palettes", "Railwright Tools"));
    EXPECT_FALSE(panelWindow()->visible);
    ui().updateMenus();
    EXPECT_FALSE(paletteItem()->checked);

    // Whatever shows or hides the panel, the next update matches it.
    ASSERT_TRUE(ui().setPanelShown(kPanel, true));
    ui().updateMenus();
    EXPECT_TRUE(paletteItem()->checked);
    ASSERT_TRUE(ui().setPanelShown(kPanel, false));
    ui().updateMenus();
    EXPECT_FALSE(paletteItem()->checked);

    // The log records each menu choice and each show or hide, but the menu updates add nothing to
    // it.
    EXPECT_EQ(ui().logLines(),
              (std::vector<std::string>{"menu: Tool Palettes > Railwright Tools", "panel shown: Railwright Tools",
                                        "menu: Tool Palettes > Railwright Tools", "panel hidden: Railwright Tools",
                                        "panel shown: Railwright Tools", "panel hidden: Railwright Tools"}));
}

// --- Document notifiers ----------------------------------------------------------------------

host::DictionaryPtr entryOf(const host::Document& d) {
    // Unlike entryValues, returns null rather than throwing when the entry is missing or is not a
    // dictionary.
    const auto& entries = d.dictionary()->entries;
    const auto at = entries.find("vxRailwrightDict");
    if (at == entries.end()) return nullptr;
    const auto* nested = std::get_if<host::DictionaryPtr>(&at->second);
    return nested ? *nested : nullptr;
}

// Builds a document that already holds a five-value entry, for the opened and changed notifiers to
// read when the document is adopted.
std::unique_ptr<host::Document> documentWithEntry(const std::string& name, float scale, float gauge, float turnout,
                                                  float radius, float curvature) {
    auto d = std::make_unique<host::Document>(name);
    host::DictionaryPtr e = host::Dictionary::make();
    e->entries = {
        {"scale", scale}, {"gauge", gauge}, {"turnout", turnout}, {"radius", radius}, {"curvature", curvature}};
    d->dictionary()->entries["vxRailwrightDict"] = e;
    return d;
}

TEST_F(PluginLife, AnOpenedDocumentWithoutDefaultsTakesTheSettingsInUseAndThePanelShowsThem) {
    putPrefsFile("{\"Prefs\":{\"autoVCheck\":false,\"turnout\":8,\"scale\":0.1875}}");
    start();
    // Before any notifier the fields keep their initial texts.
    EXPECT_EQ(fieldTexts(), (std::vector<std::string>{"6", "1/4", "2.0", "30", "90"}));

    host::Document& plan = app().newDocument("Plan");
    const host::DictionaryPtr e = entryOf(plan);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(std::get<float>(e->entries.at("turnout")), 8.0f);
    EXPECT_EQ(std::get<float>(e->entries.at("scale")), 0.1875f);
    EXPECT_EQ(std::get<float>(e->entries.at("radius")), 30.0f);
    EXPECT_EQ(fieldTexts(), (std::vector<std::string>{"8", "3/16", "2", "30", "90"}));
}

// A document opened before the application has started gets its entry, but the panel does not
// exist yet: it is built with its initial texts.
TEST_F(PluginLife, ANotifierBeforeThePanelIsBuiltChangesNothingVisible) {
    // The document opened before application start gets its entry, but the panel is built
    // afterwards with its initial texts.
    putPrefsFile("{\"Prefs\":{\"autoVCheck\":false,\"turnout\":8}}");
    load();
    plugins().sendStartup();
    host::Document& early = app().newDocument("Early");
    EXPECT_NE(entryOf(early), nullptr);
    plugins().sendApplicationStarted();
    EXPECT_EQ(fieldTexts(), (std::vector<std::string>{"6", "1/4", "2.0", "30", "90"}));
}

// Adopting a document makes it current and reads its entry. turnoutNumber becomes 6.5 while
// panelTurnout stays at 6. The second document's 1.1875 shows as "1-3/16". Switching back fires
// the changed notifier, which reads the first document's entry again.
TEST_F(PluginLife, OpenedAndChangedNotifiersTakeTheDocumentsDefaultsAndRefreshThePanel) {
    start();
    host::Document& first = app().adoptDocument(documentWithEntry("First", 0.5f, 2.8125f, 6.5f, 22.5f, 7.5f));
    EXPECT_EQ(vxg.planScale, 0.5);
    EXPECT_EQ(vxg.trackCenters, 2.8125);
    EXPECT_EQ(vxg.turnoutNumber, 6.5);
    EXPECT_EQ(vxg.panelTurnout, 6.0);  // reading an entry sets only the values in use
    EXPECT_EQ(vxg.curveRadius, 22.5);
    EXPECT_EQ(vxg.sliceDegrees, 7.5);
    EXPECT_EQ(fieldTexts(), (std::vector<std::string>{"6-1/2", "1/2", "2-13/16", "22-1/2", "7-1/2"}));

    app().adoptDocument(documentWithEntry("Second", 0.25f, 1.1875f, 8.0f, 36.0f, 30.0f));
    EXPECT_EQ(fieldTexts(), (std::vector<std::string>{"8", "1/4", "1-3/16", "36", "30"}));

    // Back to the first document: the changed notifier.
    app().setCurrentDocument(&first);
    EXPECT_EQ(vxg.turnoutNumber, 6.5);
    EXPECT_EQ(fieldTexts(), (std::vector<std::string>{"6-1/2", "1/2", "2-13/16", "22-1/2", "7-1/2"}));
}

TEST_F(PluginLife, ADocumentAboutToCloseChangesNothing) {
    start();
    // Closing a document that is not current must leave the panel texts and the settings in use as
    // the current document set them.
    host::Document& other = app().adoptDocument(documentWithEntry("Other", 0.5f, 9.0f, 4.0f, 12.0f, 45.0f));
    host::Document& current = app().adoptDocument(documentWithEntry("Current", 0.25f, 2.0f, 6.0f, 30.0f, 90.0f));
    ASSERT_EQ(app().currentDocument(), &current);
    const std::vector<std::string> before = fieldTexts();
    app().closeDocument(&other);  // not the current one: only the about-to-close notifier
    EXPECT_EQ(fieldTexts(), before);
    EXPECT_EQ(vxg.trackCenters, 2.0);
    EXPECT_EQ(vxg.turnoutNumber, 6.0);
}

// The family-base objects belong to the life cycle: only shutdown deletes them.
TEST_F(PluginLife, TheDestructorNeitherFreesNorUsesThePreferencesOrTheAboutBox) {
    // The plug-in is created and destroyed directly, without start-up or shutdown. The About box
    // and preferences must outlive the destructor with their link and values intact.
    load();
    panel::Plugin::create(plugins().plugin(slot)->framework.get());
    vx::About* const about = myAbout;
    vx::vxPrefs* const prefs = myPrefs;
    ASSERT_NE(about, nullptr);
    ASSERT_NE(prefs, nullptr);

    panel::Plugin::destroy();
    EXPECT_EQ(panel::Plugin::instance(), nullptr);
    EXPECT_EQ(myAbout, about);
    EXPECT_EQ(myPrefs, prefs);
    EXPECT_EQ(about->prefs, prefs);  // still alive: the sanitizer build would report a read of freed memory
    EXPECT_EQ(prefs->checkFrequency, 7);

    // Nothing else frees them in this test, so the test deletes them and clears the globals.
    delete myAbout;
    myAbout = nullptr;
    delete myPrefs;
    myPrefs = nullptr;
}

// --- After shutdown ---------------------------------------------------------------------------

TEST_F(PluginLife, LateCallbacksFindThePreferencesGoneAndLeaveEverythingAlone) {
    // After shutdown the callbacks are called directly. None may write the file, change the record
    // or create a document entry, because the preferences they would use are gone.
    start();
    ui().chooseFlyoutItem(kPanel, "Save as plugin defaults");  // the flyout's last choice stays "3"
    plugins().sendPreShutdown();
    plugins().sendShutdown();
    ASSERT_EQ(myPrefs, nullptr);
    ASSERT_EQ(myAbout, nullptr);
    const std::string fileAtShutdown = prefsText();
    vxg.turnoutNumber = 12;

    // What a framework that still delivered them would run: nothing reaches the deleted objects.
    panel::Plugin& p = self();
    p.__docOpenedCB();
    p.__docChangedCB();
    p.__dPanelDefaultsBtnCB();
    p.__dFlyoutSetDefaultsCB();
    p.preShutdown();
    p.shutdown();
    EXPECT_EQ(prefsText(), fileAtShutdown);
    EXPECT_EQ(vxg.turnoutNumber, 12.0);
    // The document still has no entry, since no callback created one after shutdown.
    EXPECT_FALSE(entryOf(*doc));

    plugins().unload();
    EXPECT_EQ(panel::Plugin::instance(), nullptr);
}

}  // namespace
}  // namespace plugin_test
