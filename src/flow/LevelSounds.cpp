#include "flow/LevelSounds.h"

#include "flow/GameManager.h"
#include "flow/PlayerLink.h"
#include "flow/SoundManager.h"
#include "host/components/Physics2D.h"
#include "host/core/GameObject.h"

namespace {

constexpr float kCheckEverySeconds = 0.1f;

// The game manager's player, if there is one.
bool playerPosition(host::Vec3& out) {
  GameManager* gm = GameManager::Instance.get();
  if (!gm || !gm->Player.object()) return false;
  const host::Vec2 p = gm->Player.position();
  out = host::Vec3{p.x, p.y, 0};
  return true;
}

}  // namespace

void ChangeGameMusic::OnTriggerEnter2D(host::Collider2D* other) {
  if (isWorked || !other || !flow::PlayerRef::CarriedBy(other->gameObject())) return;
  SoundManager::PlayMusic(gameMusic, true);
  isWorked = true;
}

void Sound3DObject::Start() {
  ascr = getComponent<host::AudioSource>();
  if (!ascr) return;
  ascr->setClip(loop3DSound);
  ascr->play();
}

void PlaySoundWhenPlayerInRange::operations(host::OpTable<PlaySoundWhenPlayerInRange>& t) {
  t("CheckingPlayer", &PlaySoundWhenPlayerInRange::CheckingPlayer);
}

void NearPlayerLoopSound::startLoop() {
  auto* source = gameObject()->addComponent<host::AudioSource>();
  source->setClip(movingSound);
  source->setPitch(1);
  source->play();
  source->setLoop(true);
  source->setVolume(0);
  soundScr = source;
}

void PlaySoundWhenPlayerInRange::Start() {
  startLoop();
  CheckingPlayer();
  invokeRepeating("CheckingPlayer", kCheckEverySeconds, kCheckEverySeconds);
}

void PlaySoundWhenPlayerInRange::CheckingPlayer() {
  if (!soundScr) return;
  host::Vec3 player;
  // The distance includes this object's z, as the player's is taken as 0: 4 units aside at z 3
  // gives 5, which a range of 5 excludes.
  const bool inRange =
      playerPosition(player) && (player - transform().position()).length() < playDistancePlayer;
  soundScr->setVolume(inRange ? volume : 0.0f);
}

void PlaySoundWhenObjMovingHelper::operations(host::OpTable<PlaySoundWhenObjMovingHelper>& t) {
  t("CheckingMoving", &PlaySoundWhenObjMovingHelper::CheckingMoving);
}

void PlaySoundWhenObjMovingHelper::Start() {
  startLoop();
  // Set before the first check, which therefore sees no movement and keeps the loop silent until a
  // later tick.
  lastPos = transform().position();
  CheckingMoving();
  invokeRepeating("CheckingMoving", kCheckEverySeconds, kCheckEverySeconds);
}

void PlaySoundWhenObjMovingHelper::CheckingMoving() {
  if (!soundScr) return;
  const host::Vec3 here = transform().position();
  const bool moving = (here - lastPos).length() != 0.0f;
  bool audible = false;
  host::Vec3 player;
  if (moving && playerPosition(player))
    audible = (host::Vec2(player) - host::Vec2(here)).length() < playDistancePlayer;
  soundScr->setVolume(audible ? volume : 0.0f);
  // Updated even when the player is far away, so movement is measured over one interval only.
  lastPos = here;
}
