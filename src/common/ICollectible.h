#pragma once
// Something the player takes by touching it with its trigger zone (the level folder's scrolls and
// pick-ups). A scroll is taken the moment the zone enters it; a pick-up on any step the zone stays
// on it, since it may refuse to be taken for a moment after it is thrown. Collect ignores the
// calls after the first.
class ICollectible {
 public:
  virtual ~ICollectible() = default;
  virtual void Collect() = 0;
  virtual bool CollectOnEnter() const { return false; }
};
