// Forwarding a stored message: the outbox item the sending reads back, the refusals, and the
// component files around the operation.
#include <gtest/gtest.h>

#include "compose/forward.h"
#include "engine/outbox_item.h"
#include "platform/file_io.h"
#include "reading/reading_fixture.h"
#include "store/component_files.h"
#include "store/container.h"

namespace plumeroc::compose {
namespace {

using reading::testing::ReadingStore;
using reading::testing::StoredSample;

// The dialog types the scripted recipients, one per "&Transmettre", until it closes.
class ScriptedDialog final : public ForwardPrompt {
 public:
  // Recipients fed to the forward callback one after another, as if typed and confirmed in turn.
  std::vector<std::string> typed;
  std::vector<std::string> captions;
  // Counts calls to the callback. The loop stops at the first call that returns true, so this is
  // the number of tries. When every call returns false the loop simply ends, which acts as closing
  // the dialog.
  int closedAfter = 0;
  void showForwardDialog(std::string_view caption, const std::function<bool(const std::string&)>& forward) override {
    captions.emplace_back(caption);
    for (const auto& t : typed) {
      ++closedAfter;
      if (forward(t)) return;
    }
  }
};

// Answers every password request with the same fixed answer and counts the requests. The default
// answer lets nothing through, as the protected-message test shows.
class ScriptedPassword final : public reading::PasswordPrompt {
 public:
  reading::PasswordAnswer answer;
  int asked = 0;
  reading::PasswordAnswer askMessagePassword(std::string_view) override {
    ++asked;
    return answer;
  }
};

class Forwarding : public ::testing::Test {
 protected:
  void SetUp() override {
    // The subject has accented bytes, and the first attachment holds a NUL, so its length is given
    // explicitly.
    sample.subject = "Devis \xE9t\xE9";
    sample.body = "<html><body><p>Le devis</p></body></html>";
    sample.attachments = {{"devis.pdf", std::string("%PDF\0\x01\xFF", 7)}, {"photo.jpg", "JFIF"}};
  }
  // Stores the sample before starting the app, so the started app sees the stored message.
  std::string storeAndStart() {
    const std::string base = store.store("m1", sample);
    store.start();
    return base;
  }
  ForwardServices services() {
    // Each draw returns the counter modulo the bound and then increments it, starting at 42. With
    // a bound above 42 the first name therefore ends in "42". The clock always returns the
    // fixture's fixed time.
    return {*store.app, store.ui, password, dialog, [this](unsigned bound) { return draws++ % bound; },
            [] { return reading::testing::kNow; }};
  }
  std::string outbox(std::string_view name) const { return store.data("BOITEENVOI/") + std::string(name); }

