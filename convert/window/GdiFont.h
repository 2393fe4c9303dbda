// GdiFont: owns one GDI font handle and deletes it when it goes.
#pragma once
#include <windows.h>

#include <utility>

namespace halvex {

class GdiFont {
 public:
  GdiFont() = default;
  explicit GdiFont(HFONT font) : font_(font) {}
  ~GdiFont() {
    if (font_) DeleteObject(font_);
  }
  GdiFont(GdiFont&& other) noexcept : font_(std::exchange(other.font_, nullptr)) {}
  GdiFont& operator=(GdiFont&& other) noexcept {
    std::swap(font_, other.font_);
    return *this;
  }
  GdiFont(const GdiFont&) = delete;
  GdiFont& operator=(const GdiFont&) = delete;

  HFONT Get() const { return font_; }

 private:
  HFONT font_ = nullptr;
};

}  // namespace halvex
