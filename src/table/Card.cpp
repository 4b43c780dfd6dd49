#include "table/Card.h"

#include <fmt/format.h>

#include <iterator>

#include "engine/App.h"
#include "engine/Node.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/resources/PrefabLoader.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "table/CardGame.h"
#include "table/GameScore.h"
#include "table/RecordList.h"
#include "table/ShareData.h"
#include "table/Stack.h"
#include "table/TableContext.h"
#include "table/UICardAnimCallback.h"

namespace table {

namespace {

constexpr engine::Color kBlackTint{10 / 255.f, 10 / 255.f, 20 / 255.f, 1};  // "#0A0A14"
constexpr engine::Color kRedTint{220 / 255.f, 30 / 255.f, 60 / 255.f, 1};   // "#DC1E3C"

using Property = engine::AnimationClip::Property;

constexpr float kFlipHalf = 0.1f;
constexpr float kShakeStep = 0.05f;
constexpr float kShakeOffset = 8.f;

// Keys of one out-quad stretch from (t0, v0) to (t1, v1). Clip keys are linear; a few inner keys
// on the curve keep the squeeze and the wiggle easing out like the table's tweens.
void AddOutQuad(engine::AnimationClip& clip, Property property, float t0, float t1, float v0, float v1) {
    for (float f : {0.f, 0.25f, 0.5f, 0.75f, 1.f}) {
        const float eased = 1 - (1 - f) * (1 - f);
        clip.AddKey("", property, t0 + (t1 - t0) * f, v0 + (v1 - v0) * eased);
    }
}

// "AM_Card_Show": the card narrows to an edge and opens again, then its stop event.
engine::AnimationClip ShowClip() {
    engine::AnimationClip clip(Card::SHOW_CLIP, 2 * kFlipHalf);
    AddOutQuad(clip, Property::ScaleX, 0, kFlipHalf, 1, 0);
    AddOutQuad(clip, Property::ScaleX, kFlipHalf, 2 * kFlipHalf, 0, 1);
    clip.AddEvent(2 * kFlipHalf, UICardAnimCallback::FLIP_STOP_EVENT);
    return clip;
}

// "AM_Card_Shake": a short left-right wiggle back to the centre, then its stop event.
engine::AnimationClip ShakeClip() {
    constexpr float kStops[] = {-kShakeOffset, kShakeOffset, -kShakeOffset, kShakeOffset, 0.f};
    engine::AnimationClip clip(Card::SHAKE_CLIP, kShakeStep * float(std::size(kStops)));
    float t = 0, x = 0;
    for (float next : kStops) {
        AddOutQuad(clip, Property::PositionX, t, t + kShakeStep, x, next);
        t += kShakeStep;
        x = next;
    }
    clip.AddEvent(t, UICardAnimCallback::SHAKE_STOP_EVENT);
    return clip;
}

constexpr const char* kTemplate = "Prefabs/Card";
constexpr engine::Vector2 kCardSize{float(ShareData::CARD_WIDTH), float(ShareData::CARD_HEIGHT)};

// One image of the card's picture as the code builds it when the template lacks it. Positions and
// sizes follow the card art's layout (tools/artgen/CardArt.h); Card.json holds the same values.
struct ImagePart {
    const char* name;
    const char* atlas;
    const char* sprite;
    engine::Vector2 position;
    engine::Vector2 size;
    bool sliced = false;  // rounded corners stay round at any card size
    bool raycast = false;
    bool active = true;
};

// In drawing order; the corner index (rank over small suit, in the card's left third so that an
// older waste card shows it whole) sits above the court picture, which starts below it.
constexpr ImagePart kShadow{
    "Shadow", Card::CARD_ATLAS, "card_shadow", {0, -3}, kCardSize + engine::Vector2{8, 8}, true, false,
    false};
// The face is the card's pointer target.
constexpr ImagePart kFace{"Face", Card::CARD_ATLAS, "card_face", {0, 0}, kCardSize, true, true};
constexpr ImagePart kRank{"Rank", Card::CARD_ATLAS, "", {-30, 50}, {24, 24}};
constexpr ImagePart kColorSmall{"ColorSmall", Card::CARD_ATLAS, "", {-30, 29}, {16, 16}};
constexpr ImagePart kColorBig{"ColorBig", Card::CARD_ATLAS, "", {0, -19}, {54, 54}};
constexpr ImagePart kPattern{"Pattern", Card::CARD_ATLAS, "", {0, -21}, {71, 80}};
constexpr ImagePart kBack{"Back", Card::BACK_ATLAS, Card::DEFAULT_BACK, {0, 0}, kCardSize};

engine::Image* AddImage(engine::Node& parent, const ImagePart& part) {
    engine::Node& node = parent.CreateChild(part.name);
    node.SetAnchoredPosition(part.position);
    node.SetSize(part.size);
    auto* image = node.AddComponent<engine::Image>(part.atlas, part.sprite);
    if (part.sliced) image->type = engine::Image::Type::Sliced;
    image->SetRaycastTarget(part.raycast);
    node.SetActive(part.active);
    return image;
}

// The template's image `part`, or one built here when the template has none.
engine::Image* Picture(engine::Node& anim, const ImagePart& part) {
    if (engine::Node* node = anim.Find(part.name))
        if (auto* image = node->GetComponent<engine::Image>()) return image;
    return AddImage(anim, part);
}

// The template's child `name`, or a new one of the card's size.
engine::Node& Part(engine::Node& parent, const char* name) {
    if (engine::Node* part = parent.Find(name)) return *part;
    engine::Node& part = parent.CreateChild(name);
    part.SetSize(kCardSize);
    return part;
}

}  // namespace

TableContext& Card::table() const {
    return table_ ? *table_ : ShareData::Get();
}

int Card::width() {
    return ShareData::Get().cardWidth;
}
int Card::height() {
    return ShareData::Get().cardHeight;
}
float Card::scale() {
    return ShareData::Get().cardScale;
}

std::string Card::Data::ToString() const {
    return fmt::format("[Card.Data] id = {0}, color = {1}, rank = {2}", id, color, rank);
}

Card* Card::Create(engine::Node& parent) {
    // The template when there is one, else the parts are built in BuildPicture.
    engine::Node* node = parent.app().Service<engine::PrefabLoader>().Instantiate(kTemplate, &parent);
    if (!node) node = &parent.CreateChild("UICard");
    node->SetSize(kCardSize);
    node->SetLocalPosition({0, 0, 0});
    node->SetLocalScale({1, 1, 1});
    return node->AddComponent<Card>();
}

void Card::Awake() {
    BuildPicture();
}

// The card's picture: shadow, face, rank, suit signs, court picture, back, overlay, all on an inner
// element that the flip and shake clips move. Each part comes from the template when it has it.
void Card::BuildPicture() {
    animNode_ = &Part(node(), "Anim");
    BuildAnimation();

    shadow = &Picture(*animNode_, kShadow)->node();
    faceImage_ = Picture(*animNode_, kFace);
    rankImage = Picture(*animNode_, kRank);
    colorSmallImage = Picture(*animNode_, kColorSmall);
    colorBigImage = Picture(*animNode_, kColorBig);
    colorBigPattern = Picture(*animNode_, kPattern);
    cardBackImage = Picture(*animNode_, kBack);
    cardImmovable = animNode_->Find("Immovable");
    if (!cardImmovable) {
        cardImmovable = &Part(*animNode_, "Immovable");
        cardImmovable->SetActive(false);
    }
}

void Card::BuildAnimation() {
    cardAnimation = animNode_->AddComponent<engine::Animation>();
    cardAnimation->AddClip(ShowClip());
    cardAnimation->AddClip(ShakeClip());
    animCallback = animNode_->AddComponent<UICardAnimCallback>();
    animCallback->Bind(*cardAnimation);
}

void Card::Start() {
    state = State::Idle;
    animCallback->shakeCallback = [this] { ShakeStopCallback(); };
    animCallback->flipCallback = [this] { FlipStopCallback(); };
}

// A hidden card's player stands still, so a clip cut short by hiding would leave the card busy
// for good: end it here in the pose and state its end event would have left.
void Card::OnDisable() {
    if (!cardAnimation || !cardAnimation->isPlaying()) return;
    cardAnimation->Stop();
    Reset();
    if (state == State::Flip || state == State::Shake) state = State::Idle;
}

void Card::ShakeStopCallback() {
    state = State::Idle;
}
void Card::FlipStopCallback() {
    state = State::Idle;
}

void Card::Set(int id, int rank, int color, int style) {
    Id = id;
    Rank = rank;
    Color = color;
    Style = style;
    SetCardImage();
}

void Card::SetColor(int value) {
    Color = value;
    SetCardImage();
}

void Card::SetStyle(int style) {
    Style = style;
    SetCardImage();
}

void Card::SetCardImage() {
    // The small sign and the rank always use the plain style.
    colorSmallImage->SetSprite(fmt::format(fmt::runtime(cardColorSmall), 1, Color));
    rankImage->SetSprite(fmt::format(fmt::runtime(cardNum), 1, Rank));
    const engine::Color tint = Color % 2 != 0 ? kBlackTint : kRedTint;
    colorSmallImage->SetColor(tint);
    colorBigImage->SetColor(tint);
    rankImage->SetColor(tint);
    colorBigImage->node().SetActive(false);
    colorBigPattern->node().SetActive(false);
    if (Style == 2 && Rank > 10) {
        colorBigPattern->SetSprite(fmt::format(fmt::runtime(cardColorPattern), Style, Color, Rank));
        colorBigPattern->node().SetActive(true);
    } else {
        colorBigImage->SetSprite(fmt::format(fmt::runtime(cardColorBig), 1, Color));
        colorBigImage->node().SetActive(true);
    }
}

void Card::SetCardBackStyle(const std::string& sprite) {
    cardBackImage->SetSprite(BACK_ATLAS, sprite);
}

Card::Data Card::GetData() const {
    return {Id, Color, Rank};
}

int Card::GetStackId() const {
    return stack ? stack->id : -1;
}

int Card::GetIndexOnStack() const {
    return stack ? stack->GetIndexOfCard(*this) : -1;
}

bool Card::IsTopCard() const {
    return stack && !stack->IsEmpty() && stack->GetTopCard() == this;
}

bool Card::IsFirstCard() const {
    return stack && !stack->IsEmpty() && stack->GetCard(0) == this;
}

bool Card::IsFirstUpCard() const {
    return stack && !stack->IsEmpty() && stack->GetFirstUpCard() == this;
}

std::string Card::ToString() const {
    return fmt::format("[Card] id = {0} , color = {1}, rank = {2} state = {3} isUp = {4}", Id, Color, Rank,
                       static_cast<int>(state), isUp);
}

std::string Card::DebugName() const {
    return fmt::format("UICard[id:{0} color:{1} rank:{2} style:{3}]", Id, Color, Rank, Style);
}

// ---- turning and animation

void Card::Flip(bool flip, bool anim) {
    isUp = flip;
    cardBackImage->node().SetActive(!flip);
    ShowFace(flip);
    // Only the turn face up has a clip; a face-down "animated" turn would leave the card busy.
    if (anim && flip) {
        state = State::Flip;
        // The end event returns the card to Idle; without the clip nothing would.
        if (!cardAnimation->Play(SHOW_CLIP)) FlipStopCallback();
    }
}

// Under the back the face is not drawn at all: half the table's cards are face down, and drawing both
// sides doubles the cost of a frame. The face stays the card's pointer target, invisible.
void Card::ShowFace(bool faceUp) {
    faceImage_->SetAlpha(faceUp ? 1.f : 0.f);
    for (engine::Image* part : {rankImage, colorSmallImage, colorBigImage, colorBigPattern})
        part->SetEnabled(faceUp);
}

void Card::FlipWithAnim() {
    TableContext& share = table();
    if (isUp) {
        FlipDown(false);
        if (share.gameScore && stack) share.gameScore->Undo(*this, *stack);
    } else {
        if (share.gameScore && stack) share.gameScore->Move(*this, *stack);
        FlipUp(true);
        if (share.recordList) share.recordList->AddFlip(*this);
    }
}

void Card::Shake() {
    state = State::Shake;
    // Rewind first: Play keeps a shake that is already under way going.
    cardAnimation->Rewind();
    if (!cardAnimation->Play(SHAKE_CLIP)) ShakeStopCallback();
}

void Card::StopShake() {
    state = State::Idle;
    cardAnimation->Stop();
    animNode_->SetLocalPosition({0, 0, 0});
    // The player may have been turning the card: a stopped squeeze would leave it narrow.
    animNode_->SetLocalScale({1, 1, 1});
}

void Card::Reset() {
    animNode_->SetLocalPosition({0, 0, 0});
    animNode_->SetLocalScale({1, 1, 1});
}

void Card::SetShadowActive(bool active) {
    shadow->SetActive(active);
}

// ---- placement

void Card::SetParent(engine::Node& parent, bool reset) {
    node().SetParent(&parent, true);
    if (reset) node().SetLocalPosition({0, 0, 0});
}

void Card::SetPosition(engine::Vector3 v) {
    node().SetLocalPosition(v);
}

void Card::MoveToPosition(engine::Vector3 v, std::function<void()> callback, float duration) {
    if (moveTween_ && moveTween_->IsActive()) {
        moveTween_->Kill();
        if (auto previous = std::exchange(moveCallback_, nullptr)) previous();
    }
    state = State::Moving;
    moveCallback_ = std::move(callback);
    moveTween_ = engine::DOLocalMove(node(), v, duration);
    moveTween_->SetEase(engine::Ease::OutCubic).SetTarget(*this).OnComplete([this] {
        state = State::Idle;
        moveTween_.reset();
        if (auto done = std::exchange(moveCallback_, nullptr)) done();
    });
}

void Card::SaveOldPosition() {
    engine::Node* parent = node().parent();
    oldParent = parent ? parent->Weak() : engine::WeakRef<engine::Node>{};
    oldPosition = node().localPosition();
}

void Card::ReturnToOldPosition() {
    if (engine::Node* parent = oldParent.Get()) node().SetParent(parent, true);
    if (stack && stack->node().parent()) stack->node().SetAsLastSibling();
    MoveToPosition({0, oldPosition.y, 0}, nullptr, 0.3f);
}

void Card::RemoveFromCurrentStack() {
    if (!stack) return;
    stack->RemoveCard(*this);
    stack = nullptr;
}

// ---- rules and positions

bool Card::Test(const Stack& destination) const {
    if (!isUp) return false;
    if (const Card* top = destination.GetTopCard(); top && !top->isUp) return false;
    CardGame* game = table().currentGame;
    return game && game->CardTest(destination, *this);
}

engine::Vector3 Card::GetHintPosition() const {
    const float y = node().localPosition().y;
    if (!stack) return {0, y, 1};
    const engine::Vector3 pile = stack->node().localPosition();
    return {pile.x, pile.y + y, 1};
}

engine::Vector3 Card::GetMagicMovePosition() const {
    if (!stack) return {0, 0, 1};
    const engine::Vector3 pile = stack->node().localPosition();
    float y = pile.y + node().localPosition().y;
    if (stack->GetStackType() == Stack::StackType::Tableau) y += float(height() / 2);
    // Right of the centre the wand comes from the left, mirrored.
    if (pile.x > 0) return {pile.x - float(width() / 2) - 30, y, -1};
    return {pile.x + float(width() / 2) + 30, y, 1};
}

engine::Vector3 Card::GetScreenPosition() const {
    const engine::Vector2 centre = node().WorldRect().center();
    return {centre.x, centre.y, 0};
}

// ---- saving

int Card::GetSaveState() const {
    if (!node().activeSelf()) return INVISBLE;
    return isUp ? FACED_UP : FACED_DOWN;
}

void Card::Load(int saveState) {
    switch (saveState) {
        case FACED_UP:
            node().SetActive(true);
            FlipUp(false);
            break;
        case FACED_DOWN:
            node().SetActive(true);
            FlipDown(false);
            break;
        case INVISBLE:
            node().SetActive(false);
            break;
        default:
            break;
    }
}

}  // namespace table
