// TLsaUnicodeStr: conversion and the byte counts of the counted string.
#include "LsaApi.h"

#include <cstring>
#include <stdexcept>

#include "win32/WideText.h"

namespace halvex {

TLsaUnicodeStr::TLsaUnicodeStr(std::string_view text) {
  const std::wstring wide = win32::Utf8ToWide(text);
  const std::size_t chars = wide.size();  // UTF-16 units: a character beyond U+FFFF counts two
  if (chars > 32766) throw std::length_error("Text too long for the security authority");
  buffer_ = std::make_unique<WCHAR[]>(chars + 1);  // zeroed: the terminator
  std::memcpy(buffer_.get(), wide.data(), chars * sizeof(WCHAR));
  value_.Length = static_cast<USHORT>(2 * chars);
  value_.MaximumLength = static_cast<USHORT>(2 * chars + 2);
  value_.Buffer = buffer_.get();
}

}  // namespace halvex
