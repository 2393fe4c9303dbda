/* Preloaded into the 32-bit Wine processes that qemu-user emulates, and into nothing else.
 *
 * qemu-user leaves the trap number of a fault's signal context at -1. Wine decides what a fault
 * is from that number, so under emulation a null-pointer write became an illegal instruction
 * (c000001d) instead of an access violation (c0000005). This library wraps sigaction for the fault
 * signals and, before Wine's handler runs, puts in the number a real i386 kernel would have set,
 * worked out from the signal and its si_code. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <signal.h>
#include <stddef.h>
#include <ucontext.h>

#if !defined(__i386__)
#error "trapno.c is for the emulated 32-bit processes only"
#endif

enum {
  kTrapDivide = 0,
  kTrapSingleStep = 1,
  kTrapBreakpoint = 3,
  kTrapOverflow = 4,
  kTrapInvalidOpcode = 6,
  kTrapProtection = 13,
  kTrapPageFault = 14,
  kTrapFpu = 16,
  kTrapAlignment = 17,
};

typedef int (*SigactionFn)(int, const struct sigaction*, struct sigaction*);

/* The handlers the process asked for, one per wrapped signal. Written before the wrapper is
 * installed for that signal, so a signal never sees a half-written entry. */
static struct sigaction g_wanted[NSIG];

static SigactionFn NextSigaction(void) {
  static SigactionFn next;
  if (!next) next = (SigactionFn)dlsym(RTLD_NEXT, "sigaction");
  return next;
}

static int IsFaultSignal(int sig) {
  return sig == SIGSEGV || sig == SIGBUS || sig == SIGILL || sig == SIGFPE || sig == SIGTRAP;
}

static int TrapNumber(int sig, const siginfo_t* info) {
  const int code = info ? info->si_code : 0;
  switch (sig) {
    case SIGSEGV: return code == SEGV_MAPERR || code == SEGV_ACCERR ? kTrapPageFault : kTrapProtection;
    case SIGBUS: return kTrapAlignment;
    case SIGILL: return kTrapInvalidOpcode;
    case SIGFPE: return code == FPE_INTDIV ? kTrapDivide : code == FPE_INTOVF ? kTrapOverflow : kTrapFpu;
    case SIGTRAP: return code == TRAP_TRACE || code == TRAP_HWBKPT ? kTrapSingleStep : kTrapBreakpoint;
    default: return kTrapProtection;
  }
}

static void FixTrapThenHandle(int sig, siginfo_t* info, void* context) {
  ucontext_t* uc = (ucontext_t*)context;
  if (uc && uc->uc_mcontext.gregs[REG_TRAPNO] == -1) uc->uc_mcontext.gregs[REG_TRAPNO] = TrapNumber(sig, info);
  g_wanted[sig].sa_sigaction(sig, info, context);
}

int sigaction(int sig, const struct sigaction* act, struct sigaction* old) {
  SigactionFn next = NextSigaction();
  if (!next) return -1;
  if (!IsFaultSignal(sig) || !act || !(act->sa_flags & SA_SIGINFO)) {
    const int rc = next(sig, act, old);
    if (rc == 0 && old && IsFaultSignal(sig) && old->sa_sigaction == FixTrapThenHandle) *old = g_wanted[sig];
    return rc;
  }
  struct sigaction mine = *act;
  mine.sa_sigaction = FixTrapThenHandle;
  const struct sigaction before = g_wanted[sig];
  g_wanted[sig] = *act;
  const int rc = next(sig, &mine, old);
  if (rc != 0) {
    g_wanted[sig] = before;
    return rc;
  }
  if (old && old->sa_sigaction == FixTrapThenHandle) *old = before;
  return rc;
}
