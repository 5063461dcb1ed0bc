#include "platform/Registry.h"

namespace bl {

void registerMenuClasses(Registry& /*registry*/) {}

}  // namespace bl
