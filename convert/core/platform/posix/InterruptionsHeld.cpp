// InterruptionsHeld on POSIX: the thread's signal mask, all blocked and then restored.
#include "InterruptionsHeld.h"

#include <pthread.h>
#include <signal.h>

namespace halvex {

struct InterruptionsHeld::Saved {
  sigset_t mask;
};

InterruptionsHeld::InterruptionsHeld() : saved_(std::make_unique<Saved>()) {
  sigset_t all;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &saved_->mask);
}

InterruptionsHeld::~InterruptionsHeld() { pthread_sigmask(SIG_SETMASK, &saved_->mask, nullptr); }

}  // namespace halvex
