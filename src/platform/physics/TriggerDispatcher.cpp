/*
 * Answers trigger pairs with a yes-or-no overlap test instead of Bullet's contact generation. The
 * dispatcher hands such a pair its own algorithm object, which Bullet then runs at each collision
 * pass. Every run empties the pair's manifold and adds one point if the shapes overlap, so the
 * contact count is the answer. The algorithm owns that manifold from its first run until its
 * destructor releases it.
 */
#include "physics/TriggerDispatcher.h"

#include <new>

#include "physics/ShapeOverlap.h"

namespace {

bool isTrigger(const btCollisionObjectWrapper& w) {
    return (w.getCollisionObject()->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}

class TriggerOverlapAlgorithm : public btCollisionAlgorithm {
public:
    explicit TriggerOverlapAlgorithm(const btCollisionAlgorithmConstructionInfo& ci) : btCollisionAlgorithm(ci) {}
    ~TriggerOverlapAlgorithm() override {
        if (manifold_) m_dispatcher->releaseManifold(manifold_);
    }
    TriggerOverlapAlgorithm(const TriggerOverlapAlgorithm&) = delete;
    TriggerOverlapAlgorithm& operator=(const TriggerOverlapAlgorithm&) = delete;

    void processCollision(const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1, const btDispatcherInfo&,
                          btManifoldResult* out) override {
        // Made at the first test, as Bullet's own algorithms do: the world's list of manifolds,
        // and with it the order of the contact reports, stays as it was.
        if (!manifold_) manifold_ = m_dispatcher->getNewManifold(w0->getCollisionObject(), w1->getCollisionObject());
        out->setPersistentManifold(manifold_);
        // The last run's point must go first, or a pair that has parted would still report
        // contact.
        if (manifold_->getNumContacts() > 0) manifold_->clearManifold();
        const btTransform& t0 = w0->getWorldTransform();
        const btTransform& t1 = w1->getWorldTransform();
        if (!bullet::overlaps(*w0->getCollisionShape(), t0, *w1->getCollisionShape(), t1)) return;
        // Only the point's presence matters: the normal is fixed and the position is halfway
        // between the origins, so (0, 0, 0) and (2, 0, 0) give (1, 0, 0). Zero depth passes
        // Bullet's breaking-threshold check, which drops points too far apart.
        out->addContactPoint(btVector3(0, 1, 0), (t0.getOrigin() + t1.getOrigin()) * btScalar(0.5), 0);
    }
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&, btManifoldResult*) override { return 1; }
    void getAllContactManifolds(btManifoldArray& manifolds) override {
        if (manifold_) manifolds.push_back(manifold_);
    }

private:
    btPersistentManifold* manifold_ = nullptr;
};

}  // namespace

btCollisionAlgorithm* TriggerDispatcher::findAlgorithm(const btCollisionObjectWrapper* body0Wrap, const btCollisionObjectWrapper* body1Wrap,
                                                       btPersistentManifold* sharedManifold, ebtDispatcherQueryType queryType) {
    // Closest-point queries need real distances, so they go to Bullet, as do pairs without a
    // trigger or with an untestable shape.
    if (queryType == BT_CONTACT_POINT_ALGORITHMS && (isTrigger(*body0Wrap) || isTrigger(*body1Wrap)) &&
        bullet::overlapTestable(*body0Wrap->getCollisionShape()) && bullet::overlapTestable(*body1Wrap->getCollisionShape())) {
        btCollisionAlgorithmConstructionInfo ci;
        ci.m_dispatcher1 = this;
        ci.m_manifold = sharedManifold;
        // Built in the dispatcher's own memory, because Bullet destroys the algorithm and returns
        // that memory through the dispatcher.
        return new (allocateCollisionAlgorithm(sizeof(TriggerOverlapAlgorithm))) TriggerOverlapAlgorithm(ci);
    }
    return btCollisionDispatcher::findAlgorithm(body0Wrap, body1Wrap, sharedManifold, queryType);
}
