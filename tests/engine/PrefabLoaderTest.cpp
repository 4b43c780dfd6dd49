/*
 * Builds node trees from JSON templates and checks the nodes, components and references that come
 * out. The fixture writes two shared templates into a temporary asset folder, starts an App on
 * that folder and copies log lines into a vector. A test may write further templates with Write,
 * then calls Load and inspects the returned root, or expects null together with a matching log
 * line. The last test also steps frames, so that layout runs over the values that were loaded.
 */
#include "engine/resources/PrefabLoader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "engine/App.h"
#include "engine/Log.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "support/TempDir.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Remembers what it saw when it was enabled: the scroll list's content must already be wired.
struct Probe : Component {
    std::string label;
    bool contentWiredAtEnable = false;
    void OnEnable() override {
        // The probe's node sits directly under the list's node, so the ScrollRect is looked up on
        // the parent. A missing ScrollRect or a null content leaves the flag false.
        auto* scroll = node().parent()->GetComponent<ScrollRect>();
        contentWiredAtEnable = scroll && scroll->content();
    }
};

// Nested twice by the panel below. Those entries give no size, so the 300 by 40 checked on a
// placed row has to come from here.
constexpr const char* kRow = R"({
  "name": "Row", "rect": {"sizeDelta": [300, 40]},
  "components": [{"component": "Image", "atlas": "UI", "sprite": "row"}],
  "children": [{"name": "label", "components": [{"component": "Text", "text": "row", "fontSize": 20}]}]
})";

// Good data is mixed with entries the loader has to skip: a string among the children and a
// component type nobody registered. Reference paths start at the template's root, not at the
// component's own node: "List/Content" is written on List itself, and "." on a tab means the
// panel, which carries the ToggleGroup.
constexpr const char* kPanel = R"({
  "name": "UITipSample", "tag": "Dialog",
  "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
  "components": [{"component": "CanvasGroup", "alpha": 0.5}, {"component": "ToggleGroup"},
                 {"component": "TweenAnimation", "type": "Fade", "from": 0, "to": 1, "duration": 0.25}],
  "children": [
    {"name": "BtnClose", "rect": {"anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
                                  "anchoredPosition": [-10, -10], "sizeDelta": [80, 80]},
     "localScale": [1.5, 1.5], "rotation": 90,
     "components": [{"component": "Image", "sprite": "close", "color": "#FF000080", "type": "Sliced"},
                    {"component": "Button", "interactable": false},
                    {"component": "NoSuchWidget", "x": 1}]},
    "not a node",
    {"name": "Hidden", "active": false},
    {"name": "Tabs", "children": [
      {"name": "TabA", "components": [{"component": "Toggle", "isOn": true, "group": "."}]},
      {"name": "TabB", "components": [{"component": "Toggle", "group": "."}]}]},
    {"name": "List", "rect": {"sizeDelta": [300, 200]},
     "components": [{"component": "ScrollRect", "horizontal": false, "content": "List/Content",
                     "movementType": "Clamped"}],
     "children": [
       {"name": "Content", "rect": {"sizeDelta": [300, 400]},
        "children": [{"prefab": "Prefabs/Row", "name": "Row0", "rect": {"anchoredPosition": [0, -20]}},
                     {"prefab": "Prefabs/Row", "name": "Row1", "active": false}]},
       {"name": "Probe", "components": [{"component": "Probe", "label": "hello"}]}]}
  ]
})";

class PrefabLoaderTest : public ::testing::Test {
  protected:
    PrefabLoaderTest() {
        Write("Prefabs/Row.json", kRow);
        Write("Prefabs/UITipSample.json", kPanel);
        // The asset folder is the temporary one, so the name "Prefabs/Row" leads to the
        // Prefabs/Row.json written above.
        AppOptions o;
        o.assetsDir = dir.path();
        app = std::make_unique<App>(o);
        // Registration is a static call and this constructor runs for each test, so the same type
        // name is registered repeatedly within one run. A template without "label" yields an empty
        // string.
        PrefabLoader::Register("Probe", [](Node& n, const nlohmann::json& j) {
            n.AddComponent<Probe>()->label = j.value("label", "");
        });
        // Added after the App exists, so lines logged during its construction are not in the
        // vector. Each line is copied, because a string_view does not own its text.
        logId = Log::AddSink([this](LogLevel, std::string_view line) { logged.emplace_back(line); });
    }
    // The sink writes into this object, so it has to go before the members do. A destructor's body
    // runs ahead of member destruction, which gives that order.
    ~PrefabLoaderTest() override { Log::RemoveSink(logId); }

