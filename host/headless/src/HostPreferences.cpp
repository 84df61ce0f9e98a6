#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>

#include "host/Application.h"
#include "host/AtomicFile.h"

namespace host {
namespace {

// The host's file holds a few numbers; anything far larger is not one of its files.
constexpr std::size_t kMaxFileSize = std::size_t{1} << 20;

}  // namespace

void HostPreferences::load(const std::filesystem::path& file) {
    file_ = file;
    values_.clear();
    toldFailures_.clear();
    const std::optional<std::string> text = readWholeFile(file, kMaxFileSize);
    // A NUL byte is valid nowhere in JSON, but the parser takes one for the end of its input and
    // would read a file that goes on after it as whole.
    if (!text || text->find('\0') != std::string::npos) return;
    // The file is {prefix: {name: number}}. Only that much of the text is kept while it is read,
    // so a file of deep or long arrays, which the host never writes, costs no tree of its own.
    const auto kept = [](int depth, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
        using Event = nlohmann::json::parse_event_t;
        if (event == Event::key || depth == 0) return true;
        if (depth == 1) return event == Event::object_start || event == Event::object_end;
        return depth == 2 && event == Event::value && parsed.is_number();
    };
    // A damaged file of the host's counts as no preferences; the host starts afresh.
    const nlohmann::json root = nlohmann::json::parse(*text, kept, false);
    if (!root.is_object()) return;
    for (const auto& [prefix, names] : root.items()) {
        if (!names.is_object()) continue;
        for (const auto& [name, value] : names.items()) {
            if (value.is_number_integer()) {
                const auto v = value.get<std::int64_t>();
                if (v >= INT32_MIN && v <= INT32_MAX) values_[{prefix, name}] = static_cast<std::int32_t>(v);
            } else if (value.is_number_float()) {
                values_[{prefix, name}] = value.get<double>();
            }
        }
    }
}

const HostPreferences::Value* HostPreferences::find(const std::string& prefix, const std::string& name) const {
    auto it = values_.find({prefix, name});
    return it == values_.end() ? nullptr : &it->second;
}

bool HostPreferences::set(const std::string& prefix, const std::string& name, Value value) {
    values_[{prefix, name}] = value;
    return save();
}

bool HostPreferences::save() {
    if (file_.empty()) return false;
    nlohmann::json root = nlohmann::json::object();
    for (const auto& [key, value] : values_) {
        if (const auto* i = std::get_if<std::int32_t>(&value)) root[key.first][key.second] = *i;
        else root[key.first][key.second] = std::get<double>(value);
    }
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    // A name that is not UTF-8 is written with replacement characters rather than thrown at the
    // plug-in that set it.
    std::string error;
    if (writeFileAtomically(file_, root.dump(1, '\t', false, nlohmann::json::error_handler_t::replace), error))
        return true;
    if (toldFailures_.insert(error).second)
        Application::instance().alert(AlertRecord::Error, std::string(kHostName) + " cannot save its preference file " +
                                                              file_.string() + ": " + error);
    return false;
}

}  // namespace host
