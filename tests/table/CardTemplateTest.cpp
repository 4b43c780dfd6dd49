#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/App.h"
#include "engine/ui/Image.h"
#include "support/TempDir.h"
#include "table/Card.h"

namespace {

// What a card's picture is made of, part by part, as the renderer and the pointer see it.
std::vector<std::string> Describe(engine::Node& node, const std::string& prefix = "") {
    std::vector<std::string> parts;
    std::string line = prefix + node.name() + " active=" + std::to_string(node.activeSelf()) +
                       " pos=" + std::to_string(int(node.anchoredPosition().x)) + "," +
                       std::to_string(int(node.anchoredPosition().y)) +
                       " size=" + std::to_string(int(node.size().x)) + "x" +
                       std::to_string(int(node.size().y));
    if (auto* image = node.GetComponent<engine::Image>())
        line += " image=" + image->atlas() + "/" + image->sprite() +
                " type=" + std::to_string(int(image->type)) +
                " hit=" + std::to_string(image->raycastTarget());
    parts.push_back(line);
    for (auto& child : node.children())
        for (auto& p : Describe(*child, prefix + node.name() + "/")) parts.push_back(p);
    return parts;
}

std::vector<std::string> BuildCard(const std::filesystem::path& assets) {
    engine::AppOptions options;
    options.assetsDir = assets;
    engine::App app(options);
    auto& table = app.CreateNode("GameTable");
    table::Card* card = table::Card::Create(table);
    app.StepFrames(1);
    return Describe(card->node());
}

}  // namespace

// The packaged template and the code that stands in for it when it is missing draw the same card.
TEST(CardTemplate, TheTemplateAndTheBuiltInPictureAgree) {
    testing_support::TempDir noAssets;
    const auto fromTemplate = BuildCard(SOLITAIRE_ASSETS_DIR);
    const auto fromCode = BuildCard(noAssets.path());
    ASSERT_GT(fromTemplate.size(), 5u);
    EXPECT_EQ(fromTemplate, fromCode);
}
