#pragma once
#include <btBulletDynamicsCommon.h>

// Bullet's dispatcher, except that a pair with a trigger on either side (a collision object
// that gives no contact response) is only asked whether its shapes overlap. Bullet would work
// out contact points and, for a coin deep inside the magnet's field, a full penetration depth
// at every step, only for the trigger to read whether there was any point at all. Such a pair
// keeps a contact manifold like any other: one point at zero distance while the shapes
// overlap, none while they do not.
class TriggerDispatcher : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;

    btCollisionAlgorithm* findAlgorithm(const btCollisionObjectWrapper* body0Wrap, const btCollisionObjectWrapper* body1Wrap,
                                        btPersistentManifold* sharedManifold, ebtDispatcherQueryType queryType) override;
};
