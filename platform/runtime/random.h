#pragma once
// The run's one random generator. Every shuffle and pick in the game draws from it so
// that a seed reproduces a whole session (tests and --seed).
#include <cstdint>
#include <random>
#include <stdexcept>
#include <utility>
#include <vector>

namespace tc {

class Random {
 public:
  explicit Random(uint64_t seed = 1) : engine_(seed), seed_(seed) {}

  void seed(uint64_t s) {
    engine_.seed(s);
    seed_ = s;
  }
  uint64_t seed_value() const { return seed_; }

  // Uniform real in [0, n); n <= 0 gives 0.
  double real(double n) {
    if (!(n > 0)) return 0.0;
    std::uniform_real_distribution<double> d(0.0, n);
    double v = d(engine_);
    return v < n ? v : 0.0;
  }
  // Uniform real in [lo, hi).
  double real_range(double lo, double hi) {
    if (hi < lo) std::swap(lo, hi);
    return lo + real(hi - lo);
  }
  // Uniform integer in [lo, hi], both ends included; reversed bounds are swapped.
  int64_t int_range(int64_t lo, int64_t hi) {
    if (hi < lo) std::swap(lo, hi);
    std::uniform_int_distribution<int64_t> d(lo, hi);
    return d(engine_);
  }
  // Uniform integer in [0, n], both ends included.
  int64_t integer(int64_t n) { return int_range(0, n); }

  template <class T>
  const T& choice(const std::vector<T>& v) {
    if (v.empty()) throw std::out_of_range("Random::choice on an empty list");
    return v[static_cast<size_t>(int_range(0, static_cast<int64_t>(v.size()) - 1))];
  }
  template <class T>
  T choose(std::initializer_list<T> items) {
    std::vector<T> v(items);
    return choice(v);
  }
  // Fisher-Yates, uniform over every order.
  template <class T>
  void shuffle(std::vector<T>& v) {
    for (size_t i = v.size(); i > 1; --i) {
      size_t j = static_cast<size_t>(int_range(0, static_cast<int64_t>(i) - 1));
      using std::swap;
      swap(v[i - 1], v[j]);
    }
  }

 private:
  std::mt19937_64 engine_;
  uint64_t seed_;
};

// The run's generator, seeded at start-up (from --seed, or the clock).
Random& rng();

}  // namespace tc
