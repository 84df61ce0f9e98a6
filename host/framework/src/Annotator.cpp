/*
 * An Annotator is an id into the host plugin registry. Each method looks the record up by that id
 * and does nothing when the id resolves to nothing.
 */
#include "hdi/core/Annotator.h"

#include "host/Plugins.h"

namespace hdi::core {

Annotator::Annotator(const std::string& name, const Callback& callback)
    : id_(host::plugins().makeAnnotator(name, callback)) {}

void Annotator::activate() {
    if (host::HostAnnotator* a = host::plugins().annotator(id_)) a->active = true;
}

void Annotator::deactivate() {
    if (host::HostAnnotator* a = host::plugins().annotator(id_)) a->active = false;
}

void Annotator::destroy() {
    // The record is not removed: it stays marked dead, with its callback released.
    if (host::HostAnnotator* a = host::plugins().annotator(id_)) {
        a->alive = false;
        a->callback.reset();
    }
}

}  // namespace hdi::core
