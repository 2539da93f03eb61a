#include "engine/core/json_depth.h"

#include <string>

namespace quarle::engine {
namespace {

using Json = nlohmann::json;

// nlohmann's own tree builder, counting the arrays and objects open around each new one.
// A parser callback could make the same check, but nlohmann's callback parser copies every
// key and value once more and, at the end of each object, walks the whole container around
// it for values to drop: twice the time on object documents, and the square of its length
// on an array of objects.
class BoundedTreeBuilder {
 public:
  BoundedTreeBuilder(Json& result, int maxDepth) : tree_(result), maxDepth_(maxDepth) {}

  bool null() { return tree_.null(); }
  bool boolean(bool value) { return tree_.boolean(value); }
  bool number_integer(Json::number_integer_t value) { return tree_.number_integer(value); }
  bool number_unsigned(Json::number_unsigned_t value) { return tree_.number_unsigned(value); }
  bool number_float(Json::number_float_t value, const Json::string_t& text) {
    return tree_.number_float(value, text);
  }
  bool string(Json::string_t& value) { return tree_.string(value); }
  bool binary(Json::binary_t& value) { return tree_.binary(value); }
  bool start_object(std::size_t size) {
    Open();
    return tree_.start_object(size);
  }
  bool key(Json::string_t& key) { return tree_.key(key); }
  bool end_object() {
    --open_;
    return tree_.end_object();
  }
  bool start_array(std::size_t size) {
    Open();
    return tree_.start_array(size);
  }
  bool end_array() {
    --open_;
    return tree_.end_array();
  }
  template <typename Exception>
  bool parse_error(std::size_t position, const std::string& token, const Exception& error) {
    return tree_.parse_error(position, token, error);  // throws `error`
  }

 private:
  void Open() {
    if (open_ >= maxDepth_)
      throw Json::parse_error::create(101, 0, "nested deeper than " + std::to_string(maxDepth_) + " levels",
                                      nullptr);
    ++open_;
  }

  nlohmann::detail::json_sax_dom_parser<Json> tree_;
  const int maxDepth_;
  int open_ = 0;
};

}  // namespace

Json ParseJsonWithinDepth(std::string_view text, int maxDepth) {
  Json result;
  BoundedTreeBuilder builder(result, maxDepth);
  Json::sax_parse(text, &builder);
  return result;
}

}  // namespace quarle::engine
