// What plug-ins register with their dispatcher: key-press monitors delivered on the main thread,
// the document notifiers, and annotators with the texts they draw through the view.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "FakePlugin.h"
#include "SvgSupport.h"
#include "hdi/core/Annotate.h"
#include "hdi/core/Annotator.h"
#include "hdi/core/Dispatcher.h"
#include "hdi/core/Document.h"
#include "hdi/core/Illustrator.h"
#include "hdi/core/Notifier.h"
#include "hdi/core/Plugin.h"
#include "hdi/core/Tool.h"
#include "host/Document.h"
#include "host/Plugins.h"
#include "host/Ui.h"

using namespace hdi::core;
using testing_support::FakePlugin;
using testing_support::FnCallback;

namespace {

using Strings = std::vector<std::string>;

// Loads one fake plug-in, "A", and starts all plug-ins. Every dispatcher() in these tests is
// therefore A's, already started.
class DispatcherTest : public testing_support::PluginHostTest {
protected:
    void SetUp() override {
        PluginHostTest::SetUp();
        a = &load("A");
        plugins().startUp();
    }
    // The dispatcher is reached through A's plug-in object, so everything registered here is held
    // for A.
    Dispatcher& dispatcher() { return *a->plugin->dispatcher(); }
    // Returns a callback that appends its label to `heard`. Tests then compare `heard` to check
    // both which callbacks ran and in what order.
    FnCallback note(std::string what) {
        return FnCallback([this, what] { heard.push_back(what); });
    }

