#pragma once
#include <memory>
#include <string>

#include "scene/Component.h"
#include "scene/Math.h"
#include "scene/Ref.h"
#include "shop/ShopOffer.h"

class CharBuy;
class Image;
class SceneObject;
class ShopMessage;
class Text;
class Texture;

// What a price place of the shop shows at a glance, after the shop's own frame has set its
// labels: a coin beside the price, a tick beside an item in the chest, a seal beside the one
// worn, a padlock beside one locked, with the line that says what unlocks it; a button whose
// price the purse cannot pay is drawn greyed (it still takes the keys' focus) and, pressed,
// says how many coins are missing. One sits on each place: the wardrobe's item, and each
// power-up's upgrade row.
class PriceSign : public Component {
public:
    std::string powerUp;               // the upgrade row's power-up (its tag); empty: the wardrobe's item
    Ref<CharBuy> shop;
    Ref<Text> price;                   // the price or state line the shop writes
    bool centred = false;              // the line is centred: the sign and the line are centred together
    Ref<Image> sign;                   // beside the line
    std::shared_ptr<Texture> coinSprite;    // the sign's pictures: for sale,
    std::shared_ptr<Texture> ownedSprite;   // in the chest,
    std::shared_ptr<Texture> wornSprite;    // worn,
    std::shared_ptr<Texture> lockedSprite;  // locked (null: no sign in that state)
    Ref<Image> face;                   // the button's face and the lip under it, greyed while the
    Ref<Image> lip;                    // purse is short
    Ref<Text> caption;                 // the button's caption, dimmed with it
    Ref<SceneObject> unlockHint;       // shown while the item is locked
    Ref<ShopMessage> message;          // says what a press could not buy

    static constexpr float kSignGap = 8.0f;  // canvas units between the sign and the line

    void start() override;
    void lateUpdate() override;
    void Pressed();  // the place's button, after the shop's own operation

    ShopOffer offer() const;
    // "Not enough coins: 45 needed".
    static std::string notEnoughCoins(int needed);
    // About how wide `text` is drawn at `fontSize` canvas units (the UI font's advances).
    static float lineWidth(const std::string& text, float fontSize);

private:
    const PowerUp* row_ = nullptr;
    Vec4 faceColour_{1.0f};
    Vec4 lipColour_{1.0f};
    Vec4 captionColour_{1.0f};
    Vec4 priceColour_{1.0f};
    Vec2 pricePlace_{0.0f};
    Vec2 signPlace_{0.0f};
};
