// The SASL unit the three clients share: base64 both ways, the OAuth2 messages, the server's
// error challenge, and the exchange driven against a scripted server.
#include <gtest/gtest.h>

#include <deque>
#include <functional>

#include "net/net_texts.h"
#include "net/sasl.h"

namespace plumeroc::net {
namespace {

TEST(Sasl, Base64RoundTripsAndTheDecoderIsStrict) {
  // The explicit length of 4 keeps the embedded '\0' and the 'z' after it, which a plain literal
  // would cut at the NUL. The inputs cover a last group of 0, 1 and 2 bytes, and bytes with the
  // high bit set.
  for (const std::string bytes : {std::string(), std::string("f"), std::string("fo"), std::string("foo"),
                                  std::string("\x01\xFF\0z", 4)}) {
    const std::string text = encodeSaslBase64(bytes);
    EXPECT_EQ(decodeSaslBase64(text), bytes) << text;
  }
  EXPECT_EQ(encodeSaslBase64("\x01"), "AQ==");
  struct Case {
    std::string_view text;
    bool valid;
  };
  // Rejected here are a length that is not a multiple of four, a data character after '=', three
  // padding signs, data after a padded group, an inner space and a trailing CRLF. The decoder must
  // refuse these, not repair them.
  for (const auto& [text, valid] : {Case{"Zm9v", true}, Case{"Zg==", true}, Case{"Zm8=", true}, Case{"Zm9", false},
                                    Case{"Zh==", false} /* padding bits set */, Case{"Zg=a", false},
                                    Case{"Z===", false}, Case{"Zg==Zm9v", false}, Case{"Zm 9", false},
                                    Case{"Zm9v\r\n", false}})
    EXPECT_EQ(decodeSaslBase64(text).has_value(), valid) << text;
}

// The user holds ',' and '=' so the check shows that OAUTHBEARER escapes them in its header as =2C
// and =3D while XOAUTH2 writes the user as given. Only OAUTHBEARER carries host and port, and both
// end with two 0x01 separators.
TEST(Sasl, InitialResponsesCarryTheUserAndTheTokenAsEachMechanismWritesThem) {
  MailServer server;
  server.host = "imap.example.org";
  server.port = 993;
  server.user = "a,b=c@example.org";
  server.accessToken = "ya29.TOKEN";
  EXPECT_EQ(decodeSaslBase64(oauthInitialResponse(OAuthMechanism::OAuthBearer, server)),
            "n,a=a=2Cb=3Dc@example.org,\x01host=imap.example.org\x01port=993\x01"
            "auth=Bearer ya29.TOKEN\x01\x01");
  EXPECT_EQ(decodeSaslBase64(oauthInitialResponse(OAuthMechanism::XOAuth2, server)),
            "user=a,b=c@example.org\x01"
            "auth=Bearer ya29.TOKEN\x01\x01");
  // The answer to an error challenge depends on the mechanism: OAUTHBEARER sends one 0x01 byte in
  // base64, the same "AQ==" checked above, and XOAUTH2 sends an empty line.
  EXPECT_EQ(oauthErrorAnswer(OAuthMechanism::OAuthBearer), "AQ==");
  EXPECT_EQ(oauthErrorAnswer(OAuthMechanism::XOAuth2), "");
}

// Names match whatever their case. OAUTHBEARER wins when both are offered, and a second argument
// names the wanted one. A wanted mechanism the server does not offer gives nullopt instead of the
// other one.
TEST(Sasl, OAuthBearerIsPreferredUnlessAnotherIsWanted) {
  using V = std::vector<std::string>;
  EXPECT_EQ(chooseOAuthMechanism(V{"PLAIN", "XOAUTH2", "oauthbearer"}), OAuthMechanism::OAuthBearer);
  EXPECT_EQ(chooseOAuthMechanism(V{"PLAIN", "xoauth2"}), OAuthMechanism::XOAuth2);
  EXPECT_EQ(chooseOAuthMechanism(V{"PLAIN", "LOGIN"}), std::nullopt);
  EXPECT_EQ(chooseOAuthMechanism(V{"XOAUTH2", "OAUTHBEARER"}, "xoauth2"), OAuthMechanism::XOAuth2);
  EXPECT_EQ(chooseOAuthMechanism(V{"OAUTHBEARER"}, "XOAUTH2"), std::nullopt);
}

// Each JSON is base64-encoded first, as a server would send it. Status is kept whether it is a
// string or a number (400 becomes "400"), a control character in a string becomes '?', and a
// missing field is empty. Input that is not one well-formed object gives no refusal at all: a
// trailing comma, trailing text, an array, an unterminated string, or a hundred nested arrays.
TEST(Sasl, ErrorChallengesAreDecodedAndWorded) {
  struct Case {
    std::string json;
    std::optional<std::string> status, scope;
    std::string shown;  // what the user reads, or empty when the challenge is not one
  };
  const std::string invalid(texts::kTokenInvalid);
  const Case cases[] = {
      {R"({"status":"invalid_token","schemes":"bearer","scope":"mail"})", "invalid_token", "mail",
       invalid + std::string(texts::kTokenScopeWanted) + "mail)"},
      {R"({"status":"401","schemes":"bearer","scope":"https://mail.google.com/"})", "401", "https://mail.google.com/",
       invalid + std::string(texts::kTokenScopeWanted) + "https://mail.google.com/)"},
      {R"( { "status" : 400 , "extra": {"a": [1, true, null]} } )", "400", "", std::string(texts::kTokenBadRequest)},
      {R"({"status":"insufficient_scope"})", "insufficient_scope", "", std::string(texts::kTokenScopeTooNarrow)},
      {R"({"status":"bad\u0007\"x"})", "bad?\"x", "", std::string(texts::kTokenStatus) + "bad?\"x"},
      {R"({})", "", "", std::string(texts::kTokenNoReason)},
      {R"({"status":"invalid_token",})", std::nullopt, std::nullopt, ""},
      {R"({"status":"invalid_token"} trailing)", std::nullopt, std::nullopt, ""},
      {R"(["invalid_token"])", std::nullopt, std::nullopt, ""},
      {R"({"status":"unterminated)", std::nullopt, std::nullopt, ""},
      {R"({"deep":)" + std::string(100, '[') + std::string(100, ']') + "}", std::nullopt, std::nullopt, ""},
  };
  for (const auto& c : cases) {
    const auto refusal = decodeOAuthChallenge(encodeSaslBase64(c.json));
    ASSERT_EQ(refusal.has_value(), c.status.has_value()) << c.json;
    if (!refusal) continue;
    EXPECT_EQ(refusal->status, *c.status) << c.json;
    EXPECT_EQ(refusal->scope, *c.scope) << c.json;
    // The wording is chosen by status. invalid_token and 401 both give kTokenInvalid followed by
    // the wanted scope and a closing parenthesis. 400 and insufficient_scope have their own texts,
    // any other status is quoted after kTokenStatus, and an empty status gives kTokenNoReason.
    EXPECT_EQ(oauthRefusalText(*refusal), c.shown) << c.json;
  }
  // Text that is not base64 also yields nullopt rather than an exception.
  EXPECT_EQ(decodeOAuthChallenge("not base64!"), std::nullopt);
}

