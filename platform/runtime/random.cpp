/*
 * Holds the one shared generator, built on first use with seed 1.
 */
#include "platform/runtime/random.h"

namespace tc {
Random& rng() {
  static Random r(1);
  return r;
}
}  // namespace tc