    void Write(const std::string& name, const std::string& text) const {
        // Names may contain folders, so the parents are created first. The temporary stream closes
        // at the end of its statement, which puts the whole text in the file before a following
        // Load reads it.
        fs::create_directories((dir / name).parent_path());
        std::ofstream(dir / name, std::ios::binary) << text;
    }
    Node* Load(std::string_view name) { return app->Service<PrefabLoader>().Instantiate(name); }
    // Matches part of a line, so tests do not depend on what the logger puts around the message.
    [[nodiscard]] bool Logged(std::string_view text) const {
        for (auto& line : logged)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

    // Declared before app, so it is constructed before the App that uses its path and destroyed
    // after it.
    testing_support::TempDir dir;
    std::unique_ptr<App> app;
    std::vector<std::string> logged;
    int logId = 0;
};

TEST_F(PrefabLoaderTest, BuildsTheTreeWithItsFieldsAndNestedTemplates) {
    Node* root = Load("Prefabs/UITipSample");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->name(), "UITipSample");
    EXPECT_EQ(root->tag(), "Dialog");
    EXPECT_TRUE(root->activeInHierarchy());
    EXPECT_EQ(root->anchorMax(), (Vector2{1, 1}));

    Node* close = root->Find("BtnClose");
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->pivot(), (Vector2{1, 1}));
    EXPECT_EQ(close->anchoredPosition(), (Vector2{-10, -10}));
    EXPECT_EQ(close->sizeDelta(), (Vector2{80, 80}));
    // The template gives two numbers for the scale; z stays 1.
    EXPECT_EQ(close->localScale(), (Vector3{1.5f, 1.5f, 1}));
    EXPECT_EQ(close->localRotation(), 90);
    auto* image = close->GetComponent<Image>();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->sprite(), "close");
    EXPECT_EQ(image->type, Image::Type::Sliced);
    // The color "#FF000080" ends in the alpha byte 80 hex, which is 128, so alpha is 128 / 255,
    // about 0.502.
    EXPECT_NEAR(image->color().a, 128 / 255.f, 1e-6f);
    EXPECT_EQ(image->color().g, 0);
    ASSERT_NE(close->GetComponent<Button>(), nullptr);
    EXPECT_FALSE(close->GetComponent<Button>()->interactable);
    EXPECT_EQ(root->childCount(), 4u);  // "not a node" was skipped
    ASSERT_NE(root->GetComponent<TweenAnimation>(), nullptr);
    EXPECT_EQ(root->GetComponent<TweenAnimation>()->settings().type, TweenAnimation::Type::Fade);
    EXPECT_FALSE(root->Find("Hidden")->activeSelf());

    // Found under the name from the placing entry. The nested template calls itself "Row", so the
    // entry's name wins.
    Node* row0 = root->Find("List/Content/Row0");
    ASSERT_NE(row0, nullptr);
    EXPECT_EQ(row0->sizeDelta(), (Vector2{300, 40}));        // from the nested template
    EXPECT_EQ(row0->anchoredPosition(), (Vector2{0, -20}));  // from the entry that placed it
    EXPECT_EQ(row0->Find("label")->GetComponent<Text>()->text(), "row");
    EXPECT_EQ(row0->Find("label")->GetComponent<Text>()->fontSize, 20);
    EXPECT_FALSE(root->Find("List/Content/Row1")->activeSelf());
}

TEST_F(PrefabLoaderTest, ReferencesAreWiredBeforeAnythingIsEnabled) {
    Node* root = Load("Prefabs/UITipSample");
    ASSERT_NE(root, nullptr);
    auto* scroll = root->Find("List")->GetComponent<ScrollRect>();
    // The reference must resolve to the very node in this tree, hence the comparison of pointers.
    EXPECT_EQ(scroll->content(), root->Find("List/Content"));
    EXPECT_FALSE(scroll->horizontal);
    EXPECT_EQ(scroll->movementType, ScrollRect::MovementType::Clamped);

    auto* probe = root->Find("List/Probe")->GetComponent<Probe>();
    ASSERT_NE(probe, nullptr);  // a type registered from outside the engine
    EXPECT_EQ(probe->label, "hello");
    EXPECT_TRUE(probe->contentWiredAtEnable);

    auto* group = root->GetComponent<ToggleGroup>();
    const auto toggles = group->toggles();
    // Fatal on a mismatch, because the lines below index the list.
    ASSERT_EQ(toggles.size(), 2u);
    EXPECT_EQ(&toggles[0]->node(), root->Find("Tabs/TabA"));
    // TabA alone sets "isOn", so of the two registered toggles just the first is active.
    EXPECT_EQ(group->ActiveToggles(), std::vector<Toggle*>{toggles[0]});
}

