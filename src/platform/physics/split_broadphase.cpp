// The split broadphase: movers in a tree without pair finding, seekers
// looking them up once per step.

#include "platform/physics/split_broadphase.h"

#include <algorithm>

namespace engine::physics_detail {

namespace {

// How far a mover's box in the tree reaches beyond its bounds, in scene
// units, and further ahead along its last move: up to that many moves like
// it, at most kMaxLookAhead units. A walker then stays inside its box for a
// dozen moves or more, and one shuffling in a packed crowd for good, so
// most moves leave the tree alone (with a margin of 0.1, one move in seven
// of a packed horde rebuilt a branch; with 0.3, one in thirty).
constexpr btScalar kMoverMargin = 0.3f;
constexpr btScalar kLookAheadMoves = 10;
constexpr btScalar kMaxLookAhead = 1;

// The share of the movers' tree rebalanced per step, in percent.
constexpr int kRebalancePercent = 1;

// Hands each leaf met to a broadphase callback (rays and box queries).
struct ToCallback : btDbvt::ICollide {
  explicit ToCallback(btBroadphaseAabbCallback& c) : callback(c) {}
  void Process(const btDbvtNode* leaf) override { callback.process(static_cast<btBroadphaseProxy*>(leaf->data)); }
  btBroadphaseAabbCallback& callback;
};

// Whether the filters of both let the pair be (as the pair cache decides).
bool filtersAllow(const btBroadphaseProxy* a, const btBroadphaseProxy* b) {
  return (a->m_collisionFilterGroup & b->m_collisionFilterMask) && (b->m_collisionFilterGroup & a->m_collisionFilterMask);
}

}  // namespace

SplitBroadphase::SplitBroadphase(int moverGroups) : moverGroups_(moverGroups) {
  // Pairs are looked for once per step, not at every proxy made or moved:
  // bodies made and remade in one frame (a spawned horde taking its
  // settings) then leave no pairs behind for Bullet to search out one by one.
  others_.m_deferedcollide = true;
}

SplitBroadphase::~SplitBroadphase() {
  // The world removes its objects first; this frees what a leak left.
  struct Free : btDbvt::ICollide {
    void Process(const btDbvtNode* leaf) override { delete static_cast<btDbvtProxy*>(leaf->data); }
  } free;
  if (movers_.m_root) btDbvt::enumLeaves(movers_.m_root, free);
}

btBroadphaseProxy* SplitBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                                void* userPtr, int group, int mask, btDispatcher* dispatcher) {
  if (!(group & moverGroups_)) {
    auto* proxy = static_cast<btDbvtProxy*>(
        others_.createProxy(aabbMin, aabbMax, shapeType, userPtr, group, mask, dispatcher));
    if (seeks(proxy)) seekers_.push_back(proxy);
    return proxy;
  }
  auto* proxy = new btDbvtProxy(aabbMin, aabbMax, userPtr, group, mask);
  proxy->m_uniqueId = ++others_.m_gid;  // one sequence for both: the pair cache keys pairs by id
  btDbvtVolume box = btDbvtVolume::FromMM(aabbMin, aabbMax);
  box.Expand(btVector3(kMoverMargin, kMoverMargin, kMoverMargin));
  proxy->leaf = movers_.insert(box, proxy);
  return proxy;
}

void SplitBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
  if (isMover(proxy)) {
    dropPairsOf(proxy, dispatcher);
    auto* mover = static_cast<btDbvtProxy*>(proxy);
    movers_.remove(mover->leaf);
    delete mover;
    return;
  }
  if (seeks(proxy)) {
    dropPairsOf(proxy, dispatcher);
    std::erase(seekers_, proxy);
  }
  others_.destroyProxy(proxy, dispatcher);
}

void SplitBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                              btDispatcher* dispatcher) {
  if (!isMover(proxy)) return others_.setAabb(proxy, aabbMin, aabbMax, dispatcher);
  auto* mover = static_cast<btDbvtProxy*>(proxy);
  btVector3 ahead = (aabbMin - mover->m_aabbMin) * kLookAheadMoves;
  ahead.setMax(btVector3(-kMaxLookAhead, -kMaxLookAhead, -kMaxLookAhead));
  ahead.setMin(btVector3(kMaxLookAhead, kMaxLookAhead, kMaxLookAhead));
  mover->m_aabbMin = aabbMin;
  mover->m_aabbMax = aabbMax;
  btDbvtVolume box = btDbvtVolume::FromMM(aabbMin, aabbMax);
  movers_.update(mover->leaf, box, ahead, kMoverMargin);  // nothing to do while it stays inside its box
}

