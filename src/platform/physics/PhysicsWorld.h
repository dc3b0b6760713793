#pragma once
#include <memory>
#include <unordered_map>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "app/EngineSystem.h"
#include "physics/Collider.h"
#include "physics/Collision.h"
#include "physics/RaycastHit.h"
#include "physics/Rigidbody.h"
#include "physics/TriggerDispatcher.h"
#include "scene/Ref.h"

class Engine;
class SceneObject;
namespace bullet {
struct WorldPose;
}

struct ColliderGroup;

// What the world keeps for one enabled collider. A solid collider of a body is a child shape
// of the body's compound; a collider without a body is a child shape of its group's compound
// (see ColliderGroup); a body's trigger is a collision object of its own, flagged kinematic:
// it is moved by its transform, never by the solver.
struct ColliderBinding {
    int index = -1;  // in PhysicsWorld::colliders_
    bool dirty = false;
    ColliderShape shape;
    std::unique_ptr<btCollisionShape> btShape;
    std::unique_ptr<btCollisionObject> object;  // a body's triggers only
    bool inWorld = false;
    Rigidbody* body = nullptr;  // the body it belongs to
    bool child = false;         // part of the body's compound
    bool trigger = false;
    ColliderGroup* group = nullptr;  // the group it is a child of (colliders without a body)
    int childIndex = -1;             // its place in the group's compound
    // What `shape` was worked out from: the collider's count of setting changes and its world
    // scale. While both stay, so does the shape, and it is not worked out again.
    uint32_t settings = 0;
    Vec3 scale{1.0f};
    // A group child's pose as last computed: the top-level object's scale, and the change stamp
    // then (a transform below the top with a newer stamp has moved since).
    Vec3 rootScale{1.0f};
    uint64_t seen = 0;
    // Its parent's pose in the top-level object's frame as last computed, while nothing between
    // them has moved: a child that only turns in place (a spinning coin) is posed from it in one
    // step instead of the whole way down from the top.
    const SceneObject* poseParent = nullptr;  // null: not known
    Vec3 parentPosition{0.0f};
    Quat parentRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 parentScale{1.0f};
    btTransform pose = btTransform::getIdentity();  // last pose given to Bullet (relative for children)

    // Whether the collider's shape at this world scale differs from `shape`, the new one then in
    // `fresh` for the caller to take up. Worked out only when a setting or the scale changed
    // since `shape` was.
    bool shapeChanged(const Collider& c, const Vec3& worldScale, ColliderShape& fresh) {
        if (c.settingChanges() == settings && worldScale == scale) return false;
        fresh = c.shapeFor(worldScale);
        settings = c.settingChanges();
        scale = worldScale;
        return !(fresh == shape);
    }
};

// The colliders without a body under one top-level object (a block of the track) that share a
// layer and the trigger flag: one compound, one collision object, one broadphase entry. The
// object is posed as the top-level object (position and rotation; its scale is in the child
// shapes), so the block's move is one bounds update and its children stay where they are in it.
struct ColliderGroup {
    struct Key {
        const SceneObject* root = nullptr;
        int layer = 0;
        bool trigger = false;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            return std::hash<const void*>()(k.root) ^ (static_cast<size_t>(k.layer) << 1 | (k.trigger ? 1u : 0u));
        }
    };
    Key key;
    size_t index = 0;  // in PhysicsWorld::groupList_
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btCollisionObject> object;
    std::vector<Collider*> members;  // members[i] is the compound's child i (null: gone, see below)
    // While its top-level object leaves the scene, every member goes in the same pass: the
    // compound is then left as it stands, the shapes of those gone kept here, and the group
    // is dropped whole when the last one has gone.
    std::vector<std::unique_ptr<btCollisionShape>> goneShapes;
    bool inWorld = false;
    bool queued = false;    // in PhysicsWorld::staleGroups_: its broadphase bounds are refreshed at the next sync
    bool reshaped = false;  // a child left or moved: the compound's own bounds are recomputed first
};

struct BodyBinding {
    int index = -1;  // in PhysicsWorld::bodies_
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<Collider*> attached;  // children and triggers of this body
    bool rebuild = false;
    bool kinematic = false;
    float mass = 1.0f;
    bool freezeRotation = true;
    Vec3 lastPosition{0.0f};  // the transform's pose as last handed over either way
    Quat lastRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 stepVelocity{0.0f};  // velocity before the current step, for collision reports
};

// The Bullet world: stepped at every physics step, contact reports delivered after the step.
class PhysicsWorld : public EngineSystem, private btOverlapFilterCallback {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    static PhysicsWorld* current() { return current_; }

