// The mailing that the crash-injection test kills: the group "ALL" of the address book in
// argv[1] (a data directory), queued into its outbox. Prints "done" once the run has ended.
#include <cstdio>

#include "compose/mailing.h"
#include "contacts/contact_file.h"

int main(int argc, char** argv) {
  using namespace plumeroc;
  if (argc != 2) return 2;
  const std::string dataDir = argv[1];
  contacts::ContactBook book;
  contacts::loadContactFile(dataDir + std::string(contacts::kContactFileName), book);
  const compose::MailingRequest request{"ALL", "\"Service\" <service@x.fr>", "Nouvelles pour %nom%",
                                        "Bonjour %nom%,\nvoici les nouvelles.\n", false};
  const auto result = compose::queueMailing(request, book, dataDir);
  if (!result.error.empty() || !result.refusedAddress.empty()) return 1;
  std::printf("done %zu %zu\n", result.queued, result.alreadyQueued);
  return 0;
}
