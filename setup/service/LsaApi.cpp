// TLsaUnicodeStr: conversion and the byte counts of the counted string.
#include "LsaApi.h"

#include <stdexcept>

namespace halvex {

TLsaUnicodeStr::TLsaUnicodeStr(std::string_view text) {
  const int bytes = static_cast<int>(text.size());
  const int chars = bytes == 0 ? 0 : MultiByteToWideChar(CP_ACP, 0, text.data(), bytes, nullptr, 0);
  if (chars > 32766) throw std::length_error("Text too long for the security authority");
  buffer_ = std::make_unique<WCHAR[]>(static_cast<std::size_t>(chars) + 1);  // zeroed: the terminator
  if (chars > 0) MultiByteToWideChar(CP_ACP, 0, text.data(), bytes, buffer_.get(), chars);
  value_.Length = static_cast<USHORT>(2 * chars);
  value_.MaximumLength = static_cast<USHORT>(2 * chars + 2);
  value_.Buffer = buffer_.get();
}

}  // namespace halvex
