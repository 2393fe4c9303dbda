// A step that no signal cuts in two: saving a file's name with the record of it, putting a group of
// lists in place.
#pragma once
#include <memory>

namespace halvex {

// While it lives, no signal is delivered to the calling thread, nor to any thread it starts
// meanwhile, which keeps them held for good: a signal that came meanwhile is delivered when it
// ends. Threads started under it leave every signal to the thread that holds them now and then.
// Nothing on Windows, which has no such signals.
class InterruptionsHeld {
 public:
  InterruptionsHeld();
  ~InterruptionsHeld();
  InterruptionsHeld(const InterruptionsHeld&) = delete;
  InterruptionsHeld& operator=(const InterruptionsHeld&) = delete;

 private:
  struct Saved;
  std::unique_ptr<Saved> saved_;
};

}  // namespace halvex
