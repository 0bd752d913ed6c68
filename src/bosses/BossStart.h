#pragma once
// The arena's trigger: the player's first entry starts the fight of the boss named by `boss` (an
// object of the level), or of the level's one boss when no name is given.
#include <string>

#include "host/core/Component.h"
#include "host/core/TypeInfo.h"

class BossStart : public host::Component {
 public:
  std::string boss;

  template <class V>
  void fields(V& v) {
    v("boss", boss);
  }

  void OnTriggerEnter2D(host::Collider2D* other) override;
  bool started() const { return started_; }

 private:
  bool started_ = false;
};
