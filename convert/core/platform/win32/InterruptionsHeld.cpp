// InterruptionsHeld on Windows: no signal can cut a step in two, so there is nothing to hold.
#include "InterruptionsHeld.h"

namespace halvex {

struct InterruptionsHeld::Saved {};
InterruptionsHeld::InterruptionsHeld() = default;
InterruptionsHeld::~InterruptionsHeld() = default;

}  // namespace halvex
