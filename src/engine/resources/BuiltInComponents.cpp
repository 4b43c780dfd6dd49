/*
 * Supplies the factories that turn one JSON component entry into a live component on a node, and
 * hands them by name to a sink. A factory adds the component first and then reads its fields;
 * where the fallback is the component's current value, a missing key leaves the component's own
 * default. Later parts of the tree do not exist yet at that point, so the toggle and scroll rect
 * factories queue their node lookups with PrefabContext::Defer. Layout lengths pass an extra range
 * check that warns through the same context.
 */
#include "engine/resources/BuiltInComponents.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>

#include "engine/Node.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/resources/TemplateFields.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {
namespace {

using json = nlohmann::json;
using F = TemplateFields;

// Text and layout alignments share these names, in this order.
template <class E>
E Alignment(const json& j, std::string_view key, E fallback) {
    // The position in this list picks the enumerator: "MiddleCenter", fifth here, must also be the
    // fifth value of E, so reordering either side would silently shift the alignments of
    // templates.
    return F::Enum(j, key,
                   {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight",
                    "LowerLeft", "LowerCenter", "LowerRight"},
                   fallback);
}

void ReadGraphic(Graphic& g, const json& j) {
    g.SetColor(F::Colour(j, "color", g.color()));
    g.SetRaycastTarget(F::Bool(j, "raycastTarget", g.raycastTarget()));
    // Unlike the two fields above, a missing "enabled" sets true whatever the component held
    // before.
    g.SetEnabled(F::Bool(j, "enabled", true));
}

void AddImage(Node& n, const json& j, PrefabContext&) {
    // The atlas and sprite go in through the constructor, so the image has them from the start;
    // the fields below are set only after it has been added.
    auto* image = n.AddComponent<Image>(F::String(j, "atlas"), F::String(j, "sprite"));
    ReadGraphic(*image, j);
    image->type = F::Enum(j, "type", {"Simple", "Sliced", "Tiled", "Filled"}, image->type);
    image->fillMethod = F::Enum(
        j, "fillMethod", {"Horizontal", "Vertical", "Radial90", "Radial180", "Radial360"}, image->fillMethod);
    image->fillOrigin = F::Int(j, "fillOrigin", image->fillOrigin);
    image->SetFillAmount(F::Float(j, "fillAmount", image->fillAmount));
    image->fillClockwise = F::Bool(j, "fillClockwise", image->fillClockwise);
    image->preserveAspect = F::Bool(j, "preserveAspect", image->preserveAspect);
    image->solidColor = F::Bool(j, "solidColor", image->solidColor);
}

void AddText(Node& n, const json& j, PrefabContext&) {
    auto* text = n.AddComponent<Text>(F::String(j, "text"));
    ReadGraphic(*text, j);
    text->fontSize = F::Int(j, "fontSize", text->fontSize);
    text->alignment = Alignment(j, "alignment", text->alignment);
    text->style = F::Enum(j, "style", {"Normal", "Bold"}, text->style);
    text->bestFit = F::Bool(j, "bestFit", text->bestFit);
    text->minSize = F::Int(j, "minSize", text->minSize);
    text->maxSize = F::Int(j, "maxSize", text->maxSize);
    text->wrap = F::Bool(j, "wrap", text->wrap);
    text->font = F::String(j, "font", text->font);
    text->outline = F::Colour(j, "outline", text->outline);
}

void AddCanvasGroup(Node& n, const json& j, PrefabContext&) {
    auto* group = n.AddComponent<CanvasGroup>();
    group->alpha = F::Float(j, "alpha", group->alpha);
    group->interactable = F::Bool(j, "interactable", group->interactable);
    group->blocksRaycasts = F::Bool(j, "blocksRaycasts", group->blocksRaycasts);
}

void AddButton(Node& n, const json& j, PrefabContext&) {
    n.AddComponent<Button>()->interactable = F::Bool(j, "interactable", true);
}

void AddToggle(Node& n, const json& j, PrefabContext& context) {
    auto* toggle = n.AddComponent<Toggle>();
    toggle->interactable = F::Bool(j, "interactable", true);
    // The state is set before the toggle joins a group, as joining waits for the deferred step
    // below.
    toggle->SetIsOnWithoutNotify(F::Bool(j, "isOn", false));
    if (!F::Has(j, "group")) return;
    const std::string path = F::String(j, "group");
    // The step runs after the rest of the tree is built, when the toggle may be gone, hence the
    // weak handle. The context can be captured by reference because it outlives the deferred
    // steps: BuildTree keeps the root's on its stack and Build owns the nested ones.
    auto weak = toggle->Weak<Toggle>();
    context.Defer([weak, path, &context] {
        Toggle* t = weak.Get();
        Node* target = context.FindNode(path);
        auto* group = target ? target->GetComponent<ToggleGroup>() : nullptr;
        // A path that finds no node and a node without a ToggleGroup both end here. The toggle is
        // checked only afterwards, so a bad path is reported even if the toggle is gone.
        if (!group) {
            context.Warn("no toggle group at \"" + path + "\"");
            return;
        }
        if (t) t->SetGroup(group);
    });
}

void AddSlider(Node& n, const json& j, PrefabContext&) {
    auto* slider = n.AddComponent<Slider>();
    slider->interactable = F::Bool(j, "interactable", true);
    // Fill and handle are stored as paths, not nodes, so this factory needs no deferred step.
    slider->fillPath = F::String(j, "fill", slider->fillPath);
    slider->handlePath = F::String(j, "handle", slider->handlePath);
    slider->SetValueWithoutNotify(F::Float(j, "value", 0));
}

void AddToggleGroup(Node& n, const json& j, PrefabContext&) {
    n.AddComponent<ToggleGroup>()->allowSwitchOff = F::Bool(j, "allowSwitchOff", false);
}

void AddScrollRect(Node& n, const json& j, PrefabContext& context) {
    auto* scroll = n.AddComponent<ScrollRect>();
    scroll->horizontal = F::Bool(j, "horizontal", scroll->horizontal);
    scroll->vertical = F::Bool(j, "vertical", scroll->vertical);
    scroll->movementType =
        F::Enum(j, "movementType", {"Unrestricted", "Elastic", "Clamped"}, scroll->movementType);
    scroll->elasticity = F::Float(j, "elasticity", scroll->elasticity);
    scroll->inertia = F::Bool(j, "inertia", scroll->inertia);
    scroll->decelerationRate = F::Float(j, "decelerationRate", scroll->decelerationRate);
    auto weak = scroll->Weak<ScrollRect>();
    const std::string content = F::String(j, "content"), viewport = F::String(j, "viewport");
    context.Defer([weak, content, viewport, &context] {
        ScrollRect* s = weak.Get();
        if (!s) return;
        // FindNode answers the template's root for an empty path, so without this check an empty
        // name would make the root itself the content. The viewport check below has the same
        // reason.
        if (!content.empty()) {
            s->SetContent(context.FindNode(content));
            if (!s->content()) context.Warn("no scroll content at \"" + content + "\"");
        }
        if (!viewport.empty()) s->SetViewport(context.FindNode(viewport));
    });
}

// Paddings, spacings and cell sizes far beyond any screen are damage, not design: a huge spacing
// turns the grid's cell count into NaN. Such a value keeps the default, with a warning.
constexpr float kMaxLayoutLength = 100000;

// NaN and both infinities fail, and the limit itself passes: 100000 is accepted, 100001 is not.
// Negative lengths down to -100000 are accepted too.
bool IsLayoutLength(float value) {
    return std::isfinite(value) && std::fabs(value) <= kMaxLayoutLength;
}

// An absent key gives the fallback quietly. For a key that is present, NaN is the reader's
// fallback, so a value of the wrong type fails the range check just as one that is too large does:
// a spacing of "wide" or of 250000 logs a warning and keeps the fallback.
float LayoutLength(const json& j, std::string_view key, float fallback, PrefabContext& context) {
    if (!F::Has(j, key)) return fallback;
    const float value = F::Float(j, key, std::numeric_limits<float>::quiet_NaN());
    if (IsLayoutLength(value)) return value;
    context.Warn(fmt::format("layout value \"{}\" is out of range; the default stays", key));
    return fallback;
}

// Both axes stand or fall together: [100, 250000] yields the whole fallback, not 100 with a
// default height.
Vector2 LayoutSize(const json& j, std::string_view key, Vector2 fallback, PrefabContext& context) {
    if (!F::Has(j, key)) return fallback;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Vector2 value = F::Vec2(j, key, {nan, nan});
    if (IsLayoutLength(value.x) && IsLayoutLength(value.y)) return value;
    context.Warn(fmt::format("layout value \"{}\" is out of range; the default stays", key));
    return fallback;
}

void ReadLayout(LayoutGroup& layout, const json& j, PrefabContext& context) {
    // A "padding" object replaces all four sides, and a side it leaves out becomes 0 rather than
    // the current value: {"left": 10} gives 10, 0, 0, 0. Without the key the group's own padding
    // stays.
    if (const json* p = F::Find(j, "padding")) {
        layout.padding = {LayoutLength(*p, "left", 0, context), LayoutLength(*p, "right", 0, context),
                          LayoutLength(*p, "top", 0, context), LayoutLength(*p, "bottom", 0, context)};
    }
    layout.childAlignment = Alignment(j, "childAlignment", layout.childAlignment);
}

void AddGrid(Node& n, const json& j, PrefabContext& context) {
    auto* grid = n.AddComponent<GridLayoutGroup>();
    ReadLayout(*grid, j, context);
    grid->cellSize = LayoutSize(j, "cellSize", grid->cellSize, context);
    grid->spacing = LayoutSize(j, "spacing", grid->spacing, context);
    grid->startCorner =
        F::Enum(j, "startCorner", {"UpperLeft", "UpperRight", "LowerLeft", "LowerRight"}, grid->startCorner);
    grid->startAxis = F::Enum(j, "startAxis", {"Horizontal", "Vertical"}, grid->startAxis);
    grid->constraint =
        F::Enum(j, "constraint", {"Flexible", "FixedColumnCount", "FixedRowCount"}, grid->constraint);
    grid->constraintCount = F::Int(j, "constraintCount", grid->constraintCount);
}

template <class Group>
void AddLine(Node& n, const json& j, PrefabContext& context) {
    auto* line = n.AddComponent<Group>();
    ReadLayout(*line, j, context);
    line->spacing = LayoutLength(j, "spacing", line->spacing, context);
}

void AddFitter(Node& n, const json& j, PrefabContext&) {
    auto* fitter = n.AddComponent<ContentSizeFitter>();
    fitter->horizontalFit =
        F::Enum(j, "horizontalFit", {"Unconstrained", "PreferredSize"}, fitter->horizontalFit);
    fitter->verticalFit = F::Enum(j, "verticalFit", {"Unconstrained", "PreferredSize"}, fitter->verticalFit);
}

void AddCanvas(Node& n, const json& j, PrefabContext&) {
    auto* canvas = n.AddComponent<Canvas>();
    canvas->sortingOrder = F::Int(j, "sortingOrder", 0);
    // Without the key the setter is not called at all, so the canvas keeps the factor it has
    // instead of being set to 1.
    if (F::Has(j, "scaleFactor")) canvas->SetScaleFactor(F::Float(j, "scaleFactor", 1));
}

void AddScaler(Node& n, const json& j, PrefabContext&) {
    auto* scaler = n.AddComponent<CanvasScaler>();
    scaler->SetReferenceResolution(F::Vec2(j, "referenceResolution", scaler->referenceResolution()));
    scaler->SetMatchWidthOrHeight(F::Float(j, "matchWidthOrHeight", scaler->matchWidthOrHeight()));
}

}  // namespace