void SplitBroadphase::getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const {
  if (!isMover(proxy)) return others_.getAabb(proxy, aabbMin, aabbMax);
  aabbMin = proxy->m_aabbMin;
  aabbMax = proxy->m_aabbMax;
}

void SplitBroadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& callback,
                              const btVector3& aabbMin, const btVector3& aabbMax) {
  others_.rayTest(rayFrom, rayTo, callback, aabbMin, aabbMax);
  ToCallback forward(callback);
  movers_.rayTestInternal(movers_.m_root, rayFrom, rayTo, callback.m_rayDirectionInverse, callback.m_signs,
                          callback.m_lambda_max, aabbMin, aabbMax, rayStack_, forward);
}

void SplitBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) {
  others_.aabbTest(aabbMin, aabbMax, callback);
  ToCallback forward(callback);
  btNodeStack stack;  // the callback may query again
  movers_.collideTVNoStackAlloc(movers_.m_root, btDbvtVolume::FromMM(aabbMin, aabbMax), stack, forward);
}

void SplitBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
  others_.calculateOverlappingPairs(dispatcher);
  movers_.optimizeIncremental(1 + movers_.m_leaves * kRebalancePercent / 100);
  refreshSeekerPairs(dispatcher);
}

void SplitBroadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const {
  others_.getBroadphaseAabb(aabbMin, aabbMax);
  if (!movers_.m_root) return;
  aabbMin.setMin(movers_.m_root->volume.Mins());
  aabbMax.setMax(movers_.m_root->volume.Maxs());
}

// Every seeker looks up the movers its box overlaps; pairs that parted
// leave the cache (with their contact points), new ones join it. Adding a
// pair the cache has is a lookup, so the cache's own clean-up taking one
// out in between does no harm.
void SplitBroadphase::refreshSeekerPairs(btDispatcher* dispatcher) {
  struct Collect : btDbvt::ICollide {
    void Process(const btDbvtNode* leaf) override {
      auto* mover = static_cast<btBroadphaseProxy*>(leaf->data);
      if (filtersAllow(seeker, mover)) found->push_back({seeker, mover});
    }
    btBroadphaseProxy* seeker = nullptr;
    std::vector<Pair>* found = nullptr;
  } collect;
  found_.clear();
  collect.found = &found_;
  for (btDbvtProxy* seeker : seekers_) {
    collect.seeker = seeker;
    movers_.collideTVNoStackAlloc(movers_.m_root, seeker->leaf->volume, stack_, collect);
  }
  // By ids, so the cache, and so the solver, sees pairs in the same order on every run.
  const auto byIds = [](const Pair& a, const Pair& b) {
    if (a.seeker->m_uniqueId != b.seeker->m_uniqueId) return a.seeker->m_uniqueId < b.seeker->m_uniqueId;
    return a.mover->m_uniqueId < b.mover->m_uniqueId;
  };
  std::sort(found_.begin(), found_.end(), byIds);
  btOverlappingPairCache& cache = *getOverlappingPairCache();
  auto now = found_.begin();
  for (const Pair& before : pairs_) {
    while (now != found_.end() && byIds(*now, before)) ++now;
    if (now == found_.end() || byIds(before, *now)) cache.removeOverlappingPair(before.seeker, before.mover, dispatcher);
  }
  for (const Pair& p : found_) cache.addOverlappingPair(p.seeker, p.mover);
  std::swap(pairs_, found_);
}

void SplitBroadphase::dropPairsOf(const btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
  std::erase_if(pairs_, [&](const Pair& p) {
    if (p.seeker != proxy && p.mover != proxy) return false;
    getOverlappingPairCache()->removeOverlappingPair(p.seeker, p.mover, dispatcher);
    return true;
  });
}

}  // namespace engine::physics_detail
