#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "infrastructure/http/store_server_client.h"
#include "platform/connectivity_monitor.h"
#include "platform/listeners.h"
#include "platform/service_registry.h"
#include "support/fake_http_server.h"
#include "support/stalling_proxy.h"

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
// test sets, and counting what they were asked. The register reaches them
// through a relay, so that an issue's answer can be lost on the way.
class FakeCouponServer {
public:
    // What becomes of the answers to coupon issues.
    enum class IssueReply {
        delivered,
        dropped,  // the connection drops once the server has acted
        stalled,  // nothing more passes until the register gives up
    };

    FakeCouponServer() {
        fake.on("POST", "/api/coupons/check-used", [this](const httplib::Request&, httplib::Response& res) {
            std::lock_guard lock(mutex_);
            res.status = status;
            res.set_content(checkReply, "application/json");
        });
        fake.on("POST", "/api/coupons/make-coupon", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex_);
            if (onIssue) onIssue(Json::parse(req.body));
            if (issueReply == IssueReply::dropped) proxy->cut();
            if (issueReply == IssueReply::stalled) proxy->stall();
            res.status = status;
            res.set_content(makeReply, "application/json");
        });
        fake.start();
        std::lock_guard lock(mutex_);  // the handlers read it
        proxy = std::make_unique<StallingProxy>(fake.port());
    }

    void answer(int httpStatus, std::string check, std::string make) {
        std::lock_guard lock(mutex_);
        status = httpStatus;
        checkReply = std::move(check);
        makeReply = std::move(make);
    }
    // `record` runs with each issue request's body before it is answered, as
    // the server records what it issues.
    void onIssueRequest(std::function<void(const Json&)> record) {
        std::lock_guard lock(mutex_);
        onIssue = std::move(record);
    }
    void answerIssues(IssueReply reply) {
        std::lock_guard lock(mutex_);
        issueReply = reply;
        if (reply != IssueReply::stalled) proxy->resume();
    }

    size_t checks() const { return fake.count("/api/coupons/check-used"); }
    size_t issues() const { return fake.count("/api/coupons/make-coupon"); }

    // The API's address as the register reaches it, through the relay.
    std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(proxy->port()) + "/api/"; }

    // Registers the store server's client for this server.
    void registerClient(ServiceRegistry& registry) {
        Flavor flavor;
        flavor.env = "dev";
        flavor.baseUrl = baseUrl();
        flavor.apiToken = "store-api-token";
        StartupSettings settings;
        settings.httpTimeout = std::chrono::seconds(3);
        registry.registerInstance<HttpClient>(StoreServerClient::build(flavor, settings),
                                              StoreServerClient::kInstanceName);
    }

    FakeHttpServer fake;

private:
    std::unique_ptr<StallingProxy> proxy;
    std::mutex mutex_;
    std::function<void(const Json&)> onIssue;
    IssueReply issueReply = IssueReply::delivered;
    int status = 200;
    std::string checkReply = R"({"data":[]})";
    std::string makeReply = R"({"data":[]})";
};

}  // namespace pos::test
