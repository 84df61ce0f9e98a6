// Our JSON parser held to nlohmann's own on one text: each parser's events written down by a
// recording handler, and what differs between the two. Used by the tests and by the fuzzer.
#pragma once

#include <bit>
#include <cstdint>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "host/JsonEvents.h"

namespace testing_support {

// Every event, one a line; a text or a number's own text with its length, so that any bytes
// may be in it.
class JsonEventLog final : public nlohmann::json_sax<nlohmann::json> {
public:
    std::string log;
    bool refused = false;
    std::size_t position = 0;  // of the fault
    std::string message;

    bool null() override { return add("null"); }
    bool boolean(bool value) override { return add(value ? "true" : "false"); }
    bool number_integer(number_integer_t value) override { return add("integer " + std::to_string(value)); }
    bool number_unsigned(number_unsigned_t value) override { return add("unsigned " + std::to_string(value)); }
    bool number_float(number_float_t value, const string_t& text) override {
        char bits[32];
        std::snprintf(bits, sizeof bits, "float %016llx ",
                      static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(value)));
        return add(bits + sized(text));
    }
    bool string(string_t& value) override { return add("string " + sized(value)); }
    bool binary(binary_t&) override { return add("binary"); }
    bool start_object(std::size_t elements) override { return add("{ " + std::to_string(elements)); }
    bool key(string_t& name) override { return add("key " + sized(name)); }
    bool end_object() override { return add("}"); }
    bool start_array(std::size_t elements) override { return add("[ " + std::to_string(elements)); }
    bool end_array() override { return add("]"); }
    bool parse_error(std::size_t at, const std::string&, const nlohmann::json::exception& e) override {
        refused = true;
        position = at;
        message = e.what();
        return false;
    }

private:
    static std::string sized(const std::string& text) { return std::to_string(text.size()) + ":" + text; }
    bool add(const std::string& event) {
        log += event;
        log += '\n';
        return true;
    }
};

// Empty when both parsers hand over the same events and take or refuse the text alike, a refusal
// at the same byte; else what differs. Only what follows the value differs by design: ours
// refuses it at its first byte, where nlohmann's reads a whole token there first, and takes a NUL
// byte for the end of the text.
inline std::string jsonParsersDiffer(std::string_view text) {
    JsonEventLog ours, theirs;
    const bool oursTook = host::parseJsonEvents(text, ours);
    const bool theirsTook = nlohmann::json::sax_parse(text.data(), text.data() + text.size(), &theirs);
    if (ours.log != theirs.log) return "events differ:\nours:\n" + ours.log + "nlohmann:\n" + theirs.log;
    if (oursTook != !ours.refused) return "ours answered " + std::to_string(oursTook) + " after " + ours.message;
    if (theirsTook == oursTook && ours.position == theirs.position) return "";
    const bool follows = !oursTook && ours.message.find("text follows the document") != std::string::npos &&
                         ours.position >= 1 && ours.position <= text.size();
    if (follows && (theirsTook ? text[ours.position - 1] == '\0'
                               : theirs.message.find("expected end of input") != std::string::npos))
        return "";
    return "ours " + std::string(oursTook ? "took" : "refused") + " (" + ours.message + "), nlohmann " +
           (theirsTook ? "took" : "refused") + " (" + theirs.message + ")";
}

}  // namespace testing_support
