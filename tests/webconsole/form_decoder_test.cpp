#include <gtest/gtest.h>

#include "webconsole/form_decoder.h"
#include "webconsole/html_text.h"
#include "webconsole/login_guard.h"
#include "webconsole/machine_facts.h"
#include "webconsole/request_headers.h"

namespace plumeroc::webconsole {
namespace {

TEST(FormDecoder, DecodesAsThePagesExpect) {
  const struct {
    const char* encoded;
    std::string decoded;
  } cases[] = {
      {"a+b%2Cc%26d", "a b,c&d"},
      {"ana%40example", "ana@example"},
      {"x&y", "x\r\ny"},
      {"%2c", ","},
      {"%G1x", "x"},                  // not hexadecimal: the escape vanishes
      {"ab%4", "ab"},                 // cut short by the end
      {"ab%", "ab"},
      {"%E9t%E9", "\xE9t\xE9"},        // cp1252 bytes
      {"l1%0D%0Al2", "l1\r\nl2"},
      {"%20%21%5C", " !\\"},
      {"%%41", "1"},                  // "%4" is no hexadecimal pair: "%%4" vanishes, "1" stays
      {"a%00b", "ab"},                // a NUL, encoded or not, vanishes
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(decodeForm(c.encoded), c.decoded) << c.encoded;
  EXPECT_EQ(decodeForm(std::string_view("a\0b", 3)), "ab");
}

TEST(FormDecoder, TakesValuesByPositionAndQueriesByTheirFourCharacters) {
  EXPECT_EQ(positionalValues("Date=01%2F02%2F2005&Titre=Hello&texte=a+b&Submit=Ajouter+la+note", {5, 6, 6}),
            (std::vector<std::string>{"01%2F02%2F2005", "Hello", "a+b"}));
  // Only the length of a name counts; fields past the end are empty.
  EXPECT_EQ(positionalValues("xxxx=1", {5, 6, 6}), (std::vector<std::string>{"1", "", ""}));
  EXPECT_EQ(positionalValues("", {2}), (std::vector<std::string>{""}));
  EXPECT_EQ(queryValue("dir=Compte%2FDossier/"), "Compte/Dossier/");
  EXPECT_EQ(queryValue("per"), "");
  EXPECT_EQ(queryParameter("a=1&jeton=abc&b=2", "jeton"), "abc");
  EXPECT_EQ(queryParameter("xjeton=abc", "jeton"), "");
  EXPECT_EQ(formLines("a\r\nb\rc\nd"), (std::vector<std::string>{"a", "b", "c", "d"}));
}

TEST(HtmlText, EscapesAndEncodesValuesBackToTheirBytes) {
  EXPECT_EQ(escapeHtml("<script>alert('x')</script> & \"q\""),
            "&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt; &amp; &quot;q&quot;");
  const std::string hostile = "A/b c+d&e%f\xE9\"<>?";
  EXPECT_EQ(decodeForm(encodeQueryValue(hostile)), hostile);
}

TEST(RequestHeaders, ReadBasicCredentialsAndTheSessionCookie) {
  EXPECT_EQ(basicCredentials("Basic YWRtaW46czNjcmV0"), "admin:s3cret");
  EXPECT_EQ(basicCredentials("Basic YTpi"), "a:b");           // no padding
  EXPECT_EQ(basicCredentials("Basic YTpiYw=="), "a:bc");      // two padding characters
  EXPECT_EQ(basicCredentials("Basic YTpiYw="), "");           // not a whole base64 text
  EXPECT_EQ(basicCredentials("Basic ***="), "");
  EXPECT_EQ(basicCredentials("Digest YTpi"), "");
  EXPECT_EQ(basicCredentials("Basic "), "");
  EXPECT_EQ(cookieValue("a=1; plumeroc_session=abc; b=2", "plumeroc_session"), "abc");
  EXPECT_EQ(cookieValue("xplumeroc_session=abc", "plumeroc_session"), "");
  EXPECT_EQ(cookieValue("plumeroc_session=", "plumeroc_session"), "");
}

TEST(LoginGuard, DelaysAPeerAfterFiveFailuresAndForgetsItOnSuccess) {
  LoginGuard guard;
  const auto t0 = LoginGuard::Clock::now();
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(guard.failed("10.0.0.1", t0), i);
  EXPECT_EQ(guard.waitFor("10.0.0.1", t0), 0);
  guard.failed("10.0.0.1", t0);
  EXPECT_EQ(guard.waitFor("10.0.0.1", t0), 1);
  guard.failed("10.0.0.1", t0);
  EXPECT_EQ(guard.waitFor("10.0.0.1", t0), 2);
  for (int i = 0; i < 20; ++i) guard.failed("10.0.0.1", t0);
  EXPECT_EQ(guard.waitFor("10.0.0.1", t0), 300);  // growing, up to five minutes
  EXPECT_EQ(guard.waitFor("10.0.0.2", t0), 0);    // per peer
  EXPECT_EQ(guard.waitFor("10.0.0.1", t0 + std::chrono::seconds(301)), 0);
  guard.succeeded("10.0.0.1");
  EXPECT_EQ(guard.failed("10.0.0.1", t0), 1);
}

TEST(LoginGuard, ComparesSecretsWhole) {
  EXPECT_TRUE(sameSecret("motdepasse", "motdepasse"));
  EXPECT_FALSE(sameSecret("motdepass", "motdepasse"));
  EXPECT_FALSE(sameSecret("Motdepasse", "motdepasse"));
  EXPECT_FALSE(sameSecret("", "x"));
}

TEST(SessionTokens, KeepsASessionAndEndsItAfterTwentyIdleMinutes) {
  SessionTokens sessions;
  const auto t0 = SessionTokens::Clock::now();
  const auto first = sessions.session("", t0);
  EXPECT_TRUE(first.created);
  EXPECT_EQ(first.token.size(), 32u);
  const auto again = sessions.session(first.id, t0 + std::chrono::minutes(19));
  EXPECT_FALSE(again.created);
  EXPECT_EQ(again.token, first.token);
  const auto later = sessions.session(first.id, t0 + std::chrono::minutes(40));
  EXPECT_TRUE(later.created);
  EXPECT_NE(later.token, first.token);
}

CpuidFacts cpu(const char* vendor, unsigned family, unsigned model, unsigned type = 0) {
  CpuidFacts facts;
  facts.supported = true;
  facts.vendor = vendor;
  facts.signature = (type << 12) | (family << 8) | (model << 4) | 3;
  return facts;
}

TEST(MachineFacts, NamesProcessorsByVendorFamilyAndModel) {
  const struct {
    CpuidFacts facts;
    std::string name;
  } cases[] = {
      {cpu("GenuineIntel", 4, 8), "486 DX4"},
      {cpu("GenuineIntel", 6, 8), "Pentium III / C\xE9l\xE9ron (Mod\xE8le 8)"},
      {cpu("GenuineIntel", 6, 13), "Pentium II/III ( mod\xE8le ind\xE9""fini )"},
      {cpu("GenuineIntel", 5, 2, 1), "Pentium (75 et plus) [OverDrive]"},
      {cpu("GenuineIntel", 15, 2), "Pentium IV, X\xE9on ,MP ,C\xE9l\xE9ron ( 0.13\xB5 )"},
      {cpu("AuthenticAMD", 5, 9), "AMD-K6-III Mod\xE8le 9"},
      {cpu("AuthenticAMD", 6, 3), "AMD-Duron Mod\xE8le 3"},
      {cpu("AuthenticAMD", 15, 1), "AMD-Opteron ( mod\xE8le ind\xE9""fini )"},
      {cpu("GenuineIntel", 7, 1), "( processeur ind\xE9termin\xE9 )"},
  };
  for (const auto& c : cases) EXPECT_EQ(processorName(c.facts), c.name);
}

TEST(MachineFacts, WritesTheProcessorLines) {
  EXPECT_EQ(processorLines(CpuidFacts{}),
            (std::vector<std::string>{"<li>Instruction CPUID non support\xE9""e</li>", "<li>Inconnu</li>",
                                      "<li>( processeur inconnu )</li>"}));
  EXPECT_EQ(processorLines(cpu("CyrixInstead", 5, 2)),
            (std::vector<std::string>{"<li>Instruction CPUID support\xE9""e</li>", "<li>CyrixInstead</li>"}));
  auto intel = cpu("GenuineIntel", 6, 7);
  intel.features = 1u << 18;
  intel.serialMiddle = 0x12345678;
  intel.serialLow = 0x9ABCDEF0;
  const auto lines = processorLines(intel);
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[3], "<li> Version : 3</li>");
  EXPECT_EQ(lines[7], "<li>Pentium III (Mod\xE8le 7)</li>");
  EXPECT_EQ(lines[8], "<li>0000-0673-1234-5678-9ABC-DEF0</li>");
  EXPECT_EQ(lines[9], "<li>( Pas de chaine d'identification )</li>");
  EXPECT_EQ(processorLines(cpu("AuthenticAMD", 6, 1))[8], "<li>Pas de num\xE9ro de s\xE9rie sur AMD</li>");
  // The real machine gives some lines.
  EXPECT_GE(processorLines(readCpuid()).size(), 2u);
  EXPECT_FALSE(runningProcesses().empty());
  EXPECT_EQ(localAddresses().back(), "127.0.0.1");
}

}  // namespace
}  // namespace plumeroc::webconsole
