#include "platform/core/json_parse.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace engine::json_parse {
namespace {

using nlohmann::json;
using DomBuilder = nlohmann::detail::json_sax_dom_parser<json>;

// Builds the document as nlohmann's own parser does, and on the way keeps
// the JSON path of the value being read, so a refusal can say where it is;
// an array or object nested too deep is refused before it is entered.
class PathTrackingBuilder : public DomBuilder {
 public:
  PathTrackingBuilder(json& root, std::size_t maxDepth) : DomBuilder(root, false), maxDepth_(maxDepth) {}

  bool null() { return value() && DomBuilder::null(); }
  bool boolean(bool v) { return value() && DomBuilder::boolean(v); }
  bool number_integer(json::number_integer_t v) { return value() && DomBuilder::number_integer(v); }
  bool number_unsigned(json::number_unsigned_t v) { return value() && DomBuilder::number_unsigned(v); }
  bool number_float(json::number_float_t v, const std::string& s) { return value() && DomBuilder::number_float(v, s); }
  bool string(std::string& v) { return value() && DomBuilder::string(v); }
  bool binary(json::binary_t& v) { return value() && DomBuilder::binary(v); }
  bool start_object(std::size_t n) { return open(false) && DomBuilder::start_object(n); }
  bool start_array(std::size_t n) { return open(true) && DomBuilder::start_array(n); }
  bool key(std::string& k) {
    frames_.back().key = k;
    return DomBuilder::key(k);
  }
  bool end_object() { return close() && DomBuilder::end_object(); }
  bool end_array() { return close() && DomBuilder::end_array(); }

  template <class Exception>
  bool parse_error(std::size_t position, const std::string&, const Exception& e) {
    position_ = position;
    reason_ = withoutPrefix(e.what());
    return false;
  }

  // Where the refusal happened: byte position (0 for none) and reason.
  std::size_t position() const { return position_; }
  const std::string& reason() const { return reason_; }
  const std::string& refusedPath() const { return refusedPath_; }
  // The path of the value being read; `pending`: the error came before the
  // last array's next element was reported, so that element is the one.
  std::string path(bool pending) const;

 private:
  struct Frame {
    bool array = false;
    std::size_t index = 0;  // elements begun so far (arrays)
    std::string key;        // the member being read (objects)
  };

  // Every value inside an array is its next element.
  bool value() {
    if (!frames_.empty() && frames_.back().array) ++frames_.back().index;
    return true;
  }
  bool open(bool array) {
    value();
    if (frames_.size() >= maxDepth_) {
      refusedPath_ = path(false);
      reason_ = "nested deeper than " + std::to_string(maxDepth_) + " arrays and objects";
      return false;
    }
    frames_.push_back({array, 0, {}});
    return true;
  }
  bool close() {
    frames_.pop_back();
    return true;
  }
  // nlohmann's "[json.exception.parse_error.101] parse error at line 1,
  // column 3: syntax error ..." without the parts the message gives itself.
  static std::string withoutPrefix(std::string_view what) {
    if (const auto syntax = what.find("syntax error"); syntax != std::string_view::npos)
      return "not valid JSON: " + printable(what.substr(syntax));
    const auto end = what.find("] ");
    return printable(end == std::string_view::npos ? what : what.substr(end + 2));
  }
  // The bytes the parser quotes may be anything; the log gets them as \xNN.
  static std::string printable(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
      const auto byte = static_cast<unsigned char>(c);
      if (byte >= 0x20 && byte < 0x7F) {
        out += c;
      } else {
        out += "\\x";
        out += kHex[byte >> 4];
        out += kHex[byte & 0xF];
      }
    }
    return out;
  }

  std::size_t maxDepth_;
  std::vector<Frame> frames_;
  std::size_t position_ = 0;
  std::string reason_;
  std::string refusedPath_;
};

std::string PathTrackingBuilder::path(bool pending) const {
  // A path through a very deep file keeps its two ends.
  constexpr std::size_t kHead = 6, kTail = 4;
  std::string out;
  for (std::size_t i = 0; i < frames_.size(); ++i) {
    if (frames_.size() > kHead + kTail && i == kHead) {
      out += "/...";
      i = frames_.size() - kTail - 1;
      continue;
    }
    const Frame& f = frames_[i];
    const bool next = pending && i + 1 == frames_.size();
    if (f.array && (f.index > 0 || next)) out += "/" + std::to_string(next ? f.index : f.index - 1);
    if (!f.array && !f.key.empty()) out += "/" + f.key;
  }
  return out.empty() ? "/" : out;
}

void lineAndColumn(std::string_view text, std::size_t byte, std::size_t& line, std::size_t& column) {
  line = 1;
  column = 1;
  for (std::size_t i = 0; i < byte && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
}

}  // namespace

Result parse(std::string_view text, std::string_view name, const Options& options) {
  json doc;
  PathTrackingBuilder builder(doc, options.maxDepth);
  if (json::sax_parse(text.begin(), text.end(), &builder, json::input_format_t::json, true, options.comments))
    return {std::move(doc), {}};
  std::string where = builder.refusedPath().empty() ? builder.path(true) : builder.refusedPath();
  if (builder.position() > 0) {
    // nlohmann counts the byte it stopped at; name the one before it.
    std::size_t line, column;
    lineAndColumn(text, builder.position() - 1, line, column);
    where += ": line " + std::to_string(line) + ", column " + std::to_string(column);
  }
  return {std::nullopt, std::string(name) + ": " + where + ": " + builder.reason()};
}

std::optional<std::string> readText(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = file.string() + ": cannot be read: " + std::strerror(errno);
    return std::nullopt;
  }
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Result parseFile(const std::filesystem::path& file, const Options& options) {
  Result result;
  const std::optional<std::string> text = readText(file, result.error);
  if (!text) return result;
  return parse(*text, file.string(), options);
}

}  // namespace engine::json_parse
