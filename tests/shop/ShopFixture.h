#pragma once
#include <memory>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "scene/SceneObject.h"

class Texture;

// A small wardrobe: a CharBuy with every object it drives, the preview model and the hero's
// outfit; the three costume textures are made in code; the clips "Open" and "opendoor" are
// written to a content folder of the test's own. The saved state starts empty. No sound device
// is opened, so a test may fork the process safely.
class ShopFixture : public EngineFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // The shop scene (CharBuy on "Shop", its preview "Preview") plus any extra objects (JSON
    // object texts, comma-separated).
    void loadShop(const std::string& extraObjects = "");
    SceneObject& object(const std::string& path);
    std::string text(const std::string& path);
    bool shown(const std::string& path) { return object(path).activeSelf(); }
    // The texture on the first renderer under a model.
    std::shared_ptr<Texture> textureOf(const std::string& path);
    // Names (Cap1 ...) of the shown children of a folder of models.
    std::vector<std::string> shownParts(const std::string& folder);

    // Runs a public operation by name, between frames, as a button does.
    void press(const std::string& path, const std::string& op);

    std::shared_ptr<Texture> start, red, blue;
    TempDir saves;
    TempDir content;
};
