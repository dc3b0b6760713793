// The hero's components keep the ones beside them they ask for often: what they are given must
// stay what a search of their own object gives.
#include <gtest/gtest.h>

#include "app/Engine.h"
#include "runner/OwnComponent.h"
#include "scene/TypeRegistry.h"

namespace {
class Beside : public Component {};
class Asker : public Component {
public:
    Beside* beside() const { return beside_.of(object()); }

private:
    OwnComponent<Beside> beside_;
};
}  // namespace

TEST(OwnComponent, IsTheOneOnItsOwnObjectCopiesIncluded) {
    TypeRegistry::instance().add<Beside>("Beside");
    TypeRegistry::instance().add<Asker>("Asker");
    Engine engine;
    SceneObject& hero = engine.createObject("Hero");
    Asker& asker = hero.addComponent<Asker>();
    EXPECT_EQ(asker.beside(), nullptr) << "none yet";
    Beside& first = hero.addComponent<Beside>();
    EXPECT_EQ(asker.beside(), &first) << "found once it has joined";
    hero.addComponent<Beside>();
    EXPECT_EQ(asker.beside(), &first) << "the first, as a search gives";
    // A copy made after the original asked: the copy's asker finds the copy's own.
    SceneObject& copy = engine.instantiate(hero);
    Asker* copied = copy.getComponent<Asker>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->beside(), copy.getComponent<Beside>());
    EXPECT_NE(copied->beside(), &first);
}
