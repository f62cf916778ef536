#include "platform/thread_priority.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

namespace plumeroc::platform {

void lowerCurrentThreadPriority() {
  // On Linux a thread's nice value is its own: PRIO_PROCESS with the thread id.
  const auto tid = static_cast<id_t>(::syscall(SYS_gettid));
  errno = 0;
  const int current = ::getpriority(PRIO_PROCESS, tid);
  if (current == -1 && errno != 0) return;
  (void)::setpriority(PRIO_PROCESS, tid, current + 10 > 19 ? 19 : current + 10);
}

}  // namespace plumeroc::platform
