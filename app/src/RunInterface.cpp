// The verbs of the user interface: the track panel's fields, list entries, flyout menu and button,
// the host's menus, and what the user does in a dialog the next time it shows.
#include "Run.h"
#include "host/Application.h"
#include "host/Quote.h"
#include "host/Ui.h"

namespace player {

namespace {

// An unknown name falls back to the first field.
const PanelField& panelField(const std::string& name) {
    for (const PanelField& f : kPanelFields)
        if (name == f.name) return f;
    return kPanelFields[0];
}

// The keys the host knows by name, written in braces inside typed text.
std::string keystrokes(const std::string& text) {
    // Named keys are written in braces inside typed text. Any other brace text, such as "{tab}",
    // is typed as plain characters.
    static const std::pair<const char*, const char*> named[] = {
        {"{backspace}", host::keys::Backspace}, {"{delete}", host::keys::ForwardDelete},
        {"{left}", host::keys::LeftArrow},      {"{right}", host::keys::RightArrow},
        {"{up}", host::keys::UpArrow},          {"{down}", host::keys::DownArrow},
    };
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        bool replaced = false;
        for (const auto& [name, key] : named) {
            // Each name is tried at the current position. For "ab{left}", 'a' and 'b' are copied,
            // then the left-arrow key replaces the six characters of "{left}".
            if (text.compare(i, std::char_traits<char>::length(name), name) != 0) continue;
            out += key;
            i += std::char_traits<char>::length(name);
            replaced = true;
            break;
        }
        if (!replaced) out += text[i++];
    }
    return out;
}

// Type inserts at the focused widget, while Replace replaces all of its text.
host::UiAction dialogAction(const DialogStep& step) {
    using host::UiAction;
    switch (step.kind) {
        case DialogStep::Click: return UiAction::click(step.text);
        case DialogStep::Type: return UiAction::type(host::WidgetQuery::focused(), keystrokes(step.text));
        case DialogStep::Replace:
            return UiAction::type(host::WidgetQuery::focused(), keystrokes(step.text), UiAction::ReplaceAll);
        case DialogStep::EndEditing: return UiAction::endEditing(host::WidgetQuery::focused());
        case DialogStep::Return: return UiAction::pressReturn();
        case DialogStep::CommandPeriod: return UiAction::pressCommandPeriod();
    }
    // This is reached only for a kind outside the enumerators; it presses Return.
    return UiAction::pressReturn();
}

}  // namespace

// A failed UI step is reported with the UI's first recorded failure when there is one, else "could
// not" plus what was tried.
void Player::Run::check(bool done, const std::string& what) {
    if (done) return;
    const auto& failures = app().ui().failures();
    throw Failure{failures.empty() ? "could not " + what : failures.front()};
}

// Every panel verb comes through here: the panel must exist, and a hidden one is shown first, with
// that step checked like any other.
void Player::Run::openPanel() {
    requireMouseUp("use the panel");
    host::Ui& ui = app().ui();
    const host::UiWindow* win = ui.findWindow(kPanelTitle);
    if (!win || win->kind != host::WindowKind::Panel)
        throw Failure{"there is no panel \"" + std::string(kPanelTitle) + "\""};
    // The user opens the panel to work in it.
    if (!win->visible) check(ui.setPanelShown(kPanelTitle, true), "open the panel");
}

void Player::Run::field(const Action& a) {
    openPanel();
    const host::WidgetQuery target = host::WidgetQuery::at(panelField(a.word).fieldAt);
    host::Ui& ui = app().ui();
    // The field's whole text is replaced, then editing is ended; each step fails the line on its
    // own.
    check(ui.perform(kPanelTitle, host::UiAction::type(target, keystrokes(a.text), host::UiAction::ReplaceAll)),
          "type into the field");
    check(ui.perform(kPanelTitle, host::UiAction::endEditing(target)), "end editing the field");
}

void Player::Run::choose(const Action& a) {
    openPanel();
    host::Ui& ui = app().ui();
    const host::WidgetQuery target = host::WidgetQuery::at(panelField(a.word).fieldAt);
    // openPanel has already proven the window exists. The entry must be in the field's list before
    // the choice is tried, so a missing entry gets its own message.
    const host::UiWidget* box = ui.findWidget(*ui.findWindow(kPanelTitle), target);
    if (!box) throw Failure{"the panel has no " + a.word + " field"};
    bool listed = false;
    for (const hdi::core::ListEntry& e : box->entries) listed = listed || e.text() == a.text;
    if (!listed) throw Failure{"the " + a.word + " field's list has no entry " + host::quoted(a.text)};
    check(ui.perform(kPanelTitle, host::UiAction::choose(target, a.text)), "choose the entry");
}

void Player::Run::flyout(const Action& a) {
    openPanel();
    host::Ui& ui = app().ui();
    const host::UiFlyout* menu = ui.flyoutOf(*ui.findWindow(kPanelTitle));
    if (!menu) throw Failure{"the panel has no flyout menu"};
    for (const hdi::core::ListEntry& e : menu->entries) {
        // Flyout items are matched by id, such as "1" to "5", but chosen by their text.
        if (e.id() != a.word) continue;
        check(ui.chooseFlyoutItem(kPanelTitle, e.text()), "choose the flyout item");
        return;
    }
    throw Failure{"the flyout menu has no item " + a.word};
}

void Player::Run::button(const Action& a) {
    openPanel();
    check(app().ui().perform(kPanelTitle, host::UiAction::click(a.text)), "click the button");
}

void Player::Run::label(const Action& a) {
    openPanel();
    // Clicking a label targets the label's position, not the field's.
    check(app().ui().perform(kPanelTitle, host::UiAction::click(host::WidgetQuery::at(panelField(a.word).labelAt))),
          "click the label");
}

void Player::Run::panel(const Action& a) {
    requireMouseUp("open or close the panel");
    // The failure text is built from the word, e.g. "could not hide the panel".
    check(app().ui().setPanelShown(kPanelTitle, a.word == "show"), a.word + " the panel");
}

void Player::Run::menu(const Action& a) {
    requireMouseUp("choose from a menu");
    host::Ui& ui = app().ui();
    // As before it opens a menu, the host has its plug-ins bring their items up to date.
    ui.updateMenus();
    check(ui.chooseMenuItem(a.title, a.text), "choose the menu item");
}

void Player::Run::respond(const Action& a) {
    std::vector<host::UiAction> script;
    // The steps become a script held for the dialog with this title, to be played when it next
    // shows rather than now.
    for (const DialogStep& step : a.steps) script.push_back(dialogAction(step));
    app().ui().respondToDialog(a.title, std::move(script));
}

}  // namespace player
