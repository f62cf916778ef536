// imap folders / mkdir / rename / rmdir / list / retrieve / delete / move: an IMAP account's
// folders and messages through the same core and threads as its tab (one operation at a time, a
// connection each). Folder names are given as `imap folders` shows them; a name cp1252 cannot
// hold is shown, and given, as the server writes it. Messages are named by their UID; the
// folder's UIDVALIDITY (`imap folders`, or --uidvalidity) must still be the server's.
#include <chrono>
#include <iostream>

#include "app/application.h"
#include "app/imap_operations.h"
#include "app/imap_texts.h"
#include "cli/cli_command.h"
#include "cli/stderr_ui.h"
#include "net/imap_folder_name.h"
#include "platform/main_thread.h"
#include "store/store_layout.h"
#include "text/case.h"

namespace plumeroc::cli {
namespace {

using engine::ImapOperation;
using Folder = engine::event::ImapFolderFound;

// Fills only the operation and the two names; the account is set by ImapSession::run, and the UIDs
// and UIDVALIDITY by onMessages, so every other request leaves them at their defaults.
engine::ImapRequest request(ImapOperation operation, std::string folder = {}, std::string target = {}) {
  engine::ImapRequest r;
  r.operation = operation;
  r.folder = std::move(folder);
  r.target = std::move(target);
  return r;
}

// The core started as the program starts it, and the IMAP operations of one account.
class ImapSession {
 public:
  // mainThread_ and ui_ are declared before application_, so they are already built when
  // application_ receives them here; the core is created and shown before the account word is
  // read, because the account list comes from its configuration.
  ImapSession(CliContext& ctx, const std::string& accountWord)
      : application_(ctx.paths, ctx.files.keys, mainThread_, ui_) {
    application_.create();
    application_.show();
    // Only a non-empty string of digits is taken: "2" is account index 2, while "", "-1" or "a"
    // give a usage error before std::stoul is called.
    if (accountWord.empty() || accountWord.find_first_not_of("0123456789") != std::string::npos)
      throw UsageError("ACCOUNT is an account index (accounts list)");
    account_ = std::stoul(accountWord);
    const auto& accounts = application_.config().configuration().accounts;
    if (account_ >= accounts.size()) throw CliError("Compte inconnu : " + accountWord);
    if (!accounts[account_].isImap()) throw CliError("Le compte " + accountWord + " n'est pas un compte IMAP");
    // Each time the log announces a LogLine change, its front line is printed to standard error,
    // so the operation's activity appears while it runs.
    logObserver_ = application_.log().subscribe([this](app::ActivityLog::Change change) {
      if (change == app::ActivityLog::Change::LogLine && !application_.log().lines().empty())
        printLine(std::cerr, application_.log().lines().front());
    });
    // Made after the log observer is in place, so the log lines these operations write are
    // printed.
    operations_ = std::make_unique<app::ImapOperations>(application_, mainThread_, ui_, app::ImapOperations::Options{});
  }
  // The operations are released before the log observer is removed, so lines they write while
  // shutting down are still printed.
  ~ImapSession() {
    operations_.reset();
    application_.log().unsubscribe(logObserver_);
  }

  // Runs one operation to its end; CliError when it failed.
  app::ImapResults& run(engine::ImapRequest asked) {
    // The account is filled here, so callers build requests without it.
    asked.account = account_;
    // Cleared so that a failure left from an earlier run in the same session does not make this
    // one throw.
    operations_->results().failed = false;
    operations_->start(std::move(asked));
    while (!operations_->idle()) mainThread_.runFor(std::chrono::milliseconds(50));
    // The loop ends as soon as the operations are idle, so work posted to the main thread just
    // before that is run here, before the results are reaped.
    mainThread_.runPending();
    operations_->reap();
    // On failure the application is closed here, because the command's finish() call is never
    // reached once this throws.
    if (operations_->results().failed) {
      application_.close();
      throw CliError("L'op\xE9ration IMAP a \xE9""chou\xE9");
    }
    // A reference into the operations' results: the next run overwrites it, so a caller must
    // finish with one result before running again.
    return operations_->results();
  }
  // Each call is a new SyncFolders round trip, so two calls in one command read the server twice.
  const std::vector<Folder>& folders() { return run(request(ImapOperation::SyncFolders)).folders; }

