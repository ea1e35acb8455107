#include "infrastructure/http/http_client.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <mutex>

#include <curl/curl.h>

#include "infrastructure/http/secure_address.h"

namespace pos {
namespace {

void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct EasyDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

struct BodySink {
    std::string body;
    std::size_t cap = 0;  // 0: none
    bool overflowed = false;
};

size_t collectBody(char* data, size_t size, size_t count, void* out) {
    auto* sink = static_cast<BodySink*>(out);
    if (sink->cap > 0 && sink->body.size() + size * count > sink->cap) {
        sink->overflowed = true;
        return 0;  // libcurl ends the transfer
    }
    sink->body.append(data, size * count);
    return size * count;
}

size_t collectHeader(char* data, size_t size, size_t count, void* out) {
    std::string line(data, size * count);
    const auto colon = line.find(':');
    if (colon != std::string::npos) {
        auto trim = [](const std::string& s) {
            const auto first = s.find_first_not_of(" \t\r\n");
            const auto last = s.find_last_not_of(" \t\r\n");
            return first == std::string::npos ? std::string() : s.substr(first, last - first + 1);
        };
        (*static_cast<HttpHeaders*>(out))[trim(line.substr(0, colon))] = trim(line.substr(colon + 1));
    } else if (line.rfind("HTTP/", 0) == 0) {
        static_cast<HttpHeaders*>(out)->clear();  // a new reply after a redirect or a 100
    }
    return size * count;
}

bool startsWithScheme(const std::string& path) {
    return path.rfind("http://", 0) == 0 || path.rfind("https://", 0) == 0;
}

}  // namespace

HttpClient::HttpClient(HttpClientOptions options) : options_(std::move(options)) {
    initCurlOnce();
    if (!options_.secureAddressSetting.empty()) requireSecureAddress(options_.baseUrl, options_.secureAddressSetting);
}

void HttpClient::addInterceptor(std::shared_ptr<HttpInterceptor> interceptor) {
    interceptors_.push_back(std::move(interceptor));
}

std::string HttpClient::urlFor(const std::string& path) const {
    if (startsWithScheme(path)) return path;
    if (path.empty()) return options_.baseUrl;
    std::string base = options_.baseUrl;
    if (!base.empty() && base.back() != '/' && path.front() != '/') base += '/';
    if (!base.empty() && base.back() == '/' && path.front() == '/') base.pop_back();
    return base + path;
}

HttpResponse HttpClient::get(const std::string& path) {
    HttpRequest request;
    request.path = path;
    return send(std::move(request));
}

HttpResponse HttpClient::post(const std::string& path, Json body) {
    HttpRequest request;
    request.method = "POST";
    request.path = path;
    request.body = std::move(body);
    return send(std::move(request));
}

HttpResponse HttpClient::send(HttpRequest request) {
    for (const auto& [name, value] : options_.defaultHeaders) request.headers.try_emplace(name, value);
    if (request.body) request.headers.try_emplace("Content-Type", "application/json");
    request.url = urlFor(request.path);

    for (const auto& interceptor : interceptors_) interceptor->onRequest(request);
    // Checked on the final address: a request may name a whole address of its own.
    if (!options_.secureAddressSetting.empty()) requireSecureAddress(request.url, options_.secureAddressSetting);

    try {
        HttpResponse response = perform(request);
        for (const auto& interceptor : interceptors_) interceptor->onResponse(request, response);
        return response;
    } catch (const HttpError& error) {
        if (request.retry) throw;
        for (const auto& interceptor : interceptors_) {
            if (auto resolved = interceptor->onError(error)) return std::move(*resolved);
        }
        throw;
    }
}

HttpResponse HttpClient::perform(HttpRequest& request) const {
    std::unique_ptr<CURL, EasyDeleter> curl(curl_easy_init());
    if (!curl) throw HttpError(HttpError::Kind::connection, "cannot start an HTTP request", request);
    CURL* h = curl.get();

    std::unique_ptr<curl_slist, ListDeleter> headerList;
    for (const auto& [name, value] : request.headers) {
        const std::string line = name + ": " + value;
        curl_slist* grown = curl_slist_append(headerList.get(), line.c_str());
        if (!grown) throw HttpError(HttpError::Kind::connection, "cannot build the request headers", request);
        (void)headerList.release();
        headerList.reset(grown);
    }
    // libcurl would otherwise add "Expect: 100-continue" to larger bodies.
    headerList.reset(curl_slist_append(headerList.release(), "Expect:"));

    const std::string body = request.body ? request.body->dump() : std::string();
    BodySink replyBody;
    replyBody.cap = options_.maxBodyBytes;
    HttpResponse response;
    char errorText[CURL_ERROR_SIZE] = {0};

    curl_easy_setopt(h, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headerList.get());
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options_.connectTimeout.count()));
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(options_.timeout.count()));
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, collectBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &replyBody);
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, collectHeader);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &response.headers);
    if (!options_.caFile.empty()) curl_easy_setopt(h, CURLOPT_CAINFO, options_.caFile.c_str());

    const auto identity = options_.identity ? options_.identity : TlsIdentity::processDefault();
    curl_blob certBlob{}, keyBlob{};
    if (identity && !identity->certificateChain.empty() && !identity->privateKey.empty()) {
        auto type = [](const std::vector<unsigned char>& bytes) {
            static const std::string pem = "-----BEGIN";
            const auto head = static_cast<std::ptrdiff_t>(std::min(bytes.size(), pem.size()));
            return std::string(bytes.begin(), bytes.begin() + head) == pem ? "PEM" : "DER";
        };
        certBlob = curl_blob{const_cast<unsigned char*>(identity->certificateChain.data()),
                             identity->certificateChain.size(), CURL_BLOB_COPY};
        keyBlob = curl_blob{const_cast<unsigned char*>(identity->privateKey.data()), identity->privateKey.size(),
                            CURL_BLOB_COPY};
        curl_easy_setopt(h, CURLOPT_SSLCERT_BLOB, &certBlob);
        curl_easy_setopt(h, CURLOPT_SSLCERTTYPE, type(identity->certificateChain));
        curl_easy_setopt(h, CURLOPT_SSLKEY_BLOB, &keyBlob);
        curl_easy_setopt(h, CURLOPT_SSLKEYTYPE, type(identity->privateKey));
    }

    if (request.method == "GET") {
        curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
    } else {
        curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, request.method.c_str());
        if (request.body || request.method == "POST" || request.method == "PUT") {
            curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
            curl_easy_setopt(h, CURLOPT_POSTFIELDS, body.c_str());
        }
    }

    const CURLcode code = curl_easy_perform(h);
    if (replyBody.overflowed) {
        throw HttpError(HttpError::Kind::badBody,
                        request.method + " " + request.url + " answered more than " +
                            std::to_string(options_.maxBodyBytes) + " bytes",
                        request);
    }
    if (code != CURLE_OK) {
        const std::string detail = errorText[0] ? errorText : curl_easy_strerror(code);
        const auto kind = code == CURLE_OPERATION_TIMEDOUT ? HttpError::Kind::timeout : HttpError::Kind::connection;
        throw HttpError(kind, request.method + " " + request.url + " failed: " + detail, request);
    }
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &response.status);
    response.body = std::move(replyBody.body);
    if (response.status < 200 || response.status > 299) {
        throw HttpError(HttpError::Kind::badResponse,
                        request.method + " " + request.url + " answered status " + std::to_string(response.status),
                        request, response);
    }
    return response;
}

}  // namespace pos