// A server as a list of answers; what the client sent is kept.
struct ScriptedServer {
  // Replies are handed back in order, one for each line the client sends.
  std::deque<SaslReply> answers;
  std::vector<std::string> sent;
  SaslReply operator()(const std::string& line) {
    sent.push_back(line);
    // Once the script is used up, every further line gets a Refused reply, so the front of an
    // empty deque is never read.
    if (answers.empty()) return {SaslReply::Kind::Refused, "script ended"};
    SaslReply next = answers.front();
    answers.pop_front();
    return next;
  }
};

// In the first case OAUTHBEARER is picked from the three offered and answers the error challenge
// with "AQ=="; in the second, XOAUTH2 answers with an empty line. Either way the final refusal
// becomes a TokenRefusedError. Its message joins kTokenRefused, the wording of the decoded
// challenge, kTokenServerSays and the server's last line, and the token appears nowhere in it.
TEST(Sasl, ExchangeEndsARefusalAsEachMechanismSaysAndNeverShowsTheToken) {
  MailServer server;
  server.user = "moi";
  server.accessToken = "SECRET-TOKEN";
  const std::string challenge = encodeSaslBase64(R"({"status":"invalid_token","scope":"mail"})");
  struct Case {
    std::vector<std::string> offered;
    std::string answer;  // to the error challenge
  };
  for (const auto& [offered, answer] : {Case{{"PLAIN", "OAUTHBEARER", "XOAUTH2"}, "AQ=="}, Case{{"XOAUTH2"}, ""}}) {
    ScriptedServer script{{{SaslReply::Kind::Challenge, challenge}, {SaslReply::Kind::Refused, "NO failed"}}, {}};
    try {
      // std::ref makes the callable refer to script itself, so the lines it records in sent can be
      // read back below.
      authenticateWithToken(server, offered, "AUTH ", 512, std::ref(script));
      ADD_FAILURE() << "accepted";
    } catch (const TokenRefusedError& e) {
      const std::string message = e.what();
      EXPECT_EQ(message, std::string(texts::kTokenRefused) + std::string(texts::kTokenInvalid) +
                             std::string(texts::kTokenScopeWanted) + "mail)" + std::string(texts::kTokenServerSays) +
                             "NO failed");
      EXPECT_EQ(message.find("SECRET"), std::string::npos);
    }
    // Exactly two lines go out: the command with the mechanism and its initial response, then the
    // answer to the error challenge.
    ASSERT_EQ(script.sent.size(), 2u);
    EXPECT_EQ(script.sent[0].substr(0, 5), "AUTH ");
    EXPECT_EQ(script.sent[1], answer);
  }
}

