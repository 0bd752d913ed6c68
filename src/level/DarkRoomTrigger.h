#pragma once
// A dark room's cover: `ToTransparent` hides the room until the player walks in and clears
// while it is inside; `ToFill` is clear until the player walks in and turns opaque while it is
// inside. The picture and the tile map fade to the new alpha over half a second.
#include "host/components/Rendering.h"
#include "host/core/Component.h"
#include "host/core/Coroutine.h"
#include "host/core/TypeInfo.h"

class DarkRoomTrigger : public host::Component {
 public:
  enum class Type { ToTransparent = 0, ToFill = 1 };

  Type type = Type::ToTransparent;
  bool overPlayer = false;  // drawn over the player (sorting layer "Top")
  host::Ref<host::SpriteRenderer> picture;  // the first below this object if unset
  host::Ref<host::TilemapRenderer> tilemap;
  float alpha = 1;  // the colour's present alpha

  template <class V>
  void fields(V& v) {
    // In data "roomType": "type" is taken by the component's own kind in prefab files.
    v("roomType", type, host::FieldRange{0, 1});
    v("overPlayer", overPlayer);
    v("picture", picture);
    v("tilemap", tilemap);
  }

  void Awake() override;
  void OnTriggerEnter2D(host::Collider2D* other) override;
  void OnTriggerExit2D(host::Collider2D* other) override;

 private:
  void FadeTo(float target);
  void Apply();
  host::Coroutine FadeCo(float target);
  host::CoroutineHandle fade_;
};
