/*
 * Turns the argument list into an Options value in one pass from left to right. Flags are set at
 * once, while an option with a value also consumes the argument after it. Numbers and sizes must
 * match in full, and the first problem ends the pass with a message in the result. A repeated
 * option overwrites its earlier value, and --help does not stop the pass, so an error further on
 * still wins over it.
 */
#include "app/options.h"

#include <charconv>

namespace tc {
namespace {

// Succeeds only when the digits fill the whole string: "12x" stops at the x and fails, as does a
// number too large for 64 bits. The output may already be written when this returns false, so
// callers must check the result first.
bool to_u64(const std::string& s, uint64_t& out) {
  if (s.empty() || s[0] == '-' || s[0] == '+') return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

// Splits at the first x, so "576x1024" gives 576 and 1024, while "576x" fails on its empty half
// and "1x2x3" on "2x3". The outputs are written only once both sides pass, and the upper bound
// makes the casts to int lossless.
bool parse_size(const std::string& s, int& w, int& h) {
  auto x = s.find('x');
  if (x == std::string::npos) return false;
  uint64_t a = 0, b = 0;
  if (!to_u64(s.substr(0, x), a) || !to_u64(s.substr(x + 1), b)) return false;
  if (a == 0 || b == 0 || a > 16384 || b > 16384) return false;
  w = static_cast<int>(a);
  h = static_cast<int>(b);
  return true;
}

}  // namespace

const char* usage_text() {
  return "usage: twelve-colours [options]\n"
         "  --window WxH       window (or headless frame) size in pixels, default 576x1024\n"
         "  --headless         no window, no sound device; runs as fast as it can\n"
         "  --frames N         stop after N frames\n"
         "  --save-dir DIR     where settings and progress are kept\n"
         "  --seed N           seed the random generator (for reproducible runs)\n"
         "  --input FILE       scripted input: 'FRAME press|move|release DEVICE X Y',\n"
         "                     'FRAME key NAME' ('back' is the back key); '#' comments\n"
         "  --log-rooms        print 'room NAME' at every room start\n"
         "  --log-voice        print 'voice PATH' as each voice line starts (de/NAME.ogg)\n"
         "  --screenshot FILE  write the last presented frame as PNG when the run ends\n"
         "  --datafiles DIR    the game's included files\n"
         "  --offline          behave as if there were no network\n"
         "  --os-type N        0 desktop developer build (debug room, aids), 3 iOS, 4 Android\n"
         "                     (default 4, the phone behaviour)\n"
         "  --age-gate         the consent service asks for an age gate after start-up\n"
         "  --consent VALUE    the consent value the consent service reports (default 1)\n"
         "  --pack-base URL    where language packs come from (http, https or file address;\n"
         "                     default: the repository built beside the program)\n"
         "  --help             this text\n";
}

ParseResult parse_options(const std::vector<std::string>& args) {
  ParseResult r;
  Options& o = r.options;
  // Returns a copy of the result that still holds the options read so far, so callers must check
  // ok() before using them.
  auto fail = [&r](const std::string& msg) {
    r.error = msg;
    return r;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Moves the loop's own index onto the value, so the next round starts after it. At the end of
    // the list it returns false and leaves the output alone.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--log-rooms") {
      o.log_rooms = true;
    } else if (a == "--log-voice") {
      o.log_voice = true;
    } else if (a == "--offline") {
      o.offline = true;
    } else if (a == "--age-gate") {
      o.age_gate = true;
    } else if (a == "--window") {
      if (!value(v) || !parse_size(v, o.window_w, o.window_h))
        return fail("--window needs a size WxH with both sides from 1 to 16384, e.g. 576x1024");
      // A size given as 576x1024 equals the default, so only this flag tells the two apart.
      o.window_given = true;
    } else if (a == "--frames") {
      uint64_t n = 0;
      if (!value(v) || !to_u64(v, n)) return fail("--frames needs a whole number");
      o.frames = n;
    } else if (a == "--seed") {
      uint64_t n = 0;
      if (!value(v) || !to_u64(v, n)) return fail("--seed needs a whole number");
      o.seed = n;
    } else if (a == "--os-type") {
      uint64_t n = 0;
      if (!value(v) || !to_u64(v, n) || (n != 0 && n != 3 && n != 4))
        return fail("--os-type needs 0, 3 or 4");
      o.os_type = static_cast<int>(n);
    } else if (a == "--save-dir" || a == "--input" || a == "--screenshot" ||
               a == "--datafiles" || a == "--consent" || a == "--pack-base") {
      // An empty value is refused because an empty string in these fields means the option was not
      // given: run_app, for one, takes an empty input_file as no script.
      if (!value(v) || v.empty()) return fail(a + " needs a value");
      if (a == "--save-dir") o.save_dir = v;
      if (a == "--input") o.input_file = v;
      if (a == "--screenshot") o.screenshot = v;
      if (a == "--datafiles") o.datafiles = v;
      if (a == "--consent") o.consent = v;
      if (a == "--pack-base") o.pack_base = v;
    } else {
      return fail("unknown option '" + a + "' (see --help)");
    }
  }
  return r;
}

}  // namespace tc
