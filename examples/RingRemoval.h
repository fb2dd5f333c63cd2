#ifndef EXAMPLES_RINGREMOVAL_H
#define EXAMPLES_RINGREMOVAL_H

#include <sys/ipc.h>
#include <sys/sem.h>
#include <sys/shm.h>

// Removes the shared-memory segment and semaphore set of a ring key when it
// ends, on every way out; `remove` does it at once.
class RingRemoval {
 public:
  explicit RingRemoval(unsigned key) : key_(key) {}
  ~RingRemoval() { remove(key_); }
  RingRemoval(const RingRemoval&) = delete;
  RingRemoval& operator=(const RingRemoval&) = delete;

  static void remove(unsigned key) {
    if (key == 0) return;
    const int shm = ::shmget(static_cast<key_t>(key), 0, 0);
    if (shm >= 0) ::shmctl(shm, IPC_RMID, nullptr);
    const int sem = ::semget(static_cast<key_t>(key), 0, 0);
    if (sem >= 0) ::semctl(sem, 0, IPC_RMID);
  }

 private:
  unsigned key_;
};

#endif  // EXAMPLES_RINGREMOVAL_H
