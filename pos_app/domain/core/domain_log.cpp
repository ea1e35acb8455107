/*
 * Passes lines to one process-wide sink that can be swapped while other threads log.
 */
#include "domain/core/domain_log.h"

#include <atomic>

namespace pos {

namespace {
std::atomic<DomainLogSink> currentSink{nullptr};
}

void setDomainLogSink(DomainLogSink sink) { currentSink.store(sink); }

void domainLog(std::string_view line) {
    // Loaded once, so the pointer tested is the pointer called.
    if (auto sink = currentSink.load()) sink(line);
}

}  // namespace pos
