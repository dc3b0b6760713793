#pragma once
#include <vector>

#include "render/ActiveList.h"
#include "scene/Component.h"
#include "scene/Math.h"

// The view: its object's world pose is the eye, looking along the object's +z with +y up and
// +x to the right on screen (a left-handed view). The first enabled camera draws.
class Camera : public Component {
public:
    float fieldOfView = 60.0f;   // vertical, degrees
    float nearClip = 0.1f;       // world units
    float farClip = 200.0f;      // world units; the quality level's draw distance may cut it shorter
    Vec4 background{0.53f, 0.72f, 0.9f, 1.0f};  // clear colour, also the fog colour

    Camera() = default;
    Camera(const Camera& other);
    ~Camera() override;
    void onEnable() override;
    void onDisable() override;

    // World to view (left-handed, +z forward).
    Mat4 viewMatrix() const;
    // View to clip for a viewport of this aspect (width / height), with the far plane at `far`.
    Mat4 projectionMatrix(float aspect, float far) const;
    // The camera that draws, or null.
    static Camera* main();

private:
    int slot_ = -1;
    static inline ActiveList<Camera> list_;
};