  StoredSample sample;
  ReadingStore store;
  ScriptedDialog dialog;
  ScriptedPassword password;
  unsigned draws = 42;
};

// Forwards an unpacked stored message and checks the outbox item: its name, headers, two parts and
// the copied pack.
TEST_F(Forwarding, TheItemCarriesTheBodyTwiceAndTheOriginalPackUnchanged) {
  const std::string base = storeAndStart();
  ASSERT_TRUE(store::unpackComponentFiles(base));
  dialog.typed = {"\"Carl\" <carl@example.net>"};
  auto s = services();
  const auto name = forwardStoredMessage(s, base);
  ASSERT_TRUE(name);
  // The dialog caption quotes the subject and names the original sender.
  EXPECT_EQ(dialog.captions, std::vector<std::string>{"Transmettre \"Devis \xE9t\xE9\" de : Alice Martin <alice@example.org>"});
  // Named after the message's date (9 Dec 2026 14:05:09 UTC) and the drawn number.
  EXPECT_EQ(*name, "09\xB0" "12\xB0" "2026 14\xB0" "05\xB0" "0942");

  const auto text = platform::readFile(outbox(*name + ".mail"));
  ASSERT_TRUE(text);
  const auto mail = engine::parseOutboxMail(*text);
  ASSERT_TRUE(mail);
  // From is the configured sending identity, not the original sender.
  EXPECT_EQ(mail->fields.from, "\"Bob\" <bob@example.org>");
  EXPECT_EQ(mail->fields.to, "\"Carl\" <carl@example.net>");
  EXPECT_EQ(mail->fields.subject, "TR : Devis \xE9t\xE9");
  ASSERT_NE(mail->fields.field("Message-ID"), nullptr);  // its own, in the sending identity's domain
  EXPECT_EQ(mail->fields.field("Message-ID")->substr(mail->fields.field("Message-ID")->size() - 13), "@example.org>");
  // Both parts are HTML and both carry the original body.
  ASSERT_EQ(mail->parts.size(), 2u);
  for (const auto& part : mail->parts) {
    EXPECT_EQ(part.contentType, "text/html");
    EXPECT_NE(part.text.find("<p>Le devis</p>"), std::string::npos);
  }
  // The outbox pack is a byte-for-byte copy of the stored message's pack.
  EXPECT_EQ(platform::readFile(outbox(*name + ".pack")), platform::readFile(base + ".pack"));
  bool whole = false;
  // packAttachments sets whole to true when it has read the entire pack.
  const auto attachments = engine::packAttachments(*platform::readFile(outbox(*name + ".pack")), whole);
  EXPECT_TRUE(whole);
  ASSERT_EQ(attachments.size(), 2u);
  EXPECT_EQ(attachments[0].content, std::string("%PDF\0\x01\xFF", 7));
  // The outbox list shows it, and the component files stay for the reading window.
  EXPECT_EQ(store.app->presentation().tabs().outbox().size(), 1u);
  // The component files are left in place, since the reading window may still use them.
  EXPECT_TRUE(platform::fileExists(base + ".tmel"));
}

// The first forward runs with the default answer: the password is asked once, the forward is
// refused, and the dialog never opens.
TEST_F(Forwarding, AProtectedMessageLeavesItsPasswordBehind) {
  sample.password = "secret";
  const std::string base = storeAndStart();
  ASSERT_TRUE(store::unpackComponentFiles(base));
  dialog.typed = {"carl@example.net"};
  auto s = services();

  // Refused: no dialog, no item.
  EXPECT_FALSE(forwardStoredMessage(s, base));
  EXPECT_EQ(password.asked, 1);
  EXPECT_TRUE(dialog.captions.empty());

  // Answering with the right password lets the forward through. The item then keeps neither the
  // password line nor the password.
  password.answer = {reading::PasswordChoice::JustRead, "secret"};
  const auto name = forwardStoredMessage(s, base);
  ASSERT_TRUE(name);
  const auto text = platform::readFile(outbox(*name + ".mail"));
  ASSERT_TRUE(text);
  EXPECT_EQ(text->find("PASSWORD"), std::string::npos);
  EXPECT_EQ(text->find("secret"), std::string::npos);
}

TEST_F(Forwarding, RefusalsAndFailuresLeaveNoItem) {
  struct Case {
    const char* name;
    bool withIdentity;
    bool withPack;
    std::vector<std::string> typed;
    const char* message;
    int tries;
  };
  // Without an identity each try fails and the dialog stays open, so both recipients are tried.
  // With the pack gone, the first try already ends the dialog, and the error is reported
  // afterwards.
  const Case cases[] = {
      // Without an identity the dialog stays open for another try.
      {"no identity", false, true, {"a@b.c", "d@e.f"}, "Votre compte SMTP est mal configur\xE9 !", 2},
      {"pack gone", true, false, {"a@b.c", "d@e.f"}, "Le mail \xE0 transmettre est illisible !", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ReadingStore local;
    const std::string base = local.store("m1", sample);
    auto& app = local.start();
    if (!c.withIdentity) {
      // Clearing both the identities and the SMTP address leaves nothing to send as.
      app.config().configuration().identities.clear();
      app.config().configuration().settings.smtpEmail.clear();
    }
    ASSERT_TRUE(store::unpackComponentFiles(base));
    if (!c.withPack) platform::removeFile(base + ".pack");
    ScriptedDialog d;
    d.typed = c.typed;
    // No draw and no clock are given here.
    ForwardServices s{app, local.ui, password, d, {}, {}};
    EXPECT_FALSE(forwardStoredMessage(s, base));
    EXPECT_EQ(d.closedAfter, c.tries);
    ASSERT_FALSE(local.ui.shown.empty());
    EXPECT_EQ(local.ui.shown.back().text, c.message);
    EXPECT_EQ(local.ui.shown.back().caption, "Erreur");
    // In both cases the outbox directory stays empty.
    EXPECT_TRUE(platform::listDirectory(local.data("BOITEENVOI/")).empty());
  }
}

// forwardFromList unpacks the container itself and removes every component file afterwards. Only
// the ".pvlx" container is kept.
TEST_F(Forwarding, FromAListTheContainerIsUnpackedAndCleanedAfterwards) {
  const std::string base = storeAndStart();
  dialog.typed = {"carl@example.net"};
  auto s = services();
  ASSERT_TRUE(forwardFromList(s, base));
  EXPECT_TRUE(platform::fileExists(base + ".pvlx"));
  for (const char* extension : {".mail", ".tmel", ".pack", ".info"})
    EXPECT_FALSE(platform::fileExists(base + extension)) << extension;

  // A cancelled dialog cleans up as well.
  dialog.typed.clear();
  EXPECT_FALSE(forwardFromList(s, base));
  EXPECT_FALSE(platform::fileExists(base + ".mail"));

  // A damaged container: "Désolé", nothing queued.
  const std::string broken = store.base("broken");
  platform::writeFileAtomically(broken + ".pvlx", "not a container");
  dialog.typed = {"carl@example.net"};
  // A file that is not a valid container cannot be unpacked. An apology caption is shown and the
  // outbox still holds only the first run's item.
  EXPECT_FALSE(forwardFromList(s, broken));
  EXPECT_EQ(store.ui.shown.back().caption, "D\xE9sol\xE9");
  EXPECT_EQ(store.app->presentation().tabs().outbox().size(), 1u);
}

}  // namespace
}  // namespace plumeroc::compose
