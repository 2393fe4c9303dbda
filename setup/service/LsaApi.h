// TLsaUnicodeStr: a UTF-8 text held in the counted UTF-16 form that the security-authority calls take.
#pragma once
#include <windows.h>
// windows.h first: ntsecapi.h relies on its types.
#include <ntsecapi.h>

#include <memory>
#include <string_view>

namespace halvex {

class TLsaUnicodeStr {
 public:
  // Converts from UTF-8; throws std::length_error for more than 32766 UTF-16 units, which the
  // 16-bit byte counts cannot describe.
  explicit TLsaUnicodeStr(std::string_view text);
  TLsaUnicodeStr(const TLsaUnicodeStr&) = delete;
  TLsaUnicodeStr& operator=(const TLsaUnicodeStr&) = delete;

  // The record the calls receive; it points into this object's own buffer.
  PLSA_UNICODE_STRING Get() { return &value_; }
  const LSA_UNICODE_STRING& Value() const { return value_; }

 private:
  std::unique_ptr<WCHAR[]> buffer_;
  LSA_UNICODE_STRING value_{};
};

}  // namespace halvex
