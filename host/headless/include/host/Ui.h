// The headless host's user interface: panels, modal dialogs, their widgets and the one keyboard
// focus, flyout menus, and the menu groups and items of the host and its plug-ins. The framework's
// widget, panel, dialog and menu handles refer to these objects by id; tests and the player look
// at them and act on them as the user would, script what the user does in a modal dialog, and
// read the UI log of what the plug-in showed.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hdi/core/Button.h"
#include "hdi/core/Callback.h"
#include "hdi/core/Checkbox.h"
#include "hdi/core/ComboBox.h"
#include "hdi/core/Geometry.h"
#include "hdi/core/Menu.h"
#include "hdi/core/Widget.h"
#include "host/Application.h"

namespace host {

using UiId = std::uint64_t;  // never reused, so a handle that outlived its object stays empty
using CallbackSlot = std::unique_ptr<hdi::core::Callback>;

}  // namespace host

// A menu group of the host: one of its own groups (builtin set), or a submenu a plug-in made.
struct _t_MenuGroupOpaque {
    host::UiId id = 0;
    std::string title;
    std::string owner;  // the plug-in that made it; "host" for the host's own groups
    int builtin = 0;    // the BuiltinMenuGroup of one of the host's own groups, else 0
    bool partial = false;
    bool sorted = false;
    bool inlined = false;
    bool separatorAbove = false;
    bool separatorBelow = false;
    bool alive = true;
    _t_AIMenuItemOpaque* opener = nullptr;    // the item in the parent group that opens it
    std::vector<_t_AIMenuItemOpaque*> items;  // live items, in creation order
};

// A menu item; an item that opens a submenu names it in `opens`.
struct _t_AIMenuItemOpaque {
    host::UiId id = 0;
    std::string text;
    std::string owner;
    _t_MenuGroupOpaque* group = nullptr;
    _t_MenuGroupOpaque* opens = nullptr;
    bool checked = false;
    bool alive = true;
    host::CallbackSlot onChoose;
};

namespace host {

enum class WidgetKind { Label, Button, Checkbox, TextField, ComboBox };

struct UiWidget {
    UiId id = 0;
    WidgetKind kind = WidgetKind::Label;
    hdi::core::Rect frame;
    std::string text;  // a label's text, a button's or check box's title, a field's content
    bool enabled = true;
    bool bold = false;
    std::optional<hdi::core::Widget::ImageIDs> image;  // a picture label
    hdi::core::StyleType style = hdi::core::NormalStyleType;
    hdi::core::TextAlignment alignment = hdi::core::LeftAlignment;
    hdi::core::Checkbox::State state = hdi::core::Checkbox::OffState;
    std::vector<hdi::core::ListEntry> entries;  // a combo box's pop-up list
    std::string lastCharTyped;
    bool editing = false;  // the user typed into it since the last end of an edit
    CallbackSlot onClick, onValueChanged, onValueChanging;
    UiId window = 0;  // the panel or dialog showing it; 0 until added
    std::string owner;
};

enum class WindowKind { Panel, Dialog };

struct UiWindow {
    UiId id = 0;
    WindowKind kind = WindowKind::Panel;
    std::string title;
    hdi::core::Size size;
    hdi::core::Point origin;  // where the host placed it on the screen
    bool visible = false;     // a panel is shown, a dialog is showing
    bool resizableHorizontally = false, resizableVertically = false;
    std::int16_t lightIconID = 0, darkIconID = 0;
    std::vector<UiId> widgets;  // in the order added
    UiId flyout = 0;
    bool dismissed = false;  // a showing dialog was dismissed
    std::string owner;
};

struct UiFlyout {
    UiId id = 0;
    std::string owner;
    std::vector<hdi::core::ListEntry> entries;
    CallbackSlot onSelection;
    std::string currentID;
};

// One line of what the plug-in showed the user, in order.
struct UiLogEntry {
    enum Kind {
        Message,          // alerts::message
        Error,            // alerts::error
        Beep,             // alerts::beep
        DialogShown,      // text: the title; details: the dialog's widgets
        DialogDismissed,  // text: the title
        PanelShown,
        PanelHidden,
        MenuChoice,    // text: "group > item"
        FlyoutChoice,  // text: "panel > item"
        UrlOpened,     // text: the address the plug-in asked the host to open in the browser
        Note,          // what the host did of its own accord (a menu group kept, ...)
        Failure,       // something a test or session script expected did not happen
    };
    Kind kind = Message;
    std::string text;
    std::vector<std::string> details;

