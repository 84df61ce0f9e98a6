// What the user does: clicks, keystrokes, edits, entry and flyout choices, the dialog keys, and
// the modal run of a dialog with its script. Every callback may change the interface (close a
// dialog, destroy a panel, move the focus), so objects are looked up again after each one.
#include <utility>

#include "host/Plugins.h"
#include "host/Quote.h"
#include "host/Ui.h"

namespace host {

namespace {

// The UTF-8 characters of a text, one keystroke each; a broken sequence is one byte.
std::vector<std::string> keystrokes(const std::string& keys) {
    // The lead byte gives the length of a UTF-8 sequence. A sequence that runs past the end, or
    // whose following bytes are not continuation bytes, is cut to one byte. So "a", C3, "b" gives
    // three keystrokes, while C3 A9 gives one two-byte keystroke.
    std::vector<std::string> out;
    for (std::size_t i = 0; i < keys.size();) {
        const auto lead = static_cast<unsigned char>(keys[i]);
        std::size_t n = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
        if (i + n > keys.size()) n = 1;
        for (std::size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(keys[i + k]) & 0xC0) != 0x80) n = 1;
        out.push_back(keys.substr(i, n));
        i += n;
    }
    return out;
}

// A function key: private-use characters U+F700 to U+F8FF, arriving as EF 9C 80 to EF A3 BF.
bool isFunctionKey(const std::string& key) {
    // In UTF-8 that range is EF followed by a second byte from 9C to A3, and a third byte any
    // continuation.
    if (key.size() != 3 || static_cast<unsigned char>(key[0]) != 0xEF) return false;
    const auto second = static_cast<unsigned char>(key[1]);
    return second >= 0x9C && second <= 0xA3;
}

// Steps back over continuation bytes, so a two-byte last character is removed whole.
void dropLastCharacter(std::string& text) {
    if (text.empty()) return;
    std::size_t i = text.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) --i;
    text.erase(i);
}

bool isField(const UiWidget& w) { return w.kind == WidgetKind::TextField || w.kind == WidgetKind::ComboBox; }

