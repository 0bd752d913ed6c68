#pragma once
// What `--watch NAME` reads of a level object besides its position: its health and its state, for
// the objects that have them. The numbers each kind of object gives are listed in docs/levels.md.
#include <cmath>

class IWatchable {
 public:
  virtual ~IWatchable() = default;
  virtual double WatchHealth() const { return std::nan(""); }
  virtual double WatchState() const { return std::nan(""); }
};
