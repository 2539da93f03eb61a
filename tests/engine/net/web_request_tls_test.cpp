// The resource list arrives over https and vouches for every bundle: a server whose
// certificate nobody vouches for must not be believed.

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <atomic>
#include <cstdio>

#include "engine/net/web_request.h"
#include "engine/net/web_request_system.h"
#include "tests/support/loopback_server.h"
#include "tests/support/test_support.h"

namespace quarle::engine::testing {
namespace {

// Writes a fresh self-signed certificate for 127.0.0.1 and its key as PEM files.
bool WriteSelfSigned(const std::string& certPath, const std::string& keyPath) {
  // Key and certificate are checked together through ok, so a failure in either skips the later
  // steps and still reaches the frees at the end, which accept null.
  EVP_PKEY* key = EVP_EC_gen("P-256");
  X509* cert = X509_new();
  bool ok = key != nullptr && cert != nullptr;
  if (ok) {
    // X.509 counts versions from zero, so 2 means version 3.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    // The certificate is valid from now until 3600 seconds later, so a refusal cannot be put down
    // to its dates.
    X509_gmtime_adj(X509_getm_notBefore(cert), 0);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    X509_set_pubkey(cert, key);
    // The name still belongs to cert: adding an entry edits the certificate in place, and the
    // pointer must not be freed.
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"),
                               -1, -1, 0);
    X509_set_issuer_name(cert, name);
    // Signing comes last because the signature covers every field set above. Subject equals issuer
    // and the key is the certificate's own, which makes it self-signed. X509_sign returns the
    // signature's size, or 0 on failure.
    ok = X509_sign(cert, key, EVP_sha256()) > 0;
  }
  if (ok) {
    std::FILE* certFile = std::fopen(certPath.c_str(), "w");
    std::FILE* keyFile = std::fopen(keyPath.c_str(), "w");
    // The key is written without a cipher, so the server can load it without a passphrase. Both
    // files are closed below even when only one could be opened, which also flushes them before
    // the server reads them.
    ok = certFile != nullptr && keyFile != nullptr && PEM_write_X509(certFile, cert) == 1 &&
         PEM_write_PrivateKey(keyFile, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
    if (certFile != nullptr) std::fclose(certFile);
    if (keyFile != nullptr) std::fclose(keyFile);
  }
  X509_free(cert);
  EVP_PKEY_free(key);
  return ok;
}

TEST(WebRequestTlsTest, ServerWithAnUntrustedCertificateIsRefusedBeforeAnyRequestIsSent) {
  quarle::testing::TempDir dir;
  const std::string cert = (dir.Path() / "cert.pem").string();
  const std::string key = (dir.Path() / "key.pem").string();
  ASSERT_TRUE(WriteSelfSigned(cert, key));

  // Atomic because the handler runs on a server thread while the test reads the count. It is
  // declared before the server so that it outlives the handler that refers to it.
  std::atomic<int> served{0};
  LoopbackServer server(std::make_unique<httplib::SSLServer>(cert.c_str(), key.c_str()));
  server.Routes().Get("/ABFiles.txt", [&](const httplib::Request&, httplib::Response& res) {
    ++served;
    res.set_content("forged list", "text/plain");
  });
  ASSERT_TRUE(server.Start());

  auto request = WebRequest::Get(server.Url("/ABFiles.txt", "https"));
  request->Send();
  ASSERT_TRUE(PumpUntil([&] { return request->isDone(); }));
  // The exact text matters: a refused connection would also leave the data empty and the count at
  // zero, but with another error.
  EXPECT_EQ(request->error(), "SSL peer certificate or SSH remote key was not OK");
  EXPECT_TRUE(request->data().empty());
  EXPECT_EQ(served.load(), 0);
  WebRequestSystem::Shutdown();
}

// The demo's server certificate (made at build time, for 127.0.0.1 and localhost) is signed by
// the demo authority: verified and refused like any other until that authority is trusted.
TEST(WebRequestTlsTest, TheDemoServerIsTrustedExactlyWhileItsAuthorityIsTheTrustedCaFile) {
  const auto tls = quarle::testing::BuildDir() / "demo-tls";
  LoopbackServer server(
      std::make_unique<httplib::SSLServer>((tls / "server.pem").c_str(), (tls / "server.key").c_str()));
  server.Routes().Get("/ABFiles.txt", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("the real list", "text/plain");
  });
  ASSERT_TRUE(server.Start());
  const std::string port = server.Url("").substr(std::string("http://127.0.0.1:").size());
  quarle::testing::TempDir dir;
  const std::string otherCa = (dir.Path() / "other-ca.pem").string();
  ASSERT_TRUE(WriteSelfSigned(otherCa, (dir.Path() / "other-ca.key").string()));

