/*
 * Turns the text of a pack manifest into a checked list of files. parse_manifest works from the
 * outside in: text size, JSON, overall shape, language code, then each entry. The first failed
 * check fills `why` and drops the whole list, so callers get either a complete list or nothing.
 */
#include "platform/services/pack_manifest.h"

#include <algorithm>
#include <set>

#include "platform/storage/json_text.h"

namespace tc {
namespace {
// Far above any voice pack; a manifest listing more is not one of ours.
constexpr uint64_t kMaxPackFileBytes = 256ull << 20;
// Both limits are inclusive: eight files of 256 MiB make exactly 2 GiB and pass, and one more byte
// is refused.
constexpr uint64_t kMaxPackBytes = 2ull << 30;

// Upper-case digits are refused, so a checksum has a single accepted spelling.
bool is_hex64(const std::string& s) {
  return s.size() == 64 && std::all_of(s.begin(), s.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

bool is_text(const nlohmann::json& o, const char* key) {
  auto it = o.find(key);
  return it != o.end() && it->is_string();
}
}  // namespace

bool is_pack_file_name(const std::string& name) {
  // Refusing a leading dot rules out "." and ".."; the character test below rules out slashes.
  if (name.empty() || name.front() == '.' || name.size() > 128 || name == kManifestFile) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
  });
}

std::optional<std::vector<PackFile>> parse_manifest(std::string_view text, const std::string& code,
                                                    std::string& why) {
  if (text.size() > kManifestLimit) {
    why = "manifest is larger than " + std::to_string(kManifestLimit) + " bytes";
    return std::nullopt;
  }
  std::string json_why;
  auto j = parse_json(text, &json_why);
  if (!j) {
    why = "manifest is not readable: " + json_why;
    return std::nullopt;
  }
  auto list = j->is_object() ? j->find("files") : j->end();
  if (!j->is_object() || list == j->end() || !list->is_array()) {
    why = "manifest has no list of files";
    return std::nullopt;
  }
  // The type test must come first, because get throws on a value that is not a string.
  if (!is_text(*j, "code") || (*j)["code"].get<std::string>() != code) {
    why = "manifest is for another language";
    return std::nullopt;
  }
  std::vector<PackFile> files;
  std::set<std::string> names;
  uint64_t total = 0;
  for (const auto& f : *list) {
    // The unsigned test turns away -1 and 1.5 before the size is read as uint64_t.
    if (!f.is_object() || !is_text(f, "name") || !f.contains("size") ||
        !f["size"].is_number_unsigned() || !is_text(f, "sha256")) {
      why = "manifest entry is malformed";
      return std::nullopt;
    }
    PackFile p{f["name"].get<std::string>(), f["size"].get<uint64_t>(),
               f["sha256"].get<std::string>()};
    if (!is_pack_file_name(p.name) || !is_hex64(p.sha256)) {
      why = "manifest entry has a bad name or checksum";
      return std::nullopt;
    }
    if (!names.insert(p.name).second) {
      why = "manifest lists a file twice";
      return std::nullopt;
    }
    // The single-file limit is tested before adding, so each step adds at most 256 MiB to a total
    // still within 2 GiB, and the sum cannot wrap.
    if (p.size > kMaxPackFileBytes || (total += p.size) > kMaxPackBytes) {
      why = "manifest lists more bytes than a pack may hold";
      return std::nullopt;
    }
    files.push_back(std::move(p));
  }
  if (files.empty()) {
    why = "manifest lists no files";
    return std::nullopt;
  }
  return files;
}

}  // namespace tc
