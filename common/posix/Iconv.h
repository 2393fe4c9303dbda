// Iconv: one converter of the C library's iconv, owned and closed once, for the portable build's
// code pages (CP1252, CP932, ...).
#pragma once
#include <iconv.h>

#include <cerrno>
#include <string>
#include <string_view>

namespace halvex {

class Iconv {
 public:
  // A converter from `from` into `to`; false (operator bool) when the library knows either not.
  Iconv(const std::string& to, const std::string& from) : converter_(iconv_open(to.c_str(), from.c_str())) {}
  ~Iconv() {
    if (*this) iconv_close(converter_);
  }
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;

  explicit operator bool() const {
    // iconv_open's failure value is (iconv_t)-1, a pointer made from an integer by its definition.
    return converter_ != reinterpret_cast<iconv_t>(-1);  // NOLINT(performance-no-int-to-ptr)
  }

  // What converting `in` from its start, to its end, gave: `out`, the bytes of `in` read, and 0 when all were,
  // else why the converter stopped (EILSEQ: a character it cannot convert, or a byte sequence it
  // cannot read; EINVAL: a character cut at the end).
  struct Result {
    std::string out;
    std::size_t read = 0;
    int error = 0;
  };
  Result Convert(std::string_view in) {
    Result result;
    iconv(converter_, nullptr, nullptr, nullptr, nullptr);  // a fresh start, whatever came before
    // iconv's interface takes a non-const input pointer but never writes through it.
    char* inPointer = const_cast<char*>(in.data());  // NOLINT(cppcoreguidelines-pro-type-const-cast)
    std::size_t inLeft = in.size();
    char buffer[256];
    while (inLeft > 0) {
      char* outPointer = buffer;
      std::size_t outLeft = sizeof buffer;
      const std::size_t n = iconv(converter_, &inPointer, &inLeft, &outPointer, &outLeft);
      const int error = errno;
      result.out.append(buffer, static_cast<std::size_t>(outPointer - buffer));
      if (n == static_cast<std::size_t>(-1) && error != E2BIG) {
        result.error = error;
        break;
      }
    }
    result.read = in.size() - inLeft;
    // Some decoders (CP1255, CP1258) hold a letter back in case a combining mark follows: the end
    // of what was read lets it go, before a byte that could not be read too.
    char* outPointer = buffer;
    std::size_t outLeft = sizeof buffer;
    if (iconv(converter_, nullptr, nullptr, &outPointer, &outLeft) == static_cast<std::size_t>(-1) && result.error == 0)
      result.error = errno;
    result.out.append(buffer, static_cast<std::size_t>(outPointer - buffer));
    return result;
  }

 private:
  iconv_t converter_;
};

// The C library's name of a Windows code page.
inline std::string IconvName(unsigned codePage) { return "CP" + std::to_string(codePage); }

}  // namespace halvex
