/*
 * Turns the promotion document into plain structs in two stages. FromJson checks the types of the
 * fields it reads and copies list entries as raw strings; SelfAdEntry::Parse later splits one such
 * string into its parts. The small readers share one contract: false refuses the document with the
 * reason in `why`, true means carry on, perhaps with the default left in place. Nothing here keeps
 * state between calls.
 */
#include "ads/promotion/JsonSelfAd.h"

#include <cctype>
#include <charconv>

#include "engine/JsonSafe.h"

namespace pz {
namespace {

using nlohmann::json;

constexpr std::size_t kMaxDocumentBytes = 1024 * 1024;
// The expected form nests four levels (document, list of apps, app, list of pictures), so 8 leaves
// room for unknown fields.
constexpr int kMaxDepth = 8;
constexpr std::size_t kMaxFileName = 128;

// A field of the expected type into `into`; absent or null keeps the default, another type refuses.
bool ReadString(const json& object, const char* name, std::string& into, std::string& why) {
    const auto it = object.find(name);
    if (it == object.end() || it->is_null()) return true;
    // The comma expression stores the reason first and then yields the false that is returned; the
    // other refusals use the same form.
    if (!it->is_string()) return why = std::string("\"") + name + "\" is not a string", false;
    into = it->get<std::string>();
    return true;
}

bool ReadInt(const json& object, const char* name, int& into, std::string& why) {
    const auto it = object.find(name);
    if (it == object.end() || it->is_null()) return true;
    // The range is compared on the JSON values, before get<int> narrows them: 3000000000 is
    // refused as above INT32_MAX. A real such as 1.0 is refused too, since it is not stored as an
    // integer.
    if (!it->is_number_integer() || *it < json(INT32_MIN) || *it > json(INT32_MAX))
        return why = std::string("\"") + name + "\" is not a whole number", false;
    into = it->get<int>();
    return true;
}

// A list of strings, of which the first `limit` are kept.
bool ReadStrings(const json& object, const char* name, std::size_t limit, std::vector<std::string>& into,
                 std::size_t& dropped, std::string& why) {
    const auto it = object.find(name);
    if (it == object.end() || it->is_null()) return true;
    if (!it->is_array()) return why = std::string("\"") + name + "\" is not a list", false;
    for (const json& entry : *it) {
        // The type is checked before the limit, so a wrong entry past the limit still refuses the
        // document. With a limit of 8, ten strings keep the first eight and add 2 to `dropped`.
        if (!entry.is_string())
            return why = std::string("an entry of \"") + name + "\" is not a string", false;
        if (into.size() < limit)
            into.push_back(entry.get<std::string>());
        else
            ++dropped;
    }
    return true;
}

bool ReadApp(const json& entry, JsonSelfAdJsonApp& app, std::size_t& dropped, std::string& why) {
    if (!entry.is_object()) return why = "an entry of \"app\" is not an object", false;
    // The chain stops at the first field that fails, so `why` names that one.
    return ReadString(entry, "id", app.id, why) && ReadString(entry, "url", app.url, why) &&
           ReadInt(entry, "priority", app.priority, why) && ReadString(entry, "title", app.title, why) &&
           ReadString(entry, "desc", app.desc, why) && ReadInt(entry, "reward", app.reward, why) &&
           ReadStrings(entry, "portrait_pic", JsonSelfAd::kMaxPictures, app.portrait_pic, dropped, why);
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

std::optional<int> WholeNumber(std::string_view text) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up: " 2 " and "+2" give 2, while "2x", "2.5", an empty text and
    // a number beyond int give none.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

std::optional<JsonSelfAd> JsonSelfAd::FromJson(std::string_view text, std::string& why) {
    const auto document = engine::ParseJsonSafe(text, kMaxDocumentBytes, kMaxDepth, &why);
    if (!document) return std::nullopt;
    if (!document->is_object()) return why = "the document is not an object", std::nullopt;
    JsonSelfAd result;
    if (!ReadStrings(*document, "icon", kMaxIcons, result.icon, result.droppedEntries, why))
        return std::nullopt;
    const auto apps = document->find("app");
    if (apps != document->end() && !apps->is_null()) {
        if (!apps->is_array()) return why = "\"app\" is not a list", std::nullopt;
        for (const json& entry : *apps) {
            // Apps past the bound are counted without being read, so a malformed one there does
            // not refuse the document: of 40 apps, 32 are read and 8 counted.
            if (result.app.size() >= kMaxApps) {
                ++result.droppedEntries;
                continue;
            }
            JsonSelfAdJsonApp app;
            if (!ReadApp(entry, app, result.droppedEntries, why)) return std::nullopt;
            result.app.push_back(std::move(app));
        }
    }
    return result;
}

bool SelfAdEntry::IsSafeFileName(std::string_view file) {
    if (file.empty() || file.size() > kMaxFileName || file.front() == '.') return false;
    // Without "/", "?" or "%" in the name, appending it to a folder's address cannot change the
    // folder. The character is unsigned because isalnum is undefined for negative values.
    for (unsigned char c : file)
        if (!(std::isalnum(c) || c == '.' || c == '_' || c == '-')) return false;
    return true;
}

// The priority is checked before the file name, so an entry wrong in both reports BadPriority.
// "a.png,2,com.pz.a" gives all three parts, "a.png" keeps priority 1 and an empty package id, and
// "a.png," is refused because its priority is empty. Parts after the third are ignored.
std::optional<SelfAdEntry> SelfAdEntry::Parse(std::string_view entry, Refusal& refusal, std::string& why) {
    refusal = Refusal::None;
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const auto comma = entry.find(',', start);
        parts.push_back(
            entry.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    SelfAdEntry result;
    result.file = std::string(parts[0]);
    if (parts.size() > 1) {
        const auto priority = WholeNumber(parts[1]);
        if (!priority) {
            refusal = Refusal::BadPriority;
            why = "the priority \"" + std::string(parts[1]) + "\" is not a whole number";
            return std::nullopt;
        }
        result.priority = *priority;
    }
    if (parts.size() > 2) result.packageId = std::string(parts[2]);
    if (!IsSafeFileName(result.file)) {
        refusal = Refusal::UnsafeFile;
        why = "the file name is not a plain file name";
        return std::nullopt;
    }
    return result;
}

}  // namespace pz
