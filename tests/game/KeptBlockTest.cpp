// The street's blocks come back from the ones that left behind the hero: each shipped block,
// whatever happened to it, is laid again as a fresh copy of its template would be, and a seeded
// run on kept blocks is the run on fresh copies, through a crash, a revive, a death and the next
// run.
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "GameFixture.h"
#include "anim/Animation.h"
#include "app/AppOptions.h"
#include "core/RunState.h"
#include "game/Bot.h"
#include "physics/BoxCollider.h"
#include "physics/PhysicsWorld.h"
#include "physics/SphereCollider.h"
#include "render/MeshRenderer.h"
#include "runner/Controller.h"
#include "scene/SceneLoader.h"
#include "scene/TypeRegistry.h"
#include "scene/Transform.h"
#include "world/BollAnim.h"
#include "world/BonusRoadDown.h"
#include "world/ChangeLightFence.h"
#include "world/Generation.h"
#include "world/ItemGenerate.h"
#include "world/PowerUpsGenerate.h"
#include "world/RotateQuads.h"
#include "world/StreetRandom.h"

namespace {

// Two ways to compare blocks, and a way to spoil one. fingerprint() writes a block out in full,
// streetView() gives the short form used once a second in a long run, and wearOut() changes state
// that a fingerprint prints, so anything left over from the last use shows up as a difference in
// the text.
class KeptBlockTest : public GameFixture {
protected:
    // Names an object by its path below the block, because two copies of a template hold different
    // objects and their addresses could never match. An empty reference gives "gone", and one that
    // leads out of the block gives "outside".
    static std::string where(const SceneObject* target, const SceneObject& root) {
        if (!target) return "gone";
        return const_cast<SceneObject*>(target)->root() == &root ? target->path().substr(root.name().size()) : "outside";
    }
    // Everything of a block the run can see: its objects, their flags and poses, and the state
    // of every component the blocks carry, with what its references point at.
    std::string fingerprint(SceneObject& block) {
        // Six significant digits for every number in the text, so differences smaller than that do
        // not count.
        std::ostringstream out;
        out.precision(6);
        block.visit([&](SceneObject& o) {
            const Transform& t = o.transform();
            const Vec3 p = t.localPosition(), s = t.localScale();
            const Quat q = t.localRotation();
            out << where(&o, block) << " tag=" << o.tag() << " layer=" << o.layer() << " self=" << o.activeSelf()
                << " hier=" << o.activeInHierarchy() << " pos=" << p.x << ',' << p.y << ',' << p.z << " rot=" << q.w << ',' << q.x
                << ',' << q.y << ',' << q.z << " scale=" << s.x << ',' << s.y << ',' << s.z << '\n';
            for (const auto& c : o.components()) {
                Component* k = c.get();
                // Both flags are written: a component can be enabled and still be off because its
                // object, or one above it, is inactive.
                out << "  " << k->type().name << " on=" << k->isActiveAndEnabled() << " enabled=" << k->enabled();
                if (auto* mr = dynamic_cast<MeshRenderer*>(k)) {
                    // Mesh and material go in as addresses, so two blocks match only if they share
                    // the very same ones. A renderer that kept a material of its own from its last
                    // use would differ here.
                    out << " mesh=" << mr->mesh << " material=" << mr->material.get() << " color=" << mr->color.x << ','
                        << mr->color.y << ',' << mr->color.z << ',' << mr->color.w << " shadows=" << mr->castShadows;
                } else if (auto* bc = dynamic_cast<BoxCollider*>(k)) {
                    out << " size=" << bc->size().x << ',' << bc->size().y << ',' << bc->size().z << " center=" << bc->center().x << ','
                        << bc->center().y << ',' << bc->center().z << " trigger=" << bc->isTrigger();
                } else if (auto* sc = dynamic_cast<SphereCollider*>(k)) {
                    out << " radius=" << sc->radius() << " trigger=" << sc->isTrigger();
                } else if (auto* an = dynamic_cast<Animation*>(k)) {
                    out << " playing=" << an->isPlaying();
                    // Each clip state as its name, its time and + or - for enabled, so a clip left
                    // halfway is told from one at its start.
                    for (const auto& st : an->states()) out << " " << st->name << '@' << st->time << (st->enabled ? "+" : "-");
                } else if (auto* ig = dynamic_cast<ItemGenerate*>(k)) {
                    out << " cases=" << where(ig->ItemCase1.get(), block) << ',' << where(ig->ItemCase2.get(), block) << ','
                        << where(ig->ItemCase3.get(), block);
                } else if (auto* pg = dynamic_cast<PowerUpsGenerate*>(k)) {
                    out << " powerUps=";
                    for (const auto& r : pg->PowerUps) out << where(r.get(), block) << ';';
                } else if (auto* br = dynamic_cast<BonusRoadDown*>(k)) {
                    // The pending StartTrap call is part of the state: a timer left from the last
                    // use would set the trap off in a street that never triggered it.
                    out << " piece=" << where(br->parentTran.get(), block) << " run=" << br->statusRun << br->startRunStart
                        << br->startRunEnd << br->startRunTrap << " times=" << br->runStart << ',' << br->runEnd << ',' << br->runTrap
                        << " percent=" << br->percentPlay << " trap=" << engine().isInvoking(*br, "StartTrap");
                } else if (auto* lf = dynamic_cast<ChangeLightFence*>(k)) {
                    out << " red=" << lf->lightRedNow << " yellow=" << lf->lightYellowNow
                        << " mesh=" << where(lf->myMesh ? &lf->myMesh->object() : nullptr, block)
                        << " next=" << engine().isInvoking(*lf, "UpdateNewLight");
                } else if (auto* ba = dynamic_cast<BollAnim*>(k)) {
                    out << " obj=" << where(ba->obj.get(), block);
                } else if (auto* rq = dynamic_cast<RotateQuads*>(k)) {
                    out << " speed=" << rq->speedRotate;
                }
                out << '\n';
            }
        });
        return out.str();
    }
    // A block as the street shows it: its template's name, its place, and which of its
    // objects are in play (the variant, the power-up, the coins left).
    static std::string streetView(SceneObject& block) {
        // The depth has four decimals and then comes one digit per object in visiting order, 1 for
        // active in the hierarchy. A coin taken or another variant shown changes the digits.
        std::string out = block.name() + fmt::format("@{:.4f} ", block.transform().position().z);
        block.visit([&](SceneObject& o) { out += o.activeInHierarchy() ? '1' : '0'; });
        return out;
    }
    static SceneObject& blockTemplate(int k) { return Templates::get(fmt::format("templates/blocks/Block{}.json", k)); }

