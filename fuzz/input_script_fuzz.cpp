// An --input script, parsed and then played into the input as a headless run plays it.
#include "fuzz/fuzz_support.h"
#include "platform/input/input.h"
#include "platform/input/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tc::ScriptParse p = tc::parse_input_script(std::string(fuzz::bytes_of(data, size)));
  if (p.ok() == !p.error.empty()) std::abort();
  if (!p.ok()) return 0;
  std::vector<uint64_t> frames;
  for (const tc::ScriptEvent& e : p.events) frames.push_back(e.frame);
  tc::InputScript script(std::move(p.events));
  tc::Input in;
  // The frames that have events and the ones after them, as a run steps through them.
  size_t fed = 0;
  for (uint64_t f : frames) {
    if (++fed > 256) break;
    for (uint64_t g : {f, f + 1}) {
      script.feed(in, g);
      in.begin_frame();
    }
  }
  if (!frames.empty() && script.last_frame() < frames.back()) std::abort();
  return 0;
}
