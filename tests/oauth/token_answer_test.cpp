/*
 * Checks parsing of a token endpoint's JSON answer. Known members are read and unknown ones of any
 * shape skipped. Anything but one well-formed object is refused. Error codes are turned into the
 * program's own texts.
 */
#include "oauth/token_answer.h"

#include <gtest/gtest.h>

#include <vector>

#include "oauth/oauth_texts.h"

namespace plumeroc::oauth {
namespace {

TEST(TokenAnswer, ReadsTheKnownMembersAndSkipsTheOthers) {
  const auto a = parseTokenAnswer(
      R"( {"access_token":"ya29.a\/b","expires_in":3599,"scope":["x",{"y":null}],"token_type":"Bearer",)"
      R"("refresh_token":"1\/\/0g\u00e9","id_token":true} )");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->accessToken, "ya29.a/b");
  EXPECT_EQ(a->refreshToken, "1//0g\xC3\xA9");
  EXPECT_EQ(a->tokenType, "Bearer");
  EXPECT_EQ(a->expiresIn, 3599);
  EXPECT_TRUE(a->error.empty());
  // expires_in is also read when it is given as a string of digits.
  EXPECT_EQ(parseTokenAnswer(R"({"access_token":"t","expires_in":"60"})")->expiresIn, 60);
}

TEST(TokenAnswer, RefusesWhatIsNotOneJsonObject) {
  // 40 levels of nested arrays, which the parser must refuse.
  const std::string deep = std::string(40, '[') + std::string(40, ']');
  for (const std::string& body : std::vector<std::string>{"", "[]", "\"x\"", "{", R"({"a":})", R"({"a":1,})", R"({"a":"\x"})", R"({"a":"b"} x)",
        "{\"a\":\"line\nbreak\"}", R"({"a":tru})", "{\"a\":" + deep + "}", R"({"a":"\u12"})"})
    EXPECT_FALSE(parseTokenAnswer(body)) << body;
}

TEST(TokenAnswer, ARefusalIsToldInTheProgramsWords) {
  struct Case {
    const char* body;
    std::string_view text;
  };
  // Each standard error code maps to its own fixed text.
  for (const Case& c : {Case{R"({"error":"invalid_grant"})", texts::kInvalidGrant},
                        Case{R"({"error":"invalid_client"})", texts::kInvalidClient},
                        Case{R"({"error":"invalid_scope"})", texts::kInvalidScope},
                        Case{R"({"error":"unauthorized_client"})", texts::kUnauthorizedClient},
                        Case{R"({"error":"invalid_request"})", texts::kInvalidRequest}})
    EXPECT_EQ(tokenErrorText(*parseTokenAnswer(c.body)), c.text) << c.body;
  // An error the program does not know is named with the endpoint's description, made safe.
  EXPECT_EQ(tokenErrorText(*parseTokenAnswer(R"({"error":"slow_down","error_description":"wait\u0007 a bit"})")),
            std::string(texts::kTokenRefused) + "slow_down (wait? a bit)");
}

}  // namespace
}  // namespace plumeroc::oauth
