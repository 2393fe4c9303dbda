// Control identifiers of the converter window; none is IDOK or IDCANCEL, since no button is the
// window's default or cancel button.
#pragma once

namespace halvex {

enum ControlId : int {
  kIdInfo = 101,
  kIdFrom,
  kIdSave,
  kIdAbout,
  kIdFromLabel,
  kIdVersion,
  kIdTo,
  kIdProgress,
  kIdGo,
};

}  // namespace halvex
