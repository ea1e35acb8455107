/*
 * Registers two coupon endpoints on a loopback server and answers them from the request alone,
 * with no stored state. Each request first passes the optional stall, then the token check, then
 * the body checks, and the first failure decides the answer. The handlers hold copies of the token
 * and the stall path, so they do not refer back to this object.
 */
#include "loopback/store_server_stand_in.h"

#include <nlohmann/json.hpp>

#include "loopback/stall_file.h"

namespace pos::loopback {
namespace {

void answer(httplib::Response& res, int status, const nlohmann::json& body) {
    res.status = status;
    res.set_content(body.dump(), "application/json");
}

// The request's "data" object, or null after answering 400.
nlohmann::json dataOf(const httplib::Request& req, httplib::Response& res) {
    // With exceptions off, malformed JSON yields a discarded value, which is not an object and so
    // ends in the 400 below.
    auto body = nlohmann::json::parse(req.body, nullptr, false);
    if (!body.is_object() || !body.contains("data") || !body["data"].is_object()) {
        answer(res, 400, {{"message", "the body holds no \"data\" object"}});
        return nullptr;
    }
    return body["data"];
}

}  // namespace

void StoreServerStandIn::serveOn(LoopbackServer& server) const {
    const std::string expected = "Bearer " + apiToken_;
    const auto stallFile = [this](const char* name) {
        // Without a controls folder the path is empty, which stallWhile takes as no stall.
        return controls_.empty() ? std::filesystem::path() : controls_ / name;
    };
    server.on("POST", prefix_ + "coupons/check-used",
              [expected, stall = stallFile("stall-check-used")](const httplib::Request& req, httplib::Response& res) {
                  // The path is fixed at registration but the file is read on each request, so a
                  // stall can be switched on while the server runs.
                  stallWhile(stall, kMostStall);
                  if (req.get_header_value("Authorization") != expected)
                      return answer(res, 401, {{"message", "Unauthorized"}});
                  const auto data = dataOf(req, res);
                  // Null means dataOf has already filled in the 400 answer, so it must not be
                  // overwritten.
                  if (data.is_null()) return;
                  if (!data.contains("barcodes") || !data["barcodes"].is_array()) {
                      return answer(res, 400, {{"message", "no \"barcodes\" list"}});
                  }
                  auto checked = nlohmann::json::array();
                  for (const auto& code : data["barcodes"]) {
                      // One non-text barcode rejects the whole request; entries gathered so far
                      // are discarded.
                      if (!code.is_string()) return answer(res, 400, {{"message", "a barcode is not text"}});
                      checked.push_back({{"barCode", code}, {"available", true}, {"message", ""}});
                  }
                  answer(res, 200, {{"data", checked}});
              });
    server.on("POST", prefix_ + "coupons/make-coupon",
              [expected, stall = stallFile("stall-make-coupon")](const httplib::Request& req, httplib::Response& res) {
                  stallWhile(stall, kMostStall);
                  if (req.get_header_value("Authorization") != expected)
                      return answer(res, 401, {{"message", "Unauthorized"}});
                  // The contents of "data" are not examined here; it just has to be an object.
                  if (dataOf(req, res).is_null()) return;
                  answer(res, 200, {{"data", nlohmann::json::array()}});
              });
}

}  // namespace pos::loopback
