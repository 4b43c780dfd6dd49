/*
 * Checks that text is a JSON object or array, and renames properties inside parsed documents. The
 * check looks at the outer brackets and parses only what passes; the pointer form of Rename finds
 * the holder and leaves the move to the other form.
 */
#include "store/JsonExtensions.h"

#include "engine/JsonSafe.h"
#include "engine/Log.h"

#include <stdexcept>

namespace data {
namespace {

std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

bool Encloses(std::string_view text, char open, char close) {
    // The size test comes first because front and back are undefined on an empty view.
    return text.size() >= 2 && text.front() == open && text.back() == close;
}

}  // namespace

bool JsonExtensions::IsValidJson(std::string_view json) {
    const std::string_view text = Trim(json);
    if (!Encloses(text, '{', '}') && !Encloses(text, '[', ']')) return false;
    std::string error;
    if (engine::ParseJsonSafe(text, engine::kJsonMaxBytes, engine::kJsonMaxDepth, &error)) return true;
    engine::Log::Warning(error);
    return false;
}

void JsonExtensions::Rename(nlohmann::json& parentObject, const std::string& name,
                            const std::string& newName) {
    if (!parentObject.is_object() || !parentObject.contains(name))
        throw std::logic_error("The parent is missing.");
    // Without this return, the next test would report the property as clashing with itself.
    if (newName == name) return;
    if (parentObject.contains(newName))
        throw std::logic_error("Can not add property " + newName +
                               ". Property with the same name already exists on object.");
    // Taken out before the erase, which destroys the element holding it.
    nlohmann::json value = std::move(parentObject[name]);
    parentObject.erase(name);
    parentObject[newName] = std::move(value);
}

void JsonExtensions::Rename(nlohmann::json& document, const nlohmann::json::json_pointer& token,
                            const std::string& newName) {
    // For /a/b, /a must exist here, since indexing a mutable document by pointer could create it;
    // b is checked by the other Rename.
    if (token.empty() || !document.contains(token.parent_pointer()))
        throw std::logic_error("The parent is missing.");
    Rename(document[token.parent_pointer()], token.back(), newName);
}

}  // namespace data