  // An existing folder: by the name shown, else by the server's own name.
  Folder existing(const std::string& name) {
    // The shown names are searched first, so a folder shown as "X" wins over another whose server
    // name is "X"; only when no shown name matches is the name taken as the server's own.
    const auto& all = folders();
    for (const auto& f : all)
      if (net::folderNameShown(f.name) == name) return f;
    for (const auto& f : all)
      if (f.name == name) return f;
    throw CliError("Dossier introuvable sur le serveur : " + name);
  }
  // A folder that may be renamed or deleted: not INBOX; deleted only without sub-folders.
  Folder changeable(const std::string& name, bool deleting) {
    Folder folder = existing(name);
    // Compared without case, so "inbox" or "Inbox" is refused as well.
    if (text::equalsIgnoreCase(folder.name, "INBOX")) throw CliError(std::string(app::texts::kImapInboxKept));
    // Sub-folders are looked for only when the folder has a delimiter; a folder with an empty
    // delimiter is deleted without this check.
    if (deleting && !folder.delimiter.empty()) {
      // With name "Archives" and delimiter "/", the prefix is "Archives/": "Archives/Old" blocks
      // the deletion, "Archives2" does not.
      const std::string below = folder.name + folder.delimiter;
      for (const auto& f : folders())
        if (f.name.starts_with(below)) throw CliError(std::string(app::texts::kImapFolderNotEmpty));
    }
    return folder;
  }
  // A new folder's server name: under the longest existing folder its text begins with (whose
  // server name is kept as it is), the rest encoded.
  std::string newName(const std::string& name) {
    // Points into the synced folder list, which stays unchanged until the next run, so it is used
    // only inside this call.
    const Folder* parent = nullptr;
    std::size_t parentLength = 0;
    for (const auto& f : folders()) {
      const std::string shown = net::folderNameShown(f.name) + f.delimiter;
      // The name must be strictly longer than the prefix, so the rest is never empty; among
      // several matches the longest wins. With folders "A" and "A/B" (delimiter "/") and name
      // "A/B/C", "A/" (2) and "A/B/" (4) both match, so the parent is A/B and the rest is "C".
      if (!f.delimiter.empty() && name.size() > shown.size() && name.starts_with(shown) && shown.size() > parentLength) {
        parent = &f;
        parentLength = shown.size();
      }
    }
    // With no parent the whole name is encoded, delimiters included.
    if (!parent) return net::folderNameOnServer(name);
    // The parent's server name and delimiter are kept exactly as the server gave them; only the
    // part after the parent's shown prefix is encoded.
    return parent->name + parent->delimiter + net::folderNameOnServer(name.substr(parentLength));
  }
  // Called by each command after success; run() closes the application itself on failure.
  void finish() { application_.close(); }

