/*
 * Sends HTTP requests through libcurl, singly or many at once. A request passes through prepare(),
 * which completes its headers and address and runs the interceptors, then a Transfer, which sets
 * up one libcurl handle and turns its result into a reply or an HttpError, then finish(), where
 * interceptors see the reply or may resolve the error. send() runs one transfer and blocks;
 * sendAll() drives its transfers together on the calling thread and finishes them in request
 * order. With keepConnections, the transfers of a client share open connections through a locked
 * cache.
 */
#include "infrastructure/http/http_client.h"

#include <algorithm>
#include <cstddef>
#include <exception>
#include <map>
#include <memory>
#include <mutex>

#include <curl/curl.h>

#include "infrastructure/http/secure_address.h"

namespace pos {
namespace {

// libcurl's global setup must come before its other calls and run once, even when clients are
// created on several threads.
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

// Filled by collectBody during the transfer and read by Transfer::result() afterwards.
struct BodySink {
    std::string body;
    std::size_t cap = 0;  // 0: none
    bool overflowed = false;
};

// Checks before appending, so the body never grows past the cap: with a cap of 10 and 8 bytes
// held, a chunk of 4 is refused and the body stays at 8. The flag is needed because libcurl
// reports the refusal as a plain write error.
size_t collectBody(char* data, size_t size, size_t count, void* out) {
    auto* sink = static_cast<BodySink*>(out);
    if (sink->cap > 0 && sink->body.size() + size * count > sink->cap) {
        sink->overflowed = true;
        return 0;  // libcurl ends the transfer
    }
    sink->body.append(data, size * count);
    return size * count;
}

// Receives one header line per call. The split is at the first colon, so "Host: a:80" keeps "a:80"
// as its value; a repeated name keeps its last value, and the blank line that ends the headers is
// ignored. Returning less than the full size would end the transfer.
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

// libcurl's connection cache, shared by the transfers of one client; a
// transfer may run on any thread, so every shared part has its lock.
struct HttpClient::Connections {
    Connections() : share(curl_share_init()) {
        // Without a share handle the client still works: transfers get a null share and open their
        // own connections.
        if (!share) return;
        curl_share_setopt(share, CURLSHOPT_LOCKFUNC, lock);
        curl_share_setopt(share, CURLSHOPT_UNLOCKFUNC, unlock);
        curl_share_setopt(share, CURLSHOPT_USERDATA, this);
        // Open connections, TLS sessions and resolved names are shared, which spares later
        // transfers a new lookup and handshake.
        for (const auto data : {CURL_LOCK_DATA_CONNECT, CURL_LOCK_DATA_SSL_SESSION, CURL_LOCK_DATA_DNS}) {
            curl_share_setopt(share, CURLSHOPT_SHARE, data);
        }
    }
    ~Connections() {
        if (share) curl_share_cleanup(share);
    }
    // libcurl holds this object's address as its callback data, so it must not be copied.
    Connections(const Connections&) = delete;
    Connections& operator=(const Connections&) = delete;

    // One mutex per kind of shared data, so a name lookup does not wait for the connection cache.
    // unlock() must compute the same index as lock().
    static void lock(CURL*, curl_lock_data data, curl_lock_access, void* self) {
        static_cast<Connections*>(self)->mutexes[static_cast<std::size_t>(data) % kLocks].lock();
    }
    static void unlock(CURL*, curl_lock_data data, void* self) {
        static_cast<Connections*>(self)->mutexes[static_cast<std::size_t>(data) % kLocks].unlock();
    }

