#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "infrastructure/http/store_server_client.h"
#include "platform/connectivity_monitor.h"
#include "platform/listeners.h"
#include "platform/service_registry.h"
#include "support/fake_http_server.h"

namespace pos::test {

// The machine's links, as the test sets them.
class SettableConnectivity : public ConnectivityMonitor {
public:
    std::vector<ConnectivityKind> checkConnectivity() override {
        std::lock_guard lock(mutex_);
        return kinds_;
    }
    Subscription onConnectivityChanged(Listener listener) override { return listeners_.add(std::move(listener)); }
    void set(std::vector<ConnectivityKind> kinds) {
        std::lock_guard lock(mutex_);
        kinds_ = std::move(kinds);
    }

private:
    std::mutex mutex_;
    std::vector<ConnectivityKind> kinds_{ConnectivityKind::ethernet};
    Listeners<std::vector<ConnectivityKind>> listeners_;
};

// The store server's two coupon endpoints on 127.0.0.1, answering what the
// test sets, and counting what they were asked.
class FakeCouponServer {
public:
    FakeCouponServer() {
        fake.on("POST", "/api/coupons/check-used", [this](const httplib::Request&, httplib::Response& res) {
            std::lock_guard lock(mutex_);
            res.status = status;
            res.set_content(checkReply, "application/json");
        });
        fake.on("POST", "/api/coupons/make-coupon", [this](const httplib::Request&, httplib::Response& res) {
            std::lock_guard lock(mutex_);
            res.status = status;
            res.set_content(makeReply, "application/json");
        });
        fake.start();
    }

    void answer(int httpStatus, std::string check, std::string make) {
        std::lock_guard lock(mutex_);
        status = httpStatus;
        checkReply = std::move(check);
        makeReply = std::move(make);
    }
    size_t checks() const { return fake.count("/api/coupons/check-used"); }
    size_t issues() const { return fake.count("/api/coupons/make-coupon"); }

    // Registers the store server's client for this server.
    void registerClient(ServiceRegistry& registry) {
        Flavor flavor;
        flavor.env = "dev";
        flavor.baseUrl = fake.baseUrl("api/");
        flavor.apiToken = "store-api-token";
        StartupSettings settings;
        settings.httpTimeout = std::chrono::seconds(3);
        StoreServerClient::initialize(registry, flavor, settings);
    }

    FakeHttpServer fake;

private:
    std::mutex mutex_;
    int status = 200;
    std::string checkReply = R"({"data":[]})";
    std::string makeReply = R"({"data":[]})";
};

}  // namespace pos::test
