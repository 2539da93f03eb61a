#pragma once
// The body of one answer of `quarle serve`: a file of the served folder, read piece by piece
// as it is sent (a large bundle never sits in memory whole), or text in memory. One request's
// thread owns it.
//
//   auto body = ResponseBody::OpenFile(found.file);   // null when it cannot be opened
//   body->Read(offset, n, buffer);

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

namespace quarle::tools {

class ResponseBody {
 public:
  static std::shared_ptr<ResponseBody> FromText(std::string text);
  // Null when the file cannot be opened; a link in its last segment is not followed.
  static std::shared_ptr<ResponseBody> OpenFile(const std::filesystem::path& file);
  ~ResponseBody();
  ResponseBody(const ResponseBody&) = delete;
  ResponseBody& operator=(const ResponseBody&) = delete;

  std::size_t Size() const { return size_; }
  // Validators of a file's answer, for If-Range ("" for text): a strong entity tag made of the
  // size and the modification time, and that time as an HTTP date.
  const std::string& ETag() const { return etag_; }
  const std::string& LastModified() const { return lastModified_; }
  // Copies `length` bytes from `offset` into `out`; false when the file ends early or fails.
  bool Read(std::size_t offset, std::size_t length, char* out) const;

 private:
  ResponseBody() = default;
  std::string text_;
  int fd_ = -1;
  std::size_t size_ = 0;
  std::string etag_;
  std::string lastModified_;
};

}  // namespace quarle::tools