    static constexpr std::size_t kLocks = CURL_LOCK_DATA_LAST;
    CURLSH* share;
    std::mutex mutexes[kLocks];
};

HttpClient::HttpClient(HttpClientOptions options) : options_(std::move(options)) {
    // Must precede Connections, whose constructor already calls libcurl.
    initCurlOnce();
    if (!options_.secureAddressSetting.empty()) requireSecureAddress(options_.baseUrl, options_.secureAddressSetting);
    if (options_.keepConnections) connections_ = std::make_shared<Connections>();
}

// Interceptors run in the order they are added, for requests, replies and errors alike.
void HttpClient::addInterceptor(std::shared_ptr<HttpInterceptor> interceptor) {
    interceptors_.push_back(std::move(interceptor));
}

// Joins base and path with exactly one slash: "/v1" with "items" and "/v1/" with "/items" both
// give "/v1/items". A path that is a whole address ignores the base, and with an empty base the
// path is returned unchanged.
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

namespace {

// One libcurl transfer of a request, with everything its handle points at.
class Transfer {
public:
    // `share`, if any, holds the connections other transfers left open.
    Transfer(const HttpClientOptions& options, const HttpRequest& request, CURLSH* share)
        : options_(options), request_(request) {
        curl_.reset(curl_easy_init());
        if (!curl_) throw unsent("cannot start an HTTP request");
        CURL* h = curl_.get();
        if (share) curl_easy_setopt(h, CURLOPT_SHARE, share);

        for (const auto& [name, value] : request.headers) {
            const std::string line = name + ": " + value;
            // A failed append returns null and leaves the old list intact, still owned by
            // headerList_. On success the new pointer covers the whole list and is usually the
            // same head, so ownership is released before the reset; otherwise the reset would free
            // the list it had just taken.
            curl_slist* grown = curl_slist_append(headerList_.get(), line.c_str());
            if (!grown) throw unsent("cannot build the request headers");
            (void)headerList_.release();
            headerList_.reset(grown);
        }
        // libcurl would otherwise add "Expect: 100-continue" to larger bodies.
        headerList_.reset(curl_slist_append(headerList_.release(), "Expect:"));

        body_ = request.body ? request.body->dump() : std::string();
        sink_.cap = options.maxBodyBytes;

        curl_easy_setopt(h, CURLOPT_URL, request.url.c_str());
        // Keeps libcurl from using signals for its timeouts, which is unsuitable when transfers
        // run on several threads.
        curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(h, CURLOPT_HTTPHEADER, headerList_.get());
        curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connectTimeout.count()));
        // This limit covers the whole transfer, including the time spent connecting.
        curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(options.timeout.count()));
        curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
        // Any other scheme, such as file or ftp, makes the transfer fail.
        curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorText_);
        curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, collectBody);
        curl_easy_setopt(h, CURLOPT_WRITEDATA, &sink_);
        curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, collectHeader);
        curl_easy_setopt(h, CURLOPT_HEADERDATA, &response_.headers);
        // A reply that announces more than the cap is refused before its body is read.
        curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBodyBytes));
        if (!options.caFile.empty()) curl_easy_setopt(h, CURLOPT_CAINFO, options.caFile.c_str());

        // The options' identity wins even when it is empty, which is how a client opts out of a
        // certificate; only a null one falls back to the process default.
        const auto identity = options.identity ? options.identity : TlsIdentity::processDefault();
        if (identity && !identity->certificateChain.empty() && !identity->privateKey.empty()) {
            auto type = [](const std::vector<unsigned char>& bytes) {
                static const std::string pem = "-----BEGIN";
                // Limits the comparison to the bytes present, so data shorter than the marker is
                // not read past its end and counts as DER.
                const auto head = static_cast<std::ptrdiff_t>(std::min(bytes.size(), pem.size()));
                return std::string(bytes.begin(), bytes.begin() + head) == pem ? "PEM" : "DER";
            };
            // CURL_BLOB_COPY makes libcurl take its own copy, so the identity may go away after
            // the constructor. The cast is needed because curl_blob has a non-const pointer,
            // though the data is only read.
            certBlob_ = curl_blob{const_cast<unsigned char*>(identity->certificateChain.data()),
                                  identity->certificateChain.size(), CURL_BLOB_COPY};
            keyBlob_ = curl_blob{const_cast<unsigned char*>(identity->privateKey.data()), identity->privateKey.size(),
                                 CURL_BLOB_COPY};
            curl_easy_setopt(h, CURLOPT_SSLCERT_BLOB, &certBlob_);
            curl_easy_setopt(h, CURLOPT_SSLCERTTYPE, type(identity->certificateChain));
            curl_easy_setopt(h, CURLOPT_SSLKEY_BLOB, &keyBlob_);
            curl_easy_setopt(h, CURLOPT_SSLKEYTYPE, type(identity->privateKey));
        }

        if (request.method == "GET") {
            curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
        } else {
            // Setting POSTFIELDS turns a request into a POST; the custom verb keeps it a PUT,
            // PATCH or DELETE.
            curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, request.method.c_str());
            // POST and PUT without a body still send an empty one with length 0, while a DELETE
            // without a body sends none.
            if (request.body || request.method == "POST" || request.method == "PUT") {
                curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body_.size()));
                // libcurl does not copy this text, so it lives in the member body_ until the
                // transfer is over.
                curl_easy_setopt(h, CURLOPT_POSTFIELDS, body_.c_str());
            }
        }
    }
    // The handle points at this object's sink, headers, body and error buffer, so it has to stay
    // at one address.
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    CURL* handle() const { return curl_.get(); }

    // The reply of a transfer that ended with `code`; HttpError when it is no 2xx reply.
    HttpResponse result(CURLcode code) {
        const std::string what = request_.method + " " + request_.url;
        // Tested before the general error branch, which would report a body cut off by collectBody
        // as a connection failure.
        if (sink_.overflowed || code == CURLE_FILESIZE_EXCEEDED) {
            throw HttpReplyTooLargeError(
                what + " answered more than " + std::to_string(options_.maxBodyBytes) + " bytes", request_,
                options_.maxBodyBytes);
        }
        if (code != CURLE_OK) {
            // The error buffer is more specific than the generic text for the code, but libcurl
            // may leave it empty.
            const std::string detail = errorText_[0] ? errorText_ : curl_easy_strerror(code);
            const auto kind = code == CURLE_OPERATION_TIMEDOUT ? HttpError::Kind::timeout : HttpError::Kind::connection;
            HttpError error(kind, what + " failed: " + detail, request_);
            // Tells a failure before anything was sent, such as a refused connection, from one
            // after which the server may have received the request.
            long requestBytes = 0;
            curl_easy_getinfo(curl_.get(), CURLINFO_REQUEST_SIZE, &requestBytes);
            error.requestSent = requestBytes > 0;
            throw error;
        }
        curl_easy_getinfo(curl_.get(), CURLINFO_RESPONSE_CODE, &response_.status);
        // Moved in before the status check, so an error for a bad status carries the server's
        // answer too.
        response_.body = std::move(sink_.body);
        // Redirects are not followed, so a 302 ends up here as an error.
        if (response_.status < 200 || response_.status > 299) {
            throw HttpError(HttpError::Kind::badResponse, what + " answered status " + std::to_string(response_.status),
                            request_, response_);
        }
        return std::move(response_);
    }

