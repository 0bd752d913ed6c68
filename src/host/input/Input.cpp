/*
 * Keeps key and pointer state for one frame at a time. Key names are interned to dense ids that
 * index names_ and keys_ alike, so the two vectors must grow together. Events set held, pressed
 * and released marks; beginFrame() then drops the edges and keeps what is held, so it has to run
 * before a new frame's events are fed.
 */
#include "host/input/Input.h"

#include <cctype>

namespace host {
namespace {
char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }
const std::string kNoName;
}  // namespace

// Must lower the bytes just as NoCaseEqual does: names that compare equal, such as "r" and "R",
// need equal hashes or the map would miss them.
std::size_t Input::NoCaseHash::operator()(std::string_view s) const {
  std::size_t h = 1469598103934665603ull;  // FNV-1a over the lower-cased bytes
  for (char c : s) h = (h ^ static_cast<unsigned char>(lower(c))) * 1099511628211ull;
  return h;
}

bool Input::NoCaseEqual::operator()(std::string_view a, std::string_view b) const {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

Input::Input() {
  // Room for a full keyboard and a few pads, so interning during play rarely grows anything.
  ids_.reserve(256);
  names_.reserve(256);
  keys_.reserve(256);
}

KeyId Input::keyId(std::string_view name) {
  if (auto it = ids_.find(name); it != ids_.end()) return it->second;
  // Ids stop at 0xFFFE, so kUnknownKey never indexes a real key and the range checks elsewhere
  // turn it away.
  if (names_.size() >= kUnknownKey) return kUnknownKey;
  auto id = static_cast<KeyId>(names_.size());
  names_.emplace_back(name);
  keys_.push_back(0);
  ids_.emplace(names_.back(), id);
  return id;
}

KeyId Input::findKey(std::string_view name) const {
  auto it = ids_.find(name);
  return it == ids_.end() ? kUnknownKey : it->second;
}

// The reference may dangle once keyId() interns another name and names_ grows.
const std::string& Input::keyName(KeyId id) const { return id < names_.size() ? names_[id] : kNoName; }

void Input::keyDown(KeyId id) {
  if (id >= keys_.size() || (keys_[id] & kHeld)) return;
  keys_[id] |= kHeld | kPressed;
  anyPressed_ = true;
}

void Input::keyUp(KeyId id) {
  if (id >= keys_.size() || !(keys_[id] & kHeld)) return;
  // The pressed bit survives, so a quick tap shows both edges: down gives 3, up gives 6, and
  // beginFrame() clears it to 0.
  keys_[id] = static_cast<std::uint8_t>((keys_[id] & ~kHeld) | kReleased);
}

void Input::releaseAll() {
  for (std::size_t id = 0; id < keys_.size(); ++id) keyUp(static_cast<KeyId>(id));
  for (std::size_t i = 0; i < pointerCount_; ++i) {
    Pointer& p = pointers_[i];
    if (p.held) {
      p.held = false;
      p.released = true;
    }
  }
}

void Input::beginFrame() {
  for (auto& k : keys_) k &= kHeld;
  anyPressed_ = false;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < pointerCount_; ++i) {
    Pointer p = pointers_[i];
    if (!p.held) continue;
    p.pressed = p.released = p.moved = false;
    // Packs the held pointers to the front. kept never passes i, so no unread entry is
    // overwritten, but a pointer can change slot and addresses from pointer() should not be kept
    // across frames.
    pointers_[kept++] = p;
  }
  pointerCount_ = kept;
}

Pointer* Input::findPointer(int id) {
  for (std::size_t i = 0; i < pointerCount_; ++i)
    if (pointers_[i].id == id) return &pointers_[i];
  return nullptr;
}

const Pointer* Input::pointer(int id) const {
  return const_cast<Input*>(this)->findPointer(id);
}

void Input::touch(Pointer& p, Vec2 pixel) {
  p.pixel = pixel;
  p.reference = toReference(pixel);
}

void Input::pointerDown(int id, Vec2 pixel) {
  Pointer* p = findPointer(id);
  if (p && p->held) {
    pointerMove(id, pixel);
    return;
  }
  if (!p) {
    if (pointerCount_ >= pointers_.size()) return;
    p = &pointers_[pointerCount_++];
    *p = Pointer{};
    p->id = id;
  }
  // A pointer released earlier this frame and pressed again keeps both edges.
  p->held = true;
  p->pressed = true;
  touch(*p, pixel);
}

void Input::pointerMove(int id, Vec2 pixel) {
  Pointer* p = findPointer(id);
  if (!p || !p->held) return;
  // Compared before touch() overwrites the old position.
  if (!(p->pixel == pixel)) p->moved = true;
  touch(*p, pixel);
}

void Input::pointerUp(int id, Vec2 pixel) {
  Pointer* p = findPointer(id);
  if (!p || !p->held) return;
  p->held = false;
  p->released = true;
  touch(*p, pixel);
}

void Input::setScreen(Vec2 pixelSize, float pixelsPerReferenceUnit) {
  screen_ = pixelSize;
  // A height of 1080 gives 1080 / 720 = 1.5, so pixel 300 maps to reference 200. Where the result
  // is still not positive, the scale falls back to 1 and toReference() never divides by zero.
  if (pixelsPerReferenceUnit <= 0.0f) pixelsPerReferenceUnit = pixelSize.y / kReferenceHeight;
  referenceScale_ = pixelsPerReferenceUnit > 0.0f ? pixelsPerReferenceUnit : 1.0f;
}

}  // namespace host