  struct Case {
    std::string caFile;
    std::string host;
    std::string error;
  };
  const std::string untrusted = "SSL peer certificate or SSH remote key was not OK";
  // The order matters: the other-ca row follows two accepted requests to the same port, so it also
  // shows that trust given to an earlier row does not linger.
  const std::vector<Case> cases = {
      {"", "127.0.0.1", untrusted},
      {(tls / "ca.pem").string(), "127.0.0.1", ""},
      {(tls / "ca.pem").string(), "localhost", ""},
      // Trusting another authority is not trusting every server.
      {otherCa, "127.0.0.1", untrusted},
      {"", "localhost", untrusted},
  };
  for (const Case& c : cases) {
    // The setting is static, not part of one request, so it is put in place before the request is
    // created.
    WebRequest::SetTrustedCaFile(c.caFile);
    auto request = WebRequest::Get("https://" + c.host + ":" + port + "/ABFiles.txt");
    request->Send();
    ASSERT_TRUE(PumpUntil([&] { return request->isDone(); }));
    EXPECT_EQ(request->error(), c.error) << c.host << " trusting '" << c.caFile << "'";
    // A refused server must leave no body behind, so the expected text follows from the expected
    // error.
    EXPECT_EQ(request->text(), c.error.empty() ? "the real list" : "") << c.host;
  }
  EXPECT_EQ(WebRequest::TrustedCaFile(), "");
  WebRequestSystem::Shutdown();
}

// An https request may be redirected to another https address, never to plain http: what a
// production channel asks for authenticated (the list, the bundles) must arrive so.
TEST(WebRequestTlsTest, AnHttpsRequestFollowsRedirectsToHttpsOnly) {
  const auto tls = quarle::testing::BuildDir() / "demo-tls";
  std::atomic<int> plainServed{0};
  LoopbackServer plain;
  plain.Routes().Get("/ABFiles.txt", [&](const httplib::Request&, httplib::Response& res) {
    ++plainServed;
    res.set_content("forged list", "text/plain");
  });
  ASSERT_TRUE(plain.Start());
  // Declared after the plain server because a handler here refers to it. The redirect targets are
  // built when a request arrives, by which time both servers have started.
  LoopbackServer secure(
      std::make_unique<httplib::SSLServer>((tls / "server.pem").c_str(), (tls / "server.key").c_str()));
  secure.Routes().Get("/ABFiles.txt", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("the real list", "text/plain");
  });
  secure.Routes().Get("/to-https", [&](const httplib::Request&, httplib::Response& res) {
    res.set_redirect(secure.Url("/ABFiles.txt", "https"));
  });
  secure.Routes().Get("/to-http", [&](const httplib::Request&, httplib::Response& res) {
    res.set_redirect(plain.Url("/ABFiles.txt"));
  });
  ASSERT_TRUE(secure.Start());
  // With the demo authority trusted the handshake succeeds, so the refusal of /to-http has to come
  // from the redirect itself.
  WebRequest::SetTrustedCaFile((tls / "ca.pem").string());

  auto followed = WebRequest::Get(secure.Url("/to-https", "https"));
  auto refused = WebRequest::Get(secure.Url("/to-http", "https"));
  auto upgraded = WebRequest::Get(plain.Url("/ABFiles.txt"));  // http may still go anywhere
  for (const auto& request : {followed, refused, upgraded}) request->Send();
  ASSERT_TRUE(PumpUntil([&] { return followed->isDone() && refused->isDone() && upgraded->isDone(); }));
  EXPECT_EQ(followed->error(), "");
  EXPECT_EQ(followed->text(), "the real list");
  EXPECT_NE(refused->error(), "");
  EXPECT_EQ(refused->text(), "");
  // Following the redirect down to http would make this 2: one visit from upgraded and one from
  // refused.
  EXPECT_EQ(plainServed.load(), 1) << "only the plain request itself reached the http server";
  // Put back because the static setting would otherwise carry over into later tests in this
  // process.
  WebRequest::SetTrustedCaFile("");
  WebRequestSystem::Shutdown();
}

}  // namespace
}  // namespace quarle::engine::testing