    FakePlugin* a = nullptr;
    Strings heard;
};

// ---------------------------------------------------------------------------------------------
// Key-press monitors

TEST_F(DispatcherTest, AKeyReachesItsMonitorsOnTheMainThreadOnlyWhileInstalled) {
    // Records the thread of each call of the first monitor. The expectation of exactly one id,
    // equal to the test's own thread, shows the monitor ran synchronously. The empty main-thread
    // queue shows nothing was left queued for later.
    std::vector<std::thread::id> threads;
    const std::uint32_t four = dispatcher().addKeypressMonitor(Digit4VirtualKey, FnCallback([&] {
                                                                   heard.push_back("4");
                                                                   threads.push_back(std::this_thread::get_id());
                                                               }));
    const std::uint32_t left = dispatcher().addKeypressMonitor(LeftArrowVirtualKey, note("left"));
    const std::uint32_t secondFour = dispatcher().addKeypressMonitor(Digit4VirtualKey, note("4 again"));
    // Ids are non-zero and distinct. Zero is what a refused registration returns, as a later test
    // shows.
    EXPECT_NE(four, 0u);
    EXPECT_NE(left, four);
    EXPECT_NE(secondFour, left);

    // In these cases a press reports true when some monitor was installed for the key, and false
    // for the right arrow, which has none.
    EXPECT_TRUE(plugins().keyPress(Digit4VirtualKey));
    EXPECT_TRUE(plugins().keyPress(LeftArrowVirtualKey));
    EXPECT_FALSE(plugins().keyPress(RightArrowVirtualKey));
    // Both Digit4 monitors run in the order they were added, and both before the left-arrow press
    // that came later.
    EXPECT_EQ(heard, (Strings{"4", "4 again", "left"}));
    EXPECT_EQ(threads, std::vector<std::thread::id>{std::this_thread::get_id()});
    EXPECT_EQ(app().mainThreadQueue().pending(), 0u);

    EXPECT_TRUE(dispatcher().removeKeypressMonitor(four));
    // An id can be removed once only; the second removal of `four` reports false.
    EXPECT_FALSE(dispatcher().removeKeypressMonitor(four));
    EXPECT_TRUE(dispatcher().removeKeypressMonitor(left));
    heard.clear();
    EXPECT_TRUE(plugins().keyPress(Digit4VirtualKey));
    // With the only left-arrow monitor gone, the press reports false, while the remaining Digit4
    // monitor still fires.
    EXPECT_FALSE(plugins().keyPress(LeftArrowVirtualKey));
    EXPECT_EQ(heard, Strings{"4 again"});
}

// Each of 50 presses must already have run the monitor when keyPress returns: the count is checked
// after every press, not once at the end.
TEST_F(DispatcherTest, EveryPressHasRunItsMonitorWhenThePressReturns) {
    int presses = 0;
    dispatcher().addKeypressMonitor(UpArrowVirtualKey, FnCallback([&] { ++presses; }));
    for (int i = 1; i <= 50; ++i) {
        ASSERT_TRUE(plugins().keyPress(UpArrowVirtualKey));
        ASSERT_EQ(presses, i);
    }
    EXPECT_EQ(app().mainThreadQueue().pending(), 0u);
}

TEST_F(DispatcherTest, ARefusedMonitorHasIdZeroAndNeverFires) {
    // The host is told to refuse key monitors, so registration returns 0. The next registration
    // fails for a different reason, a key code the framework does not monitor.
    plugins().setRefuseKeyMonitors(true);
    EXPECT_EQ(dispatcher().addKeypressMonitor(UpArrowVirtualKey, note("up")), 0u);
    plugins().setRefuseKeyMonitors(false);
    EXPECT_EQ(dispatcher().addKeypressMonitor(static_cast<VirtualKey>(2080), note("7")), 0u)
        << "not a key the framework monitors";
    EXPECT_FALSE(plugins().keyPress(UpArrowVirtualKey));
    EXPECT_FALSE(plugins().keyPress(2080));
    EXPECT_TRUE(heard.empty());
    // Id 0 was never handed out as a live monitor, so removing it fails.
    EXPECT_FALSE(dispatcher().removeKeypressMonitor(0));
}

// The first monitor removes the second while the same key is being dispatched. The second must not
// run even though it was installed when the press began.
TEST_F(DispatcherTest, AMonitorRemovedByAnEarlierOneOfTheSameKeyStaysSilent) {
    std::uint32_t second = 0;
    dispatcher().addKeypressMonitor(Digit6VirtualKey, FnCallback([&] {
                                        heard.push_back("first");
                                        dispatcher().removeKeypressMonitor(second);
                                    }));
    second = dispatcher().addKeypressMonitor(Digit6VirtualKey, note("second"));
    EXPECT_TRUE(plugins().keyPress(Digit6VirtualKey));
    EXPECT_EQ(heard, Strings{"first"});
}

// ---------------------------------------------------------------------------------------------
// Notifiers

TEST_F(DispatcherTest, NotifiersFollowTheDocumentsNeverTheirArt) {
    // Reads the host's current document at the moment a notifier fires. The messages below thus
    // show which document is current at each notification.
    auto current = [] { return host::Application::instance().currentDocument()->name(); };
    dispatcher().registerNotifier(
        Notifier(DocumentAboutToCloseNotifierType, FnCallback([&] { heard.push_back("closing " + current()); })));
    dispatcher().registerNotifier(
        Notifier(DocumentOpenedNotifierType, FnCallback([&] { heard.push_back("opened " + current()); })));
    dispatcher().registerNotifier(
        Notifier(DocumentChangedNotifierType, FnCallback([&] { heard.push_back("changed " + current()); })));
    // The host records one notifier for each of the three registrations for A's slot, and keeps
    // them in that order.
    EXPECT_EQ(plugins().notifiersOf(a->slot), (std::vector<int>{200, 220, 190}));

    // A new document sends "opened", and it is already current by then: current() gives "Second".
    host::Document& second = app().newDocument("Second");
    EXPECT_EQ(heard, Strings{"opened Second"});

    heard.clear();
    // Adding art, an interaction that is undone, and making the current document current again
    // each send nothing.
    second.addPath(host::cornerAnchors({{0, 0}, {10, 0}}));  // edits of art send nothing
    second.beginInteraction();
    second.addPath(host::cornerAnchors({{0, 5}, {10, 5}}));
    second.undoInteraction();
    second.endInteraction();
    app().setCurrentDocument(&second);  // already current
    EXPECT_TRUE(heard.empty());

    // Switching to another document sends only "changed", with the new document already current.
    app().setCurrentDocument(doc);
    EXPECT_EQ(heard, Strings{"changed Test"});

    heard.clear();
    // Closing the current document sends "about to close" while it is still current. Then the
    // remaining document becomes current and "changed" follows.
    app().closeDocument(doc);  // the other document becomes current
    EXPECT_EQ(heard, (Strings{"closing Test", "changed Second"}));

    heard.clear();
    // Closing the last document sends only "closing", because no document is left to become
    // current.
    app().closeDocument(&second);
    EXPECT_EQ(heard, Strings{"closing Second"});

    // A document read from a file is adopted: opened, never changed.
    heard.clear();
    app().newDocument("Third");
    // Both a new document and an adopted one send "opened", each under its own name, in the order
    // they arrive.
    app().adoptDocument(std::make_unique<host::Document>("From file"));
    EXPECT_EQ(heard, (Strings{"opened Third", "opened From file"}));
    // So is a copy of a document read before.
    heard.clear();
    const host::Document read("Read before");
    // `read` is not held by the application. openCopy opens a copy of it, and the copy sends
    // "opened" with the same name.
    app().openCopy(read);
    EXPECT_EQ(heard, Strings{"opened Read before"});
}

TEST_F(DispatcherTest, TheRegistrationOutlivesTheNotifierWrapper) {
    {
        // Both the wrapper and its copy are destroyed at the end of this block. The registration
        // made through the copy still fires when the next document opens.
        Notifier opened(DocumentOpenedNotifierType, note("first"));
        Notifier copy = opened;
        dispatcher().registerNotifier(copy);
    }
    app().newDocument("Another");
    EXPECT_EQ(heard, Strings{"first"});
}

// ---------------------------------------------------------------------------------------------
// Annotators and the view

TEST_F(DispatcherTest, AnActiveRegisteredAnnotatorDrawsAfterEachToolEvent) {
    // A tool named "Pen" is created and selected, so the tracking and mouse events below reach a
    // tool and trigger annotation drawing.
    Tool tool(-2, -2, "Pen", "Pen", 0, 0, Tool::DefaultToolOptions);
    ASSERT_TRUE(plugins().selectTool("Pen"));
    // The callback converts the tool's cursor location from document to view coordinates. It then
    // draws "No. 6" in red, small type, 5 pixels right of and below that point.
    Annotator annotator(
        "AnnoSampleAnnotatorID", FnCallback([&] {
            heard.push_back("draw");
            std::unique_ptr<DocumentView> view = Illustrator::instance()->currentDocument()->currentView();
            const Point at = view->artworkPointToViewPoint(Plugin::instance()->currentTool()->cursorLoc());
            annotate::setColor(Color::red);
            annotate::setFontType(annotate::SmallFontType);
            annotate::text("No. 6", at.offset(5, 5), false);
        }));
    // Deactivated before registration. This shows that it stays silent both while unregistered and
    // while registered but inactive.
    annotator.deactivate();
    plugins().track({1, 1});
    EXPECT_TRUE(heard.empty()) << "not registered yet";

    dispatcher().registerAnnotator(annotator);
    plugins().track({1, 1});
    EXPECT_TRUE(heard.empty()) << "registered but inactive";

    annotator.activate();
    // With zoom 2 and view origin (10, 20), a view point is (document point minus origin) times
    // zoom.
    doc->zoom = 2.0;
    doc->viewOrigin = {10, 20};
    // mouseDown and drag each cause one draw and one annotation message. Only one annotation is
    // listed afterwards, the one from the drag at (35, 45), so each redraw replaces what the
    // previous one drew.
    ASSERT_TRUE(plugins().mouseDown({30, 40}));
    ASSERT_TRUE(plugins().drag({35, 45}));
    EXPECT_EQ(heard, (Strings{"draw", "draw"}));
    EXPECT_EQ(plugins().annotationMessages(), 2u);
    ASSERT_EQ(plugins().annotations().size(), 1u);
    const host::AnnotationText& drawn = plugins().annotations().front();
    EXPECT_EQ(drawn.text, "No. 6");
    EXPECT_EQ(drawn.at, Point(55, 55));  // ((35 - 10) * 2 + 5, (45 - 20) * 2 + 5)
    EXPECT_EQ(drawn.color, Color(1, 0, 0));
    // annotate::SmallFontType is recorded by the host as font 5.
    EXPECT_EQ(drawn.font, 5);
    EXPECT_FALSE(drawn.bottomMargin);
    EXPECT_EQ(drawn.annotator, "AnnoSampleAnnotatorID");

    // The copy shares its state with `annotator`. Deactivating the copy therefore deactivates the
    // original too: mouseUp calls nothing, and the view is redrawn with no annotations.
    Annotator copy = annotator;
    copy.deactivate();
    ASSERT_TRUE(plugins().mouseUp({35, 45}));
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_TRUE(plugins().annotations().empty()) << "the view is drawn without it";

    annotator.activate();
    // Once unregistered, an active annotator is not called. Once re-registered and then destroyed,
    // it is not called either, even after its copy is activated, so `heard` keeps its two entries.
    dispatcher().unregisterAnnotator(annotator);
    plugins().track({1, 1});
    dispatcher().registerAnnotator(annotator);
    annotator.destroy();
    plugins().track({1, 1});
    copy.activate();  // the copy shares the destroyed annotator
    plugins().track({1, 1});
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(DispatcherTest, AnnotationDrawsNothingOutsideTheAnnotatorsCallback) {
    // Outside an annotator's callback, text reports false. setColor there has no lasting effect,
    // as the black text drawn later shows.
    EXPECT_FALSE(annotate::text("stray", Point(1, 1), false));
    annotate::setColor(Color::red);
    Tool tool(-2, -2, "Pen", "Pen", 0, 0, Tool::DefaultToolOptions);
    ASSERT_TRUE(plugins().selectTool("Pen"));
    // The callback sets neither colour nor font. So the text takes the host's defaults, black and
    // font 0, and bottomMargin is true as passed.
    Annotator annotator("plain", FnCallback([] { annotate::text("plain", Point(0, 0), true); }));
    dispatcher().registerAnnotator(annotator);
    plugins().track({1, 1});
    ASSERT_EQ(plugins().annotations().size(), 1u);
    EXPECT_EQ(plugins().annotations()[0].color, Color(0, 0, 0)) << "each callback starts in the host's colour";
    EXPECT_EQ(plugins().annotations()[0].font, 0);
    EXPECT_TRUE(plugins().annotations()[0].bottomMargin);
}

TEST_F(DispatcherTest, TheViewTurnsDocumentPointsIntoPixels) {
    struct Case {
        double zoom;
        ArtboardPoint origin, point;
        Point expected;
    };
    // The third case: ((120 - 100) * 0.5, (60 - 50) * 0.5) = (10, 5).
    const Case cases[] = {
        {1.0, {0, 0}, {12.5, -3}, {12.5, -3}},
        {2.0, {0, 0}, {12.5, -3}, {25, -6}},
        {0.5, {100, 50}, {120, 60}, {10, 5}},
    };
    for (const Case& c : cases) {
        doc->zoom = c.zoom;
        doc->viewOrigin = c.origin;
        auto view = Illustrator::instance()->currentDocument()->currentView();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->artworkPointToViewPoint(c.point), c.expected);
    }
    auto view = Illustrator::instance()->currentDocument()->currentView();
    // A view kept past its document's closing maps every point to the default Point.
    app().closeDocument(doc);
    EXPECT_EQ(view->artworkPointToViewPoint({1, 1}), Point()) << "the document has gone";
}

TEST_F(DispatcherTest, TheSvgDrawsTheAnnotationOverTheArtWhereTheViewShowsIt) {
    // A line of art is drawn so the SVG has art under the annotation. The view has zoom 2 and
    // origin (-10, -10).
    line({{0, 0}, {100, 0}});
    doc->zoom = 2.0;
    doc->viewOrigin = {-10, -10};
    host::SvgOptions options;
    // The view point (40, 30) maps back to document units as (40 / 2 - 10, 30 / 2 - 10) = (10, 5).
    // The newline splits the text into two <text> elements, the second 5.625 lower. The
    // Annotations group must come last in the SVG so it is drawn over the art.
    options.annotations.push_back({"R 30\nA 45", Point(40, 30), Color::red, annotate::SmallFontType, false, "a"});
    const std::string svg = testing_support::svgOf(*doc, options);
    EXPECT_NE(
        svg.find(
            "<g id=\"Annotations\">\n"
            "    <text x=\"10\" y=\"5\" font-size=\"4.5\" fill=\"#ff0000\" dominant-baseline=\"hanging\">R 30</text>\n"
            "    <text x=\"10\" y=\"10.625\" font-size=\"4.5\" fill=\"#ff0000\" dominant-baseline=\"hanging\">A "
            "45</text>\n"
            "  </g>\n</svg>"),
        std::string::npos)
        << svg;
    // Without annotations in the options, the SVG has no Annotations group at all.
    EXPECT_EQ(testing_support::svgOf(*doc).find("Annotations"), std::string::npos);
}

// ---------------------------------------------------------------------------------------------
// What the user sees, in order

TEST_F(DispatcherTest, TheUiLogHearsAlertsAndOpenedAddressesInOrder) {
    Strings lines;
    // The listener receives every UI log line. Opening an address and sounding a beep appear in
    // the order they were called, and the address is also recorded in the app info.
    app().ui().setLogListener([&](const host::UiLogEntry& e) { lines.push_back(e.line()); });
    Illustrator::instance()->openURL("https://www.ondrel.example/download");
    app().alert(host::AlertRecord::Beep, "");
    EXPECT_EQ(lines, (Strings{"opened: https://www.ondrel.example/download", "beep"}));
    EXPECT_EQ(app().appInfo().openedUrls, Strings{"https://www.ondrel.example/download"});
}

}  // namespace
