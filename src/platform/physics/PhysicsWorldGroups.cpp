// Colliders without a body, grouped by their top-level object, layer and trigger flag: each
// group is one compound in the broadphase, so moving a block of the track costs one bounds
// update however many colliders it holds.
#include "physics/PhysicsWorld.h"

#include <algorithm>

#include "physics/BulletBridge.h"
#include "scene/SceneObject.h"
#include "scene/Transform.h"

using namespace bullet;

// Adds a collider (its shape made, b.pose set in the root's frame) to the group of `key`,
// making the group when it is the first.
void PhysicsWorld::joinGroup(Collider& c, const ColliderGroup::Key& key) {
    ColliderGroup*& slot = groups_[key];
    if (!slot) {
        groupList_.push_back(std::make_unique<ColliderGroup>());
        slot = groupList_.back().get();
        ColliderGroup& g = *slot;
        g.key = key;
        g.index = groupList_.size() - 1;
        // Room for the colliders placed in the same pass (a block's arrive together), so the
        // child list is not grown and copied again and again as they join.
        g.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(joining_));
        g.object = std::make_unique<btCollisionObject>();
        g.object->setUserPointer(&g);
        g.object->setUserIndex(kGroupTag);
        g.object->setCollisionShape(g.compound.get());
        int flags = btCollisionObject::CF_KINEMATIC_OBJECT;
        if (key.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        g.object->setCollisionFlags(flags);
        const btTransform frame = rootFrame(*key.root);
        g.object->setWorldTransform(frame);
        g.object->setInterpolationWorldTransform(frame);
    }
    ColliderGroup& g = *slot;
    ColliderBinding& b = *c.binding_;
    b.group = &g;
    b.childIndex = static_cast<int>(g.members.size());
    g.members.push_back(&c);
    g.compound->addChildShape(b.pose, b.btShape.get());
    queueGroup(g, false);
}

// Takes a collider out of its group's compound at once (its shape may be about to go); the last
// child takes its place. An empty group leaves the world.
void PhysicsWorld::leaveGroup(Collider& c) {
    ColliderBinding& b = *c.binding_;
    ColliderGroup& g = *b.group;
    const size_t i = static_cast<size_t>(b.childIndex);
    b.group = nullptr;
    b.childIndex = -1;
    if (!g.key.root->live()) {
        // The whole block is going: its compound is not reshaped child by child for nothing.
        g.members[i] = nullptr;
        if (g.goneShapes.empty()) g.goneShapes.reserve(g.members.size());
        g.goneShapes.push_back(std::move(b.btShape));
        if (g.goneShapes.size() == g.members.size()) dropGroup(g);
        return;
    }
    g.compound->removeChildShapeByIndex(static_cast<int>(i));
    g.members[i] = g.members.back();
    g.members[i]->binding_->childIndex = static_cast<int>(i);
    g.members.pop_back();
    if (!g.members.empty()) {
        queueGroup(g, true);
        return;
    }
    dropGroup(g);
}

// An empty group (or one whose members have all gone with their block) out of the world.
void PhysicsWorld::dropGroup(ColliderGroup& g) {
    if (g.inWorld) world_.removeCollisionObject(g.object.get());
    if (g.queued) std::erase(staleGroups_, &g);
    groups_.erase(g.key);
    const size_t at = g.index;
    groupList_[at] = std::move(groupList_.back());
    groupList_[at]->index = at;
    groupList_.pop_back();
}

void PhysicsWorld::queueGroup(ColliderGroup& g, bool reshaped) {
    g.reshaped = g.reshaped || reshaped;
    if (g.queued) return;
    g.queued = true;
    staleGroups_.push_back(&g);
}

