#pragma once

namespace pos {

// Notifications to the register. Registered so that the services holding it
// can be built; it offers no operations.
class NotificationRepository {
public:
    virtual ~NotificationRepository() = default;
};

}  // namespace pos
