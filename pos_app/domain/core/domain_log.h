#pragma once

#include <string_view>

namespace pos {

// Debug lines from the layers that may not reach the program's log directly.
// The start-up points the sink at the debug log; without a sink the lines
// are dropped.
using DomainLogSink = void (*)(std::string_view line);

void setDomainLogSink(DomainLogSink sink);
void domainLog(std::string_view line);

}  // namespace pos
