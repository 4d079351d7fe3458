/*
 * Holds an ini file in memory as ordered sections and entries, and rewrites the whole file
 * whenever a value is stored. The constructor parses through section_named and entry_named, which
 * store uses too, so a repeated name shares one slot. Values stay in their written form until a
 * read method unquotes or converts them. The file is rebuilt from memory alone, so comments and
 * skipped lines are gone after the first write.
 */
#include "platform/storage/ini_file.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/runtime/log.h"
#include "platform/storage/files.h"

namespace tc {
namespace fs = std::filesystem;

namespace {
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

std::string quote(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default: out += c;
    }
  }
  out += '"';
  return out;
}

// The text of a stored value: quoted texts lose their quotes and escapes.
std::string unquote(std::string_view raw) {
  // The size check keeps a lone quote from counting as both the opening and the closing one.
  if (raw.size() < 2 || raw.front() != '"' || raw.back() != '"') return std::string(raw);
  std::string out;
  for (size_t i = 1; i + 1 < raw.size(); ++i) {
    char c = raw[i];
    // The bound keeps an escape from swallowing the closing quote: in the four characters "a\" the
    // backslash is at 2, 2 + 2 is not below 4, and it is kept as it stands.
    if (c == '\\' && i + 2 < raw.size()) {
      char n = raw[++i];
      out += n == 'n' ? '\n' : n == 'r' ? '\r' : n;
    } else {
      out += c;
    }
  }
  return out;
}

std::optional<double> parse_real(std::string_view text) {
  text = trim(text);
  // from_chars does not accept a leading plus sign.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // The whole text must be used up, so "12px" is no number. from_chars also accepts "inf" and
  // "nan", which the last test turns away.
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) {
    return std::nullopt;
  }
  return v;
}

// A name that reads back as written: a key starting with ';' or '#' would read as a comment.
bool is_valid_name(std::string_view s) {
  // The parser trims names, ends a key at the first '=' and takes a bracketed line as a section,
  // so a name that breaks these rules could come back changed.
  if (s.empty() || trim(s) != s || s.front() == ';' || s.front() == '#') return false;
  for (char c : s)
    if (c == '\n' || c == '\r' || c == '=' || c == '[' || c == ']') return false;
  return true;
}
}  // namespace

