#pragma once
// Worker jobs run below the main thread's priority, so that the windows stay responsive.
namespace plumeroc::platform {

// Lowers the calling thread's scheduling priority (nice +10); failures are ignored.
void lowerCurrentThreadPriority();

}  // namespace plumeroc::platform
