#include "sfxgen/SfxSynth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace sfxgen {
namespace {

// Everything runs at 8x the output rate and is averaged down: cheap anti-aliasing for the hard
// edges of square, saw and noise waves, and the filters stay stable up to the output's Nyquist.
constexpr int kOversample = 8;
constexpr double kInnerRate = double(kSampleRate) * kOversample;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kMaxFrequency = 20000;
// A frequency cut-off would end the sound on a click; this short fade avoids it.
constexpr double kCutoffFadeSeconds = 0.005;
constexpr int kNoiseValues = 32;      // random values per period: pitched noise
constexpr int kPhaserBuffer = 8192;   // > 20 ms at the inner rate

// Small deterministic generator (xorshift32) so noise depends only on the seed.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
  double next() {  // -1..1
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return double(state_) / 2147483647.5 - 1.0;
  }

 private:
  std::uint32_t state_;
};

// Two-pole state-variable low-pass in its trapezoidal form: stable for any cut-off and resonance
// below 1, so sweeps cannot blow up.
class LowPass {
 public:
  void setCutoff(double hz, double resonance) {
    hz = std::clamp(hz, 10.0, kInnerRate * 0.45);
    double g = std::tan(kTwoPi * 0.5 * hz / kInnerRate);
    double k = std::max(0.02, 2.0 * (1.0 - resonance));
    a1_ = 1.0 / (1.0 + g * (g + k));
    a2_ = g * a1_;
    a3_ = g * a2_;
  }
  double process(double x) {
    double v3 = x - ic2_;
    double v1 = a1_ * ic1_ + a2_ * v3;
    double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    ic1_ = 2 * v1 - ic1_;
    ic2_ = 2 * v2 - ic2_;
    return v2;
  }

 private:
  double a1_ = 0, a2_ = 0, a3_ = 0, ic1_ = 0, ic2_ = 0;
};

class HighPass {
 public:
  void setCutoff(double hz) {
    hz = std::clamp(hz, 1.0, kInnerRate * 0.45);
    double rc = 1.0 / (kTwoPi * hz);
    a_ = rc / (rc + 1.0 / kInnerRate);
  }
  double process(double x) {
    y_ = a_ * (y_ + x - xPrev_);
    xPrev_ = x;
    return y_;
  }

 private:
  double a_ = 1, y_ = 0, xPrev_ = 0;
};

// The settings that a repeat restarts.
struct PitchState {
  double frequency;
  double slide;  // octaves per second
  double duty;
  double timeSinceRepeat = 0;
  bool arpeggioDone = false;
};

double envelopeAt(const SfxParams& p, double t) {
  if (t < p.attack) return t / p.attack;
  t -= p.attack;
  // The punch starts the sustain at full volume and lets it settle to 1 / (1 + punch), so the
  // peak never exceeds the master volume.
  double settled = 1.0 / (1.0 + p.sustainPunch);
  if (t < p.sustain) return settled + (1.0 - settled) * (1.0 - t / p.sustain);
  t -= p.sustain;
  if (t < p.decay) return settled * (1.0 - t / p.decay);
  return 0;
}

}  // namespace

