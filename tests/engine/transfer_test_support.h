#pragma once
// Shared by the transfer threads' tests: accounts on the test servers, inputs, and a look at
// what ended up in the store.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/transfer_inputs.h"
#include "net/support/test_servers.h"
#include "platform/file_io.h"
#include "store/container.h"
#include "store/header_block.h"
#include "store/store_layout.h"
#include "text/name_filters.h"

namespace plumeroc::testing {

inline config::Account accountOf(const TestServers::User& user, std::uint16_t port, bool secure) {
  config::Account a;
  a.server = "localhost";
  a.port = std::to_string(port);
  a.user = user.name;
  a.password = user.password;
  a.secure = secure;
  a.name = user.name;
  return a;
}

inline engine::TransferInputs inputsFor(const std::string& dataDir, config::AccountList accounts) {
  engine::TransferInputs inputs;
  inputs.dataDir = dataDir;
  inputs.accounts = std::move(accounts);
  inputs.settings.smtpEmail = "moi@plumeroc.test";
  inputs.connection.caFile = TestServers::get().certFile;
  inputs.connection.readTimeoutMs = 10000;
  return inputs;
}

// A message with its own date (day of May 2025) and subject, LF line ends as delivered.
inline std::string datedMessage(int day, const std::string& subject, const std::string& body = "Bonjour\n") {
  return "From: Expediteur <expediteur" + std::to_string(day) + "@example.org>\nTo: vous@plumeroc.test\nSubject: " +
         subject + "\nDate: Mon, " + std::to_string(day) + " May 2025 10:00:00 +0200\n\n" + body;
}

inline std::string accountFolder(const std::string& dataDir, const config::Account& a) {
  return dataDir + text::accountFolderName(a.server, a.user) + "/";
}

// The subjects of the containers of a folder; every container must decode.
inline std::vector<std::string> storedSubjects(const std::string& folder) {
  std::vector<std::string> subjects;
  for (const auto& path : store::listContainers(folder)) {
    const auto bytes = platform::readFile(path);
    const auto image = bytes ? store::decodeContainer(*bytes) : std::nullopt;
    if (!image) {
      subjects.push_back("INVALID " + path);
      continue;
    }
    const auto header = store::parseHeaderBlock(image->header);
    subjects.push_back(header ? header->subject : "NO HEADER " + path);
  }
  std::sort(subjects.begin(), subjects.end());
  return subjects;
}

}  // namespace plumeroc::testing
