#include "platform/Registry.h"

namespace bl {

void registerStartupClasses(Registry& /*registry*/) {}

}  // namespace bl
