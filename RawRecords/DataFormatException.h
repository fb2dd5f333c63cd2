#ifndef RAWRECORDS_DATAFORMATEXCEPTION_H
#define RAWRECORDS_DATAFORMATEXCEPTION_H

#include <exception>
#include <string>

namespace rawrecords {

/// The one exception of the record library. Its text is composed once, at
/// construction: message, origin, record class and a short stack trace.
class DataFormatException : public std::exception {
 public:
  DataFormatException(const std::string& pretty_function, const std::string& file_name, int line,
                      const std::string& message, std::string dataformat_class_name,
                      std::string dataformat_constructor);
  explicit DataFormatException(const std::string& message);
  virtual ~DataFormatException() noexcept;

  virtual const char* what() const noexcept;

 private:
  static std::string stackTrace();

  std::string _fullText;
};

}  // namespace rawrecords

#endif
