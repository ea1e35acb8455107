#include "loopback/store_server_stand_in.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

namespace pos::loopback {
namespace {

void answer(httplib::Response& res, int status, const nlohmann::json& body) {
    res.status = status;
    res.set_content(body.dump(), "application/json");
}

// The request's "data" object, or null after answering 400.
nlohmann::json dataOf(const httplib::Request& req, httplib::Response& res) {
    auto body = nlohmann::json::parse(req.body, nullptr, false);
    if (!body.is_object() || !body.contains("data") || !body["data"].is_object()) {
        answer(res, 400, {{"message", "the body holds no \"data\" object"}});
        return nullptr;
    }
    return body["data"];
}

// Waits while the control file `stall` asks for it: the seconds it names,
// bounded, or until it is gone.
void stallWhile(const std::filesystem::path& stall) {
    if (stall.empty()) return;
    int seconds = 0;
    if (std::ifstream named(stall); !(named >> seconds)) return;
    const auto until =
        std::chrono::steady_clock::now() + std::chrono::seconds(std::clamp(seconds, 0, StoreServerStandIn::kMostStall));
    std::error_code error;
    while (std::chrono::steady_clock::now() < until && std::filesystem::exists(stall, error)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

}  // namespace

void StoreServerStandIn::serveOn(LoopbackServer& server) const {
    const std::string expected = "Bearer " + apiToken_;
    const auto stallFile = [this](const char* name) {
        return controls_.empty() ? std::filesystem::path() : controls_ / name;
    };
    server.on("POST", prefix_ + "coupons/check-used",
              [expected, stall = stallFile("stall-check-used")](const httplib::Request& req, httplib::Response& res) {
                  stallWhile(stall);
                  if (req.get_header_value("Authorization") != expected)
                      return answer(res, 401, {{"message", "Unauthorized"}});
                  const auto data = dataOf(req, res);
                  if (data.is_null()) return;
                  if (!data.contains("barcodes") || !data["barcodes"].is_array()) {
                      return answer(res, 400, {{"message", "no \"barcodes\" list"}});
                  }
                  auto checked = nlohmann::json::array();
                  for (const auto& code : data["barcodes"]) {
                      if (!code.is_string()) return answer(res, 400, {{"message", "a barcode is not text"}});
                      checked.push_back({{"barCode", code}, {"available", true}, {"message", ""}});
                  }
                  answer(res, 200, {{"data", checked}});
              });
    server.on("POST", prefix_ + "coupons/make-coupon",
              [expected, stall = stallFile("stall-make-coupon")](const httplib::Request& req, httplib::Response& res) {
                  stallWhile(stall);
                  if (req.get_header_value("Authorization") != expected)
                      return answer(res, 401, {{"message", "Unauthorized"}});
                  if (dataOf(req, res).is_null()) return;
                  answer(res, 200, {{"data", nlohmann::json::array()}});
              });
}

}  // namespace pos::loopback