private:
    // For failures during setup, when no byte can have left yet.
    HttpError unsent(const std::string& message) const {
        HttpError error(HttpError::Kind::connection, message, request_);
        error.requestSent = false;
        return error;
    }

    // Held by reference: the options and the request must outlive the transfer and stay where they
    // are.
    const HttpClientOptions& options_;
    const HttpRequest& request_;
    std::unique_ptr<CURL, EasyDeleter> curl_;
    std::unique_ptr<curl_slist, ListDeleter> headerList_;
    std::string body_;
    BodySink sink_;
    HttpResponse response_;
    char errorText_[CURL_ERROR_SIZE] = {0};
    curl_blob certBlob_{}, keyBlob_{};
};

struct MultiDeleter {
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};

// Keeps a transfer on a multi handle for as long as it lives.
class Attached {
public:
    Attached(CURLM* multi, CURL* easy) : multi_(multi), easy_(easy) {
        // A null easy_ marks a failed add, so the destructor does not remove a handle that was
        // never attached.
        if (curl_multi_add_handle(multi, easy) != CURLM_OK) easy_ = nullptr;
    }
    ~Attached() {
        if (easy_) curl_multi_remove_handle(multi_, easy_);
    }
    Attached(const Attached&) = delete;
    Attached& operator=(const Attached&) = delete;
    bool attached() const { return easy_ != nullptr; }

private:
    CURLM* multi_;
    CURL* easy_;
};

}  // namespace

void HttpClient::prepare(HttpRequest& request) const {
    // try_emplace adds only missing names, so a header set on the request beats the client's
    // default; the same holds for Content-Type below.
    for (const auto& [name, value] : options_.defaultHeaders) request.headers.try_emplace(name, value);
    if (request.body) request.headers.try_emplace("Content-Type", "application/json");
    request.url = urlFor(request.path);

    // Interceptors run after the headers and address are filled in, so they see the full request
    // and may still change it.
    for (const auto& interceptor : interceptors_) interceptor->onRequest(request);
    // Checked on the final address: a request may name a whole address of its own.
    if (!options_.secureAddressSetting.empty()) requireSecureAddress(request.url, options_.secureAddressSetting);
}