std::vector<float> renderSfx(const SfxParams& p) {
  const auto outputSamples = static_cast<std::size_t>(std::ceil(p.lengthSeconds() * kSampleRate));
  std::vector<float> out;
  out.reserve(outputSamples);

  Noise noise(p.seed);
  std::array<double, kNoiseValues> noiseValues{};
  for (auto& v : noiseValues) v = noise.next();

  const bool useLowPass = p.lowPassCutoff < 22050 || p.lowPassSweep != 0;
  const bool useHighPass = p.highPassCutoff > 0 || p.highPassSweep != 0;
  const bool usePhaser = p.phaserOffset > 0 || p.phaserSweep != 0;
  LowPass lowPass;
  HighPass highPass;
  double lowPassHz = p.lowPassCutoff, highPassHz = std::max(p.highPassCutoff, 1.0);
  lowPass.setCutoff(lowPassHz, p.lowPassResonance);
  highPass.setCutoff(highPassHz);
  std::vector<double> phaser(usePhaser ? kPhaserBuffer : 0, 0.0);
  std::size_t phaserPos = 0;
  double phaserMs = p.phaserOffset;

  const double dt = 1.0 / kInnerRate;
  const double lowPassStep = std::exp2(p.lowPassSweep * dt);
  const double highPassStep = std::exp2(p.highPassSweep * dt);
  PitchState pitch{p.frequency, p.slide, p.duty};
  double phase = 0, vibratoPhase = 0;
  bool cutOff = false;  // the slide went below frequencyMin: fade out and stop
  double fadeLeft = kCutoffFadeSeconds;

  for (std::size_t n = 0; n < outputSamples; ++n) {
    double sum = 0;
    for (int s = 0; s < kOversample; ++s) {
      const double t = (double(n) * kOversample + s) * dt;
      if (p.repeatSpeed > 0 && pitch.timeSinceRepeat >= p.repeatSpeed)
        pitch = PitchState{p.frequency, p.slide, p.duty};
      if (p.arpeggioTime > 0 && !pitch.arpeggioDone && pitch.timeSinceRepeat >= p.arpeggioTime) {
        pitch.frequency *= p.arpeggioMultiplier;
        pitch.arpeggioDone = true;
      }
      pitch.timeSinceRepeat += dt;
      if (pitch.slide != 0 || p.deltaSlide != 0) {
        pitch.slide += p.deltaSlide * dt;
        pitch.frequency = std::min(pitch.frequency * std::exp2(pitch.slide * dt), kMaxFrequency);
      }
      if (p.frequencyMin > 0 && pitch.frequency < p.frequencyMin) cutOff = true;
      pitch.duty = std::clamp(pitch.duty + p.dutySweep * dt, 0.01, 0.99);

      double frequency = pitch.frequency;
      if (p.vibratoDepth > 0 && p.vibratoSpeed > 0) {
        frequency *= std::exp2(p.vibratoDepth / 12.0 * std::sin(kTwoPi * vibratoPhase));
        vibratoPhase += p.vibratoSpeed * dt;
      }
      phase += std::min(frequency, kMaxFrequency) * dt;
      if (phase >= 1) {
        phase -= std::floor(phase);
        if (p.wave == Wave::Noise)
          for (auto& v : noiseValues) v = noise.next();
      }

      double x = 0;
      switch (p.wave) {
        case Wave::Square: x = phase < pitch.duty ? 1.0 : -1.0; break;
        case Wave::Sawtooth: x = 1.0 - 2.0 * phase; break;
        case Wave::Sine: x = std::sin(kTwoPi * phase); break;
        case Wave::Noise: x = noiseValues[static_cast<std::size_t>(phase * kNoiseValues)]; break;
        case Wave::Triangle: x = 4.0 * std::abs(phase - 0.5) - 1.0; break;
      }

      if (useLowPass) {
        if (p.lowPassSweep != 0) {
          lowPassHz = std::clamp(lowPassHz * lowPassStep, 10.0, 22050.0);
          lowPass.setCutoff(lowPassHz, p.lowPassResonance);
        }
        x = lowPass.process(x);
      }
      if (useHighPass) {
        if (p.highPassSweep != 0) {
          highPassHz = std::clamp(highPassHz * highPassStep, 1.0, 22050.0);
          highPass.setCutoff(highPassHz);
        }
        x = highPass.process(x);
      }
      if (usePhaser) {
        phaserMs = std::clamp(phaserMs + p.phaserSweep * dt, 0.0, 20.0);
        auto delay = static_cast<std::size_t>(phaserMs * kInnerRate / 1000.0);
        phaser[phaserPos] = x;
        // Averaged rather than added, so the phaser colours the sound without making it louder.
        x = 0.5 * (x + phaser[(phaserPos + kPhaserBuffer - delay) % kPhaserBuffer]);
        phaserPos = (phaserPos + 1) % kPhaserBuffer;
      }

      double gain = envelopeAt(p, t);
      if (cutOff) {
        gain *= std::max(fadeLeft, 0.0) / kCutoffFadeSeconds;
        fadeLeft -= dt;
      }
      sum += x * gain;
    }
    out.push_back(static_cast<float>(sum / kOversample * p.volume));
    if (cutOff && fadeLeft <= 0) break;
  }
  return out;
}

}  // namespace sfxgen
