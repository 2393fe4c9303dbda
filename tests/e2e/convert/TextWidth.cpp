// Measuring a text in the converter window's font.
#include "TextWidth.h"

#include <windows.h>

#include "win32/GdiScopes.h"

namespace halvex::e2e {

int TextWidth(const std::string& text) {
  // The negative height asks for 13 pixels of character height, without the internal leading.
  const win32::Font font(CreateFontA(-13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                                     CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_ROMAN,
                                     "Times New Roman"));
  const win32::WindowDc dc(nullptr);
  // Declared last, so it is destroyed first, before the DC and the font it uses.
  const win32::SelectedObject chosen(dc.Get(), font.Get());
  // Zeroed, so a failed measurement gives 0.
  SIZE size{};
  GetTextExtentPoint32A(dc.Get(), text.c_str(), static_cast<int>(text.size()), &size);
  return size.cx;
}

}  // namespace halvex::e2e
