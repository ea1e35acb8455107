#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "platform/print_server.h"
#include "platform/time_limit.h"

namespace pos {

struct CupsPrintServerOptions {
    // A host name or the path of a Unix socket; empty for the machine's own
    // print server (CUPS_SERVER, client.conf, else the local socket).
    std::string server;
    int port = 0;  // 0: the default IPP port
    std::chrono::milliseconds connectTimeout{3'000};
    // Listing queues, reading a state, sending a raw job.
    std::chrono::milliseconds callTimeout{10'000};
    // Sending a receipt's PDF.
    std::chrono::milliseconds jobTimeout{30'000};
};

// The print server over libcups and IPP. Each call opens its own connection,
// so calls may come from several threads, one at a time; none asks for a
// password. While a call hangs past its limit, the next ones fail at once
// with the kind `timeout`.
class CupsPrintServer final : public PrintServer {
public:
    explicit CupsPrintServer(CupsPrintServerOptions options = {});

    std::vector<PrintDestination> listDestinations() override;
    int submitPdf(const std::string& printer, const std::string& jobName, const std::string& pdf) override;
    int submitRaw(const std::string& printer, const std::string& jobName, const std::string& bytes) override;
    PrinterState printerState(const std::string& printer) override;
    JobState jobState(int jobId) override;

    const CupsPrintServerOptions& options() const { return options_; }

private:
    int submit(const std::string& printer, const std::string& jobName, const std::string& format,
               const std::string& bytes, std::chrono::milliseconds limit);

    CupsPrintServerOptions options_;
    OneCallAtATime calls_;
};

}  // namespace pos
