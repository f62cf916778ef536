// The server's life: started and stopped at once, again and again (the window's switch clicked
// twice quickly), it never leaves its listening loop behind.
#include <gtest/gtest.h>

#include <future>

#include "platform/main_thread.h"
#include "webconsole/console_server.h"

namespace plumeroc::webconsole {
namespace {

TEST(ConsoleServer, StopsRightAfterItsStart) {
  platform::HeadlessMainThread mainThread;
  ConsoleServer server(
      mainThread, [](const ConsoleRequest&) { return ConsoleResponse{}; }, [](const std::string&) {});
  auto cycles = std::async(std::launch::async, [&] {
    for (int i = 0; i < 50; ++i) {
      ConsoleServer::Options options;
      options.https = false;
      options.login = options.password = "x";
      if (server.start(options)) return false;  // port 0: any free port
      server.stop();
    }
    return true;
  });
  ASSERT_EQ(cycles.wait_for(std::chrono::seconds(60)), std::future_status::ready) << "a stop hangs";
  EXPECT_TRUE(cycles.get());
  EXPECT_FALSE(server.running());
}

}  // namespace
}  // namespace plumeroc::webconsole
