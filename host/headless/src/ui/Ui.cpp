// The interface's objects, the keyboard focus and the UI log.
#include "host/Ui.h"

#include <algorithm>
#include <utility>

#include "host/Quote.h"

namespace host {

namespace {

// Heights the framework gives a widget of each kind when it is made from a point and a width.
double defaultHeight(WidgetKind kind) {
    // makeWidget uses these heights when the height it is given is zero or less.
    switch (kind) {
        case WidgetKind::Label: return 16;
        case WidgetKind::Checkbox: return 18;
        case WidgetKind::Button:
        case WidgetKind::TextField:
        case WidgetKind::ComboBox: return 22;
    }
    // Reached only for a kind value outside the listed ones.
    return 16;
}

// A widget's text as its description shows it; the player's output line escapes what a terminal
// would act on, and the text is kept whole.
std::string inQuotes(const std::string& text) { return "\"" + text + "\""; }

}  // namespace

// Shorthand for the application's single interface.
Ui& ui() { return Application::instance().ui(); }

std::string UiLogEntry::line() const {
    // Each kind gets a fixed prefix, and Beep carries no text. A kind outside the switch falls
    // through to the bare text.
    switch (kind) {
        case Message: return "message: " + text;
        case Error: return "error: " + text;
        case Beep: return "beep";
        case DialogShown: return "dialog shown: " + text;
        case DialogDismissed: return "dialog dismissed: " + text;
        case PanelShown: return "panel shown: " + text;
        case PanelHidden: return "panel hidden: " + text;
        case MenuChoice: return "menu: " + text;
        case UrlOpened: return "opened: " + text;
        case FlyoutChoice: return "flyout: " + text;
        case Note: return "note: " + text;
        case Failure: return "FAILURE: " + text;
    }
    return text;
}

// Each query factory starts from empty text and sets one selector. describe and findWidget test
// the focus first, then the point, then the position, then the text.
WidgetQuery WidgetQuery::at(const hdi::core::Point& p) {
    WidgetQuery q("");
    q.point = p;
    return q;
}

WidgetQuery WidgetQuery::index(int position) {
    WidgetQuery q("");
    q.position = position;
    return q;
}

WidgetQuery WidgetQuery::focused() {
    WidgetQuery q("");
    q.hasFocus = true;
    return q;
}

std::string WidgetQuery::describe() const {
    if (hasFocus) return "the widget with the keyboard focus";
    if (point) return "the widget at (" + std::to_string(point->x) + ", " + std::to_string(point->y) + ")";
    if (position >= 0) return "widget #" + std::to_string(position);
    // The text looked for may be anything the driver gave: a failure quotes it escaped and cut short.
    return host::quoted(text);
}

// The built-in menu groups exist from construction; reset rebuilds them after clearing.
Ui::Ui() { makeBuiltinMenuGroups(); }

Ui::~Ui() = default;

// Drops every object, the focus, the modal stack, the queued scripts, the log and its listener,
// then brings back the built-in menu groups.
void Ui::reset() {
    pluginName_.clear();
    widgets_.clear();
    windows_.clear();
    flyouts_.clear();
    menuItems_.clear();
    menuGroups_.clear();
    menuUpdates_.clear();
    focus_ = 0;
    modal_.clear();
    scripts_.clear();
    log_.clear();
    logListener_ = nullptr;
    failures_.clear();
    makeBuiltinMenuGroups();
}

void Ui::setPluginName(const std::string& name) {
    // Only objects owned by the current name move to the new one. With pluginName_ a and the name
    // b, owner a becomes b, and objects of other owners stay.
    auto rename = [&](std::string& owner) {
        if (owner == pluginName_) owner = name;
    };
    for (auto& [id, w] : widgets_) rename(w->owner);
    for (auto& [id, w] : windows_) rename(w->owner);
    for (auto& g : menuGroups_)
        if (g->builtin == 0) rename(g->owner);
    for (auto& item : menuItems_) rename(item->owner);
    for (auto& [id, f] : flyouts_) rename(f->owner);
    for (auto& [owner, callback] : menuUpdates_) rename(owner);
    pluginName_ = name;
}

// ---------------------------------------------------------------------------------------------
// Objects

UiId Ui::makeWidget(WidgetKind kind, const hdi::core::Rect& frame, const std::string& text) {
    auto w = std::make_unique<UiWidget>();
    // makeWindow and makeFlyout also take their ids from nextId.
    w->id = nextId();
    w->kind = kind;
    w->frame = frame;
    // A button made with height 0 gets 22.
    if (w->frame.size.height <= 0) w->frame.size.height = defaultHeight(kind);
    w->text = text;
    w->owner = pluginName_;
    const UiId id = w->id;
    widgets_.emplace(id, std::move(w));
    return id;
}

UiWidget* Ui::widget(UiId id) {
    auto it = widgets_.find(id);
    return it == widgets_.end() ? nullptr : it->second.get();
}

const UiWidget* Ui::widget(UiId id) const { return const_cast<Ui*>(this)->widget(id); }

// The reference points into the owned object and stays valid until destroyWindow or reset erases
// it.
UiWindow& Ui::makeWindow(WindowKind kind, const std::string& title, const hdi::core::Size& size) {
    auto w = std::make_unique<UiWindow>();
    w->id = nextId();
    w->kind = kind;
    w->title = title;
    w->size = size;
    w->owner = pluginName_;
    UiWindow& window = *w;
    windows_.emplace(window.id, std::move(w));
    return window;
}

UiId Ui::makePanel(const std::string& title, const hdi::core::Size& size, bool resizableHorizontally,
                   bool resizableVertically, std::int16_t lightIconID, std::int16_t darkIconID) {
    UiWindow& w = makeWindow(WindowKind::Panel, title, size);
    w.resizableHorizontally = resizableHorizontally;
    w.resizableVertically = resizableVertically;
    w.lightIconID = lightIconID;
    w.darkIconID = darkIconID;
    return w.id;
}

UiId Ui::makeDialog(const std::string& title, const hdi::core::Size& size) {
    return makeWindow(WindowKind::Dialog, title, size).id;
}

UiWindow* Ui::window(UiId id) {
    auto it = windows_.find(id);
    return it == windows_.end() ? nullptr : it->second.get();
}

const UiWindow* Ui::window(UiId id) const { return const_cast<Ui*>(this)->window(id); }

void Ui::addWidget(UiId windowId, UiId widgetId) {
    UiWindow* win = window(windowId);
    UiWidget* w = widget(widgetId);
    // Unknown ids, and a widget already in this window, leave everything unchanged, so the widget
    // is never listed twice.
    if (!win || !w || w->window == windowId) return;
    // A widget lives in at most one window's list, so it leaves its previous window first.
    if (UiWindow* previous = window(w->window)) std::erase(previous->widgets, widgetId);
    w->window = windowId;
    win->widgets.push_back(widgetId);
}

// The window's widgets are destroyed, not detached, and a destroyed widget holding the focus gives
// it up.
void Ui::removeWidgetsOf(UiWindow& win) {
    for (UiId id : win.widgets) {
        if (focus_ == id) focus_ = 0;
        widgets_.erase(id);
    }
    win.widgets.clear();
}

void Ui::destroyWindow(UiId id) {
    UiWindow* win = window(id);
    if (!win) return;
    removeWidgetsOf(*win);
    // The focus may be the window's own id, as blur and setEnabled leave it.
    if (focus_ == id) focus_ = 0;
    // A showing dialog closes: its show finds it gone and returns.
    windows_.erase(id);
}

UiId Ui::makeFlyout() {
    auto f = std::make_unique<UiFlyout>();
    f->id = nextId();
    f->owner = pluginName_;
    const UiId id = f->id;
    flyouts_.emplace(id, std::move(f));
    return id;
}

UiFlyout* Ui::flyout(UiId id) {
    auto it = flyouts_.find(id);
    return it == flyouts_.end() ? nullptr : it->second.get();
}

void Ui::setFlyout(UiId panel, UiId flyoutId) {
    UiWindow* win = window(panel);
    // Anything but a panel paired with an existing flyout is ignored.
    if (win && win->kind == WindowKind::Panel && flyout(flyoutId)) win->flyout = flyoutId;
}

// ---------------------------------------------------------------------------------------------
// The program's changes

void Ui::setPanelVisible(UiId panel, bool visible) {
    UiWindow* win = window(panel);
    // Setting the same visibility again logs nothing.
    if (!win || win->kind != WindowKind::Panel || win->visible == visible) return;
    win->visible = visible;
    record(visible ? UiLogEntry::PanelShown : UiLogEntry::PanelHidden, win->title);
    // Hiding a panel that holds the focus, in a widget or in itself, clears it.
    if (!visible && focusedWindow() == win) focus_ = 0;
}

void Ui::setEnabled(UiId id, bool enabled) {
    UiWidget* w = widget(id);
    if (!w) return;
    w->enabled = enabled;
    // Disabling ends an edit without its callback and moves the focus from the widget to its
    // window.
    if (enabled) return;
    w->editing = false;
    if (focus_ == id) focus_ = w->window;
}

void Ui::focus(UiId id) {
    const UiWidget* w = widget(id);
    // Labels and disabled widgets never take the focus this way.
    if (!w || !w->enabled || w->kind == WidgetKind::Label) return;
    // The program takes the focus: an edit in progress ends without its callback.
    if (UiWidget* edited = widget(focus_); edited && edited != w) edited->editing = false;
    focus_ = id;
}

void Ui::blur(UiId id) {
    UiWidget* w = widget(id);
    // Only the focused widget can lose the focus. It falls back to the widget's window, not to
    // nothing.
    if (!w || focus_ != id) return;
    w->editing = false;
    focus_ = w->window;
}

// ---------------------------------------------------------------------------------------------
// Looking

std::vector<const UiWindow*> Ui::panels() const {
    std::vector<const UiWindow*> out;
    for (const auto& [id, w] : windows_)
        if (w->kind == WindowKind::Panel) out.push_back(w.get());
    return out;
}

std::vector<const UiWindow*> Ui::dialogs() const {
    std::vector<const UiWindow*> out;
    for (const auto& [id, w] : windows_)
        if (w->kind == WindowKind::Dialog) out.push_back(w.get());
    return out;
}

// The last id in modal_ is the dialog shown most recently.
const UiWindow* Ui::topDialog() const { return modal_.empty() ? nullptr : window(modal_.back()); }

const UiWindow* Ui::findWindow(const std::string& title) const {
    // The modal stack is searched from its top first, so a showing dialog wins over another window
    // with the same title.
    for (auto it = modal_.rbegin(); it != modal_.rend(); ++it)
        if (const UiWindow* w = window(*it); w && w->title == title) return w;
    for (const auto& [id, w] : windows_)
        if (w->title == title) return w.get();
    return nullptr;
}

std::vector<const UiWidget*> Ui::widgetsOf(const UiWindow& win) const {
    std::vector<const UiWidget*> out;
    for (UiId id : win.widgets)
        if (const UiWidget* w = widget(id)) out.push_back(w);
    return out;
}

// A focus query returns the focused widget only when it belongs to this window. A position indexes
// the window's existing widgets in the order they were added, so position 2 of three is the third.
// Point and text queries return the first match in that order.
const UiWidget* Ui::findWidget(const UiWindow& win, const WidgetQuery& query) const {
    const auto all = widgetsOf(win);
    if (query.hasFocus) {
        const UiWidget* w = focusedWidget();
        return w && w->window == win.id ? w : nullptr;
    }
    if (query.position >= 0) return query.position < static_cast<int>(all.size()) ? all[query.position] : nullptr;
    for (const UiWidget* w : all) {
        if (query.point ? w->frame.contains(*query.point) : w->text == query.text) return w;
    }
    return nullptr;
}

const UiFlyout* Ui::flyoutOf(const UiWindow& win) const { return const_cast<Ui*>(this)->flyout(win.flyout); }

const UiWidget* Ui::focusedWidget() const { return widget(focus_); }

// focus_ may hold a widget id or a window id, because blur and setEnabled fall back to a window. A
// widget id resolves to its window.
const UiWindow* Ui::focusedWindow() const {
    if (const UiWidget* w = widget(focus_)) return window(w->window);
    return window(focus_);
}

// For example, a disabled default button OK reads button "OK" (default) (disabled). A checkbox
// whose state is neither on nor off shows [-].
std::string Ui::describe(const UiWidget& w) {
    std::string out;
    switch (w.kind) {
        case WidgetKind::Label:
            if (w.image) {
                out = "picture " + std::to_string(w.image->light);
            } else {
                out = "label " + inQuotes(w.text);
                if (w.bold) out += " (bold)";
            }
            break;
        case WidgetKind::Button:
            out = "button " + inQuotes(w.text);
            if (w.style == hdi::core::DefaultStyleType) out += " (default)";
            if (w.style == hdi::core::CancelStyleType) out += " (cancel)";
            break;
        case WidgetKind::Checkbox: {
            const char* box = w.state == hdi::core::Checkbox::OnState    ? "[x] "
                              : w.state == hdi::core::Checkbox::OffState ? "[ ] "
                                                                         : "[-] ";
            out = box + inQuotes(w.text);
            break;
        }
        case WidgetKind::TextField: out = "field " + inQuotes(w.text); break;
        case WidgetKind::ComboBox: out = "combo box " + inQuotes(w.text); break;
    }
    if (!w.enabled) out += " (disabled)";
    return out;
}

// ---------------------------------------------------------------------------------------------
// The log

void Ui::record(UiLogEntry::Kind kind, std::string text, std::vector<std::string> details) {
    // The entry is appended before the listener runs, so the listener gets the stored entry.
    log_.push_back({kind, std::move(text), std::move(details)});
    if (logListener_) logListener_(log_.back());
}

void Ui::fail(std::string what) {
    // A failure is kept apart from the log as well, so clearing the log is the only thing here
    // that empties failures_.
    failures_.push_back(what);
    record(UiLogEntry::Failure, std::move(what));
}

void Ui::noteAlert(const AlertRecord& alert) {
    switch (alert.kind) {
        case AlertRecord::Message: record(UiLogEntry::Message, alert.text); break;
        case AlertRecord::Error: record(UiLogEntry::Error, alert.text); break;
        case AlertRecord::Beep: record(UiLogEntry::Beep, ""); break;
    }
}

void Ui::noteOpenedUrl(const std::string& address) { record(UiLogEntry::UrlOpened, address); }

void Ui::note(std::string text) { record(UiLogEntry::Note, std::move(text)); }

void Ui::noteFailure(std::string what) { fail(std::move(what)); }

// Each entry's details follow it as separate lines indented by two spaces.
std::vector<std::string> Ui::logLines() const {
    std::vector<std::string> out;
    for (const UiLogEntry& e : log_) {
        out.push_back(e.line());
        for (const std::string& d : e.details) out.push_back("  " + d);
    }
    return out;
}

// The listener stays attached.
void Ui::clearLog() {
    log_.clear();
    failures_.clear();
}

}  // namespace host
