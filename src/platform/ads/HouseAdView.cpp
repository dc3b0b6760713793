/*
 * Builds the advert canvas once in awake(), a banner strip and a full-screen card, then on every
 * frame runs the network's tick and copies the network's state into those objects. Touches go the
 * other way: a button calls CloseCard or TapBanner by name, which only tells the network, and the
 * next sync() shows the outcome. The view decides nothing about adverts; the only state it keeps
 * is its references to the objects and the names of the two pictures shown last.
 */
#include "ads/HouseAdView.h"

#include <cmath>

#include <fmt/format.h>

#include "ads/BannerView.h"
#include "ads/HouseAdNetwork.h"
#include "app/Engine.h"
#include "lang/Lang.h"
#include "log/Log.h"
#include "render/Texture.h"
#include "scene/Assets.h"
#include "scene/SceneObject.h"
#include "time/Time.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/Image.h"
#include "ui/Text.h"
#include "ui/UiRect.h"

namespace {
constexpr int kCanvasOrder = 1000;  // above every canvas of the game
// The screens' canvases keep this many units each way, and so does this one: at one scale the
// banner's band at the bottom stays clear of their centred panels in every window shape.
const Vec2 kMinUnits{540.0f, 640.0f};
const Vec4 kBackdrop{0.0f, 0.0f, 0.0f, 0.82f};
const Vec4 kCloseColor{0.1f, 0.05f, 0.02f, 0.9f};
const Vec4 kTextColor{1.0f, 0.92f, 0.7f, 1.0f};

// Gives the object the shared text look and hands the text back, so that callers with fixed words
// can set them at once.
Text& label(SceneObject& obj, int size, const std::string& align) {
    Text& t = obj.addComponent<Text>();
    t.fontSize = size;
    t.alignment = align;
    t.color = kTextColor;
    return t;
}

// The handler is named by strings, so `op` and the component name must match this class and its
// public methods letter for letter; renaming either in the class alone still compiles.
Button& button(SceneObject& obj, SceneObject& view, const std::string& op) {
    Button& b = obj.addComponent<Button>();
    b.target = &view;
    b.component = "HouseAdView";
    b.operation = op;
    return b;
}
}  // namespace

// Anchors are fractions of the parent. Where both are equal, `w` and `h` are the size; where they
// stretch, they are added to the parent's span. The banner's title, stretched with w = -70 in a
// strip 320 wide, is 250 wide, and x = 30 moves it right, clear of the picture.
SceneObject& HouseAdView::child(SceneObject& parent, const std::string& name, float ax0, float ay0, float ax1,
                                float ay1, float x, float y, float w, float h) {
    SceneObject& obj = Engine::get().createObject(name);
    obj.setParent(&parent, false);
    UiRect& r = obj.addComponent<UiRect>();
    r.anchorMin = Vec2(ax0, ay0);
    r.anchorMax = Vec2(ax1, ay1);
    r.anchoredPosition = Vec2(x, y);
    r.sizeDelta = Vec2(w, h);
    return obj;
}

void HouseAdView::awake() {
    SceneObject& root = object();
    Canvas& canvas = root.addComponent<Canvas>();
    canvas.sortOrder = kCanvasOrder;
    canvas.minUnits = kMinUnits;

    // The 29 is half the height of 50 plus a margin of 4; sync() replaces place and size with
    // those of the banner actually shown.
    SceneObject& banner = child(root, "Banner", 0.5f, 0.0f, 0.5f, 0.0f, 0, 29, 320, 50);
    banner.addComponent<Image>();
    // The keys' focus passes the banner by: it stays on the game's own panels (a tap opens it).
    button(banner, root, "TapBanner").focusable = false;
    SceneObject& bannerPicture = child(banner, "Picture", 0.0f, 0.5f, 0.0f, 0.5f, 26, 0, 42, 42);
    // The picture lies on the banner, so it must not take the taps meant for the banner's button.
    bannerPicture.addComponent<Image>().raycastTarget = false;
    SceneObject& bannerTitle = child(banner, "Title", 0.0f, 0.0f, 1.0f, 1.0f, 30, 0, -70, 0);
    label(bannerTitle, 18, "left");
    banner_ = &banner;
    bannerPicture_ = &bannerPicture;
    bannerTitle_ = &bannerTitle;

    // Anchors from 0 to 1 with no added size stretch the backdrop over the whole canvas, so
    // touches beside the card land on it as well.
    SceneObject& cover = child(root, "Cover", 0.0f, 0.0f, 1.0f, 1.0f, 0, 0, 0, 0);
    cover.addComponent<Image>().color = kBackdrop;
    // Within 540 canvas units each way, so it fits landscape windows as well as portrait ones.
    SceneObject& card = child(cover, "Card", 0.5f, 0.5f, 0.5f, 0.5f, 0, 0, 440, 520);
    card.addComponent<Image>();
    SceneObject& tag = child(card, "Tag", 0.0f, 1.0f, 1.0f, 1.0f, 0, -24, -40, 32);
    label(tag, 16, "left").text = N_("House advert");
    // Heights here are measured from the card's middle, which reaches 260 each way: the picture
    // spans -40 to 190, the title -118 to -62, the body -162 to -118 and the countdown -222 to
    // -178. Making one taller means moving its neighbours.
    SceneObject& picture = child(card, "Picture", 0.5f, 0.5f, 0.5f, 0.5f, 0, 75, 230, 230);
    picture.addComponent<Image>().raycastTarget = false;
    SceneObject& title = child(card, "Title", 0.0f, 0.5f, 1.0f, 0.5f, 0, -90, -40, 56);
    label(title, 34, "center");
    SceneObject& body = child(card, "Body", 0.0f, 0.5f, 1.0f, 0.5f, 0, -140, -40, 44);
    label(body, 20, "center");
    SceneObject& countdown = child(card, "Countdown", 0.0f, 0.5f, 1.0f, 0.5f, 0, -200, -40, 44);
    label(countdown, 24, "center");
    SceneObject& close = child(card, "Close", 1.0f, 1.0f, 1.0f, 1.0f, -40, -40, 60, 60);
    close.addComponent<Image>().color = kCloseColor;
    button(close, root, "CloseCard");
    label(close, 30, "center").text = "X";
    cover_ = &cover;
    card_ = &card;
    picture_ = &picture;
    title_ = &title;
    body_ = &body;
    countdown_ = &countdown;
    // Without this the banner and the cover would keep the state they were created in until the
    // first update().
    sync();
}