// With a 512 limit, the prefix, the mechanism and the base64 of a 600-character token do not fit
// on one line. So the command goes alone, and the response follows the server's empty challenge. A
// short token is appended to the command after a space, and the exchange is one line in all.
TEST(Sasl, InitialResponseWaitsForTheEmptyChallengeWhenItDoesNotFitTheLine) {
  MailServer server;
  server.user = "moi";
  server.accessToken = std::string(600, 't');
  ScriptedServer script{{{SaslReply::Kind::Challenge, ""}, {SaslReply::Kind::Accepted, "OK"}}, {}};
  authenticateWithToken(server, {"OAUTHBEARER"}, "A1 AUTHENTICATE ", 512, std::ref(script));
  ASSERT_EQ(script.sent.size(), 2u);
  EXPECT_EQ(script.sent[0], "A1 AUTHENTICATE OAUTHBEARER");
  EXPECT_EQ(script.sent[1], oauthInitialResponse(OAuthMechanism::OAuthBearer, server));

  server.accessToken = "short";
  ScriptedServer inline_{{{SaslReply::Kind::Accepted, "OK"}}, {}};
  authenticateWithToken(server, {"OAUTHBEARER"}, "AUTH ", 512, std::ref(inline_));
  EXPECT_EQ(inline_.sent, (std::vector<std::string>{"AUTH OAUTHBEARER " +
                                                    oauthInitialResponse(OAuthMechanism::OAuthBearer, server)}));
}

// With no OAuth mechanism offered, the error is a NetError of kind Authentication, thrown before
// any line is sent, and not a TokenRefusedError.
TEST(Sasl, NoOAuthMechanismAndAServerThatKeepsChallengingAreErrors) {
  MailServer server;
  server.user = "moi";
  server.accessToken = "t";
  ScriptedServer none{{}, {}};
  try {
    authenticateWithToken(server, {"PLAIN", "LOGIN"}, "AUTH ", 512, std::ref(none));
    ADD_FAILURE();
  } catch (const TokenRefusedError&) {
    ADD_FAILURE() << "no token was refused";
  } catch (const NetError& e) {
    EXPECT_EQ(e.kind(), NetErrorKind::Authentication);
    EXPECT_EQ(std::string(e.what()), texts::kNoOAuthMechanism);
  }
  EXPECT_TRUE(none.sent.empty());  // the password is not tried instead

  // A second challenge after the error answer is a protocol error rather than something to answer
  // again.
  ScriptedServer looping{{{SaslReply::Kind::Challenge, "e30="}, {SaslReply::Kind::Challenge, "e30="}}, {}};
  try {
    authenticateWithToken(server, {"OAUTHBEARER"}, "AUTH ", 512, std::ref(looping));
    ADD_FAILURE();
  } catch (const NetError& e) {
    EXPECT_EQ(e.kind(), NetErrorKind::Protocol);
  }
}

}  // namespace
}  // namespace plumeroc::net