    // For example `dialog shown: About Railwright Tools` or `error: You must enter ...`.
    std::string line() const;
};

// A widget of one window: by its text (first in the order added), by a point in its frame, by
// its place in the order added, or the one that has the keyboard focus.
struct WidgetQuery {
    WidgetQuery(const char* text) : text(text) {}
    WidgetQuery(std::string text) : text(std::move(text)) {}
    static WidgetQuery at(const hdi::core::Point& point);
    static WidgetQuery index(int position);
    static WidgetQuery focused();

    std::string text;
    std::optional<hdi::core::Point> point;
    int position = -1;
    bool hasFocus = false;

    std::string describe() const;
};

// Keys as the host reports them to a field's keystroke callback.
namespace keys {
inline constexpr const char* Backspace = "\x7F";
inline constexpr const char* UpArrow = "\xEF\x9C\x80";        // U+F700
inline constexpr const char* DownArrow = "\xEF\x9C\x81";      // U+F701
inline constexpr const char* LeftArrow = "\xEF\x9C\x82";      // U+F702
inline constexpr const char* RightArrow = "\xEF\x9C\x83";     // U+F703
inline constexpr const char* ForwardDelete = "\xEF\x9C\xA8";  // U+F728
}  // namespace keys

// What the user does in a window.
struct UiAction {
    enum Kind { Click, Type, EndEditing, Choose, PressReturn, PressCommandPeriod, Inspect };
    enum Typing { Append, ReplaceAll };

    // Clicks a label, button or check box, or clicks into a field.
    static UiAction click(WidgetQuery target);
    // Types the keys into the field, one keystroke per UTF-8 character (see `keys`). ReplaceAll
    // selects the field's whole text first, so the first keystroke replaces it.
    static UiAction type(WidgetQuery target, std::string keys, Typing typing = Append);
    // Ends the user's edit of the field (Return or Tab in it): runs its value-changed callback.
    static UiAction endEditing(WidgetQuery target);
    // Chooses the combo box's entry with this text.
    static UiAction choose(WidgetQuery target, std::string entryText);
    // Return presses the dialog's default button, Command-period its cancel button.
    static UiAction pressReturn();
    static UiAction pressCommandPeriod();
    // Runs the function at this point of a script: a test looks at the dialog while it shows.
    static UiAction inspect(std::function<void()> look);

    Kind kind = Click;
    WidgetQuery target = WidgetQuery("");
    std::string text;
    Typing typing = Append;
    std::function<void()> look;
};

class Ui {
public:
    Ui();
    ~Ui();
    Ui(const Ui&) = delete;
    Ui& operator=(const Ui&) = delete;

    // Nothing but the host's own menu groups; no log, scripts, focus or menu-update callback.
    void reset();

    // The name of the plug-in loaded in the host, recorded as the owner of what it makes (and
    // carried over to what it made under an earlier name).
    void setPluginName(const std::string& name);
    const std::string& pluginName() const { return pluginName_; }
    // The plug-in whose code runs now, as the owner of what it makes; the host switches it around
    // every call into a plug-in. Unlike setPluginName it renames nothing.
    void setActiveOwner(const std::string& name) { pluginName_ = name; }

    // ------------------------------------------------------------------------------------------
    // Looking at the interface.

    std::vector<const UiWindow*> panels() const;
    std::vector<const UiWindow*> dialogs() const;
    // The dialog showing on top, or null.
    const UiWindow* topDialog() const;
    // A panel or dialog by title: a showing dialog first, then the first one made.
    const UiWindow* findWindow(const std::string& title) const;
    std::vector<const UiWidget*> widgetsOf(const UiWindow& window) const;
    const UiWidget* findWidget(const UiWindow& window, const WidgetQuery& query) const;
    const UiFlyout* flyoutOf(const UiWindow& window) const;
    // The widget with the keyboard focus, or null (no focus, or a window itself has it).
    const UiWidget* focusedWidget() const;
    // The panel or dialog that has the keyboard focus or holds the widget that has it.
    const UiWindow* focusedWindow() const;
    // One line per widget, such as `button "OK" (default)`, `[x] "Check for updates every"`.
    static std::string describe(const UiWidget& widget);