// A group child that moved inside its block, changed shape, layer or block. Only what lies
// below the top-level object is looked at: the block's own move is the group's.
void PhysicsWorld::pushGroupChild(Collider& c) {
    ColliderBinding& b = *c.binding_;
    ColliderGroup& g = *b.group;
    // Whether its own transform moved, and whether one between it and the top-level object did.
    const Transform& own = c.transform();
    const SceneObject* parent = own.parent();
    const bool ownMoved = parent && own.changeStamp() > b.seen;
    bool aboveMoved = false;
    const Transform* t = parent ? &parent->transform() : &own;
    for (const SceneObject* p = t->parent(); p; p = t->parent()) {
        aboveMoved = aboveMoved || t->changeStamp() > b.seen;
        t = &p->transform();
    }
    const SceneObject* root = &t->object();
    if (root != g.key.root || c.object().layer() != g.key.layer) {
        attach(c);
        return;
    }
    const bool rootScaled = t->localScale() != b.rootScale;
    if (!ownMoved && !aboveMoved && !rootScaled && c.settingChanges() == b.settings) return;
    WorldPose pose;
    if (!parent) {
        pose = poseInRoot(own, root);
    } else {
        if (aboveMoved || rootScaled || b.poseParent != parent) {
            const WorldPose above = poseInRoot(parent->transform(), root);
            b.poseParent = parent;
            b.parentPosition = above.position;
            b.parentRotation = above.rotation;
            b.parentScale = above.scale;
        }
        pose = below(WorldPose{b.parentPosition, b.parentRotation, b.parentScale}, own);
    }
    b.rootScale = t->localScale();
    b.seen = Transform::lastChangeStamp();
    ColliderShape shape;
    const bool reshaped = b.shapeChanged(c, pose.scale, shape);
    if (reshaped && !reshapeGroupChild(c, shape)) {
        attach(c);
        return;
    }
    const btTransform inGroup = groupChildPose(pose, b.shape);
    if (!reshaped && inGroup == b.pose) return;
    b.pose = inGroup;
    g.compound->updateChildTransform(b.childIndex, inGroup, false);
    queueGroup(g, true);
}

// A child that changes size but not kind (a coin shrinking on its way to the magnet) swaps its
// shape where it stands: the pairs' algorithms read the shapes afresh at every test and keep
// none. Another kind of shape leaves the group and joins it again, so the pairs start over.
bool PhysicsWorld::reshapeGroupChild(Collider& c, const ColliderShape& shape) {
    ColliderBinding& b = *c.binding_;
    if (shape.kind != b.shape.kind) return false;
    std::unique_ptr<btCollisionShape> fresh = makeShape(shape, false);
    fresh->setUserPointer(&c);
    btCompoundShapeChild& child = b.group->compound->getChildList()[b.childIndex];
    child.m_childShape = fresh.get();
    child.m_childMargin = fresh->getMargin();
    b.btShape = std::move(fresh);
    b.shape = shape;
    return true;
}

// The groups' poses from their top-level objects, once every member has been checked to still
// belong to its group (so each group's object is a live member's top-level object).
void PhysicsWorld::pushGroupPoses() {
    for (const auto& g : groupList_) {
        const btTransform frame = rootFrame(*g->key.root);
        btCollisionObject& o = *g->object;
        if (frame == o.getWorldTransform()) continue;
        o.setWorldTransform(frame);
        o.setInterpolationWorldTransform(frame);
        queueGroup(*g, false);
    }
}

// New groups into the world, changed ones' bounds to the broadphase.
void PhysicsWorld::refreshGroups() {
    for (ColliderGroup* g : staleGroups_) {
        g->queued = false;
        if (g->reshaped) g->compound->recalculateLocalAabb();
        g->reshaped = false;
        if (!g->inWorld) {
            addToWorld(*g->object);
            // Static: asleep, its bounds refreshed by hand when it moves.
            g->object->forceActivationState(ISLAND_SLEEPING);
            g->inWorld = true;
        } else {
            world_.updateSingleAabb(g->object.get());
        }
    }
    staleGroups_.clear();
}
