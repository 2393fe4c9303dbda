// A cursor over a date or time text with the scanning steps both readings share: blanks may stand
// before every number and separator, and a number stops at a value of 1000.
#pragma once
#include <cstddef>
#include <string_view>

namespace halvex {

class DateScan {
 public:
  explicit DateScan(std::string_view text) : text_(text) {}

  void SkipBlanks() {
    while (at_ < text_.size() && text_[at_] == ' ') ++at_;
  }
  // Digits after blanks, read until a non-digit or until the value reaches 1000. `digits` counts
  // the digits read.
  bool Number(unsigned& value, std::size_t* digits = nullptr) {
    SkipBlanks();
    const std::size_t start = at_;
    unsigned n = 0;
    while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9' && n < 1000) n = n * 10 + (text_[at_++] - '0');
    if (at_ == start) return false;
    value = n;
    if (digits) *digits = at_ - start;
    return true;
  }
  // The character `c` after blanks.
  bool Char(char c) {
    SkipBlanks();
    if (at_ < text_.size() && text_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }
  std::string_view Rest() const { return text_.substr(at_); }
  void Advance(std::size_t n) { at_ += n; }
  bool AtEnd() const { return at_ == text_.size(); }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
};

}  // namespace halvex
