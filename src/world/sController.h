#pragma once
#include <memory>
#include <vector>

#include "core/RunState.h"
#include "scene/Math.h"
#include "scene/Component.h"

class Material;

// The level's sway: each frame a two-dimensional offset eases back and forth between its bounds,
// and every block material's bending shader gets it as "_QOffset" (with "_Dist", the depth at
// which the street is moved by exactly that offset). All blocks that share those materials sway
// together, with no work per block.
class sController : public Component {
public:
    std::vector<std::shared_ptr<Material>> blocksMaterialList;  // the blocks' bending materials
    float moveX = 5;     // sideways bound: x swings between -moveX and moveX (5 to 35)
    float moveY = 1;     // vertical bound: y swings between -moveY / 3 and moveY (1 to 30)
    float distance = 100;  // handed to the shader unchanged as "_Dist" (1 to 100)

    // ---- working fields ----
    bool ok = false;     // x is heading for +moveX (set) or -moveX (clear)
    bool ok2 = false;    // y is heading for +moveY (set) or -moveY / 3 (clear)
    float xPos = 0;      // current sideways offset
    float yPos = 0;      // current vertical offset

    void update() override;

private:
    // Where each listed material keeps "_Dist" and "_QOffset", found when the material first
    // appears at its place in the list (the material is held, so its address stays its own).
    struct Slots {
        std::shared_ptr<Material> material;
        float* dist = nullptr;
        Vec4* offset = nullptr;
    };
    std::vector<Slots> slots_;
};
