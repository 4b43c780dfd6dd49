/*
 * Turns parsed JSON templates into node trees. Instantiate takes its document from a cache and
 * InstantiateFromText parses afresh; both end in BuildTree, which makes an inactive root, fills it
 * through the recursive BuildNode, runs the deferred steps and only then applies the root's active
 * state. An entry with "prefab" goes through BuildNested, which shares the Build but has its own
 * PrefabContext. Component entries are matched by name against one registry shared by all loaders.
 */
#include "engine/resources/PrefabLoader.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>

#include "engine/App.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/resources/BuiltInComponents.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TemplateFields.h"

namespace engine {
namespace {

using json = nlohmann::json;
using F = TemplateFields;

// Created on first use, so Register works whichever caller comes first, and the built-in types are
// already in place when it does; a later registration can therefore replace one of them.
std::map<std::string, PrefabLoader::Factory, std::less<>>& Registry() {
    static std::map<std::string, PrefabLoader::Factory, std::less<>> registry = [] {
        std::map<std::string, PrefabLoader::Factory, std::less<>> builtIns;
        // The sink fills the local map because Registry() is still initialising here, and calling
        // it again would re-enter that initialisation.
        BuiltInComponents::RegisterInto([&builtIns](std::string name, PrefabLoader::Factory f) {
            builtIns[std::move(name)] = std::move(f);
        });
        return builtIns;
    }();
    return registry;
}

// "Prefabs/UIGame" gives "UIGame"; a path without a slash is returned whole.
std::string LastSegment(std::string_view path) {
    const auto slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace

// The state of one Instantiate call: the templates being built (to refuse a template that contains
// itself) and the steps to run once the tree exists.
struct PrefabLoader::Build {
    // A stack of the templates on the current nesting path only. Two cards side by side may use
    // the same template, but with A containing B, a further A inside B is refused.
    std::vector<std::string> open;
    std::vector<std::function<void()>> deferred;
    // Contexts of nested templates live as long as the build: deferred steps may still use them.
    std::vector<std::unique_ptr<PrefabContext>> nestedContexts;
};

PrefabLoader::PrefabLoader(App& app) : app_(app) {}

void PrefabLoader::Register(std::string typeName, Factory factory) {
    Registry()[std::move(typeName)] = std::move(factory);
}

void PrefabLoader::Register(std::string typeName, SimpleFactory factory) {
    Register(std::move(typeName),
             Factory([f = std::move(factory)](Node& n, const json& j, PrefabContext&) { f(n, j); }));
}

bool PrefabLoader::IsRegistered(std::string_view typeName) {
    return Registry().find(typeName) != Registry().end();
}

std::optional<json> PrefabLoader::ParseTemplate(std::string_view text, std::string_view source) const {
    if (text.size() > kMaxTemplateBytes) {
        Log::Error(fmt::format("template too large: {} ({} bytes)", source, text.size()));
        return std::nullopt;
    }
    bool tooDeep = false;
    // Once the limit is passed the callback rejects everything that follows. The flag tells this
    // case apart from malformed text, as both can leave a discarded document.
    const json::parser_callback_t limitDepth = [&tooDeep](int depth, json::parse_event_t, json&) {
        if (depth > kMaxDepth) tooDeep = true;
        return !tooDeep;
    };
    // The final false turns exceptions off: a syntax error yields a discarded value, which is
    // tested below together with valid JSON whose top level is not an object.
    json document = json::parse(text.begin(), text.end(), limitDepth, false);
    if (tooDeep) {
        Log::Error(fmt::format("template nested too deeply: {} (more than {} levels)", source, kMaxDepth));
        return std::nullopt;
    }
    if (document.is_discarded() || !document.is_object()) {
        Log::Error("template is not valid JSON: " + std::string(source));
        return std::nullopt;
    }
    return document;
}

// The returned pointer must survive further calls, since BuildNested loads other templates while
// an outer document is still being walked. A std::map does not move its elements on insertion, so
// it does. Failures are not cached: each new attempt reads the file and logs again.
const PrefabLoader::json* PrefabLoader::Document(std::string_view templatePath) {
    if (const auto it = documents_.find(templatePath); it != documents_.end()) return &it->second;
    static constexpr std::array<std::string_view, 1> kJson = {".json"};
    const auto file = app_.Service<Resources>().Find(templatePath, kJson);
    const auto text = file ? Resources::ReadFile(*file, kMaxTemplateBytes) : std::nullopt;
    if (!text) {
        Log::Error("template not found: " + std::string(templatePath));
        return nullptr;
    }
    auto document = ParseTemplate(*text, templatePath);
    if (!document) return nullptr;
    return &documents_.emplace(std::string(templatePath), std::move(*document)).first->second;
}

Node* PrefabLoader::Instantiate(std::string_view templatePath, Node* parent) {
    const json* document = Document(templatePath);
    return document ? BuildTree(*document, std::string(templatePath), parent) : nullptr;
}

Node* PrefabLoader::InstantiateFromText(std::string_view text, std::string_view source, Node* parent) {
    const auto document = ParseTemplate(text, source);
    if (!document) return nullptr;
    return BuildTree(*document, std::string(source), parent);
}

Node* PrefabLoader::BuildTree(const json& document, const std::string& source, Node* parent) {
    Node& holder = parent ? *parent : app_.sceneRoot();
    Build build;
    build.open.push_back(source);
    Node& root = holder.CreateChild(F::String(document, "name", LastSegment(source)));
    root.SetActive(false);  // nothing starts before the whole tree is wired
    PrefabContext context(root, source, build.deferred);
    BuildNode(document, holder, build, context, 0, &root);
    // The size is read again on each turn, so a step added by a running step is reached too.
    for (std::size_t i = 0; i < build.deferred.size(); ++i) build.deferred[i]();
    root.SetActive(F::Bool(document, "active", true));
    return &root;
}

// Builds `entry` as a child of `parent`, or into `existing` (a template's root, made by the caller).
Node* PrefabLoader::BuildNode(const json& entry, Node& parent, Build& build, PrefabContext& context,
                              int depth, Node* existing) {
    if (!entry.is_object()) {
        context.Warn("a child is not an object; skipped");
        return nullptr;
    }
    // JSON depth is already limited, and a node level costs two JSON levels (the list and the
    // object), so one document reaches only about 32 node levels. This count carries on through
    // nested templates and so bounds the chain as a whole.
    if (depth > kMaxDepth) {
        context.Warn("nodes nested too deeply; the rest is skipped");
        return nullptr;
    }
    Node* node = existing;
    // On a template's own root `existing` is set, so a "prefab" key there has no effect.
    if (!node && F::Has(entry, "prefab")) {
        node = BuildNested(entry, parent, build, depth);
        if (!node) return nullptr;
    }
    if (!node) node = &parent.CreateChild(F::String(entry, "name", "Node"));
    ApplyNodeFields(entry, *node);
    // A root's state is left to the caller that made it. For a nested template the fallback keeps
    // the state its own document set.
    if (!existing) node->SetActive(F::Bool(entry, "active", node->activeSelf()));

    // Children come before components, so a factory finds the node's subtree in place, but not
    // siblings further down the list.
    if (const json* children = F::Find(entry, "children"); children && children->is_array())
        for (const json& child : *children) BuildNode(child, *node, build, context, depth + 1, nullptr);
    AddComponents(entry, *node, context);
    return node;
}

Node* PrefabLoader::BuildNested(const json& entry, Node& parent, Build& build, int depth) {
    const std::string path = F::String(entry, "prefab");
    if (std::find(build.open.begin(), build.open.end(), path) != build.open.end()) {
        Log::Error("template includes itself: " + path);
        return nullptr;
    }
    const json* document = Document(path);
    if (!document) return nullptr;

    build.open.push_back(path);
    Node& root = parent.CreateChild(F::String(*document, "name", LastSegment(path)));
    // The nested template resolves its own paths from its own root.
    auto& nested =
        *build.nestedContexts.emplace_back(std::make_unique<PrefabContext>(root, path, build.deferred));
    // The depth is passed on unchanged because the nested root takes the place of the entry. The
    // context is held through a unique_ptr, so its address stays valid for deferred steps when the
    // list of contexts grows.
    BuildNode(*document, parent, build, nested, depth, &root);
    root.SetActive(F::Bool(*document, "active", true));
    build.open.pop_back();
    if (F::Has(entry, "name")) root.SetName(F::String(entry, "name", root.name()));
    return &root;
}

// Fallbacks are the node's current values, which lets an entry overlay a nested template: a "rect"
// with only "anchoredPosition" moves the card and keeps its size.
void PrefabLoader::ApplyNodeFields(const json& entry, Node& node) {
    if (F::Has(entry, "tag")) node.SetTag(F::String(entry, "tag", node.tag()));
    if (const json* rect = F::Find(entry, "rect"); rect && rect->is_object()) {
        node.SetAnchors(F::Vec2(*rect, "anchorMin", node.anchorMin()),
                        F::Vec2(*rect, "anchorMax", node.anchorMax()));
        node.SetPivot(F::Vec2(*rect, "pivot", node.pivot()));
        node.SetSizeDelta(F::Vec2(*rect, "sizeDelta", node.sizeDelta()));
        node.SetAnchoredPosition(F::Vec2(*rect, "anchoredPosition", node.anchoredPosition()));
    }
    if (F::Has(entry, "z")) {
        Vector3 p = node.localPosition();
        p.z = F::Float(entry, "z", p.z);
        node.SetLocalPosition(p);
    }
    node.SetLocalScale(F::Scale(entry, "localScale", node.localScale()));
    node.SetLocalRotation(F::Float(entry, "rotation", node.localRotation()));
}

void PrefabLoader::AddComponents(const json& entry, Node& node, PrefabContext& context) {
    const json* components = F::Find(entry, "components");
    if (!components) return;
    if (!components->is_array()) {
        context.Warn("\"components\" of " + node.name() + " is not a list; skipped");
        return;
    }
    for (const json& c : *components) {
        const std::string type = F::String(c, "component");
        // The lookup happens at build time, so a type must be registered before the first template
        // that uses it is built.
        const auto it = Registry().find(type);
        if (it == Registry().end()) {
            context.Warn("unknown component type \"" + type + "\" on " + node.name() + "; skipped");
            continue;
        }
        it->second(node, c, context);
    }
}

}  // namespace engine
