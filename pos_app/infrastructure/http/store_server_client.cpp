/*
 * Builds the store server's HttpClient from the flavor (address, token) and the start-up settings
 * (time limits, reply cap, certificate authorities). No identity is set, so the process default
 * applies.
 */
#include "infrastructure/http/store_server_client.h"

#include "infrastructure/http/log_interceptor.h"
#include "platform/debug_log.h"

namespace pos {

std::shared_ptr<HttpClient> StoreServerClient::build(const Flavor& flavor, const StartupSettings& settings) {
    debugLog()->debug("flavor: {}", flavor.env);
    HttpClientOptions options;
    options.baseUrl = flavor.baseUrl;
    options.defaultHeaders = {{"Content-Type", "application/json"}, {"Authorization", "Bearer " + flavor.apiToken}};
    options.connectTimeout = settings.httpConnectTimeout;
    options.timeout = settings.httpTimeout;
    options.maxBodyBytes = settings.httpMaxReplyBytes;
    options.caFile = settings.caFile;
    // Being set, this makes the client refuse a plain http address that leaves the machine.
    options.secureAddressSetting = flavor.baseUrlSetting();  // the bearer token travels with every request
    auto client = std::make_shared<HttpClient>(std::move(options));
    // Full detail is possible because the log masks the Authorization header.
    client->addInterceptor(std::make_shared<LogInterceptor>(LogInterceptor::Detail::full));
    return client;
}

}  // namespace pos
