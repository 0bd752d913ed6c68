#pragma once
// Level objects that make their own sounds: a zone that switches the level music once, a looping
// positional sound, and loops that sound only while the object moves near the player or while
// the player is in range. The loops play on their own sources, so the effects switch does not
// silence them.
#include "host/components/Audio.h"
#include "host/core/Component.h"
#include "host/core/TypeInfo.h"
#include "host/core/Math.h"

class ChangeGameMusic : public host::Component {
 public:
  host::AudioClip gameMusic;
  bool isWorked = false;

  template <class V>
  void fields(V& v) {
    v("gameMusic", gameMusic);
  }
  void OnTriggerEnter2D(host::Collider2D* other) override;
};

class Sound3DObject : public host::Component {
 public:
  host::AudioClip loop3DSound;
  host::Ref<host::AudioSource> ascr;

  template <class V>
  void fields(V& v) {
    v("loop3DSound", loop3DSound);
  }
  void Start() override;
};

// A looping sound on the object that is heard only while the player is near: the common part of
// the two helpers below, which differ in when they let it be heard.
class NearPlayerLoopSound : public host::Component {
 public:
  float volume = 0.6f;
  host::AudioClip movingSound;
  float playDistancePlayer = 6;
  host::Ref<host::AudioSource> soundScr;

  template <class V>
  void fields(V& v) {
    v("volume", volume, host::FieldRange{0, 1});
    v("movingSound", movingSound);
    v("playDistancePlayer", playDistancePlayer, host::FieldRange{0, 1000});
  }

 protected:
  // Adds the silent looping source that the checks turn up and down.
  void startLoop();
};

class PlaySoundWhenPlayerInRange : public NearPlayerLoopSound {
 public:
  void Start() override;
  void CheckingPlayer();
  static void operations(host::OpTable<PlaySoundWhenPlayerInRange>& t);
};

class PlaySoundWhenObjMovingHelper : public NearPlayerLoopSound {
 public:
  host::Vec3 lastPos;

  void Start() override;
  void CheckingMoving();
  static void operations(host::OpTable<PlaySoundWhenObjMovingHelper>& t);
};
