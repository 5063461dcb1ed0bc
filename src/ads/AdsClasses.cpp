#include "platform/Registry.h"

namespace bl {

void registerAdsClasses(Registry& /*registry*/) {}

}  // namespace bl
