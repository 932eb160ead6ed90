#include "device/transport.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "base/descriptors.h"
#include "jose/jwe.h"
#include "server/misbehaving_server.h"
#include "server/openssl_handles.h"
#include "server/socket.h"

namespace quorvantis::device {
namespace {

using server::Authority;
using server::MisbehavingServer;
using server::Misbehaviour;
using Kind = server::Misbehaviour::Kind;
using std::chrono::milliseconds;

constexpr milliseconds kLimit(60'000);
constexpr milliseconds kSettled(500);       // the server has closed or reset what it answered on
constexpr milliseconds kFarBeyond(20'000);  // on a busy machine, and still no wait for kLimit

const std::string kHost = "push.quorvantis.com";
const std::string kUrl = "https://push.quorvantis.com/apis/api_push_v3.php";
const std::string kKey = "0123456789abcdefghijklmnopqrstuv";
const std::string kBody = "&tarea=pushlibRegistrarToken&token=5d2e8a1f0c9b&jsonApp=[1]&jsonGeo={}";

std::string answer(const std::string& body, const std::string& status = "200 OK",
                   const std::string& headers = "Content-Type: application/json\r\n") {
  return "HTTP/1.1 " + status + "\r\n" + headers + "Content-Length: " + std::to_string(body.size()) +
         "\r\n\r\n" + body;
}

std::string chunk(std::size_t size) {
  std::array<char, 20> digits{};
  std::snprintf(digits.data(), digits.size(), "%zx", size);
  return std::string(digits.data()) + "\r\n" + std::string(size, 'c') + "\r\n";
}

class TransportTest : public testing::Test {
 protected:
  struct Seen {
    std::string head;
    std::string body;
  };

  TransportTest() {
    network.setTrustedAuthorities(authority.certificate());
    limit(kLimit);
  }

  void limit(milliseconds total) { network.setLimits({total, total, std::size_t{1} << 20}); }

  server::MisbehavingServerOptions options(std::deque<Misbehaviour> script) {
    return {.identity = authority.issue(kHost),
            .script = std::move(script),
            .onRequest = [this](const std::string& head, const std::string& body) {
              const std::lock_guard lock(mutex);
              requests.push_back({head, body});
            }};
  }

  /// In place of the server before.
  void serve(server::MisbehavingServerOptions given) {
    misbehaving = std::make_unique<MisbehavingServer>(std::move(given));
    network.setHost(kHost, {"127.0.0.1", misbehaving->port()});
  }
  void serve(std::deque<Misbehaviour> script) { serve(options(std::move(script))); }

  std::optional<std::string> post(const std::string& body = kBody) {
    return transport.post({kUrl, body, kKey});
  }

  /// The bodies that the server has read since the last call, opened.
  std::vector<std::optional<std::string>> received() {
    const std::lock_guard lock(mutex);
    std::vector<std::optional<std::string>> bodies;
    for (const Seen& seen : std::exchange(requests, {})) bodies.push_back(jose::open(seen.body, kKey));
    return bodies;
  }

  using Bodies = std::vector<std::optional<std::string>>;

  const Authority authority;
  Network network;
  std::mutex mutex;
  std::vector<Seen> requests;
  std::unique_ptr<MisbehavingServer> misbehaving;
  Transport transport{network};
};

TEST_F(TransportTest, SealsTheBodyAndOpensTheAnswer) {
  serve({{Kind::answer, answer(jose::seal("{\"token\":\"é\"}", kKey), "200 OK",
                               "Content-Type: APPLICATION/jose; charset=utf-8\r\n")},
         {Kind::answer, answer("plain", "201 Created")},
         {Kind::answer, answer("")}});
  EXPECT_EQ(post(), "{\"token\":\"é\"}");
  EXPECT_EQ(post(), "plain");
  EXPECT_EQ(post(), "");
  ASSERT_EQ(requests.size(), 3U);
  for (const auto& [head, body] : requests) {
    EXPECT_TRUE(head.starts_with("POST /apis/api_push_v3.php HTTP/1.1\r\nHost: push.quorvantis.com\r\n"))
        << head;
    EXPECT_NE(head.find("\r\nContent-Type: application/jose\r\n"), std::string::npos) << head;
    EXPECT_EQ(head.find("Accept-Encoding"), std::string::npos) << head;
    EXPECT_EQ(head.find("Expect"), std::string::npos) << head;
    EXPECT_EQ((head + body).find("tarea"), std::string::npos);
    EXPECT_EQ((head + body).find("5d2e8a1f0c9b"), std::string::npos);
    EXPECT_EQ(jose::open(body, kKey), kBody);
  }
  EXPECT_NE(requests[0].body, requests[1].body);
}

TEST_F(TransportTest, SendsThePlainBodyWithoutAKey) {
  serve({{Kind::answer, answer("ok")},
         {Kind::answer, answer(jose::seal("x", kKey), "200 OK", "Content-Type: application/jose\r\n")}});
  const std::string large(300'000, 'b');
  EXPECT_EQ(transport.post({kUrl, large, std::nullopt}), "ok");
  EXPECT_EQ(requests.at(0).body, large);
  EXPECT_NE(requests[0].head.find("\r\nContent-Type: application/x-www-form-urlencoded\r\n"),
            std::string::npos);
  EXPECT_EQ(transport.post({kUrl, kBody, std::nullopt}), std::nullopt) << "no key for the answer";
  EXPECT_EQ(transport.post({kUrl, kBody, "short"}), std::nullopt);
  EXPECT_EQ(requests.size(), 2U);
}

TEST_F(TransportTest, SendsNothingToAnUntrustedServer) {
  using std::chrono::hours;
  const auto nothingReceived = [&](const server::Identity& identity, int highestTlsVersion) {
    auto other = options({{Kind::answer, answer("gotcha")}});
    other.identity = identity;
    other.highestTlsVersion = highestTlsVersion;
    serve(std::move(other));
    const bool failed = post() == std::nullopt;
    return received().empty() && failed;
  };
  ASSERT_FALSE(nothingReceived(authority.issue(kHost), 0));
  ASSERT_FALSE(nothingReceived(authority.issue(kHost, {.rsaBits = 2048}), TLS1_2_VERSION));
  EXPECT_TRUE(nothingReceived(Authority().issue(kHost), 0));
  EXPECT_TRUE(nothingReceived(authority.issue("quorvantis.com"), 0));
  EXPECT_TRUE(nothingReceived(authority.issue("push.quorvantis.com.example"), 0));
  EXPECT_TRUE(nothingReceived(authority.issue("127.0.0.1"), 0));
  EXPECT_TRUE(nothingReceived(authority.issue(kHost, {.notBefore = hours(-2), .notAfter = hours(-1)}), 0));
  EXPECT_TRUE(nothingReceived(authority.issue(kHost, {.notBefore = hours(1), .notAfter = hours(2)}), 0));
  EXPECT_TRUE(nothingReceived(authority.issue(kHost), TLS1_1_VERSION));
  for (const std::string& trusted : {std::string(), Authority().certificate(), std::string("no PEM")}) {
    network.setTrustedAuthorities(trusted);
    EXPECT_TRUE(nothingReceived(authority.issue(kHost), 0));
  }
}

TEST_F(TransportTest, KeepsNoConnectionWhenTheTrustOrTheHostChanges) {
  serve({{Kind::answer, answer("first")}});
  EXPECT_EQ(post(), "first");
  network.setTrustedAuthorities(Authority().certificate());
  EXPECT_EQ(post(), std::nullopt);
  network.setTrustedAuthorities(authority.certificate());
  EXPECT_EQ(received().size(), 1U);

  EXPECT_EQ(post(), "first");
  MisbehavingServer second(
      {.identity = authority.issue(kHost), .script = {{Kind::answer, answer("second")}}});
  network.setHost("PUSH.Quorvantis.com", {"127.0.0.1", second.port()});
  EXPECT_EQ(post(), "second");
}

TEST_F(TransportTest, ContactsNoOtherHost) {
  serve({{Kind::answer, answer("ok")}});
  const std::string port = std::to_string(misbehaving->port());
  for (const std::string& url : std::vector<std::string>{
           "http://push.quorvantis.com/", "ftp://push.quorvantis.com/", "file:///etc/hostname",
           "push.quorvantis.com", "", "https://", "https://localhost:" + port + "/",
           "https://127.0.0.1:" + port + "/", "https://unknown.quorvantis.com/"}) {
    EXPECT_EQ(transport.post({url, kBody, kKey}), std::nullopt) << url;
  }
  network.setHost(kHost, {"localhost", misbehaving->port()});
  EXPECT_EQ(post(), std::nullopt) << "a name as an address would have to be looked up";
  const server::RefusingPort refusing;
  network.setHost(kHost, {"127.0.0.1", refusing.port()});
  EXPECT_EQ(post(), std::nullopt);
  EXPECT_TRUE(received().empty());

  network.setHost(kHost, {"127.0.0.1", misbehaving->port()});
  setenv("https_proxy", ("http://127.0.0.1:" + std::to_string(refusing.port())).c_str(), 1);
  setenv("ALL_PROXY", ("http://127.0.0.1:" + std::to_string(refusing.port())).c_str(), 1);
  EXPECT_EQ(transport.post({"https://name:word@push.quorvantis.com:8443/x", kBody, kKey}), "ok");
  unsetenv("https_proxy");
  unsetenv("ALL_PROXY");
  ASSERT_EQ(requests.size(), 1U);
  EXPECT_TRUE(requests[0].head.starts_with("POST /x HTTP/1.1\r\nHost: push.quorvantis.com:8443\r\n"));
  EXPECT_EQ(requests[0].head.find("Authorization"), std::string::npos);
}

TEST_F(TransportTest, OffersNoProtocolButHTTP11) {
  using namespace server::openssl;
  const server::Identity identity = authority.issue(kHost);
  const auto pem = [](const std::string& text) {
    return Bio(BIO_new_mem_buf(text.data(), static_cast<int>(text.size())));
  };
  const Certificate certificate(
      PEM_read_bio_X509(pem(identity.certificate).get(), nullptr, nullptr, nullptr));
  const Key key(PEM_read_bio_PrivateKey(pem(identity.privateKey).get(), nullptr, nullptr, nullptr));
  const Context context(SSL_CTX_new(TLS_server_method()));
  SSL_CTX_use_certificate(context.get(), certificate.get());
  SSL_CTX_use_PrivateKey(context.get(), key.get());
  std::string offered;
  SSL_CTX_set_alpn_select_cb(
      context.get(),
      [](SSL*, const unsigned char**, unsigned char*, const unsigned char* list, unsigned size, void* into) {
        static_cast<std::string*>(into)->assign(reinterpret_cast<const char*>(list), size);
        return SSL_TLSEXT_ERR_ALERT_FATAL;
      },
      &offered);

  const server::Socket listening = server::listenAt(server::kLoopback, 0);
  network.setHost(kHost, {"127.0.0.1", server::boundPort(listening)});
  auto ended = std::async(std::launch::async, [&] { return post(); });
  pollfd arrival{listening.get(), POLLIN, 0};
  ASSERT_EQ(::poll(&arrival, 1, static_cast<int>(kLimit.count())), 1);
  const server::Socket accepted(::accept(listening.get(), nullptr, nullptr));
  const Ssl ssl(SSL_new(context.get()));
  SSL_set_fd(ssl.get(), accepted.get());
  SSL_accept(ssl.get());
  EXPECT_EQ(ended.get(), std::nullopt);
  EXPECT_EQ(offered, "\x08http/1.1");
}

// A listener whose queue is full answers no connection at all.
TEST_F(TransportTest, WaitsForAConnectionNoLongerThanItsLimit) {
  const server::Socket listening = server::bindTo(server::kLoopback, 0);
  ASSERT_EQ(::listen(listening.get(), 0), 0);
  sockaddr_in address{};
  socklen_t size = sizeof address;
  ASSERT_EQ(::getsockname(listening.get(), reinterpret_cast<sockaddr*>(&address), &size), 0);
  std::vector<server::Socket> waiting;
  for (int i = 0; i < 4; ++i) {
    waiting.emplace_back(base::openSocket(AF_INET));
    static_cast<void>(::connect(waiting.back().get(), reinterpret_cast<const sockaddr*>(&address), size));
  }
  network.setHost(kHost, {"127.0.0.1", server::boundPort(listening)});
  network.setLimits({milliseconds(300), kLimit, std::size_t{1} << 20});
  const auto begun = std::chrono::steady_clock::now();
  EXPECT_EQ(post(), std::nullopt);
  EXPECT_LT(std::chrono::steady_clock::now() - begun, kFarBeyond);
}

TEST_F(TransportTest, FailsUnlessASuccessArrivesComplete) {
  std::string tampered = jose::seal("{}", kKey);
  tampered[tampered.size() - 30] = tampered[tampered.size() - 30] == 'A' ? 'B' : 'A';
  const std::string sealedType = "Content-Type: application/jose\r\n";
  const std::vector<std::pair<const char*, Misbehaviour>> failures = {
      {"redirect", {Kind::answer, answer("", "302 Found", "Location: " + kUrl + "\r\n")}},
      {"redirect that asks for the method",
       {Kind::answer, answer("", "307 Temporary", "Location: " + kUrl + "\r\n")}},
      {"refusal", {Kind::answer, answer("{}", "404 Not Found")}},
      {"server error", {Kind::answer, answer("{}", "503 Busy")}},
      {"password asked", {Kind::answer, answer("{}", "401 Who", "WWW-Authenticate: Basic realm=x\r\n")}},
      {"tampered", {Kind::answer, answer(tampered, "200 OK", sealedType)}},
      {"another key", {Kind::answer, answer(jose::seal("{}", std::string(32, 'k')), "200 OK", sealedType)}},
      {"not sealed", {Kind::answer, answer("{}", "200 OK", sealedType)}},
      {"reset", {Kind::cut, ""}},
      {"closed", {Kind::close, ""}},
      {"reset in the head", {Kind::cut, "HTTP/1.1 200 OK\r\nContent-"}},
      {"reset in the body", {Kind::cut, "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n{\"error\""}},
      {"closed in the body", {Kind::close, "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n{\"error\""}},
      {"closed between chunks",
       {Kind::close, "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" + chunk(10)}},
      {"reset in a body without a length", {Kind::cut, "HTTP/1.1 200 OK\r\n\r\n{}"}},
      {"no HTTP", {Kind::close, "220 mail ready\r\n"}},
      {"silence", {Kind::silence, ""}},
      {"one byte a second", {Kind::trickle, answer("{}")}},
      {"too large", {Kind::answer, answer(std::string((1 << 20) + 1, 'x'))}},
      {"too large in chunks",
       {Kind::answer,
        "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" + chunk(1 << 20) + chunk(1) + "0\r\n\r\n"}},
      {"too large with an error", {Kind::answer, answer(std::string((1 << 20) + 1, 'x'), "500 Sorry")}},
      {"endless", {Kind::endless, "HTTP/1.1 200 OK\r\n\r\n" + std::string(100'000, 'x')}},
      {"endless head",
       {Kind::endless, "HTTP/1.1 100 Continue\r\nX: " + std::string(1000, 'x') + "\r\n\r\n"}}};
  for (const auto& [name, behaviour] : failures) {
    SCOPED_TRACE(name);
    serve({behaviour, {Kind::answer, answer("next")}});
    const auto begun = std::chrono::steady_clock::now();
    limit(milliseconds(1500));
    EXPECT_EQ(post("first"), std::nullopt);
    EXPECT_LT(std::chrono::steady_clock::now() - begun, kFarBeyond);
    limit(kLimit);
    EXPECT_EQ(post("second"), "next");
    EXPECT_EQ(received(), (Bodies{"first", "second"}));
  }
  for (const auto reached : {server::Stage::accepted, server::Stage::secured}) {
    auto cut = options({});
    cut.reached = reached;
    serve(std::move(cut));
    EXPECT_EQ(post(), std::nullopt);
    EXPECT_TRUE(received().empty());
  }
}

TEST_F(TransportTest, AcceptsAnswersUpToTheLimit) {
  serve(
      {{Kind::answer, answer(std::string(1 << 20, 'x'))},
       {Kind::answer, "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" + chunk(1 << 20) + "0\r\n\r\n"},
       {Kind::close, "HTTP/1.1 200 OK\r\n\r\nuntil the end"}});
  EXPECT_EQ(post(), std::string(1 << 20, 'x'));
  EXPECT_EQ(post(), std::string(1 << 20, 'c'));
  EXPECT_EQ(post(), "until the end");
}

TEST_F(TransportTest, SendsEachRequestOnceWhenAReusedConnectionDies) {
  for (const Kind end : {Kind::cut, Kind::close}) {
    for (const bool sealed : {true, false}) {
      for (const std::string& body : {std::string("second"), std::string()}) {
        serve({{Kind::answer, answer("one")}, {end, ""}, {Kind::answer, answer("three")}});
        const auto send = [&](const std::string& text) {
          return transport.post({kUrl, text, sealed ? std::optional(kKey) : std::nullopt});
        };
        EXPECT_EQ(send("first"), "one");
        EXPECT_EQ(send(body), std::nullopt);
        EXPECT_EQ(send("third"), "three");
        EXPECT_EQ(received().size(), 3U) << "the second was sent twice";
      }
    }
  }
}

TEST_F(TransportTest, ReconnectsWhenTheServerHasClosedTheConnection) {
  serve({{Kind::close, answer("one")}, {Kind::answer, answer("two")}});
  EXPECT_EQ(post("first"), "one");
  std::this_thread::sleep_for(kSettled);
  EXPECT_EQ(post("second"), "two");
  EXPECT_EQ(received(), (Bodies{"first", "second"}));
}

TEST_F(TransportTest, SurvivesBrokenPipes) {
  std::signal(SIGPIPE, SIG_DFL);
  auto cut = options({});
  cut.reached = server::Stage::secured;
  serve(std::move(cut));
  for (int i = 0; i < 20; ++i) EXPECT_EQ(post(std::string(2'000'000, 'b')), std::nullopt);
  serve({{Kind::cut, answer("one")}});
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(post(), "one");
    std::this_thread::sleep_for(kSettled);
  }
}

TEST_F(TransportTest, AStopOnlyEndsTheRequestInProgress) {
  serve({{Kind::silence, ""}, {Kind::answer, answer("ok")}});
  Stop stop;
  auto ended = std::async(std::launch::async, [&] { return transport.post({kUrl, "first", kKey}, stop); });
  const auto deadline = std::chrono::steady_clock::now() + kLimit;
  while (std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(milliseconds(1));
    const std::lock_guard lock(mutex);
    if (!requests.empty()) break;
  }
  const auto asked = std::chrono::steady_clock::now();
  stop.request();
  EXPECT_EQ(ended.get(), std::nullopt);
  EXPECT_LT(std::chrono::steady_clock::now() - asked, kFarBeyond) << "it waited for the limit";
  EXPECT_EQ(post("second"), "ok");
  EXPECT_EQ(received(), (Bodies{"first", "second"}));
}

}  // namespace
}  // namespace quorvantis::device
