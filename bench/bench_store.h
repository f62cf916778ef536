#pragma once
// The benchmarks' data directory: N stored messages over 8 accounts and 2 user folders, the
// containers and database.OVT written by the store's own encoders (plain writes, no fsync: making
// the directory is not what is measured). `under` puts the messages' folders below a folder of the
// data directory (e.g. "ARCHIVE/") instead of the accounts' and user folders' own. QuietUi
// stands in for the windows.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/ui_callbacks.h"
#include "config/configuration.h"
#include "platform/date_text.h"
#include "platform/file_io.h"
#include "store/container.h"
#include "store/database_line.h"
#include "store/store_layout.h"
#include "text/name_filters.h"

namespace bench_store {

using namespace plumeroc;

// Questions answered No, boxes on stderr.
class QuietUi final : public app::UiCallbacks {
 public:
  app::Answer ask(std::string_view, std::string_view, app::MessageIcon, app::MessageButtons) override {
    return app::Answer::No;
  }
  void inform(std::string_view caption, std::string_view text, app::MessageIcon) override {
    std::fprintf(stderr, "%.*s : %.*s\n", static_cast<int>(caption.size()), caption.data(),
                 static_cast<int>(text.size()), text.data());
  }
};

constexpr int kAccounts = 8;
constexpr int kFolders = 2;

// Plain writes (no fsync): making the directory is not what is measured. Names are cp1252 like
// every path of the program, and go to the file system in its own form.
inline void writeBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(platform::nativePath(path), std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string bodyText(std::size_t i) {
  std::string s = "<html><body><p>Bonjour,</p><p>Voici le message num\xE9ro " + std::to_string(i) + ".</p>";
  while (s.size() < 1800)
    s += "<p>La r\xE9union de l'\xE9quipe est d\xE9plac\xE9""e \xE0 jeudi, merci de confirmer.</p>";
  return s + "</body></html>";
}

// Writes the configuration, the containers and database.OVT of the benchmark's data directory.
inline void makeDataDirectory(const std::string& dataDir, const std::string& userFolder, std::size_t messages,
                              const std::string& under = {}) {
  std::filesystem::create_directories(dataDir);
  config::ConfigFiles files{dataDir, userFolder, config::ScrambleKeys::defaults()};
  config::Configuration c;
  c.settings.checkIntervalMinutes = 10;
  std::vector<std::string> folders;
  for (int a = 0; a < kAccounts; ++a) {
    config::Account account;
    account.server = "pop" + std::to_string(a) + ".exemple.fr";
    account.user = "jean";
    account.name = "Compte " + std::to_string(a);
    c.accounts.push_back(account);
    folders.push_back(text::accountFolderName(account.server, account.user));
  }
  for (int f = 0; f < kFolders; ++f) {
    c.folders.push_back({"Dossier " + std::to_string(f), "dossier" + std::to_string(f)});
    folders.push_back("dossier" + std::to_string(f));
  }
  config::saveConfiguration(files, c);
  for (auto& f : folders) {
    f = under + f;
    std::filesystem::create_directories(dataDir + f);
  }

  std::ofstream database(dataDir + std::string(store::kDatabaseFileName), std::ios::binary);
  const std::time_t start = 1767225600;  // 01/01/2026
  for (std::size_t i = 0; i < messages; ++i) {
    const std::time_t when = start + static_cast<std::time_t>(i) * 97;
    const std::string date = platform::dateText(when);
    const std::string& folder = folders[i % folders.size()];
    const std::string base =
        store::messageBaseName(date, [i](unsigned bound) { return static_cast<unsigned>(i % bound); });
    const std::string path = dataDir + folder + "/" + base + ".pvlx";
    const std::string identifier = std::to_string(100000 + i);
    const std::string from = "Marie Lef\xE8vre <marie" + std::to_string(i % 300) + "@exemple.fr>";
    const std::string subject = "Re: Facture n\xB0 2026-" + std::to_string(i);
    store::ContainerImage image;
    image.info = identifier + "\r\n" + (i % 3 ? "1" : "0") + "\r\n00\r\n";
    image.pack = "   0";
    image.text = bodyText(i);
    image.header = "From: " + from + "\r\nSubject: " + subject +
                   "\r\nTo: jean@exemple.fr\r\nDate: " + std::to_string(i % 28 + 1) +
                   " Jan 2026 10:00:00 +0000\r\n\r\n";
    writeBytes(path, store::encodeContainer(image));
    store::DatabaseRecord r;
    r.readFlag = i % 3 ? "1" : "0";
    r.identifier = identifier;
    r.date = date;
    r.sender = from;
    r.recipients = "jean@exemple.fr";
    r.subject = subject;
    r.path = path;
    r.origin = folder;
    database << store::encodeDatabaseLine(r) << "\r\n";
  }
}

}  // namespace bench_store