    // The host's menu groups in index order (the host's own first), and a group's items in the
    // order the menu lists them (text order in a sorted group).
    std::vector<const _t_MenuGroupOpaque*> menuGroups() const;
    // The first group with this title that is the host's own or was made with its opening item.
    const _t_MenuGroupOpaque* findMenuGroup(const std::string& title) const;
    const _t_MenuGroupOpaque* builtinMenuGroup(int which) const;
    std::vector<const _t_AIMenuItemOpaque*> menuItems(const _t_MenuGroupOpaque& group) const;
    const _t_AIMenuItemOpaque* findMenuItem(const std::string& groupTitle, const std::string& itemText) const;

    // ------------------------------------------------------------------------------------------
    // The user. Every action answers whether it could be done; one that could not is recorded as
    // a failure. While a modal dialog shows, only that dialog takes actions.

    // Acts in the panel or showing dialog with this title.
    bool perform(const std::string& windowTitle, const UiAction& action);
    bool chooseFlyoutItem(const std::string& panelTitle, const std::string& itemText);
    bool chooseMenuItem(const std::string& groupTitle, const std::string& itemText);
    // The host asks its plug-ins to update their menu items (as before it opens a menu).
    void updateMenus();
    // The user shows or closes a panel.
    bool setPanelShown(const std::string& panelTitle, bool shown);

    // The actions the user takes the next time a dialog with this title shows; each showing
    // takes the next script queued for its title. A showing that its script leaves open is
    // closed by the host and recorded as a failure, so it never hangs.
    void respondToDialog(const std::string& title, std::vector<UiAction> script);

    // What the plug-in showed (alerts included), and the failures among it.
    const std::vector<UiLogEntry>& log() const { return log_; }
    // Hears every entry as it is recorded, so a driver can print it in order with whatever else
    // the plug-in writes (reset removes it).
    void setLogListener(std::function<void(const UiLogEntry&)> listener) { logListener_ = std::move(listener); }
    std::vector<std::string> logLines() const;
    const std::vector<std::string>& failures() const { return failures_; }
    void clearLog();

    // A sibling plug-in of the family, as it would use the host. A partial group is known to the
    // host without the item that opens it.
    _t_MenuGroupOpaque* addSiblingMenuGroup(const std::string& owner, hdi::core::BuiltinMenuGroup parent,
                                            const std::string& title, bool partial = false, bool sorted = true);
    _t_AIMenuItemOpaque* addSiblingMenuItem(const std::string& owner, _t_MenuGroupOpaque* group,
                                            const std::string& text);
    void removeSiblingMenuItem(_t_AIMenuItemOpaque* item);
    // As the framework's MenuGroup::destroy, on the sibling's behalf.
    bool removeSiblingMenuGroup(const std::string& owner, _t_MenuGroupOpaque* group);

    // ------------------------------------------------------------------------------------------
    // The framework face's side: the objects behind the handles, null when gone.

    UiId makeWidget(WidgetKind kind, const hdi::core::Rect& frame, const std::string& text);
    UiWidget* widget(UiId id);
    const UiWidget* widget(UiId id) const;
    UiId makePanel(const std::string& title, const hdi::core::Size& size, bool resizableHorizontally,
                   bool resizableVertically, std::int16_t lightIconID, std::int16_t darkIconID);
    UiId makeDialog(const std::string& title, const hdi::core::Size& size);
    UiWindow* window(UiId id);
    const UiWindow* window(UiId id) const;
    void addWidget(UiId window, UiId widget);
    void destroyWindow(UiId window);
    UiId makeFlyout();
    UiFlyout* flyout(UiId id);
    void setFlyout(UiId panel, UiId flyout);

    // The program's changes: they never run the widget's own callbacks.
    void setPanelVisible(UiId panel, bool visible);
    void setEnabled(UiId widget, bool enabled);
    void focus(UiId widget);
    void blur(UiId widget);