std::string format_real(double value) {
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

IniFile::IniFile(fs::path path) : path_(std::move(path)) {
  std::string why;
  auto bytes = read_whole_file(path_, kMaxIniBytes, &why);
  if (!bytes) {
    // A missing file is the normal state before the first write, so it is not logged.
    if (why != "missing") debug_log("ini: " + path_.filename().string() + " " + why + "; read as empty");
    return;
  }
  std::string_view rest = *bytes;
  Section* current = nullptr;
  int bad_lines = 0;
  while (!rest.empty()) {
    size_t nl = rest.find('\n');
    std::string_view line = trim(rest.substr(0, nl));
    rest = nl == std::string_view::npos ? std::string_view() : rest.substr(nl + 1);
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    if (line.front() == '[' && line.back() == ']') {
      // The pointer goes into sections_, whose elements may move when a section is added. That
      // happens only in this call, which also renews the pointer.
      current = &section_named(trim(line.substr(1, line.size() - 2)));
      continue;
    }
    size_t eq = line.find('=');
    // A key line ahead of the first section has nowhere to go and counts as unreadable.
    if (!current || eq == std::string_view::npos || trim(line.substr(0, eq)).empty()) {
      ++bad_lines;
      continue;
    }
    // Only the first '=' splits, so "a=b=c" gives key "a" and value "b=c". A repeated key keeps
    // its first position and takes the last value.
    entry_named(*current, trim(line.substr(0, eq))).value = std::string(trim(line.substr(eq + 1)));
  }
  if (bad_lines > 0) {
    debug_log("ini: " + path_.filename().string() + " has " + std::to_string(bad_lines) +
              " unreadable line(s), skipped");
  }
}

IniFile::Section& IniFile::section_named(std::string_view name) {
  // The index offered is the slot a new section would get; for a known name emplace changes
  // nothing and returns the old slot. Sections must therefore never be removed or reordered
  // without rebuilding the index. The returned reference holds until another section is added.
  auto [it, added] = section_index_.emplace(std::string(name), sections_.size());
  if (added) sections_.push_back(Section{std::string(name), {}, {}});
  return sections_[it->second];
}

IniFile::Entry& IniFile::entry_named(Section& section, std::string_view key) {
  auto [it, added] = section.index.emplace(std::string(key), section.entries.size());
  if (added) section.entries.push_back(Entry{std::string(key), {}});
  return section.entries[it->second];
}

const std::string* IniFile::find(std::string_view section, std::string_view key) const {
  auto s = section_index_.find(std::string(section));
  if (s == section_index_.end()) return nullptr;
  const Section& sec = sections_[s->second];
  auto e = sec.index.find(std::string(key));
  return e == sec.index.end() ? nullptr : &sec.entries[e->second].value;
}

bool IniFile::has(std::string_view section, std::string_view key) const {
  return find(section, key) != nullptr;
}

double IniFile::read_real(std::string_view section, std::string_view key, double fallback) const {
  const std::string* raw = find(section, key);
  if (!raw) return fallback;
  // Unquoting first lets a number that was stored as a text be read as a number too.
  if (auto v = parse_real(unquote(*raw))) return *v;
  debug_log("ini: " + path_.filename().string() + " [" + std::string(section) + "] " +
            std::string(key) + " is not a number");
  return fallback;
}

int IniFile::read_int(std::string_view section, std::string_view key, int fallback, int lo,
                      int hi) const {
  if (!find(section, key)) return fallback;
  // NaN can stand for "not a number" because parse_real lets only finite values through.
  double v = read_real(section, key, std::nan(""));
  if (std::isnan(v)) return fallback;
  // Clamping happens on the double, before the cast, because casting a value outside int's range
  // is undefined. With [0, 100], 1e12 gives 100 and 7.9 gives 7. `lo` must not exceed `hi`.
  return static_cast<int>(std::clamp(std::trunc(v), static_cast<double>(lo), static_cast<double>(hi)));
}

std::string IniFile::read_string(std::string_view section, std::string_view key,
                                 std::string_view fallback) const {
  const std::string* raw = find(section, key);
  return raw ? unquote(*raw) : std::string(fallback);
}

bool IniFile::write_real(std::string_view section, std::string_view key, double value) {
  // parse_real would reject such a value on the way back, so it is never written.
  if (!std::isfinite(value)) {
    debug_log("ini: refused a number that is not finite for " + std::string(key));
    return false;
  }
  return store(section, key, format_real(value));
}

bool IniFile::write_string(std::string_view section, std::string_view key,
                           std::string_view value) {
  // Quotes protect leading and trailing blanks from the parser's trimming, and escaped line breaks
  // keep the value on one line.
  return store(section, key, quote(value));
}

bool IniFile::store(std::string_view section, std::string_view key, std::string value) {
  if (!is_valid_name(section) || !is_valid_name(key)) {
    debug_log("ini: refused section or key name \"" + std::string(section) + "\" \"" +
              std::string(key) + "\"");
    return false;
  }
  // Memory changes before the disk does: if the write fails, reads from this object still give the
  // new value, and the next successful store saves it as well.
  entry_named(section_named(section), key).value = std::move(value);
  return write_atomic(path_, text());
}

std::string IniFile::text() const {
  std::string out;
  for (const auto& s : sections_) {
    out += "[" + s.name + "]\n";
    for (const auto& e : s.entries) out += e.key + "=" + e.value + "\n";
    out += "\n";
  }
  return out;
}

}  // namespace tc