    void physicsStep(float dt) override;
    // A world left empty by the old scene starts the new one as a new world would: Bullet's
    // broadphase hands out its handles and orders its pairs by its history, and the gravity is
    // the one the last scene left, so a scene played after others would step a hair apart from
    // the same scene in a new process.
    void sceneArriving() override;

    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    void addBody(Rigidbody& rb);
    void removeBody(Rigidbody& rb);
    void setBodyVelocity(Rigidbody& rb, const Vec3& v);

    bool raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance, int layerMask);
    // Structure changes and the transforms' poses, now.
    void syncTransforms();

    size_t colliderCount() const { return colliders_.size(); }
    size_t bodyCount() const { return bodies_.size(); }
    // Collision objects in Bullet's broadphase: bodies, bodies' triggers and groups.
    size_t broadphaseEntries() const { return static_cast<size_t>(world_.getNumCollisionObjects()); }
    // Entries the broadphase has room for now (it grows as they are needed).
    size_t broadphaseRoom() const { return broadphaseRoom_; }

private:
    struct Side {
        Collider* collider = nullptr;
        Rigidbody* body = nullptr;
    };
    struct PairKey {
        const Collider* a;
        const Collider* b;
        bool operator==(const PairKey&) const = default;
    };
    struct PairHash {
        size_t operator()(const PairKey& k) const {
            return std::hash<const void*>()(k.a) * 31u ^ std::hash<const void*>()(k.b);
        }
    };
    struct Touch {
        PairKey key;
        Ref<Collider> a, b;
        bool trigger = false;
    };
    enum class EventKind { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter };
    struct Event {
        EventKind kind;
        Ref<Collider> a, b;
        Ref<SceneObject> aBody, bBody;  // the bodies' objects, when not the colliders' own
        Collision forA, forB;
    };

    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
    int layerOf(const btCollisionObject& o) const;
    Side sideOf(const btCollisionObject* o, int childIndex) const;

    void markDirty(Collider& c);
    void syncStructure();
    void attach(Collider& c);
    void detach(Collider& c);
    void joinGroup(Collider& c, const ColliderGroup::Key& key);
    void pushGroupChild(Collider& c);
    bool reshapeGroupChild(Collider& c, const ColliderShape& shape);
    void leaveGroup(Collider& c);
    void dropGroup(ColliderGroup& g);
    void queueGroup(ColliderGroup& g, bool reshaped);
    void pushGroupPoses();
    void refreshGroups();
    void addToWorld(btCollisionObject& o);
    // Before an entry joins the broadphase: a larger one when this one is full.
    void makeBroadphaseRoom();
    static std::unique_ptr<btBroadphaseInterface> makeBroadphase(unsigned room);
    void recordBounds(btCollisionObject& o);
    void rebuildBody(Rigidbody& rb);
    void applyBodySettings(Rigidbody& rb);
    void pushPoses();
    void pushBody(Rigidbody& rb);
    void pullBodies();
    void collectContacts(std::vector<Event>& events);
    void endContacts(Collider& c);
    bool reshapeTrigger(Collider& c, const bullet::WorldPose& pose, const ColliderShape& shape);
    void dispatch(std::vector<Event>& events);
    void releaseCollider(Collider& c);
    void releaseBody(Rigidbody& rb);
    Event makeEvent(EventKind kind, Collider& a, Collider& b) const;

    static inline PhysicsWorld* current_ = nullptr;

    btDefaultCollisionConfiguration config_;
    TriggerDispatcher dispatcher_;
    unsigned broadphaseRoom_;  // entries the broadphase holds
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_;

    std::vector<Collider*> colliders_;
    std::vector<Rigidbody*> bodies_;
    std::vector<Collider*> dirty_;
    std::vector<Rigidbody*> rebuild_;
    // The groups in the order they were made (what the step walks: never in the order of the
    // top-level objects' addresses, so a replay does the same work in the same order).
    std::vector<std::unique_ptr<ColliderGroup>> groupList_;
    std::unordered_map<ColliderGroup::Key, ColliderGroup*, ColliderGroup::KeyHash> groups_;
    std::vector<ColliderGroup*> staleGroups_;
    size_t joining_ = 0;  // colliders being placed in this pass of syncStructure
    std::vector<Touch> touching_;  // what touched after the last step, in the order reported
    // What collectContacts builds at every step, kept with their room from step to step.
    std::unordered_map<PairKey, size_t, PairHash> touchIndex_;
    std::vector<Touch> touchingNext_;
    std::vector<Event> pendingExits_;  // contacts ended by a disable, reported at the next step
    bool stepping_ = false;
    std::vector<const btDbvtNode*> rayNodes_;
    // SceneObject::layerChanges() when every group's members were last seen to be on its layer:
    // while it stays so, a ray that does not look for a group's layer passes the group by.
    uint64_t groupLayersAt_ = ~uint64_t{0};  // a ray's walk through a group's tree, kept for the next
};
