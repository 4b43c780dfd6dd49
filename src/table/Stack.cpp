/*
 * Holds the cards of one pile in order and keeps their nodes in step with that list. Create makes
 * the node, and Awake builds the looks before a style is chosen. SetSpacingDirection and
 * SetSpacingMax supply what FixCardSpacing needs to judge the fan's length. Adding a card takes it
 * out of its former pile, updates the side it shows and reparents its node, but UpdateSpacing is
 * what lays out the whole fan. Default steps, card height and the current game are read through
 * table(), so piles of one table share them.
 */
#include "table/Stack.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <fmt/format.h>

#include "engine/App.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/audio/SoundBus.h"
#include "engine/resources/PrefabLoader.h"
#include "engine/ui/Image.h"
#include "table/Card.h"
#include "table/CardGame.h"
#include "table/CardSuit.h"
#include "table/ShareData.h"
#include "table/TableContext.h"

namespace table {

namespace {

constexpr const char* kTemplate = "Prefabs/Stack";
constexpr const char* kSlotSprites[] = {"card_slot", "card_slot_foundation", "card_slot_stock"};
constexpr const char* kParticleNames[] = {"ParticleSpade", "ParticleHeart", "ParticleClub",
                                          "ParticleDiamond"};

// A short burst of golden-white stars that cool to the suit's colour as they fade.
engine::ParticleSystem::Settings SparkBurst(int suit) {
    engine::ParticleSystem::Settings s;
    s.burstCount = 24;
    s.lifetimeMin = 0.35f;
    s.lifetimeMax = 0.7f;
    s.speedMin = 140;
    s.speedMax = 360;
    s.spread = 360;
    s.gravity = {0, -520};
    s.startSize = 26;
    s.endSize = 6;
    s.startColor = {1.f, 0.93f, 0.62f, 1};
    // The card tints: "#DC1E3C" for the red suits, "#0A0A14" for the black ones.
    s.endColor = suit % 2 == 0 ? engine::Color{220 / 255.f, 30 / 255.f, 60 / 255.f, 0}
                               : engine::Color{10 / 255.f, 10 / 255.f, 20 / 255.f, 0};
    s.atlas = "UI";
    s.sprite = "fx_star";
    return s;
}

// The template's child `name`, or a new one when the template has none.
engine::Node& Part(engine::Node& parent, const char* name) {
    if (engine::Node* part = parent.Find(name)) return *part;
    return parent.CreateChild(name);
}

// A template child counts only if it carries an Image; otherwise a new child of that name is made.
// The sprite has to be an element of kSlotSprites itself, because the slice test below compares
// addresses, not text.
engine::Node& AddSlotLook(engine::Node& parent, const char* name, const char* sprite) {
    if (engine::Node* look = parent.Find(name); look && look->GetComponent<engine::Image>()) return *look;
    engine::Node& look = parent.CreateChild(name);
    look.SetSize({float(ShareData::CARD_WIDTH), float(ShareData::CARD_HEIGHT)});
    auto* image = look.AddComponent<engine::Image>(Card::CARD_ATLAS, sprite);
    image->SetRaycastTarget(false);
    // The empty column's outline is a nine-slice; the foundation and stock marks keep their shape.
    if (sprite == kSlotSprites[0])
        image->type = engine::Image::Type::Sliced;
    else
        image->preserveAspect = true;
    return look;
}

}  // namespace

TableContext& Stack::table() const {
    return table_ ? *table_ : ShareData::Get();
}

float Stack::defaultSpacing() {
    return ShareData::Get().defaultSpacing;
}
float Stack::defaultFaceDownSpacing() {
    return ShareData::Get().defaultFaceDownSpacing;
}

Stack* Stack::Create(engine::Node& parent) {
    // The template when there is one, else the parts are built in BuildPicture.
    engine::Node* node = parent.app().Service<engine::PrefabLoader>().Instantiate(kTemplate, &parent);
    if (!node) node = &parent.CreateChild("UIStack");
    node->SetSize({float(ShareData::CARD_WIDTH), float(ShareData::CARD_HEIGHT)});
    node->SetLocalPosition({0, 0, 0});
    node->SetLocalScale({1, 1, 1});
    return node->AddComponent<Stack>();
}

void Stack::Awake() {
    // The looks must exist first, since SetStyle uses their nodes and the touch image without a
    // null check.
    BuildPicture();
    SetStyle(StackType::NONE);
}

// Background looks behind the cards, the particle effects, then the card container on top.
void Stack::BuildPicture() {
    touchImage_ = node().GetComponent<engine::Image>();
    if (!touchImage_) touchImage_ = node().AddComponent<engine::Image>();
    touchImage_->SetColor(engine::Color::Clear());
    bgGo = &Part(node(), "Bg");
    tableauStyle = &AddSlotLook(*bgGo, "Tableau", kSlotSprites[0]);
    foundationStyle = &AddSlotLook(*bgGo, "Foundation", kSlotSprites[1]);
    mainStyle = &AddSlotLook(*bgGo, "Main", kSlotSprites[2]);
    cardsRoot = &Part(node(), "Cards");
    // The bursts' settings live here, so the template leaves them out.
    engine::Node& particles = Part(node(), "Particles");
    // Bursts are appended in suit order, so suit s lands at index s - 1, where PlayOnSiteAnimation
    // looks it up.
    for (int suit = CardSuit::SUIT_SPADE; suit <= CardSuit::SUIT_DIAMOND; ++suit) {
        engine::Node& effect = Part(particles, kParticleNames[suit - 1]);
        auto* burst = effect.GetComponent<engine::ParticleSystem>();
        particleLists.push_back(burst ? burst
                                      : effect.AddComponent<engine::ParticleSystem>(SparkBurst(suit)));
    }
}

void Stack::SetId(int value) {
    id = value;
    node().SetName(fmt::format("UIStack[{0}]", value));
}

// Starts from no look and no touch, then switches on what the role needs. Main alone takes
// touches; NONE and Discard show no slot.
void Stack::SetStyle(StackType value) {
    type = value;
    tableauStyle->SetActive(false);
    foundationStyle->SetActive(false);
    mainStyle->SetActive(false);
    SetTouchable(false);
    switch (value) {
        case StackType::Tableau:
            tableauStyle->SetActive(true);
            break;
        case StackType::Foundation:
            foundationStyle->SetActive(true);
            break;
        case StackType::Main:
            mainStyle->SetActive(true);
            SetTouchable(true);
            break;
        default:
            break;
    }
}

void Stack::SetTouchable(bool active) {
    touchImage_->SetEnabled(active);
    touchImage_->SetRaycastTarget(active);
}

void Stack::SetBgImageScale(engine::Vector3 v) {
    bgGo->SetLocalScale(v);
}

// ---- spacing and layout

float Stack::CalculateDownSpacing(float cardScale) {
    return cardScale > 0 ? 46 * cardScale : 46;
}

void Stack::ApplyDefaultSpacing() {
    spacing = table().defaultSpacing;
    faceDwonSpacing = table().defaultFaceDownSpacing;
}

void Stack::SetSpacingDirection(SpacingDirection value) {
    // Setting a direction also resets the shadow style, so a different style has to be assigned
    // after this call.
    shadowStyle = ShadowStyle::BOTTOM;
    spacingDirection = value;
}

// A DOWN pile's limit depends on the node's position, so the pile must be placed first and the
// limit set again when it moves. Directions without a case here keep the old limit.
void Stack::SetSpacingMax(bool isLandscape) {
    switch (spacingDirection) {
        case SpacingDirection::UP:
        case SpacingDirection::LEFT:
        case SpacingDirection::RIGHT:
            spacingMax = 0;
            break;
        case SpacingDirection::DOWN: {
            const int H =
                isLandscape ? ShareData::GetReferenceScreenWidth() : ShareData::GetReferenceScreenHeight();
            const float y = node().localPosition().y;
            // Works out to H / 2 + y - cardHeight / 4, so a pile placed higher gets a longer fan.
            // With H 1280, y 400 and card height 120: 1280 - (640 - 400 + 30) = 1010.
            spacingMax = float(H) - (float(H) * 0.5f - y + float(table().cardHeight / 4));
            break;
        }
        default:
            break;
    }
}

float Stack::StepAfter(const Card& card) const {
    return card.isUp ? spacing : faceDwonSpacing;
}

float Stack::DefaultStepAfter(const Card& card) const {
    return card.isUp ? table().defaultSpacing : table().defaultFaceDownSpacing;
}

void Stack::UpdateSpacing() {
    if (cardList.empty()) return;
    if (spacingDirection == SpacingDirection::DOWN) {
        FixCardSpacing();
        cardList.front()->SetPosition({0, 0, 0});
        // With steps of 10 face down and 30 face up, two hidden cards and then two open ones lie
        // at 0, -10, -20 and -50; the last card's step is not used.
        float y = 0;
        for (std::size_t k = 0; k + 1 < cardList.size(); ++k) {
            y -= StepAfter(*cardList[k]);
            cardList[k + 1]->SetPosition({0, y, 1});
        }
    } else if (spacingDirection == SpacingDirection::NONE) {
        // Without a direction the cards lie on one spot. UP, LEFT and RIGHT match neither branch,
        // so only their shadows are refreshed.
        const engine::Vector3 spot = cardsRoot->localPosition();
        for (Card* card : cardList) card->SetPosition(spot);
    }
    UpdateShadows();
}

bool Stack::FixCardSpacing() {
    // wouldBe is the fan's length at the default steps, so a pile already squeezed, and therefore
    // short, is not taken for one that fits. Ten open cards, 120 high with a step of 40, need 60 +
    // 9 * 40 = 420; with spacingMax 400 the step drops to 30.
    float wouldBe = float(table().cardHeight / 2);
    for (std::size_t k = 0; k + 1 < cardList.size(); ++k) wouldBe += DefaultStepAfter(*cardList[k]);
    const float now = cardList.empty() ? 0
                                       : std::abs(cardList.back()->node().localPosition().y) +
                                             float(table().cardHeight / 2);
    if (now > spacingMax) {
        faceDwonSpacing = table().defaultFaceDownSpacing * 0.5f;
        spacing = std::max(table().defaultSpacing - 10, 15.f);
        return true;
    }
    ApplyDefaultSpacing();
    if (wouldBe > spacingMax) {
        faceDwonSpacing = table().defaultFaceDownSpacing * 0.5f;
        spacing = table().defaultSpacing - 10;
        return true;
    }
    return false;
}

void Stack::UpdateShadows() {
    for (std::size_t i = 0; i < cardList.size(); ++i) {
        switch (shadowStyle) {
            case ShadowStyle::NONE:
                cardList[i]->SetShadowActive(false);
                break;
            case ShadowStyle::BOTTOM:
                cardList[i]->SetShadowActive(i == 0);
                break;
            case ShadowStyle::ALL:
                cardList[i]->SetShadowActive(true);
                break;
        }
    }
}

engine::Vector3 Stack::GetHintCardPosition() const {
    const engine::Vector3 own = node().localPosition();
    if (spacingDirection != SpacingDirection::DOWN || cardList.empty()) return own;
    // One face-up step below the last card, whichever side that card shows. With the pile at y
    // 400, the last card at -80 and spacing 40, the hint is at 280.
    return {own.x, own.y + cardList.back()->node().localPosition().y - spacing, 1};
}

// ---- cards

void Stack::AddCard(Card& card) {
    // A card lies in one pile only, whatever the caller forgot.
    if (card.stack && card.stack != this) card.stack->RemoveCard(card);
    // A card that already names this pile is not removed first, so it must be out of the list by
    // now or it would be listed twice.
    card.stack = this;
    cardList.push_back(&card);
    UpdateFilpState(card);
    card.node().SetParent(cardsRoot);
    // Only the base spot; a DOWN pile needs UpdateSpacing afterwards to fan out.
    card.SetPosition({0, 0, 0});
}

void Stack::AddCardWithAnim(Card& card, std::function<void()> callback, float duration) {
    if (card.stack && card.stack != this) card.stack->RemoveCard(card);
    card.stack = this;
    cardList.push_back(&card);
    UpdateFilpState(card);
    card.node().SetParent(cardsRoot, true);
    // The card is already the last entry, so the sum runs over the cards below it with their
    // current steps; the other cards are not moved.
    float y = 0;
    if (spacingDirection == SpacingDirection::DOWN)
        for (std::size_t k = 0; k + 1 < cardList.size(); ++k) y -= StepAfter(*cardList[k]);
    card.MoveToPosition({0, y, 1}, std::move(callback), duration);
}

// Main piles hide a card and discard piles show it; in other piles, or with no current game, the
// card keeps its side.
void Stack::UpdateFilpState(Card& card) {
    const CardGame* game = table().currentGame;
    if (!game) return;
    if (game->MainStacksContain(id))
        card.FlipDown(false);
    else if (game->DiscardStacksContain(id))
        card.FlipUp(false);
}

// A card not in the list is ignored. Its stack pointer is left as it was, and the next add sets
// it.
void Stack::RemoveCard(Card& card) {
    if (auto it = std::find(cardList.begin(), cardList.end(), &card); it != cardList.end())
        cardList.erase(it);
}

Card* Stack::GetTopCard() const {
    return cardList.empty() ? nullptr : cardList.back();
}

Card* Stack::GetCard(int index) const {
    if (index < 0 || index >= GetSize()) return nullptr;
    return cardList[static_cast<std::size_t>(index)];
}

Card* Stack::GetCardFromTop(int index) const {
    if (index < 0 || index >= GetSize()) return nullptr;
    // 0 is the top card: in a pile of five, index 1 from the top is list index 3.
    return cardList[cardList.size() - 1 - static_cast<std::size_t>(index)];
}

int Stack::GetIndexOfCard(const Card& card) const {
    auto it = std::find(cardList.begin(), cardList.end(), &card);
    return it == cardList.end() ? -1 : static_cast<int>(it - cardList.begin());
}

Card* Stack::GetFirstUpCard() const {
    const int pos = GetFirstUpCardPos();
    return pos < 0 ? nullptr : cardList[static_cast<std::size_t>(pos)];
}

int Stack::GetFirstUpCardPos() const {
    for (std::size_t i = 0; i < cardList.size(); ++i)
        if (cardList[i]->isUp) return static_cast<int>(i);
    return -1;
}

bool Stack::IsStackCardMoving() const {
    return std::any_of(cardList.begin(), cardList.end(), [](const Card* c) { return !c->IsIdel(); });
}

void Stack::Reset() {
    // Only the list is emptied: the cards keep their stack pointer and their parent node until
    // they are added somewhere.
    cardList.clear();
    ApplyDefaultSpacing();
}

// ---- foundation effect

void Stack::PlayOnSiteAnimation(int sound, float seconds) {
    const Card* top = GetTopCard();
    if (!top) {
        engine::Log::Warning(fmt::format("PlayOnSiteAnimation on empty stack {0}", id));
        return;
    }
    // Taken now rather than after the wait, so cards moved meanwhile don't change the burst.
    // Colours 1 to 4 map to entries 0 to 3; others play neither burst nor sound.
    const int index = top->Color - 1;
    if (index < 0 || index >= static_cast<int>(particleLists.size())) return;
    StartRoutine(OnSiteRoutine(index, sound, seconds));
}

engine::Routine Stack::OnSiteRoutine(int particleIndex, int sound, float seconds) {
    co_await engine::Wait(seconds);
    PlayParticle(particleIndex);
    co_await engine::Wait(0.2f);
    auto& soundBus = app().Service<engine::SoundBus>();
    if (sound == 1)
        soundBus.Play("se_placewincard");
    else if (sound == 2)
        soundBus.Play("se_resetdeckcard");
}

void Stack::PlayParticle(int particleIndex) {
    const auto index = static_cast<std::size_t>(particleIndex);
    engine::ParticleSystem* effect = particleLists[index];
    if (!effect) return;
    effect->Play();
    if (index < particlePlays_.size()) ++particlePlays_[index];
}

// ---- saving

std::vector<int> Stack::GetSaveData() const {
    std::vector<int> ids;
    ids.reserve(cardList.size());
    for (const Card* card : cardList) ids.push_back(card->Id);
    return ids;
}

void Stack::Load(const std::vector<int>& cardIds) {
    Reset();
    // Saved ids are used as indices into this list, so the table's cards must be in place before
    // its piles are loaded.
    const auto& cards = table().cards;
    for (int cardId : cardIds) {
        Card* card = cardId >= 0 && cardId < static_cast<int>(cards.size())
                         ? cards[static_cast<std::size_t>(cardId)]
                         : nullptr;
        // Null slots, ids out of range and repeats within the pile are skipped: 3, 3, 5 loads 3
        // and 5. A card saved in two piles ends in the one loaded last, as AddCard takes it from
        // the first.
        if (!card || GetIndexOfCard(*card) >= 0) {
            engine::Log::Warning(fmt::format("Stack {0}: skipped saved card {1}", id, cardId));
            continue;
        }
        AddCard(*card);
    }
    if (table().IsGameWin()) {
        for (Card* card : cardList) card->node().SetActive(false);
    } else {
        UpdateSpacing();
    }
}

}  // namespace table