    // Runs the dialog modally with its script; returns when it is closed.
    void showDialog(UiId dialog);
    void dismissDialog(UiId dialog);

    _t_MenuGroupOpaque* makeMenuGroup(const std::string& owner, int parentBuiltin, const std::string& title,
                                      const std::array<bool, 4>& flags, bool partial);
    // An item at the end of the group; null when the group is gone.
    _t_AIMenuItemOpaque* makeMenuItem(const std::string& owner, _t_MenuGroupOpaque* group, const std::string& text,
                                      const hdi::core::Callback* callback);
    _t_MenuGroupOpaque* menuGroup(UiId id);
    _t_MenuGroupOpaque* builtinMenuGroup(int which);
    _t_AIMenuItemOpaque* menuItem(UiId id);
    // The live group behind a raw handle, or null when the host has no such group.
    _t_MenuGroupOpaque* knownMenuGroup(const _t_MenuGroupOpaque* raw);
    // Refused (false, with a note in the log) while the group holds another plug-in's items.
    bool removeMenuGroup(const std::string& owner, _t_MenuGroupOpaque* group);
    void removeMenuItem(_t_AIMenuItemOpaque* item);

    // The menu-update callback of the plug-in whose code runs; a clone is kept, one per plug-in.
    void setMenuUpdateCallback(const hdi::core::Callback& callback);

    // Called by the host's alerts.
    void noteAlert(const AlertRecord& alert);
    // The host opened an address in the browser for the plug-in.
    void noteOpenedUrl(const std::string& address);
    // What the host did of its own accord, and a fault of a plug-in the host caught.
    void note(std::string text);
    void noteFailure(std::string what);

    // The screen on which dialogs are centred.
    static constexpr hdi::core::Size screenSize{1440, 900};

private:
    UiId nextId() { return ++lastId_; }
    // A new window of the plug-in whose code runs; the caller fills in the rest.
    UiWindow& makeWindow(WindowKind kind, const std::string& title, const hdi::core::Size& size);
    void record(UiLogEntry::Kind kind, std::string text, std::vector<std::string> details = {});
    void fail(std::string what);
    void makeBuiltinMenuGroups();

    // Whether the user can act in the window now (visible, not behind a modal dialog).
    bool interactive(const UiWindow& window) const;
    bool act(UiId window, const UiAction& action);
    bool actOnWidget(UiId window, const UiAction& action);
    bool pressStyled(UiId window, hdi::core::StyleType style, const char* key);
    // The user moves the focus to the target (0: nowhere); a field the user was editing ends its edit.
    void userFocus(UiId target);
    void endEdit(UiId field);
    void typeKeys(UiId field, const std::string& keys, UiAction::Typing typing);
    void press(UiId widget);
    // Runs a clone of the callback as the code of its owner, unless that plug-in has shut down.
    static void run(const CallbackSlot& slot, const std::string& owner);
    void removeWidgetsOf(UiWindow& window);
    void eraseMenuItem(_t_AIMenuItemOpaque* item);
    void eraseMenuGroup(_t_MenuGroupOpaque* group);

    UiId lastId_ = 0;
    std::string pluginName_;
    std::map<UiId, std::unique_ptr<UiWidget>> widgets_;
    std::map<UiId, std::unique_ptr<UiWindow>> windows_;
    std::map<UiId, std::unique_ptr<UiFlyout>> flyouts_;
    // Menu nodes stay allocated (dead ones as tombstones) until reset, so a raw handle a plug-in
    // kept is recognised as gone instead of dangling.
    std::vector<std::unique_ptr<_t_MenuGroupOpaque>> menuGroups_;
    std::vector<std::unique_ptr<_t_AIMenuItemOpaque>> menuItems_;
    std::vector<std::pair<std::string, CallbackSlot>> menuUpdates_;  // owner and callback, in order set
    UiId focus_ = 0;                                                 // a widget or a window
    std::vector<UiId> modal_;                                        // showing dialogs, the top one last
    std::map<std::string, std::deque<std::vector<UiAction>>> scripts_;
    std::vector<UiLogEntry> log_;
    std::function<void(const UiLogEntry&)> logListener_;
    std::vector<std::string> failures_;
};

// The user interface of the application's host.
Ui& ui();

}  // namespace host
