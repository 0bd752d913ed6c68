#pragma once
// What carries passengers: moving platforms and the spike block that can be ridden. The carrier
// is not a physics body. Each frame it works out its own displacement, finds with rays from its
// own box which passengers that displacement concerns, moves them through their own Controller2D
// and moves itself: bodies it pushes (and riders it lifts) before its own move, riders on top of
// a platform going down or sideways after it, so that nobody ends up inside it.
#include <cstdint>
#include <vector>

#include "host/core/GameObject.h"
#include "host/core/Math.h"
#include "common/Controller2D.h"

// One passenger's move of this frame.
struct PassengerMovement {
  host::Ref<host::GameObject> transform;  // the passenger
  host::Vec3 velocity;                    // the displacement to give it this frame
  bool standingOnPlatform = false;        // it counts as grounded after the move
  bool moveBeforePlatform = false;        // moved before the carrier moves (else after)
  // The axis along which the carrier pushes it (0 x, 1 y; -1 for riders carried after): a push
  // that terrain stops short would leave the passenger inside the carrier.
  int pushAxis = -1;

  PassengerMovement() = default;
  PassengerMovement(host::GameObject* t, host::Vec3 v, bool standing, bool before, int axis = -1)
      : transform(t), velocity(v), standingOnPlatform(standing), moveBeforePlatform(before), pushAxis(axis) {}
};

// The passenger mechanism one carrier owns. Its lists are kept from frame to frame and only
// cleared, so a carrier in play allocates nothing per frame.
class PassengerCarrier {
 public:
  PassengerCarrier();
  PassengerCarrier(const PassengerCarrier& other);  // a copy starts with no passengers
  PassengerCarrier& operator=(const PassengerCarrier& other);

  // Fills this frame's passenger moves for a carrier laid out by `rays` (origins refreshed this
  // frame) that is about to move by `v`. Returns whether any passenger was found.
  bool CalculatePassengerMovement(const RaycastController& rays, uint32_t passengerMask, host::Vec3 v);
  // Moves the passengers whose moveBeforePlatform equals `beforeMovePlatform`, each once. Returns
  // false when terrain stopped a pushed passenger short of its push: the carrier must then hold
  // this frame, or that passenger would end up inside it.
  bool MovePassengers(bool beforeMovePlatform);

  const std::vector<PassengerMovement>& passengerMovement() const { return passengerMovement_; }
  // The controllers met so far (the passenger dictionary), for checks from outside.
  size_t knownPassengers() const { return passengerDictionary_.size(); }

  // True in a frame in which some carrier moved the player as a rider.
  static bool playerRiddenThisFrame();

 private:
  struct Known {
    host::Ref<host::GameObject> object;
    host::Ref<Controller2D> controller;  // none: a passenger without a controller is not moved
  };
  Controller2D* controllerOf(host::GameObject* o);
  bool taken(const host::GameObject* o) const;
  void add(const host::RaycastHit2D& hit, host::Vec3 velocity, bool standing, bool before, int axis);

  std::vector<PassengerMovement> passengerMovement_;
  std::vector<Known> passengerDictionary_;
  std::vector<const host::GameObject*> taken_;  // this frame's passengers
};