 private:
  // Declared before application_, which receives it and ui_ in its constructor, so both are built
  // before it and destroyed after it.
  platform::HeadlessMainThread mainThread_;
  StderrUi ui_;
  app::Application application_;
  std::size_t account_ = 0;
  // The handle returned by subscribe, needed by the destructor to unsubscribe.
  int logObserver_ = 0;
  // Held by pointer so it is made only after the application is created and the account checked,
  // and released first in the destructor.
  std::unique_ptr<app::ImapOperations> operations_;
};

// Each word must be 1 to 10 digits, not zero and at most 0xFFFFFFFF. The length check comes before
// std::stoull, so it never reads more than 10 digits: "4294967296" passes the length check but is
// refused as too large, and "0" is refused. It also checks --uidvalidity, so that value cannot be
// 0 either.
std::vector<std::uint32_t> uidsOf(const std::vector<std::string>& words) {
  std::vector<std::uint32_t> uids;
  for (const auto& w : words) {
    if (w.empty() || w.size() > 10 || w.find_first_not_of("0123456789") != std::string::npos || std::stoull(w) == 0 ||
        std::stoull(w) > 0xFFFFFFFFull)
      throw UsageError("a UID is a number: " + w);
    uids.push_back(static_cast<std::uint32_t>(std::stoull(w)));
  }
  return uids;
}

// Arguments after ACCOUNT FOLDER: the UIDs, with --uidvalidity N and (for a move) --to FOLDER.
struct MessageArguments {
  std::vector<std::uint32_t> uids;
  // Left empty when --uidvalidity is not given; onMessages then uses the UIDVALIDITY just read
  // from the server.
  std::optional<std::uint32_t> uidValidity;
  std::optional<std::string> to;
};

// Starts at index 2, past ACCOUNT and FOLDER. Options and UIDs may come in any order, and a
// repeated option keeps its last value.
MessageArguments messageArguments(const Arguments& args, bool takesTo) {
  MessageArguments out;
  std::vector<std::string> words;
  for (std::size_t i = 2; i < args.size(); ++i) {
    // An option is taken only when a value follows it. A trailing "--to", or "--to" for a command
    // that does not move, falls through to the unknown-option error.
    if ((args[i] == "--uidvalidity" || (takesTo && args[i] == "--to")) && i + 1 < args.size()) {
      if (args[i] == "--to") {
        out.to = args[++i];
      } else {
        const auto v = uidsOf({args[++i]});
        out.uidValidity = v.front();
      }
    } else if (args[i].starts_with("--")) {
      throw UsageError("unknown option " + args[i]);
    } else {
      words.push_back(args[i]);
    }
  }
  // No UID words give an empty list, which only a download accepts.
  out.uids = uidsOf(words);
  return out;
}

void folders(CliContext& ctx, const Arguments& args) {
  if (args.size() != 1) throw UsageError("imap folders takes the account");
  ImapSession session(ctx, args[0]);
  for (const auto& f : session.folders()) {
    // A folder that cannot be opened shows "-" in place of its message count.
    printLine(ctx.out, printableColumn(net::folderNameShown(f.name)) + '\t' +
                           (f.selectable ? std::to_string(f.messages) : std::string("-")) + '\t' +
                           std::to_string(f.uidValidity) + '\t' + printableColumn(f.name));
  }
  session.finish();
}

void mkdir(CliContext& ctx, const Arguments& args) {
  if (args.size() != 2) throw UsageError("imap mkdir takes the account and the name");
  ImapSession session(ctx, args[0]);
  // newName syncs the folder list first, so creating a folder takes two operations in turn.
  session.run(request(ImapOperation::CreateFolder, session.newName(args[1])));
  session.finish();
}

void rename(CliContext& ctx, const Arguments& args) {
  if (args.size() != 3) throw UsageError("imap rename takes the account, the name and the new name");
  ImapSession session(ctx, args[0]);
  // Not INBOX, but sub-folders are allowed; the new name is placed by the same longest-parent rule
  // as mkdir.
  const Folder from = session.changeable(args[1], false);
  session.run(request(ImapOperation::RenameFolder, from.name, session.newName(args[2])));
  session.finish();
}

void rmdir(CliContext& ctx, const Arguments& args) {
  if (args.size() != 2) throw UsageError("imap rmdir takes the account and the name");
  ImapSession session(ctx, args[0]);
  // deleting=true also refuses a folder that still has sub-folders on the server.
  session.run(request(ImapOperation::DeleteFolder, session.changeable(args[1], true).name));
  session.finish();
}

void list(CliContext& ctx, const Arguments& args) {
  if (args.size() != 2) throw UsageError("imap list takes the account and the folder");
  ImapSession session(ctx, args[0]);
  // Resolved to the server's own name, which is the name sent in the request.
  const Folder folder = session.existing(args[1]);
  for (const auto& row : session.run(request(ImapOperation::ListMessages, folder.name)).rows) {
    const auto& h = row.message.header;
    printLine(ctx.out, std::to_string(row.message.uid) + '\t' + printableColumn(h.dateText) + '\t' +
                           printableColumn(h.to) + '\t' + printableColumn(h.from) + '\t' + printableColumn(h.subject) +
                           '\t' + (row.spam ? "1" : "0"));
  }
  session.finish();
}

// The operations on chosen messages.
void onMessages(CliContext& ctx, const Arguments& args, ImapOperation operation) {
  // Arguments are checked before the session starts, so a usage error never opens a connection.
  if (args.size() < 2) throw UsageError("give the account and the folder");
  const MessageArguments chosen = messageArguments(args, operation == ImapOperation::MoveMessages);
  if (operation == ImapOperation::MoveMessages && !chosen.to) throw UsageError("imap move needs --to FOLDER");
  // A download with no UID means the whole folder; the other operations need at least one UID.
  if (operation != ImapOperation::Download && chosen.uids.empty()) throw UsageError("give at least one UID");
  ImapSession session(ctx, args[0]);
  const Folder folder = session.existing(args[1]);
  engine::ImapRequest asked = request(operation, folder.name);
  // Without --uidvalidity the value just synced is sent. A stale number fails only when it is
  // given explicitly.
  asked.uidValidity = chosen.uidValidity.value_or(folder.uidValidity);
  asked.uids = chosen.uids;
  // The destination is resolved by the same shown-name-then-server-name rule as the source.
  if (operation == ImapOperation::MoveMessages) asked.target = session.existing(*chosen.to).name;
  if (operation == ImapOperation::Download && asked.uids.empty()) {  // the whole folder
    // Listed under the folder's present UIDVALIDITY: the download refuses them if it is not the one asked.
    for (const auto& row : session.run(request(ImapOperation::ListMessages, folder.name)).rows)
      asked.uids.push_back(row.message.uid);
    // An empty folder ends here with nothing downloaded and nothing printed.
    if (asked.uids.empty()) return session.finish();
  }
  const auto& results = session.run(asked);
  // Only a download prints anything: the container path of each stored message.
  if (operation == ImapOperation::Download)
    for (const auto& path : results.stored) printLine(ctx.out, path);
  session.finish();
}

// Download with no UIDs takes the whole folder (see onMessages).
void retrieve(CliContext& ctx, const Arguments& args) { onMessages(ctx, args, ImapOperation::Download); }
void remove(CliContext& ctx, const Arguments& args) { onMessages(ctx, args, ImapOperation::DeleteMessages); }
void move(CliContext& ctx, const Arguments& args) { onMessages(ctx, args, ImapOperation::MoveMessages); }

}  // namespace

// main matches the words of each entry against the leading arguments and passes it the rest.
std::vector<Command> imapCommands() {
  return {
      {"imap folders", "ACCOUNT",
       "the IMAP account's folders (ACCOUNT: its index in accounts list), one per line: name, messages (\"-\" when "
       "it cannot be opened), UIDVALIDITY and the server's own name, separated by tabs",
       folders},
      {"imap mkdir", "ACCOUNT NAME", "creates a folder on the server (under an existing one: PARENT/NAME with the server's separator)", mkdir},
      {"imap rename", "ACCOUNT NAME NEW", "renames a folder on the server", rename},
      {"imap rmdir", "ACCOUNT NAME", "deletes a folder on the server", rmdir},
      {"imap list", "ACCOUNT FOLDER",
       "the messages of a folder, one per line: UID, date, to, from, subject, spam mark (1 or 0), separated by tabs",
       list},
      {"imap retrieve", "ACCOUNT FOLDER [UID ...] [--uidvalidity N]",
       "downloads messages of a folder (all of them without UID) into the store, prints their container paths; "
       "they stay on the server",
       retrieve},
      {"imap delete", "ACCOUNT FOLDER UID ... [--uidvalidity N]", "deletes messages on the server", remove},
      {"imap move", "ACCOUNT FOLDER UID ... --to FOLDER2 [--uidvalidity N]",
       "moves messages to another folder of the server", move},
  };
}

}  // namespace plumeroc::cli
