/*
 * Keeps one process-wide identity behind a mutex. Readers get their own shared_ptr, so an identity
 * replaced later stays alive while anyone still holds it. Both statics are created on first use.
 */
#include "infrastructure/http/tls_identity.h"

#include <mutex>

namespace pos {
namespace {

std::mutex& defaultMutex() {
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<const TlsIdentity>& defaultIdentity() {
    static std::shared_ptr<const TlsIdentity> identity;
    return identity;
}

}  // namespace

void TlsIdentity::installProcessDefault(std::shared_ptr<const TlsIdentity> identity) {
    std::lock_guard lock(defaultMutex());
    defaultIdentity() = std::move(identity);
}

std::shared_ptr<const TlsIdentity> TlsIdentity::processDefault() {
    std::lock_guard lock(defaultMutex());
    return defaultIdentity();
}

}  // namespace pos
