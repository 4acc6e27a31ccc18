#pragma once
// A broadphase for crowds of moving solids. Kinematic bodies (and colliders
// under a body) pair only with dynamic bodies and triggers, never with one
// another nor with fixed colliders; Bullet's own broadphase still tests
// every moved one against everything near it before the masks reject the
// pair, which costs the square of a crowd's size. Here moving solids ("movers")
// live in a tree of their own that looks for no pairs; at each step the
// few proxies whose mask takes them ("seekers": dynamic bodies, triggers)
// look up the movers they overlap. Everything else goes to a plain
// btDbvtBroadphase, whose pair cache holds every pair.

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <vector>

namespace engine::physics_detail {

class SplitBroadphase : public btBroadphaseInterface {
 public:
  // Proxies whose filter group has a bit of `moverGroups` are movers.
  explicit SplitBroadphase(int moverGroups);
  ~SplitBroadphase() override;
  SplitBroadphase(const SplitBroadphase&) = delete;
  SplitBroadphase& operator=(const SplitBroadphase&) = delete;

  btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                 int group, int mask, btDispatcher* dispatcher) override;
  void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
  void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
               btDispatcher* dispatcher) override;
  void getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const override;
  void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& callback,
               const btVector3& aabbMin = btVector3(0, 0, 0), const btVector3& aabbMax = btVector3(0, 0, 0)) override;
  void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) override;
  void calculateOverlappingPairs(btDispatcher* dispatcher) override;
  btOverlappingPairCache* getOverlappingPairCache() override { return others_.getOverlappingPairCache(); }
  const btOverlappingPairCache* getOverlappingPairCache() const override { return others_.getOverlappingPairCache(); }
  void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override;
  void resetPool(btDispatcher* dispatcher) override { others_.resetPool(dispatcher); }
  void printStats() override { others_.printStats(); }

  // Whether any proxy can pair with a mover.
  bool hasSeekers() const { return !seekers_.empty(); }

 private:
  struct Pair {
    btBroadphaseProxy* seeker;
    btBroadphaseProxy* mover;
  };

  bool isMover(const btBroadphaseProxy* proxy) const { return (proxy->m_collisionFilterGroup & moverGroups_) != 0; }
  bool seeks(const btBroadphaseProxy* proxy) const { return (proxy->m_collisionFilterMask & moverGroups_) != 0; }
  void refreshSeekerPairs(btDispatcher* dispatcher);
  void dropPairsOf(const btBroadphaseProxy* proxy, btDispatcher* dispatcher);

  int moverGroups_;
  btDbvtBroadphase others_;
  btDbvt movers_;                     // leaves hold btDbvtProxy, owned here
  std::vector<btDbvtProxy*> seekers_;  // proxies of `others_`, in order of creation
  std::vector<Pair> pairs_;            // seeker-mover pairs in the cache, by ids
  std::vector<Pair> found_;            // scratch of refreshSeekerPairs
  btNodeStack stack_;
  btAlignedObjectArray<const btDbvtNode*> rayStack_;
};

}  // namespace engine::physics_detail
