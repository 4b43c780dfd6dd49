#pragma once
// Builds node trees from UI templates: "Prefabs/UIGame" is assets/Prefabs/UIGame.json
// (app.Service<PrefabLoader>().Instantiate("Prefabs/UIGame", parent)). docs/templates.md has the
// full format; in short, a template is one node object:
//
//   {
//     "name": "UIGame", "tag": "", "active": true,
//     "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
//              "anchoredPosition": [0, 0], "sizeDelta": [0, 0]},
//     "z": 0, "localScale": [1, 1, 1], "rotation": 0,
//     "components": [
//       {"component": "Image", "atlas": "UI", "sprite": "btn_undo", "color": "#FFFFFFFF"},
//       {"component": "Button", "interactable": true}
//     ],
//     "children": [ {node}, {"prefab": "Prefabs/Card", "name": "Card0", "rect": {...}} ]
//   }
//
// Every field is optional. "component" names a registered type; its other keys are that type's
// fields. Fields that point at other nodes ("content", "group") are paths from the template's root.
// "prefab" builds another template in place, then applies this entry's own fields, components and
// children on top of it.
//
// Damaged input never throws: a missing template logs "template not found: " and its name and
// answers nullptr, as does malformed JSON, one over 4 MB or nested deeper than 64 levels; an unknown
// component type logs a warning and is skipped; a field of the wrong type keeps its default.
//
// While a tree is built its root is inactive, so components hear OnEnable and Start only once the
// whole tree and its references exist. Awake runs as each component is added, before its fields are
// read: set-up that depends on them belongs in OnEnable or Start.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/resources/PrefabContext.h"

namespace engine {

class App;
class Node;

class PrefabLoader {
  public:
    using json = nlohmann::json;
    using Factory = std::function<void(Node&, const json&, PrefabContext&)>;
    using SimpleFactory = std::function<void(Node&, const json&)>;

    static constexpr std::size_t kMaxTemplateBytes = 4u << 20;
    static constexpr int kMaxDepth = 64;

    explicit PrefabLoader(App& app);

    // Builds the template under `parent` (the top of the scene when null); nullptr when it is
    // missing or unreadable.
    Node* Instantiate(std::string_view templatePath, Node* parent = nullptr);
    // The same from a template's text; `source` names it in log lines.
    Node* InstantiateFromText(std::string_view text, std::string_view source, Node* parent = nullptr);

    // Component types by name, shared by every app (they are code, not state). Subsystems register
    // their own (dialogs, tween animations) before building templates that use them; registering a
    // name again replaces its factory.
    static void Register(std::string typeName, Factory factory);
    static void Register(std::string typeName, SimpleFactory factory);
    [[nodiscard]] static bool IsRegistered(std::string_view typeName);

  private:
    struct Build;

    [[nodiscard]] std::optional<json> ParseTemplate(std::string_view text, std::string_view source) const;
    // The parsed template of that name, nullptr (logged) when it is missing or unreadable.
    const json* Document(std::string_view templatePath);
    Node* BuildTree(const json& document, const std::string& source, Node* parent);
    Node* BuildNode(const json& entry, Node& parent, Build& build, PrefabContext& context, int depth,
                    Node* existing);
    Node* BuildNested(const json& entry, Node& parent, Build& build, int depth);
    static void ApplyNodeFields(const json& entry, Node& node);
    static void AddComponents(const json& entry, Node& node, PrefabContext& context);

    App& app_;
    // Templates read once per app: they do not change while it runs, and each card builds one.
    std::map<std::string, json, std::less<>> documents_;
};

}  // namespace engine
