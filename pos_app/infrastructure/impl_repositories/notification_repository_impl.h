/*
 * Takes its whole behaviour from NotificationRepository and adds nothing.
 */
#pragma once

#include "domain/repositories/notification_repository.h"

namespace pos {

class NotificationRepositoryImpl final : public NotificationRepository {};

}  // namespace pos
