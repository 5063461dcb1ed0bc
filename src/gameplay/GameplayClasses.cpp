#include "platform/Registry.h"

namespace bl {

void registerGameplayClasses(Registry& /*registry*/) {}

}  // namespace bl
