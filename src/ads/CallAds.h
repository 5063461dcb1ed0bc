#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Registry.h"

namespace bl {

// What a screen holds to show ads: forwards to the registered ad manager, if there is one.
class CallAds : public Component {
public:
    void awake() override;

    void showTopBanner();
    void hideTopBanner();
    void showBottomLeftBanner();
    void hideBottomLeftBanner();
    void showIntersitial();

    static void registerClass(Registry& registry);

    static inline Ref<CallAds> instance;  // the latest created
};

}  // namespace bl