void HouseAdView::update() {
    // The tick goes before sync(), so a load that ends or a reward that falls due in this frame is
    // drawn in the same frame.
    HouseAdNetwork::get().tick(Time::deltaTime());
    sync();
}

void HouseAdView::CloseCard() { HouseAdNetwork::get().closeCover(); }

void HouseAdView::TapBanner() { HouseAdNetwork::get().tapBanner(); }

void HouseAdView::showPicture(SceneObject& obj, const std::string& picture, std::string& shown) {
    // Asked at every frame while the card shows: a picture is loaded when the card changes,
    // and one that does not load is not read from disk again for the same card.
    if (picture == shown) return;
    shown = picture;
    Image* img = obj.getComponent<Image>();
    if (!img) return;
    std::shared_ptr<Texture> tex;
    if (!picture.empty()) {
        std::string error;
        tex = Assets::get<Texture>(picture, error);
        if (!tex) Log::errorOnce("House adverts", "picture " + picture, fmt::format("House adverts: picture '{}': {}", picture, error));
    }
    // A null texture also clears the sprite and hides the object, so a card without a usable
    // picture does not keep the last card's one.
    img->sprite = tex;
    obj.setActive(tex != nullptr);
}

void HouseAdView::sync() {
    const HouseAdNetwork& net = HouseAdNetwork::get();
    if (SceneObject* banner = banner_.get()) {
        // The cast is unchecked: it relies on visibleBanner() giving a BannerView or null.
        const auto* ad = static_cast<const BannerView*>(net.visibleBanner());
        const HouseAdNetwork::Card* card = net.bannerCard();
        banner->setActive(ad && card);
        if (ad && card) {
            if (auto* r = banner->getComponent<UiRect>()) {
                const bool top = ad->position() == AdPosition::Top;
                r->anchorMin = r->anchorMax = Vec2(0.5f, top ? 1.0f : 0.0f);
                // Keeps the strip 4 units from the screen's edge: for a height of 50 the centre
                // sits 29 units below the top or above the bottom.
                r->anchoredPosition = Vec2(0.0f, top ? -(ad->size().height / 2.0f + 4.0f) : ad->size().height / 2.0f + 4.0f);
                r->sizeDelta = Vec2(static_cast<float>(ad->size().width), static_cast<float>(ad->size().height));
            }
            banner->getComponent<Image>()->color = card->color;
            if (SceneObject* p = bannerPicture_.get()) showPicture(*p, card->picture, bannerPictureShown_);
            if (SceneObject* t = bannerTitle_.get()) t->getComponent<Text>()->text = card->title;
        }
    }
    if (SceneObject* cover = cover_.get()) {
        const HouseAdNetwork::Card* card = net.coverCard();
        cover->setActive(net.covering());
        if (net.covering()) {
            // The screen may be covered while coverCard() gives null; the card then takes the
            // default card colour, with empty words and no picture.
            if (SceneObject* c = card_.get()) c->getComponent<Image>()->color = card ? card->color : Vec4(0.2f, 0.1f, 0.05f, 1.0f);
            if (SceneObject* p = picture_.get()) showPicture(*p, card ? card->picture : std::string(), pictureShown_);
            if (SceneObject* t = title_.get()) t->getComponent<Text>()->text = card ? card->title : std::string();
            if (SceneObject* b = body_.get()) b->getComponent<Text>()->text = card ? card->text : std::string();
            if (SceneObject* c = countdown_.get()) {
                c->setActive(net.coverIsRewarded());
                // Rounded up, so 0.3 seconds left still reads 1 and the earned text waits until
                // nothing is left.
                const int left = static_cast<int>(std::ceil(net.rewardLeft()));
                c->getComponent<Text>()->text = left > 0 ? fmt::format(N_("Reward in {}"), left) : std::string(N_("Reward earned"));
            }
        }
    }
}
