#include "tools/assetgen/sounds.h"

#include <cmath>

#include "tools/assetgen/noise.h"
#include "tools/assetgen/wav_writer.h"

namespace assetgen {

namespace {

constexpr double kRate = kSampleRate;

// Raised-cosine fade in and out, exact zeros at both ends, then scaled so
// the loudest sample is `peak`.
void finish(std::vector<double>& s, double fadeIn, double fadeOut, double peak) {
  const size_t n = s.size();
  const size_t in = static_cast<size_t>(fadeIn * kRate), out = static_cast<size_t>(fadeOut * kRate);
  for (size_t i = 0; i < in && i < n; ++i) s[i] *= 0.5 - 0.5 * std::cos(kPi * i / in);
  for (size_t i = 0; i < out && i < n; ++i) s[n - 1 - i] *= 0.5 - 0.5 * std::cos(kPi * i / out);
  s.front() = 0;
  s.back() = 0;
  double max = 0;
  for (double v : s) max = std::fmax(max, std::fabs(v));
  if (max > 0)
    for (double& v : s) v *= peak / max;
}

// Resonance weight of a formant at `centre` with half-width `width`, Hz.
double formant(double f, double centre, double width) {
  double x = (f - centre) / width;
  return 1.0 / (1.0 + x * x);
}

// Chamberlin state-variable filter; band() gives the band-pass output.
struct StateVariable {
  double low = 0, band = 0;
  double step(double in, double centre, double damping) {
    double f = 2.0 * std::sin(kPi * centre / kRate);
    low += f * band;
    double high = in - low - damping * band;
    band += f * high;
    return band;
  }
};

}  // namespace

std::vector<double> makeWhip() {
  const size_t n = static_cast<size_t>(0.26 * kRate);
  std::vector<double> s(n);
  Rng rng(0xc0ffee);
  // Two filters in series make the band narrow enough to sound like air
  // rather than hiss; the centre sweeps up fast as the stick speeds through,
  // then falls away.
  StateVariable a, b;
  for (size_t i = 0; i < n; ++i) {
    double t = i / kRate;
    double sweep = t < 0.07 ? t / 0.07 : std::exp(-(t - 0.07) * 9.0);
    double centre = 450 + 3200 * sweep * sweep;
    double noise = rng.uniform() * 2 - 1;
    double y = b.step(a.step(noise, centre, 0.5), centre, 0.5);
    double env = t < 0.075 ? std::pow(t / 0.075, 2.0) : std::exp(-(t - 0.075) * 22.0);
    s[i] = y * env;
  }
  finish(s, 0.004, 0.008, 0.85);
  return s;
}

std::vector<double> makeQuack() {
  const size_t n = static_cast<size_t>(0.2 * kRate);
  std::vector<double> s(n, 0.0);
  Rng rng(0xd0c4);
  double phase = 0;
  for (size_t i = 0; i < n; ++i) {
    double t = i / kRate;
    // Pitch jumps up in the first few milliseconds, then sags.
    double f0 = t < 0.02 ? 470 + 80 * (t / 0.02) : 550 - 230 * std::pow((t - 0.02) / 0.18, 0.8);
    phase += 2 * kPi * f0 / kRate;
    double v = 0;
    // A buzzy source (all harmonics) shaped by nasal formants.
    for (int k = 1; k * f0 < 9000; ++k) {
      double f = k * f0;
      double w =
          0.15 + formant(f, 1050, 260) + 0.8 * formant(f, 2400, 420) + 0.4 * formant(f, 3400, 500);
      v += w * std::sin(k * phase) / std::pow(k, 0.6);
    }
    v += 0.08 * (rng.uniform() * 2 - 1);
    double env = (t < 0.012 ? t / 0.012 : 1.0) * (t > 0.13 ? std::exp(-(t - 0.13) * 30.0) : 1.0);
    s[i] = v * env * (0.85 + 0.15 * std::sin(2 * kPi * 38 * t));
  }
  finish(s, 0.003, 0.01, 0.8);
  return s;
}

std::vector<double> makeOoh() {
  const size_t n = static_cast<size_t>(0.8 * kRate);
  std::vector<double> s(n, 0.0);
  Rng rng(0x0000b00);
  double phase[2] = {0, 0};
  const double detune[2] = {1.0, 1.006};  // two voices beating slowly: hollow, ghostly
  double breath = 0;
  for (size_t i = 0; i < n; ++i) {
    double t = i / kRate;
    double f0 = (140 - 22 * t / 0.8) *
                (1.0 + 0.025 * std::sin(2 * kPi * 5.2 * t) * smoothstep(0.1, 0.35, t));
    double v = 0;
    for (int voice = 0; voice < 2; ++voice) {
      phase[voice] += 2 * kPi * f0 * detune[voice] / kRate;
      // An "oo" vowel: strong low first formant, weak second.
      for (int k = 1; k <= 12; ++k) {
        double f = k * f0;
        double w = formant(f, 300, 90) + 0.35 * formant(f, 850, 140) + 0.05;
        v += w * std::sin(k * phase[voice]) / k;
      }
    }
    breath += 0.08 * ((rng.uniform() * 2 - 1) - breath);  // low-passed breath noise
    v += 0.6 * breath;
    double env = smoothstep(0.0, 0.14, t) * (1.0 - smoothstep(0.45, 0.8, t));
    s[i] = v * env;
  }
  finish(s, 0.005, 0.01, 0.75);
  return s;
}

}  // namespace assetgen
