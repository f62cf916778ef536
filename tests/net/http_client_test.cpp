// The HTTP download of the spam lists against scripted servers.
#include "net/http_client.h"

#include <gtest/gtest.h>

#include "net/http_reader.h"
#include "net/net_error.h"
#include "net/support/fake_server.h"

namespace plumeroc::net {
namespace {

using testing::FakeServer;

// A five-second read timeout bounds how long a test waits on a scripted server that stops
// answering.
HttpOptions quickOptions() {
  HttpOptions options;
  options.connection.readTimeoutMs = 5000;
  return options;
}

// Base URL for a scripted server on the loopback port it chose.
std::string base(const FakeServer& server) { return "http://127.0.0.1:" + std::to_string(server.port()); }

TEST(HttpUrl, AddressesTable) {
  // Per the cases, the scheme is matched in any case and http defaults to port 80. IPv6 literals
  // lose their brackets, and an empty path before a query becomes "/".
  const auto a = parseUrl("http://update.example.org/listes/mail.spam");
  ASSERT_TRUE(a);
  EXPECT_FALSE(a->https);
  EXPECT_EQ(a->host, "update.example.org");
  EXPECT_EQ(a->port, 80);
  EXPECT_EQ(a->target, "/listes/mail.spam");
  const auto b = parseUrl("HTTPS://[::1]:8443?x=1");
  ASSERT_TRUE(b);
  EXPECT_TRUE(b->https);
  EXPECT_EQ(b->host, "::1");
  EXPECT_EQ(b->port, 8443);
  EXPECT_EQ(b->target, "/?x=1");
  // Refused: other schemes, an empty host, port 0 or above 65535, user info, a blank in the target
  // and an unclosed IPv6 bracket.
  for (const char* bad : {"ftp://x/", "http://", "http://host:0/", "http://host:99999/", "http://user@host/",
                          "http://host/with space", "http://[::1/"})
    EXPECT_FALSE(parseUrl(bad)) << bad;
}

TEST(HttpClient, BodyByLengthOrChunksWithEvents) {
  // The script checks the request line and the Host header, skips the next four lines and answers
  // with an 11-byte body.
  FakeServer plain({FakeServer::expect("GET /mail.spam HTTP/1.1"), FakeServer::expect("Host: 127.0.0.1:*"),
                    FakeServer::skip(4),
                    FakeServer::send("HTTP/1.1 200 OK\r\nContent-Length: 11\r\n\r\nspam@x.org\n")});
  HttpClient client(quickOptions());
  std::vector<std::string> events;
  HttpEvents e;
  e.connected = [&] { events.push_back("connected"); };
  e.transferStart = [&](std::int64_t total) { events.push_back("start " + std::to_string(total)); };
  e.transferEnd = [&] { events.push_back("end"); };
  e.disconnected = [&] { events.push_back("disconnected"); };
  client.setEvents(e);
  EXPECT_EQ(client.get(base(plain) + "/mail.spam"), "spam@x.org\n");
  // Events come in connection order, and transferStart receives the announced Content-Length, 11
  // here.
  EXPECT_EQ(events, (std::vector<std::string>{"connected", "start 11", "end", "disconnected"}));

  // Chunk extensions and trailer fields are skipped; only chunk data makes up the body.
  FakeServer chunked({FakeServer::skip(6), FakeServer::send("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
                                                            "4;ext=1\r\nabcd\r\n2\r\nef\r\n0\r\nX-Trailer: y\r\n\r\n")});
  HttpClient second(quickOptions());
  EXPECT_EQ(second.get(base(chunked) + "/titre.spam"), "abcdef");
}

TEST(HttpClient, RedirectsAreFollowedToTheirEnd) {
  // The last hop answers HTTP/1.0 with no length, so its body runs until the server closes.
  FakeServer final({FakeServer::expect("GET /listes/neuf/mail.spam HTTP/1.1"), FakeServer::skip(5),
                    FakeServer::send("HTTP/1.0 200 OK\r\n\r\nuntil the end"), FakeServer::close()});
  // A path relative to the first target, then an absolute address on another server.
  FakeServer first({FakeServer::expect("GET /listes/mail.spam HTTP/1.1"), FakeServer::skip(5),
                    FakeServer::send("HTTP/1.1 302 Found\r\nLocation: vieux/x\r\nContent-Length: 0\r\n\r\n"),
                    FakeServer::accept(), FakeServer::expect("GET /listes/vieux/x HTTP/1.1"), FakeServer::skip(5),
                    FakeServer::send("HTTP/1.1 301 Moved\r\nLocation: " + base(final) + "/listes/neuf/mail.spam\r\n\r\n")});
  // The relative Location "vieux/x" resolves against "/listes/mail.spam" to "/listes/vieux/x" on a
  // second connection to the same server. The 301 then leads to the other server.
  HttpClient client(quickOptions());
  EXPECT_EQ(client.get(base(first) + "/listes/mail.spam"), "until the end");
  first.finish();
  // failure() must be empty once the first server's script has finished.
  EXPECT_EQ(first.failure(), "");
}

TEST(HttpClient, AFormIsPostedAndItsAnswerReturnedWhateverTheStatus) {
  // Reserved characters and blanks are percent-encoded (blank as %20, "+" as %2B) and 8-bit bytes
  // as uppercase hex. "~" is kept, and pairs are joined with "&" and "=".
  EXPECT_EQ(formEncode({{"grant_type", "authorization_code"}, {"redirect_uri", "http://127.0.0.1:5/"},
                        {"x", "a b+\xE9~&="}}),
            "grant_type=authorization_code&redirect_uri=http%3A%2F%2F127.0.0.1%3A5%2F&x=a%20b%2B%E9~%26%3D");
  FakeServer refused({FakeServer::expect("POST /token HTTP/1.1"), FakeServer::skip(4),
                      FakeServer::expect("Content-Type: application/x-www-form-urlencoded"),
                      FakeServer::expect("Content-Length: 7"), FakeServer::skip(1),
                      FakeServer::send("HTTP/1.1 400 Bad Request\r\nContent-Length: 25\r\n\r\n{\"error\":\"invalid_grant\"}")});
  // postForm returns the status and body of a 400 instead of throwing, so the caller can read the
  // error it carries.
  const HttpResponse answer = HttpClient(quickOptions()).postForm(base(refused) + "/token", "a=1&b=2");
  EXPECT_EQ(answer.status, 400);
  EXPECT_EQ(answer.body, "{\"error\":\"invalid_grant\"}");
  // A form holds secrets: it is not sent on to wherever a redirect points.
  FakeServer moved({FakeServer::skip(7),
                    FakeServer::send("HTTP/1.1 302 Found\r\nLocation: /elsewhere\r\nContent-Length: 0\r\n\r\n")});
  // The 302 itself comes back as the answer: no second request is made to the Location.
  EXPECT_EQ(HttpClient(quickOptions()).postForm(base(moved) + "/token", "a=1").status, 302);
  moved.finish();
  EXPECT_EQ(moved.failure(), "");
}

TEST(HttpClient, ErrorsTooManyRedirectsAndSizeLimit) {
  // Returns the kind and message of the NetError get throws, or Closed with "no error" when none
  // is thrown.
  const auto failure = [](HttpClient& client, const std::string& url) {
    try {
      client.get(url);
    } catch (const NetError& e) {
      return std::pair(e.kind(), std::string(e.what()));
    }
    return std::pair(NetErrorKind::Closed, std::string("no error"));
  };
  HttpOptions small = quickOptions();
  // A 10-byte body limit and a single allowed redirect make each failure quick to reach.
  small.maxBytes = 10;
  small.maxRedirects = 1;
  FakeServer missing({FakeServer::skip(6), FakeServer::send("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n")});
  HttpClient a(small);
  // A 404 on get is an error whose message gives the status code and reason.
  EXPECT_EQ(failure(a, base(missing) + "/x").second, "Erreur HTTP 404 Not Found");

  FakeServer loop({FakeServer::skip(6), FakeServer::send("HTTP/1.1 302 Found\r\nLocation: /again\r\n\r\n"),
                   FakeServer::accept(), FakeServer::skip(6),
                   FakeServer::send("HTTP/1.1 302 Found\r\nLocation: /again\r\n\r\n")});
  HttpClient b(small);
  // The second redirect exceeds maxRedirects of 1 and is reported as Protocol.
  EXPECT_EQ(failure(b, base(loop) + "/x").first, NetErrorKind::Protocol);

  FakeServer announced({FakeServer::skip(6), FakeServer::send("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n"),
                        FakeServer::hold()});
  HttpClient c(small);
  // A Content-Length of 100 over the 10-byte limit is refused while the server holds the
  // connection without sending a body.
  EXPECT_EQ(failure(c, base(announced) + "/x").first, NetErrorKind::TooLarge);

  FakeServer endless({FakeServer::skip(6), FakeServer::send("HTTP/1.1 200 OK\r\n\r\n" + std::string(1000, 'x')),
                      FakeServer::hold()});
  HttpClient d(small);
  // With no length, the body is counted as it arrives and refused once past 10 bytes, long before
  // the server would close.
  EXPECT_EQ(failure(d, base(endless) + "/x").first, NetErrorKind::TooLarge);
}

}  // namespace
}  // namespace plumeroc::net