TEST_F(PrefabLoaderTest, UnknownComponentTypeIsLoggedAndSkipped) {
    ASSERT_NE(Load("Prefabs/UITipSample"), nullptr);
    EXPECT_TRUE(Logged("unknown component type \"NoSuchWidget\""));
}

TEST_F(PrefabLoaderTest, UnreadableTemplatesAnswerNothing) {
    std::string deep;
    // Each round opens an object and an array, and the second loop closes both, so the text is
    // well formed and its depth is the sole reason to refuse it.
    for (int i = 0; i < 70; ++i) deep += R"({"children":[)";
    deep += "{}";
    for (int i = 0; i < 70; ++i) deep += "]}";
    Write("Prefabs/Deep.json", deep);
    Write("Prefabs/Broken.json", R"({"name": "Broken", "children": [)");
    // Valid JSON whose top level is an array. It is reported with the same message as text that
    // does not parse.
    Write("Prefabs/List.json", "[1, 2]");
    // One byte over the limit. The expected message is "not found" rather than "not valid JSON",
    // although blanks alone would not parse either, so the size has to be judged before parsing.
    Write("Prefabs/Huge.json", std::string(PrefabLoader::kMaxTemplateBytes + 1, ' '));
    // This file really exists where "Prefabs/../secret" would lead, so a null answer comes from
    // refusing the path and not from a missing file.
    Write("secret.json", R"({"name": "secret"})");
    struct Case {
        const char* name;
        const char* log;
    };
    for (const Case& c :
         std::vector<Case>{{"Prefabs/Nope", "template not found: Prefabs/Nope"},
                           {"Prefabs/Broken", "template is not valid JSON: Prefabs/Broken"},
                           {"Prefabs/List", "template is not valid JSON: Prefabs/List"},
                           {"Prefabs/Deep", "template nested too deeply: Prefabs/Deep"},
                           {"Prefabs/Huge", "template not found: Prefabs/Huge"},
                           {"Prefabs/../secret", "resource path refused: Prefabs/../secret"}}) {
        // Without this, a case could pass on a line logged by an earlier one.
        logged.clear();
        EXPECT_EQ(Load(c.name), nullptr) << c.name;
        EXPECT_TRUE(Logged(c.log)) << c.name;
    }
    EXPECT_EQ(app->sceneRoot().childCount(), 0u);  // nothing half-built is left behind
}

TEST_F(PrefabLoaderTest, TemplateThatIncludesItselfStopsThere) {
    Write("Prefabs/Loop.json",
          R"({"name": "Loop", "children": [{"prefab": "Prefabs/Loop"}, {"name": "after"}]})");
    Node* root = Load("Prefabs/Loop");
    ASSERT_NE(root, nullptr);
    // The entry that names its own template adds no node, while the sibling after it is still
    // built, leaving one child.
    EXPECT_EQ(root->childCount(), 1u);
    EXPECT_NE(root->Find("after"), nullptr);
    EXPECT_TRUE(Logged("template includes itself: Prefabs/Loop"));
}

TEST_F(PrefabLoaderTest, FieldsOfTheWrongTypeKeepTheirDefaults) {
    Write("Prefabs/Odd.json",
          R"({"name": 5, "active": "yes", "rect": {"sizeDelta": "big", "pivot": [0, 1, 2]},
        "localScale": ["a"], "components": [{"component": "Text", "fontSize": "huge", "color": "#GG0000"}]})");
    Node* root = Load("Prefabs/Odd");
    ASSERT_NE(root, nullptr);
    // The number given as a name is ignored and the last part of the template's path is used:
    // "Prefabs/Odd" becomes "Odd".
    EXPECT_EQ(root->name(), "Odd");
    EXPECT_TRUE(root->activeSelf());
    EXPECT_EQ(root->sizeDelta(), (Vector2{}));
    // Three numbers do not make a pivot. The array is rejected as a whole instead of having its
    // first two taken.
    EXPECT_EQ(root->pivot(), (Vector2{0.5f, 0.5f}));
    EXPECT_EQ(root->localScale(), Vector3::One());
    // Compared with a freshly made Text rather than a literal, so the test holds if the default
    // size changes.
    EXPECT_EQ(root->GetComponent<Text>()->fontSize, Text().fontSize);
    EXPECT_EQ(root->GetComponent<Text>()->color(), Color::White());
}

}  // namespace

