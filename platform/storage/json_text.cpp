/*
 * Builds a JSON value only after a first pass over the text has found it well formed and not
 * nested too deep. parse_limited runs DepthCheck as that pass and then parses the text a second
 * time for the value. The two public functions differ only in the value type: ordered_json keeps
 * object keys in file order, while json sorts them.
 */
#include "platform/storage/json_text.h"

namespace tc {
namespace {

// A first pass that only follows the syntax: it stops at the first level too deep, before
// any value is built.
class DepthCheck : public nlohmann::json_sax<nlohmann::json> {
 public:
  explicit DepthCheck(int max_depth) : max_(max_depth) {}
  // In these handlers true means carry on, and false ends the pass at once.
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return enter(); }
  bool key(string_t&) override { return true; }
  bool end_object() override { return leave(); }
  bool start_array(std::size_t) override { return enter(); }
  bool end_array() override { return leave(); }
  bool parse_error(std::size_t position, const std::string&,
                   const nlohmann::detail::exception&) override {
    why = "not JSON (error at byte " + std::to_string(position) + ")";
    return false;
  }

  std::string why;

 private:
  bool enter() {
    // Objects and arrays count alike, empty ones included. With a limit of 2, [[1]] passes and
    // [[[1]]] stops at its third bracket.
    if (++depth_ <= max_) return true;
    why = "nested deeper than " + std::to_string(max_) + " levels";
    return false;
  }
  bool leave() {
    --depth_;
    return true;
  }
  int max_;
  int depth_ = 0;
};

template <class Json>
std::optional<Json> parse_limited(std::string_view text, std::string* why, int max_depth) {
  DepthCheck check(max_depth);
  if (!nlohmann::json::sax_parse(text, &check)) {
    if (why) *why = check.why;
    return std::nullopt;
  }
  // The false turns exceptions off, so a failure comes back as a discarded value.
  Json value = Json::parse(text, nullptr, false);
  if (value.is_discarded()) {
    if (why) *why = "not JSON";
    return std::nullopt;
  }
  return value;
}

}  // namespace

std::optional<nlohmann::json> parse_json(std::string_view text, std::string* why, int max_depth) {
  return parse_limited<nlohmann::json>(text, why, max_depth);
}

std::optional<nlohmann::ordered_json> parse_ordered_json(std::string_view text, std::string* why,
                                                         int max_depth) {
  return parse_limited<nlohmann::ordered_json>(text, why, max_depth);
}

}  // namespace tc
