/*
 * A modal dialog is an id from host::ui(). Adding widgets, showing, dismissing and destroying are
 * each one host call on that id.
 */
#include "hdi/core/ModalDialog.h"

#include "host/Ui.h"

namespace hdi::core {

ModalDialog::ModalDialog(const std::string& title, const Size& contentSize)
    : id_(host::ui().makeDialog(title, contentSize)) {}

void ModalDialog::addWidget(const Widget& widget) { host::ui().addWidget(id_, widget.id_); }

void ModalDialog::show() { host::ui().showDialog(id_); }

void ModalDialog::dismiss() { host::ui().dismissDialog(id_); }

void ModalDialog::destroy() { host::ui().destroyWindow(id_); }

}  // namespace hdi::core
