/*
 * Connects sound components to the audio service. AudioModule owns the service, registers with the
 * engine and publishes itself through current(); without a module, calls reach no service and
 * queries answer 0 or false. An AudioSource keeps its settings in its own fields and mirrors them
 * into a service source, created when first needed. Clip paths become service ids through resolve,
 * and frameEnd moves the service's clock on.
 */
#include "host/components/Audio.h"

#include <nlohmann/json.hpp>

#include "host/core/GameObject.h"
#include "host/core/Log.h"
#include "host/core/Time.h"
#include "host/data/Resources.h"

namespace host {

bool readValue(const Json& j, AudioClip& v, FieldContext&, std::string& why) {
  if (j.is_null()) { v = {}; return true; }
  if (!j.is_string()) { why = "expected a sound file path"; return false; }
  // Assigning a whole new clip also replaces any id remembered for the old path. With no module
  // yet, the path is resolved at first use instead.
  v = AudioClip{j.get<std::string>()};
  // Loaded with the object that names it, so that the first play mid-level reads no file.
  if (AudioModule* m = AudioModule::current()) m->resolve(v);
  return true;
}
namespace {
AudioModule* g_audio = nullptr;
}

float AudioClip::length() const {
  AudioModule* m = AudioModule::current();
  if (!m) return 0;
  return m->service().clipLength(m->resolve(*this));
}

AudioModule::AudioModule(std::unique_ptr<AudioService> service) : service_(std::move(service)) {
  g_audio = this;
  Engine::instance().addModule(this);
}

AudioModule::~AudioModule() {
  if (Engine* e = Engine::ifRunning()) e->removeModule(this);
  // The pointer is cleared only if it is still ours, so destroying an older module does not unhook
  // a newer one.
  if (g_audio == this) g_audio = nullptr;
}

AudioModule* AudioModule::current() { return g_audio; }

// Looks in the clip itself, then in byPath_, and only then searches for the file. Invalid ids are
// remembered as well, so a missing sound costs one search. The clip keeps its id once resolved: to
// change the path, assign a new AudioClip rather than editing path.
AudioClipId AudioModule::resolve(const AudioClip& clip) {
  if (clip.resolved) return clip.id;
  clip.resolved = true;
  if (clip.path.empty()) return clip.id = {};
  if (auto known = byPath_.find(std::string_view(clip.path)); known != byPath_.end()) return clip.id = known->second;
  std::string file = Resources::findFile(clip.path);
  // A missing file still goes to the service, which logs it once and answers an invalid clip.
  clip.id = service_->loadClip(file.empty() ? clip.path : file);
  byPath_.emplace(clip.path, clip.id);
  return clip.id;
}

void AudioModule::frameEnd() { service_->update(Time::unscaledDeltaTime()); }

// ---------------------------------------------------------------- the source

void AudioSource::ensureSource() {
  AudioModule* m = AudioModule::current();
  // A default id does not exist in the service, so this covers first use; for a live source it
  // returns without touching its settings.
  if (!m || m->service().exists(source_)) return;
  source_ = m->service().createSource();
  pushSettings();
}

// Runs only when a source is created. Fields written directly after that do not reach the service,
// except clip, which play() hands over again.
void AudioSource::pushSettings() {
  AudioModule* m = AudioModule::current();
  if (!m) return;
  AudioService& s = m->service();
  s.setClip(source_, m->resolve(clip));
  s.setVolume(source_, volume);
  s.setPitch(source_, pitch);
  s.setLoop(source_, loop);
  s.setMute(source_, mute);
}

void AudioSource::OnEnable() {
  ensureSource();
  // This happens at every enable, so switching the component off and on starts the sound from its
  // beginning.
  if (playOnAwake && !clip.empty()) play();
}

void AudioSource::OnDisable() {
  // The service source is kept, with its settings, for the next enable.
  if (AudioModule* m = AudioModule::current()) m->service().stop(source_);
}

void AudioSource::OnDestroy() {
  if (AudioModule* m = AudioModule::current()) m->service().destroySource(source_);
  // With the id cleared, a later play creates a fresh source instead of using a dead one.
  source_ = {};
}

void AudioSource::play() {
  ensureSource();
  if (AudioModule* m = AudioModule::current()) {
    m->service().setClip(source_, m->resolve(clip));
    m->service().play(source_);
  }
}
void AudioSource::stop() {
  if (AudioModule* m = AudioModule::current()) m->service().stop(source_);
}
void AudioSource::pause() {
  if (AudioModule* m = AudioModule::current()) m->service().pause(source_);
}
void AudioSource::unPause() {
  if (AudioModule* m = AudioModule::current()) m->service().unpause(source_);
}
bool AudioSource::isPlaying() const {
  AudioModule* m = AudioModule::current();
  return m && m->service().isPlaying(source_);
}
float AudioSource::time() const {
  AudioModule* m = AudioModule::current();
  return m ? m->service().time(source_) : 0;
}
void AudioSource::playOneShot(const AudioClip& c, float volumeScale) {
  ensureSource();
  if (AudioModule* m = AudioModule::current()) m->service().playOneShot(source_, m->resolve(c), volumeScale);
}
void AudioSource::setClip(const AudioClip& c) {
  clip = c;
  ensureSource();
  if (AudioModule* m = AudioModule::current()) m->service().setClip(source_, m->resolve(clip));
}
void AudioSource::setVolume(float v) {
  // The field is stored first, so a value given before the source exists is applied by
  // pushSettings. It is stored unclamped: 1.5 stays 1.5 here while the service plays at 1.
  volume = v;
  if (AudioModule* m = AudioModule::current()) m->service().setVolume(source_, v);
}
void AudioSource::setPitch(float p) {
  pitch = p;
  if (AudioModule* m = AudioModule::current()) m->service().setPitch(source_, p);
}
void AudioSource::setLoop(bool l) {
  loop = l;
  if (AudioModule* m = AudioModule::current()) m->service().setLoop(source_, l);
}
void AudioSource::setMute(bool mu) {
  mute = mu;
  if (AudioModule* m = AudioModule::current()) m->service().setMute(source_, mu);
}

}  // namespace host
