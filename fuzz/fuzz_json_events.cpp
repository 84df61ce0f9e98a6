// The document reader's JSON parser held to nlohmann's own on any bytes: the same events, numbers
// and strings, the same verdict, a refusal at the same byte; only a NUL byte after the value,
// which nlohmann's takes for the end of the text, ours refuses.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "JsonEventLog.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string differs =
        testing_support::jsonParsersDiffer(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!differs.empty()) {
        std::fprintf(stderr, "%s\n", differs.c_str());
        std::abort();
    }
    return 0;
}
