#include "net/cancel_signal.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>
#include <system_error>

namespace plumeroc::net {

CancelSignal::CancelSignal() : fd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
  if (fd_ < 0) throw std::system_error(errno, std::generic_category(), "eventfd");
}

CancelSignal::~CancelSignal() { ::close(fd_); }

void CancelSignal::cancel() {
  cancelled_.store(true);
  const std::uint64_t one = 1;
  // The counter stays readable until closed: every later wait ends at once too.
  [[maybe_unused]] const auto written = ::write(fd_, &one, sizeof one);
}

}  // namespace plumeroc::net