// Used only to word failure messages.
const char* actionName(UiAction::Kind kind) {
    switch (kind) {
        case UiAction::Click: return "click";
        case UiAction::Type: return "type into";
        case UiAction::EndEditing: return "end editing";
        case UiAction::Choose: return "choose an entry of";
        default: return "act on";
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Actions

UiAction UiAction::click(WidgetQuery target) {
    // Each factory sets the kind and only the fields that kind reads.
    UiAction a;
    a.kind = Click;
    a.target = std::move(target);
    return a;
}

UiAction UiAction::type(WidgetQuery target, std::string keys, Typing typing) {
    UiAction a;
    a.kind = Type;
    a.target = std::move(target);
    a.text = std::move(keys);
    a.typing = typing;
    return a;
}

UiAction UiAction::endEditing(WidgetQuery target) {
    UiAction a;
    a.kind = EndEditing;
    a.target = std::move(target);
    return a;
}

UiAction UiAction::choose(WidgetQuery target, std::string entryText) {
    UiAction a;
    a.kind = Choose;
    a.target = std::move(target);
    a.text = std::move(entryText);
    return a;
}

UiAction UiAction::pressReturn() {
    UiAction a;
    a.kind = PressReturn;
    return a;
}

UiAction UiAction::pressCommandPeriod() {
    UiAction a;
    a.kind = PressCommandPeriod;
    return a;
}

UiAction UiAction::inspect(std::function<void()> look) {
    UiAction a;
    a.kind = Inspect;
    a.look = std::move(look);
    return a;
}

void Ui::run(const CallbackSlot& slot, const std::string& owner) {
    if (!slot) return;
    // The slot may be replaced or freed by the callback itself; run a copy of the binding.
    const CallbackSlot copy(slot->clone());
    // The copy runs under the owning plug-in's name, so the callback acts as that plug-in.
    Application::instance().plugins().runAsOwner(owner, [&] { copy->execute(); });
}

bool Ui::interactive(const UiWindow& win) const {
    // While any dialog is modal, only the top one takes actions. Otherwise only visible panels do,
    // and a dialog off the stack never does.
    if (!modal_.empty()) return modal_.back() == win.id;
    return win.kind == WindowKind::Panel && win.visible;
}

bool Ui::perform(const std::string& windowTitle, const UiAction& action) {
    const UiWindow* win = findWindow(windowTitle);
    if (!win) {
        fail("no panel or dialog " + host::quoted(windowTitle) + " to act in");
        return false;
    }
    return act(win->id, action);
}

// Inspect runs even when the window cannot take actions; it only needs the window to exist.
bool Ui::act(UiId windowId, const UiAction& action) {
    const UiWindow* win = window(windowId);
    if (!win) return false;
    if (action.kind == UiAction::Inspect) {
        if (action.look) action.look();
        return true;
    }
    if (!interactive(*win)) {
        fail(host::quoted(win->title) + " cannot take the user's actions now" +
             (modal_.empty() ? std::string(" (not shown)") : std::string(" (a modal dialog shows)")));
        return false;
    }
    switch (action.kind) {
        case UiAction::PressReturn: return pressStyled(windowId, hdi::core::DefaultStyleType, "Return");
        case UiAction::PressCommandPeriod: return pressStyled(windowId, hdi::core::CancelStyleType, "Command-period");
        default: return actOnWidget(windowId, action);
    }
}

bool Ui::actOnWidget(UiId windowId, const UiAction& action) {
    const UiWindow* win = window(windowId);
    // The window is known to exist here, because act checked it just before.
    const UiWidget* w = findWidget(*win, action.target);
    const std::string what =
        std::string(actionName(action.kind)) + " " + action.target.describe() + " in " + host::quoted(win->title);
    if (!w) {
        fail("could not " + what + ": no such widget");
        return false;
    }
    if (!w->enabled) {
        fail("could not " + what + ": it is disabled");
        return false;
    }
    const UiId id = w->id;
    switch (action.kind) {
        case UiAction::Click:
            // Clicking a field or combo box only focuses it; other widgets are pressed.
            if (isField(*w)) userFocus(id);
            else press(id);
            return true;
        case UiAction::Type:
        case UiAction::EndEditing:
            if (!isField(*w)) {
                fail("could not " + what + ": it is no text field");
                return false;
            }
            if (action.kind == UiAction::Type) typeKeys(id, action.text, action.typing);
            else {
                // Focusing first ends any other field's edit with its callback before this one's
                // value-changed callback runs.
                userFocus(id);
                endEdit(id);
            }
            return true;
        case UiAction::Choose: {
            if (w->kind != WidgetKind::ComboBox) {
                fail("could not " + what + ": it is no combo box");
                return false;
            }
            bool found = false;
            for (const hdi::core::ListEntry& e : w->entries) found = found || (e.text() == action.text && e.enabled());
            if (!found) {
                fail("could not " + what + ": no enabled entry " + host::quoted(action.text));
                return false;
            }
            // Taking the focus may run another field's callback, which can destroy this box, so it
            // is looked up again before its text is set.
            userFocus(id);
            if (UiWidget* box = widget(id)) {
                box->text = action.text;
                endEdit(id);
            }
            return true;
        }
        default: return false;
    }
}

bool Ui::pressStyled(UiId windowId, hdi::core::StyleType style, const char* key) {
    const UiWindow* win = window(windowId);
    if (win->kind == WindowKind::Dialog) {
        // Only dialogs have Return and Command-period buttons. The first enabled button of the
        // style, in order of adding, is pressed.
        for (const UiWidget* w : widgetsOf(*win)) {
            if (w->kind == WidgetKind::Button && w->style == style && w->enabled) {
                press(w->id);
                return true;
            }
        }
    }
    fail(std::string(key) + " pressed in " + host::quoted(win->title) + ", which has no enabled button for it");
    return false;
}

// Unlike focus(), a change of focus made by the user ends the previous edit and runs its
// value-changed callback.
void Ui::userFocus(UiId target) {
    if (focus_ == target) return;
    const UiWidget* t = widget(target);
    if (!t || t->kind == WidgetKind::Label) return;  // labels never take the focus
    if (UiWidget* edited = widget(focus_); edited && edited->editing) {
        endEdit(edited->id);
        if (!widget(target)) return;  // the edit's callback removed the target
    }
    focus_ = target;
}

// The value-changed callback runs even if no edit was in progress.
void Ui::endEdit(UiId field) {
    UiWidget* w = widget(field);
    if (!w) return;
    w->editing = false;
    run(w->onValueChanged, w->owner);
}

// Every keystroke runs the value-changing callback and marks the field as editing. ReplaceAll
// affects only the first keystroke: typing ab into xyz gives a, then ab, and a first backspace
// clears the whole field.
void Ui::typeKeys(UiId field, const std::string& keys, UiAction::Typing typing) {
    userFocus(field);
    bool replace = typing == UiAction::ReplaceAll;
    for (const std::string& key : keystrokes(keys)) {
        UiWidget* w = widget(field);
        if (!w || !w->enabled) {
            fail("the field was gone or disabled before every key was typed");
            return;
        }
        if (key == keys::Backspace) {
            if (replace) w->text.clear();
            else dropLastCharacter(w->text);
        } else if (!isFunctionKey(key) && static_cast<unsigned char>(key[0]) >= 0x20) {
            w->text = replace ? key : w->text + key;
        }
        // An arrow collapses the selection without changing the text; so does any keystroke.
        replace = false;
        w->lastCharTyped = key;
        w->editing = true;
        run(w->onValueChanging, w->owner);
    }
}

void Ui::press(UiId id) {
    userFocus(id);
    UiWidget* w = widget(id);
    if (!w) return;
    // The checkbox toggles before onClick, so the callback sees the new state; any state that is
    // not on becomes on.
    if (w->kind == WidgetKind::Checkbox)
        w->state =
            w->state == hdi::core::Checkbox::OnState ? hdi::core::Checkbox::OffState : hdi::core::Checkbox::OnState;
    run(w->onClick, w->owner);
}

bool Ui::chooseFlyoutItem(const std::string& panelTitle, const std::string& itemText) {
    const UiWindow* win = findWindow(panelTitle);
    const UiFlyout* menu = win ? flyoutOf(*win) : nullptr;
    if (!win || win->kind != WindowKind::Panel || !menu || !interactive(*win)) {
        fail("no flyout menu of a shown panel " + host::quoted(panelTitle) + " to choose from");
        return false;
    }
    const UiId flyoutId = menu->id;
    // Only the first enabled item with the text is chosen. The flyout is looked up again by id
    // before its current item is set.
    for (const hdi::core::ListEntry& e : menu->entries) {
        if (e.text() != itemText || !e.enabled()) continue;
        UiFlyout* f = flyout(flyoutId);
        f->currentID = e.id();
        record(UiLogEntry::FlyoutChoice, panelTitle + " > " + itemText);
        run(f->onSelection, f->owner);
        return true;
    }
    fail("the flyout menu of " + host::quoted(panelTitle) + " has no enabled item " + host::quoted(itemText));
    return false;
}

bool Ui::setPanelShown(const std::string& panelTitle, bool shown) {
    const UiWindow* win = findWindow(panelTitle);
    // Panels cannot be shown or closed by the user while a modal dialog shows.
    if (!win || win->kind != WindowKind::Panel || !modal_.empty()) {
        fail("no panel " + host::quoted(panelTitle) + " the user can " + (shown ? "show" : "close") + " now");
        return false;
    }
    setPanelVisible(win->id, shown);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Modal dialogs

void Ui::respondToDialog(const std::string& title, std::vector<UiAction> script) {
    // Scripts queue per title, and each show of that title consumes the oldest one.
    scripts_[title].push_back(std::move(script));
}

// Runs the whole modal session before returning: it shows the dialog, plays its script, then
// closes it.
void Ui::showDialog(UiId id) {
    UiWindow* win = window(id);
    if (!win || win->kind != WindowKind::Dialog) return;
    const std::string title = win->title;
    if (win->visible) {
        fail("dialog " + host::quoted(title) + " shown again while it shows");
        return;
    }
    win->visible = true;
    win->dismissed = false;
    // A 400-point-wide dialog on a 1000-point screen gets x 300.
    win->origin = {(screenSize.width - win->size.width) / 2, (screenSize.height - win->size.height) / 2};
    modal_.push_back(id);
    // The dialog takes the focus unless a widget inside it already holds it.
    if (focusedWindow() != win) focus_ = id;

    std::vector<std::string> contents;
    for (const UiWidget* w : widgetsOf(*win)) contents.push_back(describe(*w));
    record(UiLogEntry::DialogShown, title, std::move(contents));

    std::vector<UiAction> script;
    if (auto it = scripts_.find(title); it != scripts_.end() && !it->second.empty()) {
        script = std::move(it->second.front());
        it->second.pop_front();
    }
    std::size_t next = 0;
    for (; next < script.size(); ++next) {
        // The window is looked up again before each action, because an action may destroy or
        // dismiss it.
        const UiWindow* now = window(id);
        if (!now || now->dismissed) break;
        act(id, script[next]);
    }
    const UiWindow* now = window(id);
    const bool closedByPlugin = !now || now->dismissed;
    // Actions left over after the plug-in closed the dialog are a failure; so is a dialog that no
    // action dismissed.
    if (closedByPlugin && next < script.size())
        fail("dialog " + host::quoted(title) + " closed with " + std::to_string(script.size() - next) +
             " scripted action(s) left");
    if (!closedByPlugin)
        fail("dialog " + host::quoted(title) + " was left open: nothing dismissed it, so the host closed it");

    // The dialog leaves the modal stack whether dismissed or not, and its flags reset so it can be
    // shown again.
    std::erase(modal_, id);
    if (UiWindow* w = window(id)) {
        w->visible = false;
        w->dismissed = false;
        if (focusedWindow() == w) focus_ = 0;
    }
    record(UiLogEntry::DialogDismissed, title);
}

void Ui::dismissDialog(UiId id) {
    UiWindow* win = window(id);
    // Only flags the dialog; the loop in showDialog sees the flag, stops and closes the dialog.
    if (win && win->kind == WindowKind::Dialog && win->visible) win->dismissed = true;
}

}  // namespace host
