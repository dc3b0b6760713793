#pragma once
#include <string>
#include <vector>

#include "render/ActiveList.h"
#include "scene/Component.h"
#include "scene/Math.h"

// A light. A directional light shines along its object's forward axis (+z of its rotation);
// a point light shines from its object's position and fades to nothing at `range`.
class Light : public Component {
public:
    std::string kind = "directional";  // "directional" | "point"
    Vec4 color{1.0f};                  // rgb used; alpha ignored
    float intensity = 1.0f;            // multiplies the colour; 0 switches the light off
    float range = 10.0f;               // point lights: world units

    Light() = default;
    Light(const Light& other);
    ~Light() override;
    void onEnable() override;
    void onDisable() override;

    bool isPoint() const { return kind == "point"; }
    static const std::vector<Light*>& active() { return list_.items(); }

private:
    int slot_ = -1;
    static inline ActiveList<Light> list_;
};
