// The corner index (rank over suit) of a covered card must stay readable: the strip of an older
// waste card left of the newer one, and the strip of a tableau card above the next card. Measured on
// the generated art's ink, placed by the card template, on tables laid out by the Klondike layout.

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>

#include "engine/resources/SpriteAtlas.h"
#include "engine/ui/Image.h"
#include "table/TableFixture.h"

namespace table::testing {
namespace {

// The inked part of a sprite, as fractions of its frame (u from the left, v from the top).
struct Ink {
    float u0 = 1, v0 = 1, u1 = 0, v1 = 0;
    [[nodiscard]] bool empty() const { return u1 < u0; }
};

// Reads the card atlas pages once and answers the ink box of any sprite by name.
class CardInk {
  public:
    explicit CardInk(const std::filesystem::path& generated) : dir_(generated / "Textures") {
        atlas_ = engine::SpriteAtlas::Load(dir_ / "Card.json");
    }
    ~CardInk() {
        for (auto& [page, surface] : pages_) SDL_FreeSurface(surface);
    }
    CardInk(const CardInk&) = delete;
    CardInk& operator=(const CardInk&) = delete;

    Ink Of(const std::string& sprite) {
        const auto* frame = atlas_.Find(sprite);
        if (!frame) return {};
        SDL_Surface* page = Page(frame->page);
        if (!page) return {};
        Ink ink;
        const auto* pixels = static_cast<const Uint8*>(page->pixels);
        for (int y = 0; y < frame->h; ++y)
            for (int x = 0; x < frame->w; ++x) {
                const Uint8* p = pixels + (frame->y + y) * page->pitch + (frame->x + x) * 4;
                if (p[3] < kSolid) continue;  // RGBA32: alpha is the fourth byte
                ink.u0 = std::min(ink.u0, float(x) / float(frame->w));
                ink.u1 = std::max(ink.u1, float(x + 1) / float(frame->w));
                ink.v0 = std::min(ink.v0, float(y) / float(frame->h));
                ink.v1 = std::max(ink.v1, float(y + 1) / float(frame->h));
            }
        return ink;
    }

  private:
    // Faint antialiasing at the edge of a glyph may be covered; anything a player reads may not.
    static constexpr Uint8 kSolid = 96;

    SDL_Surface* Page(int index) {
        if (auto it = pages_.find(index); it != pages_.end()) return it->second;
        SDL_Surface* converted = nullptr;
        if (index >= 0 && index < int(atlas_.pages().size()))
            if (SDL_Surface* loaded = IMG_Load((dir_ / atlas_.pages()[std::size_t(index)].file).c_str())) {
                converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
                SDL_FreeSurface(loaded);
            }
        return pages_[index] = converted;
    }

