/*
 * Compares the held type first, then the content.
 */
#include "host_interface/encodable_value.h"

namespace ime_mode_switch {

bool EncodableValue::operator==(const EncodableValue& other) const { return value_ == other.value_; }

}  // namespace ime_mode_switch
