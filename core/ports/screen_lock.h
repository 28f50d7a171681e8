// The lock a console's screen model changes under. The terminal console's drawing thread
// reads the model, so its lock is a mutex (host/terminal_console.h); a console that no other
// thread reads locks nothing. ScreenLockHeld holds a lock for one scope, and clang checks
// (thread_annotations.h) that what the lock guards is touched only with it held.
#pragma once

#include "core/ports/thread_annotations.h"

namespace labels {

class CAPABILITY("mutex") ScreenLock {
 public:
  virtual ~ScreenLock() = default;
  // The lock itself, below what the analysis can follow.
  virtual void Lock() ACQUIRE() NO_THREAD_SAFETY_ANALYSIS {}
  virtual void Unlock() RELEASE() NO_THREAD_SAFETY_ANALYSIS {}
};

class SCOPED_CAPABILITY ScreenLockHeld {
 public:
  explicit ScreenLockHeld(ScreenLock& lock) ACQUIRE(lock) : lock_(lock) { lock_.Lock(); }
  ~ScreenLockHeld() RELEASE() { lock_.Unlock(); }
  ScreenLockHeld(const ScreenLockHeld&) = delete;
  ScreenLockHeld& operator=(const ScreenLockHeld&) = delete;

 private:
  ScreenLock& lock_;
};

}  // namespace labels