    std::filesystem::path dir_;
    engine::SpriteAtlas atlas_;
    std::map<int, SDL_Surface*> pages_;
};

// A box in table coordinates (y up).
struct Box {
    float left, bottom, right, top;
};

Box WorldBox(const engine::Node& node, const Ink& ink) {
    const engine::Rect r = node.rect();
    const engine::Affine2 m = node.LocalToWorldMatrix();
    const engine::Vector2 a = m.Apply({r.xMin() + ink.u0 * r.width, r.yMax() - ink.v1 * r.height});
    const engine::Vector2 b = m.Apply({r.xMin() + ink.u1 * r.width, r.yMax() - ink.v0 * r.height});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

Box FaceBox(const Card& card) {
    const engine::Node& face = *card.animatedNode()->Find("Face");
    return WorldBox(face, Ink{0, 0, 1, 1});
}

bool Overlap(const Box& a, const Box& b) {
    return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
}

struct Table {
    const char* name;
    bool landscape, leftHand;
};

class CardIndexTest : public TableFixture {
  protected:
    void LayOut(const Table& t) {
        events.leftHand = t.leftHand;
        game->SetStacks(t.landscape);
        context.defaultSpacing = Stack::CalculateDownSpacing(context.cardScale);
        context.defaultFaceDownSpacing = t.landscape ? 10.f : 20.f;
        for (Stack* stack : context.stacks) {
            stack->ApplyDefaultSpacing();
            stack->SetSpacingDirection(stack->id <= 6 ? Stack::SpacingDirection::DOWN
                                                      : Stack::SpacingDirection::NONE);
        }
        game->ApplyDirectionBorders(t.landscape);
    }

    // The rank and suit ink of `card` as drawn now, in table coordinates.
    Box RankInk(const Card& card) {
        return WorldBox(card.rankImage->node(), ink.Of(card.rankImage->sprite()));
    }
    Box SuitInk(const Card& card) {
        return WorldBox(card.colorSmallImage->node(), ink.Of(card.colorSmallImage->sprite()));
    }

    // Every active picture part of the card drawn above its index must leave the index alone (a
    // court picture over the suit hides it as surely as the next card does).
    void ExpectIndexUncoveredByOwnParts(const Card& card, const Box& index, const std::string& what) {
        const auto& parts = card.animatedNode()->children();
        const int suitAt = card.colorSmallImage->node().GetSiblingIndex();
        const int rankAt = card.rankImage->node().GetSiblingIndex();
        for (int i = std::min(suitAt, rankAt) + 1; i < int(parts.size()); ++i) {
            engine::Node& part = *parts[std::size_t(i)];
            auto* image = part.GetComponent<engine::Image>();
            if (!part.activeInHierarchy() || !image || !image->hasSprite() || image == card.rankImage ||
                image == card.colorSmallImage)
                continue;
            const Ink partInk = ink.Of(image->sprite());
            if (partInk.empty()) continue;
            EXPECT_FALSE(Overlap(WorldBox(part, partInk), index))
                << what << ": " << part.name() << " covers the index";
        }
    }

    CardInk ink{app.generatedDir()};
};

constexpr Table kTables[] = {
    {"portrait right", false, false},
    {"portrait left", false, true},
    {"landscape right", true, false},
    {"landscape left", true, true},
};

// Draw three: discard3 | discard2 | discard1, each older card a third of a card left of the newer
// one. Every rank (the two-glyph "10" is the widest) and suit, in both face styles, must show whole
// in the strip the newer card leaves.
TEST_F(CardIndexTest, OlderWasteCardsShowTheirWholeRankAndSuit) {
    for (const Table& t : kTables) {
        LayOut(t);
        Lay(13, {Id(S, 5)});
        Lay(12, {Id(H, 6)});
        Lay(11, {Id(C, 7)});
        const float margin = 1;  // table units clear of the newer card's edge
        for (int pile : {13, 12}) {
            Card& older = *context.stacks[std::size_t(pile)]->GetTopCard();
            const Box cover = FaceBox(*context.stacks[std::size_t(pile - 1)]->GetTopCard());
            for (int style : {1, 2})
                for (int suit = 1; suit <= 4; ++suit)
                    for (int rank = 1; rank <= 13; ++rank) {
                        older.Set(older.Id, rank, suit, style);
                        const std::string what = std::string(t.name) + " pile " + std::to_string(pile) +
                                                 " rank " + std::to_string(rank) + " suit " +
                                                 std::to_string(suit) + " style " + std::to_string(style);
                        const Box rankInk = RankInk(older), suitInk = SuitInk(older);
                        const Box face = FaceBox(older);
                        // Strips run left to right on either hand: the covering card lies right of it.
                        ASSERT_GT(cover.left, face.left) << what;
                        EXPECT_LT(rankInk.right, cover.left - margin) << what << ": rank cut";
                        EXPECT_LT(suitInk.right, cover.left - margin) << what << ": suit cut";
                        EXPECT_GE(rankInk.left, face.left) << what;
                        EXPECT_GE(suitInk.left, face.left) << what;
                        const Box index{
                            std::min(rankInk.left, suitInk.left), std::min(rankInk.bottom, suitInk.bottom),
                            std::max(rankInk.right, suitInk.right), std::max(rankInk.top, suitInk.top)};
                        ExpectIndexUncoveredByOwnParts(older, index, what);
                    }
        }
    }
}

// A face-up tableau card under the next one shows the step between them (46 units of a 130-unit
// card at the default spacing): rank and suit both sit in it.
TEST_F(CardIndexTest, CoveredTableauCardsShowTheirWholeRankAndSuit) {
    for (const Table& t : kTables) {
        LayOut(t);
        Lay(0, {Id(D, 10), Id(S, 9)});
        pile(0).UpdateSpacing();
        Card& covered = *pile(0).GetCard(0);
        const Box cover = FaceBox(*pile(0).GetTopCard());
        ASSERT_GT(cover.top, FaceBox(covered).bottom) << t.name;  // really covered
        const float margin = 1;
        for (int suit = 1; suit <= 4; ++suit)
            for (int rank = 1; rank <= 13; ++rank) {
                covered.Set(covered.Id, rank, suit, 1);
                const std::string what =
                    std::string(t.name) + " rank " + std::to_string(rank) + " suit " + std::to_string(suit);
                EXPECT_GT(RankInk(covered).bottom, cover.top + margin) << what << ": rank cut";
                EXPECT_GT(SuitInk(covered).bottom, cover.top + margin) << what << ": suit cut";
            }
    }
}

}  // namespace
}  // namespace table::testing