// Expects an outcome with either a response or an error. onResponse is called inside the try, so
// an HttpError thrown by an interceptor is offered to onError as well.
HttpResponse HttpClient::finish(const HttpRequest& request, HttpOutcome outcome) const {
    try {
        if (!outcome.response) std::rethrow_exception(outcome.error);
        for (const auto& interceptor : interceptors_) interceptor->onResponse(request, *outcome.response);
        return std::move(*outcome.response);
    } catch (const HttpError& error) {
        // A request marked as a retry is not offered to onError, so a failed second attempt cannot
        // set off another.
        if (request.retry) throw;
        for (const auto& interceptor : interceptors_) {
            // The first interceptor to return a reply settles the error; later ones are not asked,
            // and that reply does not pass through onResponse.
            if (auto resolved = interceptor->onError(error)) return std::move(*resolved);
        }
        throw;
    }
}

HttpResponse HttpClient::send(HttpRequest request) {
    // Outside the try, so an exception from preparing goes straight to the caller and not through
    // onError.
    prepare(request);
    HttpOutcome outcome;
    try {
        outcome.response = perform(request);
    } catch (const HttpError&) {
        outcome.error = std::current_exception();
    }
    return finish(request, std::move(outcome));
}

std::vector<HttpOutcome> HttpClient::sendAll(std::vector<HttpRequest> requests) {
    std::vector<HttpOutcome> outcomes(requests.size());
    std::vector<bool> prepared(requests.size(), false);
    std::vector<HttpOutcome> ended(requests.size());
    // Transfers refer to elements of requests, so that vector must not be resized while they
    // exist.
    std::vector<std::unique_ptr<Transfer>> transfers(requests.size());
    for (std::size_t i = 0; i < requests.size(); ++i) {
        try {
            prepare(requests[i]);
            prepared[i] = true;
            transfers[i] =
                std::make_unique<Transfer>(options_, requests[i], connections_ ? connections_->share : nullptr);
        } catch (const HttpError&) {
            ended[i].error = std::current_exception();
        } catch (...) {
            outcomes[i].error = std::current_exception();
        }
    }

    // Transfers end in any order, so their codes are found by handle.
    std::map<CURL*, CURLcode> codes;
    {
        std::unique_ptr<CURLM, MultiDeleter> multi(curl_multi_init());
        // Declared after multi and so destroyed before it: the handles are detached first, then
        // the multi handle is cleaned up.
        std::vector<std::unique_ptr<Attached>> attached;
        for (const auto& transfer : transfers) {
            if (!transfer || !multi) continue;
            attached.push_back(std::make_unique<Attached>(multi.get(), transfer->handle()));
        }
        // Every transfer carries its own time limits, so this loop ends.
        int running = multi && !attached.empty() ? 1 : 0;
        while (running > 0) {
            if (curl_multi_perform(multi.get(), &running) != CURLM_OK) break;
            // Sleeps until a socket is active or one second has passed, instead of spinning.
            // Leaving the loop on an error keeps the codes of transfers that have already ended.
            if (running > 0 && curl_multi_poll(multi.get(), nullptr, 0, 1000, nullptr) != CURLM_OK) break;
        }
        int left = 0;
        // Must be read before the handles are detached, since removing a handle discards its
        // message.
        while (CURLMsg* message = multi ? curl_multi_info_read(multi.get(), &left) : nullptr) {
            if (message->msg == CURLMSG_DONE) codes[message->easy_handle] = message->data.result;
        }
    }

    for (std::size_t i = 0; i < requests.size(); ++i) {
        if (!prepared[i]) continue;
        if (transfers[i]) {
            const auto code = codes.find(transfers[i]->handle());
            try {
                // A transfer without a code never completed, for instance after a failed attach,
                // and is treated as a connection failure.
                ended[i].response = transfers[i]->result(code == codes.end() ? CURLE_FAILED_INIT : code->second);
            } catch (const HttpError&) {
                ended[i].error = std::current_exception();
            }
            // Frees the libcurl handle before the interceptors run; the reply has already been
            // moved out.
            transfers[i].reset();
        }
        try {
            // Called one request at a time, after the network work has ended, so a slow
            // interceptor delays the results but not the transfers.
            outcomes[i].response = finish(requests[i], std::move(ended[i]));
        } catch (...) {
            outcomes[i].error = std::current_exception();
        }
    }
    return outcomes;
}

// Blocks the calling thread until the transfer ends; each call has its own handle.
HttpResponse HttpClient::perform(HttpRequest& request) const {
    Transfer transfer(options_, request, connections_ ? connections_->share : nullptr);
    return transfer.result(curl_easy_perform(transfer.handle()));
}

}  // namespace pos
