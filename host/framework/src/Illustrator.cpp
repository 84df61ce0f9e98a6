#include "hdi/core/Illustrator.h"

#include "hdi/core/AiPreferences.h"
#include "hdi/core/Document.h"
#include "host/Application.h"

namespace hdi::core {

Illustrator* Illustrator::instance() {
    static Illustrator illustrator;
    return &illustrator;
}

CurrentDocument* Illustrator::currentDocument() {
    static CurrentDocument doc;
    return host::Application::instance().currentDocument() ? &doc : nullptr;
}

ai::Preferences* Illustrator::preferences() {
    static ai::Preferences prefs;
    return &prefs;
}

}  // namespace hdi::core
