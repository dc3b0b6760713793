#pragma once
#include <memory>
#include <vector>

#include "scene/Component.h"
#include "scene/Ref.h"

class SceneObject;
class Texture;

// Dresses the hero of the run in the outfit chosen in the shop, once, when the run starts: the
// costume texture or the special costume's model, the cap and the sword. A change of outfit
// shows from the next run.
class ItemsOn : public Component {
public:
    Ref<SceneObject> Mesh1;                // the hero model in clothing; its material takes the costume texture
    Ref<SceneObject> Mesh2;                // the special costume's model
    std::vector<Ref<SceneObject>> mechOn;  // swords 1 to 4 at 0 to 3
    std::vector<Ref<SceneObject>> capOn;   // caps 1 to 7 at 0 to 6
    std::shared_ptr<Texture> SCostum;      // costume textures: starting,
    std::shared_ptr<Texture> RCostum;      // red,
    std::shared_ptr<Texture> GCostum;      // blue
    int meshnum = 0;                       // "char", "cap" and "mech" as read at the start
    int capnum = 0;
    int mechnum = 0;

    void start() override;
};
