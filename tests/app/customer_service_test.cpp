// The customer service: which accounts it serves, which of their messages are still to handle
// (only the state "11" keeps one out), and marking them handled.
#include "app/customer_service.h"

#include <gtest/gtest.h>

#include "app/app_fixture.h"
#include "support/temp_dir.h"

namespace plumeroc::app {
namespace {

config::Account account(std::string server, std::string user, bool service) {
  config::Account a;
  a.server = std::move(server);
  a.user = std::move(user);
  a.customerService = service;
  return a;
}

TEST(CustomerService, OnlyTheMarkedAccountsAreOfferedInTheirOrder) {
  EXPECT_TRUE(serviceAccounts({account("pop.a.fr", "a", false)}).empty());
  const auto offered =
      serviceAccounts({account("pop.a.fr", "a", true), account("pop.b.fr", "b", false), account("pop.c.fr", "c", true)});
  ASSERT_EQ(offered.size(), 2u);
  EXPECT_EQ(offered[0].caption, "Serveur : pop.a.fr et nom d'utilisateur : a");
  EXPECT_EQ(offered[0].folder, "popRaRfra");
  EXPECT_EQ(offered[1].folder, "popRcRfrc");
}

TEST(CustomerService, EveryMessageButTheHandledOnesIsListed) {
  testing::useUtc();
  ::plumeroc::testing::TempDir dir;
  const std::string folder = "popRaRfra";
  MessageCatalog catalog;
  const struct {
    const char* base;
    std::optional<store::NotificationState> state;  // none: no database line
    bool listed;
  } cases[] = {{"m1", store::NotificationState::Pending, true},
               {"m2", store::NotificationState::Sent, true},  // read notification sent: still to handle
               {"m3", store::NotificationState::Never, false},
               {"m4", std::nullopt, true}};
  for (const auto& c : cases) {
    const std::string path = serviceContainerPath(dir.path(), folder, c.base);
    testing::writeContainer(path, {.identifier = c.base});
    if (!c.state) continue;
    auto message = testing::storedMessage(path, std::string("id-") + c.base, "01/12/2026 08:00:00");
    message.notification = *c.state;
    ASSERT_TRUE(catalog.add(message));
  }
  std::size_t steps = 0;
  const auto rows = unhandledMessages(catalog, dir.path(), folder, [&](std::size_t position, std::size_t count) {
    EXPECT_EQ(position, ++steps);
    EXPECT_EQ(count, 4u);
  });
  std::vector<std::string> listed;
  for (const auto& row : rows) listed.push_back(row.baseName);
  EXPECT_EQ(listed, (std::vector<std::string>{"m1", "m2", "m4"}));
  EXPECT_EQ(rows[0].identifier, "id-m1");
  EXPECT_EQ(rows[0].date, "01/12/2026 08:00:00");
  EXPECT_TRUE(rows[2].identifier.empty());  // no line: nothing but its file name

  EXPECT_TRUE(markHandled(catalog, serviceContainerPath(dir.path(), folder, "m1")));
  EXPECT_FALSE(markHandled(catalog, serviceContainerPath(dir.path(), folder, "m4")));
  EXPECT_EQ(unhandledMessages(catalog, dir.path(), folder).size(), 2u);
  // A folder name that leaves the data directory lists nothing.
  EXPECT_TRUE(unhandledMessages(catalog, dir.path(), "../x").empty());
}

}  // namespace
}  // namespace plumeroc::app
