#pragma once

#include <chrono>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pos {

// A moment with microsecond precision that remembers whether it is meant in
// UTC or in the register's local time (the process time zone). Texts without
// a zone are local; texts with "Z" or an offset are UTC.
class DateTime {
public:
    struct Parts {
        int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0, millisecond = 0, microsecond = 0;
        int weekday = 4;  // 0 = Sunday
    };

    DateTime() = default;

    static DateTime fromMicrosecondsSinceEpoch(int64_t micros, bool utc = false) { return DateTime(micros, utc); }
    static DateTime fromTimePoint(std::chrono::system_clock::time_point t, bool utc = false);
    static DateTime local(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                          int millisecond = 0, int microsecond = 0);
    static DateTime utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0,
                        int microsecond = 0);

    // Reads "yyyy-MM-dd", optionally followed by "T" or a space and a time
    // "HH[:mm[:ss[.fraction]]]", optionally followed by "Z" or an offset
    // "+HH", "+HH:mm" or "+HHmm". Throws RecordFormatError when it does not read,
    // also for a moment outside what the microsecond count can hold.
    static DateTime parse(std::string_view text);
    static std::optional<DateTime> tryParse(std::string_view text);

    // "yyyy-MM-ddTHH:mm:ss.mmm", three more digits when the microseconds are not
    // zero, and "Z" for a UTC value.
    std::string toIso8601String() const;

    int64_t microsecondsSinceEpoch() const { return micros_; }
    std::chrono::system_clock::time_point toTimePoint() const;
    bool isUtc() const { return utc_; }
    DateTime toLocal() const { return DateTime(micros_, false); }
    DateTime toUtc() const { return DateTime(micros_, true); }
    Parts parts() const;

    DateTime add(std::chrono::microseconds d) const { return DateTime(micros_ + d.count(), utc_); }

    // Same moment and same zone kind.
    bool operator==(const DateTime& other) const { return micros_ == other.micros_ && utc_ == other.utc_; }
    bool isAtSameMomentAs(const DateTime& other) const { return micros_ == other.micros_; }
    bool isBefore(const DateTime& other) const { return micros_ < other.micros_; }
    bool isAfter(const DateTime& other) const { return micros_ > other.micros_; }

private:
    DateTime(int64_t micros, bool utc) : micros_(micros), utc_(utc) {}
    static DateTime fromParts(const Parts& p, bool utc);
    // Seconds since 1970 of a wall-clock time, or none when the C library
    // cannot place it.
    static std::optional<int64_t> secondsOf(const Parts& p, bool utc);

    int64_t micros_ = 0;
    bool utc_ = false;
};

struct DateTimeRange {
    DateTime start;
    DateTime end;
    bool operator==(const DateTimeRange&) const = default;
};

}  // namespace pos
