#pragma once
#include <memory>
#include <string>

#include "scene/Component.h"
#include "scene/Ref.h"

class SceneObject;
class Texture;

// The house network's drawing and touches: a canvas above every other on an object that
// survives scene changes, with the banner strip and the full-screen card (a backdrop that takes
// every touch, the card's picture and words, the rewarded countdown, the close button). Its
// frame also runs the network's frame, so loads end on the main loop.
class HouseAdView : public Component {
public:
    void awake() override;
    void update() override;

    // Bound to the card's close button and to the banner.
    void CloseCard();
    void TapBanner();

private:
    SceneObject& child(SceneObject& parent, const std::string& name, float ax0, float ay0, float ax1, float ay1,
                       float x, float y, float w, float h);
    // `shown` is the picture the object shows now (the empty name for none).
    void showPicture(SceneObject& obj, const std::string& picture, std::string& shown);
    void sync();

    Ref<SceneObject> banner_, bannerPicture_, bannerTitle_;
    Ref<SceneObject> cover_, card_, picture_, title_, body_, countdown_;
    std::string bannerPictureShown_, pictureShown_;
};
