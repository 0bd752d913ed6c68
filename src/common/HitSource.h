#pragma once
// What is dealing the hit being handed out right now, when the instigator passed to TakeDamage is
// someone else: a shot passes its shooter, a falling spike passes the player itself. The hurt side
// may read it to tell what hurt it (the trace's `hurtBy`); nothing else depends on it.
//
//   HitSource::Scope by(gameObject());
//   target->TakeDamage(damage, force, Owner(), point);
namespace host {
class GameObject;
}

class HitSource {
 public:
  class Scope {
   public:
    explicit Scope(const host::GameObject* dealer) : previous_(current_) { current_ = dealer; }
    ~Scope() { current_ = previous_; }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    const host::GameObject* previous_;
  };
  // The dealer of the hit in progress; nullptr outside a Scope.
  static const host::GameObject* current() { return current_; }

 private:
  static inline const host::GameObject* current_ = nullptr;
};