    // Its last use, as a run leaves a block: coins and the power-up taken, the barrels and the
    // traps set off, the lights changed, parts moved and switched, an effect left on it.
    void wearOut(SceneObject& block) {
        // Collected first and destroyed after the walk, so the tree is not changed while it is
        // being visited.
        std::vector<SceneObject*> taken;
        block.visit([&](SceneObject& o) {
            for (const char* tag : {"coin", "Item", "mag", "x2", "bote", "jetPuck"})
                if (o.compareTag(tag)) taken.push_back(&o);
        });
        for (SceneObject* o : taken) engine().destroy(*o);
        for (BonusRoadDown* b : block.getComponentsInChildren<BonusRoadDown>(true)) {
            b->statusRun = true;
            b->startRunTrap = true;
            b->runTrap = 0.5f;
            // Three seconds outlast the 30 frames run before the block is given back, half a
            // second at 60 a second, so the call is still due then unless something cancels it.
            b->invoke("StartTrap", 3.0f);
        }
        for (ChangeLightFence* f : block.getComponentsInChildren<ChangeLightFence>(true)) f->UpdateNewLight();
        for (BollAnim* b : block.getComponentsInChildren<BollAnim>(true))
            if (Animation* a = b->obj->getComponent<Animation>()) a->play("bochki");
        for (MeshRenderer* mr : block.getComponentsInChildren<MeshRenderer>(true)) {
            mr->ownMaterial();
            mr->color = Vec4(0.1f, 0.2f, 0.3f, 1.0f);
        }
        // Doubled from the present size, so it differs from the template's whatever the shipped
        // size is, as long as that is not zero.
        for (BoxCollider* bc : block.getComponentsInChildren<BoxCollider>(true)) bc->setSize(bc->size() * 2.0f);
        for (SceneObject* c : block.transform().children()) {
            c->transform().translate(Vec3(0.0f, -3.0f, 0.0f));
            c->setActive(!c->activeSelf());
        }
        // A child the template does not have: if it stayed, the fingerprint would gain lines.
        engine().createObject("Burst").setParent(&block);
    }
};

// For each of the six blocks, a worn copy is given back and laid again, then compared with a plain
// instantiate() of the same template. They are compared twice: as made, before any frame, and one
// frame later, once the spawners have drawn.
TEST_F(KeptBlockTest, EveryShippedBlockComesBackAsAFreshCopyOfItsTemplate) {
    loadScene("game");
    engine().runFrames(2);
    // Far to the side of the hero's lanes, and the same place for both copies, since the pose is
    // part of the fingerprint.
    const Vec3 aside(500.0f, 0.0f, 60.0f);
    const Quat none(1.0f, 0.0f, 0.0f, 0.0f);
    PhysicsWorld& physics = *engine().system<PhysicsWorld>();
    for (int k = 1; k <= 6; ++k) {
        SCOPED_TRACE(fmt::format("Block{}", k));
        SceneObject& original = blockTemplate(k);
        SceneObject& used = engine().instantiateReusing(original, aside, none);
        // Time for the block to start and run before it is worn out; the second 30 frames let the
        // changes take effect.
        engine().runFrames(30);
        wearOut(used);
        engine().runFrames(30);
        // The street keeps its own blocks too; this one is kept last, and taken first.
        const size_t keptBefore = engine().keptCopies(original);
        engine().destroyKeeping(used, original);
        engine().runFrames(1);
        ASSERT_EQ(engine().keptCopies(original), keptBefore + 1);
        // The baseline for both counts below, read while neither the used block nor its successor
        // is in the world.
        const size_t colliders = physics.colliderCount();

        // The same street draws for both: the variant and the power-up come out the same.
        const uint64_t reusedBefore = engine().copiesReused();
        StreetRandom::stream().seed(40 + k);
        SceneObject& reused = engine().instantiateReusing(original, aside, none);
        // Without this the block could be a new copy, and the comparison would set fresh against
        // fresh and prove nothing.
        ASSERT_EQ(engine().copiesReused(), reusedBefore + 1);
        const std::string reusedMade = fingerprint(reused);
        engine().runFrames(1);
        const std::string reusedStarted = fingerprint(reused);
        const size_t reusedColliders = physics.colliderCount() - colliders;
        // Destroyed without keeping, and gone before the fresh copy comes, so the two never stand
        // in the same place and both collider counts start from the same baseline.
        engine().destroy(reused);
        engine().runFrames(1);
        ASSERT_EQ(physics.colliderCount(), colliders) << "a block's colliders leave the world with it";

        // Seeded again because the first copy has already drawn from the stream; Block1 gets 41
        // both times, Block6 gets 46.
        StreetRandom::stream().seed(40 + k);
        SceneObject& fresh = engine().instantiate(original, aside, none);
        EXPECT_EQ(reusedMade, fingerprint(fresh));
        engine().runFrames(1);
        EXPECT_EQ(reusedStarted, fingerprint(fresh));
        EXPECT_EQ(reusedColliders, physics.colliderCount() - colliders) << "the same colliders join the world";
        engine().destroy(fresh);
        engine().runFrames(1);
    }
}

// The same seeded session is played twice, with keeping off and then on, and the two records are
// compared second by second. The bot is made to err so that crashes, a revive and a new run fall
// within the comparison.
TEST_F(KeptBlockTest, ASeededRunOnKeptBlocksIsTheRunOnFreshCopies) {
    struct Play {
        std::vector<std::string> seconds;  // the street and the hero at each second
        uint64_t reused = 0;
        int revives = 0;
        int deaths = 0;
    };
    const AppOptions saved = AppOptions::current();
    auto play = [&](bool keeping) {
        Play p;
        restart(23);
        AppOptions opts = saved;
        opts.botSkill = 0.4f;  // misses now and then: crashes come
        AppOptions::setCurrent(opts);
        // Set before the scene loads, so the first blocks of the street are already laid under
        // this setting.
        engine().setKeepingCopies(keeping);
        SceneObject& botObject = engine().createObject("Bot");
        // The bot has to outlive the scene loads, the first one and the one after each death.
        botObject.setKeepOnSceneChange(true);
        botObject.addComponent<Bot>();
        loadScene("game");
        engine().tick();
        Controller::roundLife = 1;  // one revive on hand
        // Ends at the second death or after 150 seconds. Deaths are checked only between seconds,
        // so the second in which the last one falls is still played out and recorded.
        for (int second = 0; second < 150 && p.deaths < 2; ++second) {
            for (int f = 0; f < 60; ++f) {
                // Read before the frame: a drop during it is a revive spent. The refill after a
                // death comes after the check and is read afresh next time, so it is never
                // counted.
                const int lamps = Controller::roundLife;
                engine().tick();
                // The bot takes the revive it is offered.
                if (Controller::roundLife < lamps) ++p.revives;
                if (Controller::die) {
                    ++p.deaths;
                    engine().loadScene("game");  // the next run
                    engine().tick();
                    Controller::roundLife = 1;
                }
            }
            std::ostringstream out;
            // Together with std::fixed this means five decimals, so a hero at 2.2 is written as
            // 2.20000.
            out.precision(5);
            out << std::fixed << GenerationState::Distance << ' ' << ControllerState::coinCount;
            if (SceneObject* hero = engine().findWithTag("Player")) {
                const Vec3 h = hero->transform().position();
                out << " hero " << h.x << ',' << h.y;
            }
            if (SceneObject* t = engine().find("Track"))
                for (const auto& b : t->getComponent<Generation>()->queue())
                    if (b) out << " | " << streetView(*b);
            p.seconds.push_back(out.str());
        }
        p.reused = engine().copiesReused();
        return p;
    };
    const Play fresh = play(false);
    const Play kept = play(true);
    // Put back before the checks, because a failed ASSERT leaves the test at once and would hand
    // the clumsy bot's options to later tests.
    AppOptions::setCurrent(saved);
    // Shows that the switch works, so the first play really is one on fresh copies.
    EXPECT_EQ(fresh.reused, 0u);
    EXPECT_GT(kept.reused, 10u) << "the street laid its blocks from kept ones";
    // These two guard the test itself: if the seed brought no revive or no death, equal records
    // would say nothing about them.
    EXPECT_GE(fresh.revives, 1) << "the run should take a revive";
    EXPECT_GE(fresh.deaths, 1) << "the run should end in a death and go on to the next";
    EXPECT_EQ(kept.revives, fresh.revives);
    EXPECT_EQ(kept.deaths, fresh.deaths);
    // The lengths must match before the loop indexes both records. The loop then stops at the
    // first second that differs, as the ones after it would mostly repeat the same divergence.
    ASSERT_EQ(kept.seconds.size(), fresh.seconds.size());
    for (size_t i = 0; i < kept.seconds.size(); ++i) ASSERT_EQ(kept.seconds[i], fresh.seconds[i]) << "second " << i;
}

}  // namespace
