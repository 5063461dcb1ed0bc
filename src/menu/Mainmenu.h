#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Registry.h"
#include "engine/Routine.h"
#include "engine/SceneObject.h"
#include "ui/Widgets.h"

namespace bl {

// The hub of the menu scene: moves the player between its panels, keeps the money texts
// current, switches the music and the driving controls, blinks the decorations and opens the
// outside links.
class Mainmenu : public Component {
public:
    // Elements of the editor arrays that the menu uses.
    static constexpr int32_t kImageOnCount = 13;
    static constexpr int32_t kImageOffCount = 9;
    static constexpr int32_t kMoneyTextCount = 4;

    void start() override;
    // The money display; the garage also runs it right after a purchase.
    void update() override;

    // Panels.
    void play();
    void back();
    void yes();
    void exitback();
    void Setting();
    void settingback();
    void gargeback();
    void modeback();
    void levelback();
    void garagenext();
    void carrermode();
    // Settings.
    void soundcontrol();
    void SteeringControls();
    void Arrowcontrols();
    void SteeringControls1();
    // One more run of the blink, beside any that is going.
    void images();
    Routine imagedelay();
    // Outside links.
    void MOREGAME();
    void privacy();
    void RATEUS();
    void bus();

    // The menu of the loaded scenes, or nullptr when there is none.
    static Mainmenu* Instance();
    static void registerClass(Registry& registry);

    Ref<SceneObject> mainmenu;
    Ref<SceneObject> garage;
    Ref<SceneObject> exit;
    Ref<SceneObject> setting;
    Ref<SceneObject> modeselection;
    Ref<SceneObject> levelselection;
    Ref<Image> IMG;
    Sprite s11;
    Sprite s22;
    Ref<Image> sTEERING_button;
    Ref<Image> Touchscreen_Button;
    Sprite Steeringon;
    Sprite steeringoff;
    Sprite Tuchscreenon;
    Sprite touchscreenoff;
    Ref<SceneObject> meinmenusound;
    std::vector<Ref<SceneObject>> imageon;
    std::vector<Ref<SceneObject>> imageoff;
    std::vector<Ref<Text>> ccount;
    // The four outside addresses; only https:, http: and market: ones are opened.
    std::string moreGameAddress;
    std::string privacyAddress;
    std::string rateUsAddress;
    std::string busAddress;

    static inline Ref<Mainmenu> _instance;

private:
    void setPanel(const Ref<SceneObject>& panel, bool active, const char* field) const;
    void showSound(bool on);
    void showSteering(bool steering);
    void openLink(const std::string& address, const char* field) const;
    void reportMissing(const std::vector<Ref<SceneObject>>& refs, int32_t used,
                       const char* field) const;
};

}  // namespace bl