// Templates write these names under "component", so renaming one breaks the templates that use it.
// PrefabLoader calls this while its registry is still being initialised, so nothing here may call
// PrefabLoader::Register or IsRegistered; new types go through the sink.
void BuiltInComponents::RegisterInto(const Sink& add) {
    add("Image", AddImage);
    add("Text", AddText);
    add("CanvasGroup", AddCanvasGroup);
    add("Button", AddButton);
    add("Toggle", AddToggle);
    add("ToggleGroup", AddToggleGroup);
    add("Slider", AddSlider);
    add("ScrollRect", AddScrollRect);
    add("RectMask2D", [](Node& n, const json&, PrefabContext&) { n.AddComponent<RectMask2D>(); });
    add("GridLayoutGroup", AddGrid);
    add("VerticalLayoutGroup", AddLine<VerticalLayoutGroup>);
    add("HorizontalLayoutGroup", AddLine<HorizontalLayoutGroup>);
    add("ContentSizeFitter", AddFitter);
    add("Canvas", AddCanvas);
    add("CanvasScaler", AddScaler);
    // Their own readers log what they cannot use; the rest of the template still builds.
    add("TweenAnimation",
        [](Node& n, const json& j, PrefabContext&) { n.AddComponent<TweenAnimation>()->LoadJson(j); });
    add("ParticleSystem",
        [](Node& n, const json& j, PrefabContext&) { n.AddComponent<ParticleSystem>()->LoadJson(j); });
}

}  // namespace engine
