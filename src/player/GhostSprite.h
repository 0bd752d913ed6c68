#pragma once
// The after-image trail of the dash and of the speed boost: while `allowGhost` is on, a copy of
// the character's current picture is left behind every `interval` seconds and fades out over
// `lifetime`. The copies are a fixed set of objects made at start and reused in turn, so the
// trail allocates nothing while it runs.
#include <vector>

#include "host/components/Rendering.h"
#include "host/core/Component.h"
#include "host/core/GameObject.h"
#include "host/core/Math.h"
#include "host/core/TypeInfo.h"

class GhostSprite : public host::Component {
 public:
  bool allowGhost = false;
  host::Ref<host::SpriteRenderer> source;  // the picture copied; the first one below the object if unset
  int copies = 6;
  float interval = 0.03f;   // s between two copies
  float lifetime = 0.2f;    // s a copy takes to fade out
  host::Color color{0.55f, 0.7f, 1, 0.6f};  // tint of a fresh copy; its alpha fades to 0

  template <class V>
  void fields(V& v) {
    v("allowGhost", allowGhost);
    v("source", source);
    v("copies", copies, host::FieldRange{0, 100});
    v("interval", interval, host::FieldRange{0, 3600});
    v("lifetime", lifetime, host::FieldRange{0, 3600});
    v("color", color);
  }

  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

  // The copies showing now (for tests and the trace).
  int visibleCopies() const;

 private:
  struct Copy {
    host::Ref<host::GameObject> object;
    host::Ref<host::SpriteRenderer> sprite;
    float age = 0;
    bool shown = false;
  };
  void leaveCopy();
  std::vector<Copy> copies_;
  size_t next_ = 0;
  float sinceLast_ = 0;
};
