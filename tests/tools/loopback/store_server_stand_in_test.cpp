#include "loopback/store_server_stand_in.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "infrastructure/data_sources/api_coupon_data_source.h"
#include "infrastructure/http/store_server_client.h"
#include "infrastructure/http/tls_identity.h"
#include "infrastructure/impl_repositories/remote_coupon_repository_impl.h"
#include "support/fake_http_server.h"
#include "support/temp_folder.h"
#include "support/test_pki.h"

namespace pos {
namespace {

// The stand-in of `make run` as the register meets it: through the store
// server's client, with TLS both ways.
class StoreServerStandInTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(controls);
        loopback::StoreServerStandIn("/api/", "Token-Distinct-1", controls).serveOn(server);
        server.start();
    }
    void TearDown() override { TlsIdentity::installProcessDefault(nullptr); }

    RemoteCouponRepositoryImpl coupons(const std::string& token,
                                       std::chrono::milliseconds timeout = std::chrono::seconds(30)) {
        Flavor flavor;
        flavor.env = "dev";
        flavor.baseUrl = server.baseUrl("api/");
        flavor.apiToken = token;
        StartupSettings settings;
        settings.caFile = pki.caFile;
        settings.httpTimeout = timeout;
        return RemoteCouponRepositoryImpl(ApiCouponDataSource(StoreServerClient::build(flavor, settings)));
    }

    void presentClientCertificate() {
        auto identity = std::make_shared<TlsIdentity>();
        identity->certificateChain.assign(pki.clientCertPem.begin(), pki.clientCertPem.end());
        identity->privateKey.assign(pki.clientKeyPem.begin(), pki.clientKeyPem.end());
        TlsIdentity::installProcessDefault(identity);
    }

    test::TempFolder folder;
    std::filesystem::path controls = folder.path() / "controls";
    test::TestPki pki = test::TestPki::make(folder.path());
    test::FakeHttpServer server{pki.serverCertFile, pki.serverKeyFile, pki.caFile};
};

TEST_F(StoreServerStandInTest, AnswersTheRegistersCouponCallsWithItsToken) {
    presentClientCertificate();
    const auto checked = coupons("Token-Distinct-1").postCheckUsed({"12345678901234567", "76543210987654321"});
    ASSERT_EQ(checked.size(), 2u);
    EXPECT_EQ(checked[1].barCode, "76543210987654321");
    EXPECT_TRUE(checked[0].available);
    EXPECT_TRUE(coupons("Token-Distinct-1").postMakeCoupon(RequestMakeCouponDto{}).empty()) << "issues none";
}

TEST_F(StoreServerStandInTest, RefusesAWrongTokenAndARegisterWithoutItsCertificate) {
    presentClientCertificate();
    EXPECT_ANY_THROW(coupons("another token").postCheckUsed({"12345678901234567"}));
    TlsIdentity::installProcessDefault(nullptr);
    EXPECT_ANY_THROW(coupons("Token-Distinct-1").postCheckUsed({"12345678901234567"}));
}

// The register's fault tests make the store server stall through files in the
// stand-in's folder: only the call named stalls, and only while its file is there.
TEST_F(StoreServerStandInTest, StallsTheCallWhoseFileIsThereUntilItIsRemoved) {
    presentClientCertificate();
    const auto stall = [this](const char* name) { std::ofstream(controls / name) << "60\n"; };
    // A stalled call answers after a minute: the short limit is what ends it.
    // A call that must answer has the default limit of seconds.
    const std::chrono::milliseconds patience(700);

    stall("stall-check-used");
    EXPECT_ANY_THROW(coupons("Token-Distinct-1", patience).postCheckUsed({"12345678901234567"}));
    EXPECT_NO_THROW(coupons("Token-Distinct-1").postMakeCoupon(RequestMakeCouponDto{}));
    std::filesystem::remove(controls / "stall-check-used");
    EXPECT_EQ(coupons("Token-Distinct-1").postCheckUsed({"12345678901234567"}).size(), 1u);

    stall("stall-make-coupon");
    EXPECT_ANY_THROW(coupons("Token-Distinct-1", patience).postMakeCoupon(RequestMakeCouponDto{}));
    EXPECT_EQ(coupons("Token-Distinct-1").postCheckUsed({"12345678901234567"}).size(), 1u);
    std::filesystem::remove(controls / "stall-make-coupon");
}

}  // namespace
}  // namespace pos
