/*
 * Looks up one address in two JSON files in turn: the save folder's file first, then the shipped
 * one, and last the caller's fallback. Both lookups accept only a string value, so a key holding
 * anything else passes on to the next source.
 */
#include "shell/links.h"

#include <optional>

#include "platform/runtime/log.h"
#include "platform/storage/files.h"
#include "platform/storage/json_text.h"
#include "platform/storage/storage.h"

namespace game {
namespace {

std::optional<nlohmann::json> parse_object(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  auto j = tc::parse_json(*text);
  if (!j || !j->is_object()) return std::nullopt;
  return j;
}

std::optional<std::string> string_at(const std::optional<nlohmann::json>& j,
                                     const std::string& key) {
  if (!j) return std::nullopt;
  auto it = j->find(key);
  if (it == j->end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

}  // namespace

std::string link_setting(const std::string& key, const std::string& fallback) {
  std::string why;
  auto own_text = tc::read_whole_file(tc::storage().save_dir() / kLinksFile, kMaxLinksBytes, &why);
  // A missing override is normal and stays silent; one that cannot be read or is not a JSON object
  // is logged, and the shipped file is still tried.
  if (own_text || why != "missing") {
    std::optional<nlohmann::json> own = parse_object(own_text);
    if (!own) tc::debug_log(std::string("unreadable ") + kLinksFile + " in the save folder");
    if (auto v = string_at(own, key)) return *v;
  }
  std::optional<std::string> shipped;
  if (auto path = tc::storage().files().resolve(kLinksFile))
    shipped = tc::read_whole_file(*path, kMaxLinksBytes);
  if (auto v = string_at(parse_object(shipped), key)) return *v;
  return fallback;
}

}  // namespace game
