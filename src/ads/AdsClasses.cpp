#include "ads/CallAds.h"
#include "platform/Registry.h"

namespace bl {

void registerAdsClasses(Registry& registry) {
    CallAds::registerClass(registry);
}

}  // namespace bl
