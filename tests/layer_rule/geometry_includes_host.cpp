// Must not compile: the subsystems reach the host only through the framework API, so the
// headless host's driving headers are not on their include path.
#include "host/Document.h"
