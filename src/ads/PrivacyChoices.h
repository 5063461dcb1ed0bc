#pragma once

#include "engine/Component.h"
#include "engine/Registry.h"

namespace bl {

// The settings' way back to the consent form: the choice the form says can be changed later.
class PrivacyChoices : public Component {
public:
    void ShowPrivacyOptions();

    static void registerClass(Registry& registry);
};

}  // namespace bl