// Two copies of one template show whether "." stays within each copy. If both copies resolved to
// the first one, Left would hold four toggles and Right none, instead of two each.
TEST_F(PrefabLoaderTest, ReferencesInsideANestedTemplateAreWiredToItsOwnNodes) {
    // The nested template's references are resolved after the whole build, from its own root.
    Write("Prefabs/Tabs.json", R"({"name": "Tabs", "components": [{"component": "ToggleGroup"}],
        "children": [{"name": "A", "components": [{"component": "Toggle", "group": ".", "isOn": true}]},
                     {"name": "B", "components": [{"component": "Toggle", "group": "."}]}]})");
    Write("Prefabs/Holder.json",
          R"({"name": "Holder", "children": [{"prefab": "Prefabs/Tabs", "name": "Left"},
        {"prefab": "Prefabs/Tabs", "name": "Right"}]})");
    Node* root = Load("Prefabs/Holder");
    ASSERT_NE(root, nullptr);
    for (const char* side : {"Left", "Right"}) {
        auto* group = root->Find(side)->GetComponent<ToggleGroup>();
        ASSERT_NE(group, nullptr) << side;
        ASSERT_EQ(group->toggles().size(), 2u) << side;
        // Toggles are listed in build order, so index 1 is B. The pointer check makes sure it is
        // the B under this side and not its twin.
        EXPECT_EQ(&group->toggles()[1]->node(), root->Find(std::string(side) + "/B")) << side;
    }
}

// Fitting into a float is not enough to be accepted: 1e30 and -3e38 are both finite floats, yet
// the defaults are expected for them, while 7.7e68, 1e300 and 1e39 exceed the float range
// altogether.
TEST_F(PrefabLoaderTest, AbsurdLayoutValuesKeepTheirDefaultsAndTheLayoutStaysFinite) {
    // Found by fuzzing: a spacing of 7.7e68 made the grid's cell count NaN.
    Write("Prefabs/Absurd.json",
          R"({"name": "Absurd", "rect": {"sizeDelta": [400, 400]},
        "components": [{"component": "GridLayoutGroup", "spacing": [7.7e68, 10], "cellSize": [1e30, 50],
                        "padding": {"left": 1e300, "top": 4}}],
        "children": [{"name": "Line", "rect": {"sizeDelta": [100, 100]},
                      "components": [{"component": "HorizontalLayoutGroup", "spacing": -3e38}],
                      "children": [{"name": "a"}, {"name": "b"}]},
                     {"name": "Cell"}, {"name": "Scaled", "localScale": 1e39}]})");
    Node* root = Load("Prefabs/Absurd");
    ASSERT_NE(root, nullptr);
    const auto* grid = root->GetComponent<GridLayoutGroup>();
    ASSERT_NE(grid, nullptr);
    // One bad number drops the whole pair: the 10 beside 7.7e68 is not kept.
    EXPECT_EQ(grid->spacing, GridLayoutGroup().spacing);
    EXPECT_EQ(grid->cellSize, GridLayoutGroup().cellSize);
    // Padding sides are judged one by one, unlike the pairs above: left falls back to 0 while top
    // keeps its 4.
    EXPECT_EQ(grid->padding.left, 0);
    EXPECT_EQ(grid->padding.top, 4);
    EXPECT_EQ(root->Find("Line")->GetComponent<HorizontalLayoutGroup>()->spacing,
              HorizontalLayoutGroup().spacing);
    EXPECT_EQ(root->Find("Scaled")->localScale(), Vector3::One());
    EXPECT_TRUE(Logged("layout value \"spacing\" is out of range"));
    // Loading alone does not show what layout computes from the values, so frames are stepped
    // before the positions are read.
    app->StepFrames(2);
    // Covers children of the grid as well as children of the horizontal group nested inside it.
    for (const char* name : {"Line", "Cell", "Line/a", "Line/b"}) {
        const Vector2 at = root->Find(name)->anchoredPosition();
        EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y)) << name;
    }
}
