#include "shop/PriceSign.h"

#include <stdexcept>
#include <string_view>

#include <fmt/format.h>

#include "lang/Lang.h"
#include "scene/SceneObject.h"
#include "shop/CharBuy.h"
#include "shop/ShopMessage.h"
#include "ui/Image.h"
#include "ui/Text.h"
#include "ui/UiRect.h"

namespace {

// A button the purse cannot pay for: grey, its caption and its price faded.
constexpr Vec4 kShortFace{0.42f, 0.4f, 0.38f, 1.0f};
constexpr Vec4 kShortLip{0.25f, 0.24f, 0.23f, 1.0f};
constexpr float kShortCaptionAlpha = 0.6f;
constexpr Vec4 kShortPrice{0.95f, 0.45f, 0.4f, 1.0f};

// The UI font's (DejaVu Sans) advance of each printable ASCII character, in thousandths of its
// size, from the space on; other characters count as an average letter.
constexpr int kAdvance[95] = {
    318, 401, 460, 838, 636, 950, 780, 275, 390, 390, 500, 838, 318, 361, 318, 337,  // space to /
    636, 636, 636, 636, 636, 636, 636, 636, 636, 636, 337, 337, 838, 838, 838, 531,  // 0 to ?
    1000, 684, 686, 698, 770, 632, 575, 775, 752, 295, 295, 656, 557, 863, 748, 787,  // @ to O
    603, 787, 695, 635, 611, 732, 684, 989, 685, 611, 685, 390, 337, 390, 838, 500,  // P to _
    500, 613, 635, 550, 635, 615, 352, 635, 634, 278, 278, 579, 278, 974, 634, 612,  // ` to o
    635, 635, 411, 521, 392, 634, 592, 818, 592, 592, 525, 636, 337, 636, 838};      // p to ~
constexpr int kOtherAdvance = 600;

Vec2& placeOf(SceneObject& o) { return o.getComponent<UiRect>()->anchoredPosition; }

}  // namespace

float PriceSign::lineWidth(const std::string& text, float fontSize) {
    int thousandths = 0;
    for (const unsigned char c : text) {
        if (c >= 32 && c < 127) thousandths += kAdvance[c - 32];
        else if ((c & 0xC0) != 0x80) thousandths += kOtherAdvance;  // the first byte of a UTF-8 character
    }
    return static_cast<float>(thousandths) * fontSize / 1000.0f;
}

// One number and no word that agrees with it, so each language's plural forms can say it.
std::string PriceSign::notEnoughCoins(int needed) { return fmt::format(N_("Not enough coins: {} needed"), needed); }

void PriceSign::start() {
    if (!powerUp.empty()) {
        row_ = powerUpWithTag(powerUp);
        if (!row_) throw std::runtime_error("no power-up has the tag \"" + powerUp + "\"");
    }
    if (face) faceColour_ = face->color;
    if (lip) lipColour_ = lip->color;
    if (caption) captionColour_ = caption->color;
    priceColour_ = price->color;
    pricePlace_ = placeOf(price->object());
    signPlace_ = placeOf(sign->object());
}

ShopOffer PriceSign::offer() const { return row_ ? ShopOffer::upgrade(*shop, *row_) : ShopOffer::wardrobe(*shop); }

void PriceSign::lateUpdate() {
    if (!powerUp.empty() && !row_) return;
    const ShopOffer o = offer();
    const std::shared_ptr<Texture>* picture = nullptr;
    switch (o.state) {
        case ShopOffer::State::ForSale: picture = &coinSprite; break;
        case ShopOffer::State::Owned: picture = &ownedSprite; break;
        case ShopOffer::State::Worn: picture = &wornSprite; break;
        case ShopOffer::State::Locked: picture = &lockedSprite; break;
        default: break;
    }
    const bool signed_ = picture && *picture;
    sign->setEnabled(signed_);
    if (signed_) sign->sprite = *picture;
    if (centred) {
        // The sign stands left of the line and the two are centred together.
        const float signWidth = sign->object().getComponent<UiRect>()->sizeDelta.x;
        const float shift = signed_ ? (signWidth + kSignGap) / 2.0f : 0.0f;
        placeOf(price->object()).x = pricePlace_.x + shift;
        placeOf(sign->object()).x = signPlace_.x + shift - lineWidth(price->text, static_cast<float>(price->fontSize)) / 2.0f -
                                    kSignGap;
    }

    const bool short_ = o.unaffordable(shop->money);
    if (face) face->color = short_ ? kShortFace : faceColour_;
    if (lip) lip->color = short_ ? kShortLip : lipColour_;
    if (caption) caption->color = short_ ? Vec4(Vec3(captionColour_), captionColour_.w * kShortCaptionAlpha) : captionColour_;
    price->color = short_ ? kShortPrice : priceColour_;
    if (unlockHint) unlockHint->setActive(o.state == ShopOffer::State::Locked);
}

void PriceSign::Pressed() {
    const ShopOffer o = offer();
    if (o.unaffordable(shop->money) && message) message->say(notEnoughCoins(o.shortfall(shop->money)));
}
